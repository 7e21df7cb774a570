// The uniqueness repair: the search over every candidate in its fixed order,
// with the progress bar and the event dispatch that keep the interface alive.
//
// The search reads the board through bit masks (boardmasks.h), so each filter
// is a few word operations, and finds the same candidate, in the same order, as
// testing every position with the cell-array operations would. After a repair
// the masks are read again from the board.
#include "puzzle/repair.h"

#include "puzzle/boardmasks.h"

int cancel;
HWND progdlg;

namespace {

using boardmasks::Board;
using boardmasks::anyinwindow;
using boardmasks::lowestbit;
using boardmasks::ones;

RepairProgress installed = {nullptr, nullptr, nullptr, nullptr};

// The seam in place when a call starts serves the whole call, even if an event
// dispatched during the search installs another one.
RepairProgress progress;

void openprogress() {
    if (progress.open) progress.open();
}
void setbar(int position) {
    if (progress.setbar) progress.setbar(position);
}
void closeprogress() {
    if (progress.close) progress.close();
}

// Rectangles larger than this are not tried.
const int arealimit = 32;

// The bar moves only during the four smallest sizes, whose shares of a pass are
// 90, 4, 4 and 2 per cent.
float stagefor(int w, int h, int x, int width) {
    if (w == 1 && h == 1) return (float)(90 * x / (width - 1));
    if (w == 1) return (float)(4 * x / (width - 1) + 90);
    if (h == 1) return (float)(4 * x / (width - 2) + 94);
    return (float)(2 * x / (width - 2) + 98);
}

struct Progress {
    float stage = 0.0f, scale = 1.0f, last = 0.0f, base = 0.0f;
};

// The rows y at which P, w x h at column x, is worth a partner search, for
// partners above and for partners below. P needs a mine on each of its edges
// and none of its left column's mines may have a mine on its left; partners
// above also need P's bottom row not to touch the row below it, and partners
// below need its top row not to touch the row above it (and room below P).
template <class Mask>
struct Places {
    Mask above;
    Mask below;
};

template <class Mask>
Places<Mask> placesforP(const Board<Mask>& b, int x, int w, int h) {
    Mask rowhasmine = 0;  // bit y: row y has a mine in P's columns
    Mask rowtouches = 0;  // bit y: such a mine has another right below it
    for (int i = 0; i < w; i++) {
        rowhasmine |= b.columns[x + i];
        rowtouches |= b.columns[x + i] & b.columns[x + i] >> 1;
    }
    Mask edges = anyinwindow(b.columns[x], h) & anyinwindow(b.columns[x + w - 1], h) &
                 rowhasmine & (rowhasmine >> (h - 1));
    if (x > 0) edges &= ~anyinwindow(b.columns[x] & b.columns[x - 1], h);

    Places<Mask> places;
    int roombelow = b.height - 2 * h + 1;  // P's rows that leave room for a partner below
    places.above = edges & ~(rowtouches >> (h - 1)) & ~ones<Mask>(h) & ones<Mask>(b.height - h + 1);
    places.below = roombelow > 0 ? edges & ~(rowtouches << 1) & ones<Mask>(roombelow) : 0;
    return places;
}

template <class Mask>
bool sameblocks(const Board<Mask>& b, int x, int y, int x2, int w, int h) {
    for (int j = 0; j < h; j++)
        if (b.rowpart(y + j, x, w) != b.rowpart(y + j, x2, w)) return false;
    return true;
}

// The first partner (x2, y2) of P at (x, y) with y2 among `partnerrows`, in the
// search's order: x2 upward, then y2 upward. A partner has S equal to P, R equal
// to Q, P different from Q, and an exchange that keeps every clue.
template <class Mask>
bool searchpartners(const Board<Mask>& b, int x, int y, int w, int h, Mask partnerrows,
                    int* x2found, int* y2found) {
    for (int x2 = x + w; x2 <= b.width - w; x2++) {
        Mask rows = b.sameblockrows(x, y, x2, w, h, partnerrows);  // S equals P
        if (rows == 0 || sameblocks(b, x, y, x2, w, h)) continue;
        rows = b.sameblockrows(x2, y, x, w, h, rows);  // R equals Q
        for (; rows != 0; rows &= rows - 1) {
            int y2 = lowestbit(rows);
            if (b.exchangekeepsruns(x, y, x2, y2, w, h)) {
                *x2found = x2;
                *y2found = y2;
                return true;
            }
        }
    }
    return false;
}

// Partners above first, then partners below.
template <class Mask>
bool findpartner(const Board<Mask>& b, const Places<Mask>& places, int x, int y, int w, int h,
                 int* x2, int* y2) {
    if ((places.above >> y) & 1 &&
        searchpartners(b, x, y, w, h, ones<Mask>(y - h + 1), x2, y2))
        return true;
    if ((places.below >> y) & 1) {
        Mask partnerrows = ones<Mask>(b.height - h - (y + h) + 1) << (y + h);
        return searchpartners(b, x, y, w, h, partnerrows, x2, y2);
    }
    return false;
}

template <class Mask>
bool search(int width, int height, int board[100][100]) {
    Board<Mask> masks;
    masks.load(board, width, height);
    Progress bar;
    bool dispatching = progress.dispatchone != nullptr;
    bool repaired = false;
    bool passrepaired = true;

    while (passrepaired) {
        passrepaired = false;
        bar.last = 0.0f;
        bar.base = 100 - 100 * bar.scale;
        for (int w = 1; w <= width / 2; w++) {
            for (int h = 1; h <= height / 2 && w * h <= arealimit; h++) {
                bool small = w <= 2 && h <= 2;
                for (int x = 0; x <= width - w; x++) {
                    if (small) {
                        bar.stage = stagefor(w, h, x, width);
                        setbar((int)bar.base + (int)((bar.stage - bar.last) * bar.scale));
                    }
                    Places<Mask> places = placesforP(masks, x, w, h);
                    for (int y = 0; y <= height - h; y++) {
                        Mask rows = places.above | places.below;
                        if (dispatching) {
                            progress.dispatchone();
                            if (cancel || ((rows >> y) & 1) == 0) continue;
                        } else {
                            // With no events to dispatch nothing can press Cancel
                            // during the scan: go straight to the next row worth
                            // a search.
                            Mask ahead = cancel ? 0 : rows >> y;
                            if (ahead == 0) break;
                            y += lowestbit(ahead);
                        }
                        int x2, y2;
                        if (!findpartner(masks, places, x, y, w, h, &x2, &y2)) continue;

                        fix(x, y, x2, y2, w, h, board);
                        masks.load(board, width, height);
                        places = placesforP(masks, x, w, h);
                        if (small && !passrepaired) {
                            // Spread the rest of the bar over the rest of this pass
                            // and one whole further pass.
                            bar.base = bar.base + bar.stage * bar.scale;
                            bar.scale = (100 - bar.base) / ((100 - bar.stage) + 100);
                            bar.last = bar.stage;
                        }
                        passrepaired = true;
                        repaired = true;
                        y = -1;  // scan this size and column again from the top
                    }
                }
            }
        }
    }
    return repaired;
}

}  // namespace

void setrepairprogress(const RepairProgress* seam) {
    if (seam)
        installed = *seam;
    else
        installed = RepairProgress{nullptr, nullptr, nullptr, nullptr};
}

bool fixambiguities(int width, int height, int board[100][100]) {
    // The board holds at most 100 x 100 cells.
    if (width > 100) width = 100;
    if (height > 100) height = 100;

    progress = installed;
    cancel = 0;
    openprogress();
    bool repaired;
    if (width < 64 && height < 64)
        repaired = search<uint64_t>(width, height, board);
    else
        repaired = search<boardmasks::WideMask>(width, height, board);
    closeprogress();
    return repaired;
}
