/*
 * Builds a picture for people to look at from the bitmaps and icons of a resource table. collect
 * decodes each such entry's XPM data into a labelled picture, stopping at the first one that will
 * not decode, and orders them. MakeContactSheet then gives every tile the size of the largest
 * label and picture pair and lays the tiles out in rows of at most five. Each tile shows its label
 * above the picture at 1x and at 2x. FindIcon looks up one icon by id and decodes it unscaled.
 */
#include "tools/contactsheet/sheet.h"

#include <algorithm>
#include <vector>

#include "tools/contactsheet/label.h"

namespace {

constexpr uint32_t kBackground = 0xFF30343C;
constexpr uint32_t kTile = 0xFF505664;
constexpr uint32_t kInk = 0xFFF0F0F0;
constexpr int kPadding = 6;
constexpr int kLabelScale = 2;
constexpr int kColumns = 5;

struct Entry {
    std::string label;
    Picture picture;
};

int idOf(LPCSTR name) {
    // Ids given as numbers come back as that number; entries named by a string all get -1, so
    // their labels end in "-1".
    return IS_INTRESOURCE(name) ? int(reinterpret_cast<UINT_PTR>(name)) : -1;
}

std::string labelOf(const ResourceEntry& resource) {
    std::string kind = resource.kind == ResourceEntry::Icon ? "ICON " : "BITMAP ";
    return kind + std::to_string(idOf(resource.name));
}

// Entries of any other kind are skipped without a word. On a decoding failure, `problem` names the
// failing entry and the pictures already collected stay in `entries`.
bool collect(const ResourceTable& table, std::vector<Entry>& entries, std::string& problem) {
    for (int i = 0; i < table.count; ++i) {
        const ResourceEntry& resource = table.entries[i];
        if (resource.kind != ResourceEntry::Bitmap && resource.kind != ResourceEntry::Icon) continue;
        Entry entry{labelOf(resource), Picture()};
        if (!DecodeXpm(static_cast<const char* const*>(resource.data), entry.picture)) {
            problem = "cannot decode " + entry.label;
            return false;
        }
        entries.push_back(std::move(entry));
    }
    // Bitmaps first, then icons; each by id.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Labels begin with "ICON " or "BITMAP ", so the first letter is enough to tell the kind.
        bool aicon = a.label[0] == 'I', bicon = b.label[0] == 'I';
        if (aicon != bicon) return !aicon;
        // Comparing lengths first puts ids in numeric order: "BITMAP 9" sorts before "BITMAP 10",
        // although "1" sorts before "9" as text.
        return a.label.size() != b.label.size() ? a.label.size() < b.label.size() : a.label < b.label;
    });
    return true;
}

}  // namespace

bool MakeContactSheet(const ResourceTable& table, Picture& sheet, std::string& problem) {
    std::vector<Entry> entries;
    if (!collect(table, entries, problem)) return false;
    if (entries.empty()) {
        problem = "the table has no pictures";
        return false;
    }

    // Every tile has the size of the largest: label on top, then 1x and 2x.
    int tilewidth = 0, tileheight = 0;
    for (const Entry& entry : entries) {
        // A row holds the 1x copy, a padding gap and the 2x copy, so it is 3 widths plus one
        // padding wide. The 2x copy sets the height.
        int pictures = entry.picture.width * 3 + kPadding;
        tilewidth = std::max(tilewidth, std::max(pictures, LabelWidth(entry.label, kLabelScale)));
        tileheight = std::max(tileheight, entry.picture.height * 2);
    }
    tilewidth += 2 * kPadding;
    // Vertically there is padding above the label, between the label and the pictures, and below
    // the pictures. Horizontally there is one padding on each side.
    tileheight += kLabelHeight * kLabelScale + 3 * kPadding;

    // For example, 7 pictures give 5 columns and (7 + 4) / 5 = 2 rows. A single picture gives a
    // one-tile sheet.
    int columns = std::min(kColumns, int(entries.size()));
    int rows = (int(entries.size()) + columns - 1) / columns;
    sheet = Picture(kPadding + columns * (tilewidth + kPadding), kPadding + rows * (tileheight + kPadding), kBackground);

    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        // Tile i sits in column i % columns and row i / columns. With 5 columns, i = 6 lands in
        // column 1 of row 1.
        int left = kPadding + int(i) % columns * (tilewidth + kPadding);
        int top = kPadding + int(i) / columns * (tileheight + kPadding);
        FillRectangle(sheet, left, top, tilewidth, tileheight, kTile);
        DrawLabel(sheet, entry.label, left + kPadding, top + kPadding, kLabelScale, kInk);
        int picturetop = top + 2 * kPadding + kLabelHeight * kLabelScale;
        Paste(sheet, entry.picture, left + kPadding, picturetop, 1);
        // The 2x copy starts one 1x width plus one padding to the right of the first copy.
        Paste(sheet, entry.picture, left + 2 * kPadding + entry.picture.width, picturetop, 2);
    }
    return true;
}

// The first icon with this id wins, and bitmaps with the same id are ignored. The result is false
// when no icon matches or when the matching one does not decode.
bool FindIcon(const ResourceTable& table, int id, Picture& icon) {
    for (int i = 0; i < table.count; ++i) {
        const ResourceEntry& resource = table.entries[i];
        if (resource.kind == ResourceEntry::Icon && idOf(resource.name) == id) {
            return DecodeXpm(static_cast<const char* const*>(resource.data), icon);
        }
    }
    return false;
}
