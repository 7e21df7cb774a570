// The browser backend: each top-level window is a canvas in the page (the page
// side is platform/web/library.js), the page's events become the core's raw
// input, and a message loop with nothing to do sleeps (ASYNCIFY) until the
// next event or timer.
//
// The page is told about windows and changed pixels only when the program
// waits, or when a long computation pumps the queue: one copy per window per
// wait instead of one per painted control. A loop that peeks at the queue
// thousands of times looks at the clock every kPumpsPerLook peeks and at the
// page's events at most once a millisecond, and a computation that pumps gives
// the browser a turn every kYieldEveryMs.
#include "platform/core/web_backend.h"

#include <emscripten.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/core/menus.h"
#include "platform/gdi/glyph_tables.h"
#include "platform/internal.h"
#include "platform/storage.h"

extern "C" {
int px_web_start();
int px_web_fitting_scale(int wanted, int width);
void px_web_screen(int* size);
void px_web_create(int id, int captioned, int closeBox, const char* title);
void px_web_destroy(int id);
void px_web_show(int id, int shown);
void px_web_place(int id, int x, int y, int deviceWidth, int deviceHeight);
void px_web_title(int id, const char* title);
void px_web_raise(int id, int active);
void px_web_present(int id, const uint32_t* rgba, int x, int y, int width, int height);
int px_web_pending();
int px_web_take(int* records, int most);
void px_web_wait(int timeoutMs);
void px_web_yield();
void px_web_ended();
int px_web_open(const char* url);
void px_web_origin(char* buffer, int size);
void px_web_page_base(char* buffer, int size);
int px_web_sync_files();
int px_web_glyphs3_size();
void px_web_glyphs3_copy(uint8_t* to);
}

namespace core {
namespace {

bool endAtFirstWait = false;  // see platform::EndAtFirstWait
void (*pageHidden)() = nullptr;

// A long computation that pumps the queue gives the browser a turn this often,
// so the page keeps painting and a click on Cancel arrives.
const auto kYieldEveryMs = std::chrono::milliseconds(20);
const auto kPollEveryMs = std::chrono::milliseconds(1);
const unsigned kPumpsPerLook = 16;

int IdOf(HWND hwnd) { return static_cast<int>(reinterpret_cast<intptr_t>(hwnd)); }
HWND HandleOf(int id) { return reinterpret_cast<HWND>(static_cast<intptr_t>(id)); }

std::string PageString(void (*get)(char*, int)) {
    char buffer[2048] = {};
    get(buffer, sizeof buffer);
    return buffer;
}

class WebBackend : public Backend {
public:
    using Clock = std::chrono::steady_clock;

    // The page hears of a window only when the program waits (see Show): a
    // window made and destroyed meanwhile (the repair's progress box on a
    // quick board) never costs the page anything.
    void TopLevelCreated(Window& w) override { shown_[w.handle] = Shown{}; }

    void TopLevelDestroyed(Window& w) override {
        auto it = shown_.find(w.handle);
        if (it == shown_.end()) return;
        if (it->second.inPage) px_web_destroy(IdOf(w.handle));
        shown_.erase(it);
    }

    void TopLevelShown(Window& w, bool shown) override {
        if (shown) MarkDirty(&w, RECT{0, 0, w.Width(), w.Height()});
    }

    void TopLevelPlaced(Window& w) override {
        Shown& s = shown_[w.handle];
        s.placed = false;
        // A resized canvas starts blank: all of it is shown anew.
        if (s.width != w.Width() || s.height != w.Height()) MarkDirty(&w, RECT{0, 0, w.Width(), w.Height()});
    }

    void TopLevelTitled(Window& w) override { shown_[w.handle].titled = false; }

    void TopLevelActivated(Window& w) override { raised_.push_back(w.handle); }

    void Present(Window& w, RECT dirty) override {
        RECT& pending = shown_[w.handle].pending;
        pending = Union(pending, dirty);
    }

    // The canvas that was pressed keeps the pointer until the button is up
    // (the page does that); the core routes to the capturing window itself.
    void MouseCaptured(bool) override {}

    // Reading the clock costs a call into the page: a loop that peeks at the
    // queue thousands of times looks at it only every kPumpsPerLook calls.
    void Pump(bool force) override {
        if (!force && ++pumps_ % kPumpsPerLook != 0) return;
        Clock::time_point now = Clock::now();
        if (now - lastYield_ >= kYieldEveryMs) {
            Show();
            px_web_yield();
            now = lastYield_ = Clock::now();
            force = true;
        }
        if (!force && now - lastPoll_ < kPollEveryMs) return;
        lastPoll_ = now;
        TakeEvents();
    }

    void Wait(long timeoutMs) override {
        Show();
        if (endAtFirstWait) emscripten_force_exit(0);
        if (px_web_pending() == 0) px_web_wait(timeoutMs < 0 ? -1 : static_cast<int>(std::min(timeoutMs, 1L << 30)));
        lastYield_ = lastPoll_ = Clock::now();
        TakeEvents();
    }

    RECT Screen() override {
        int size[2] = {0, 0};
        px_web_screen(size);
        return RECT{0, 0, std::max(size[0], 1), std::max(size[1], 1)};
    }

    int OpenURL(const std::string& url) override {
        std::string address = AddressOnThisSite(url);
        if (address.empty() || px_web_open(address.c_str()) == 0) return -1;
        return SettledOpener();
    }

    bool HelpHandlerAvailable() override { return false; }
    int OpenHelpFile(const std::string&) override { return -1; }

private:
    // The page's events, as raw input (see library.js for the records).
    void TakeEvents() {
        int records[9 * 64];
        for (;;) {
            int n = px_web_take(records, 64);
            for (int i = 0; i < n; ++i) Translate(records + 9 * i);
            if (n < 64) break;
        }
    }

    enum Kind { kMove = 1, kDown, kUp, kKeyDown, kKeyUp, kText, kClose, kHidden, kDesktopDown, kBlur, kMoved };

    void Translate(const int* r) {
        switch (r[0]) {
        case kMove: {
            RawInput in(RawInput::MouseMove);
            in.top = LiveWindow(r[1]);
            if (in.top == nullptr) break;
            in.at = POINT{FromDevice(r[2]), FromDevice(r[3])};
            in.keys = buttons_ | static_cast<DWORD>(r[5]);
            // Moves not yet taken merge into the latest.
            RawInput* last = LastQueuedInput();
            if (last != nullptr && last->kind == RawInput::MouseMove && last->top == in.top && last->keys == in.keys) {
                last->at = in.at;
            } else {
                QueueInput(std::move(in));
            }
            break;
        }
        case kDown:
        case kUp: {
            const bool down = r[0] == kDown;
            RawInput in(down ? RawInput::MouseDown : RawInput::MouseUp);
            in.top = LiveWindow(r[1]);
            in.at = POINT{FromDevice(r[2]), FromDevice(r[3])};
            in.button = r[4];
            in.keys = buttons_ | static_cast<DWORD>(r[5]);  // the buttons held before this one changed
            const DWORD bit = r[4] == 1 ? MK_RBUTTON : r[4] == 2 ? MK_MBUTTON : MK_LBUTTON;
            buttons_ = down ? (buttons_ | bit) : (buttons_ & ~bit);
            if (in.top != nullptr) QueueInput(std::move(in));
            break;
        }
        case kKeyDown:
        case kKeyUp: {
            RawInput in(r[0] == kKeyDown ? RawInput::KeyDown : RawInput::KeyUp);
            in.vk = static_cast<WORD>(r[6]);
            in.mods = static_cast<BYTE>(r[7] & 0xFF);
            in.repeat = (r[7] & 0x100) != 0;
            if (r[8] != 0) in.text = std::string(1, static_cast<char>(r[8]));
            QueueInput(std::move(in));
            break;
        }
        case kClose: {
            RawInput in(RawInput::Close);
            in.top = LiveWindow(r[1]);
            if (in.top != nullptr) QueueInput(std::move(in));
            break;
        }
        case kMoved:
            // The page has moved the frame already; the window only learns where it is.
            if (Window* w = Find(LiveWindow(r[1]))) MovedByDesktop(w, r[2], r[3]);
            break;
        case kHidden:
            if (pageHidden != nullptr) pageHidden();
            break;
        case kDesktopDown:
        case kBlur:
            // A press beside the windows, or the page losing the focus, closes
            // an open menu as a click elsewhere on a desktop does.
            if (MenuActive()) CloseMenus();
            buttons_ = 0;
            break;
        default:
            break;
        }
    }

    static HWND LiveWindow(int id) {
        HWND hwnd = HandleOf(id);
        return Find(hwnd) != nullptr ? hwnd : nullptr;
    }

    struct Shown {
        bool inPage = false;  // the page has its frame
        bool visible = false; // as the page shows it
        bool placed = false;  // the page has its place and size
        bool titled = true;   // the page has its title
        int width = 0;        // the size the page has, program pixels
        int height = 0;
        RECT pending{};       // changed pixels the page has not been given
    };

    // Brings the page up to date: frames of the windows on the screen, their
    // places, titles and changed pixels, bottom window first, then the
    // activations in the order they came.
    void Show() {
        for (HWND hwnd : TopLevels()) {
            Window* w = Find(hwnd);
            auto it = shown_.find(hwnd);
            if (w == nullptr || it == shown_.end()) continue;
            Shown& s = it->second;
            if (!s.inPage) {
                if (!w->Visible()) continue;
                const bool captioned = !IsMenuPopup(*w) && (w->style & WS_CAPTION) == WS_CAPTION;
                px_web_create(IdOf(hwnd), captioned, captioned && (w->style & WS_SYSMENU) != 0, w->title.c_str());
                // A new window opens over the others (a menu, which is never
                // activated, included).
                px_web_raise(IdOf(hwnd), hwnd == ActiveWindow());
                s = Shown{};
                s.inPage = true;
                s.pending = RECT{0, 0, w->Width(), w->Height()};
            }
            if (!s.placed) {
                px_web_place(IdOf(hwnd), w->rect.left, w->rect.top, ToDevice(std::max(w->Width(), 1)),
                             ToDevice(std::max(w->Height(), 1)));
                s.placed = true;
                s.width = w->Width();
                s.height = w->Height();
            }
            if (!s.titled) {
                px_web_title(IdOf(hwnd), w->title.c_str());
                s.titled = true;
            }
            if (!Empty(s.pending) && w->pixels) PresentPixels(hwnd, *w->pixels, s.pending);
            s.pending = RECT{};
            if (s.visible != w->Visible()) {
                px_web_show(IdOf(hwnd), w->Visible());
                s.visible = w->Visible();
            }
        }
        for (HWND hwnd : raised_) {
            auto it = shown_.find(hwnd);
            if (it != shown_.end() && it->second.inPage) px_web_raise(IdOf(hwnd), hwnd == ActiveWindow());
        }
        raised_.clear();
    }

    // The page takes pixels as bytes R, G, B, A: a rectangle of the window's
    // 0x00RRGGBB pixels is turned into those here, faster than the page could.
    void PresentPixels(HWND hwnd, const Pixels& p, RECT dirty) {
        RECT r{std::max<LONG>(dirty.left * p.scale, 0), std::max<LONG>(dirty.top * p.scale, 0),
               std::min<LONG>(dirty.right * p.scale, p.width), std::min<LONG>(dirty.bottom * p.scale, p.height)};
        const int width = r.right - r.left;
        const int height = r.bottom - r.top;
        if (width <= 0 || height <= 0) return;
        rgba_.resize(static_cast<size_t>(width) * height);
        uint32_t* out = rgba_.data();
        for (int y = r.top; y < r.bottom; ++y) {
            const uint32_t* from = p.data.data() + static_cast<size_t>(y) * p.width + r.left;
            for (int x = 0; x < width; ++x) {
                const uint32_t c = from[x];
                *out++ = 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
            }
        }
        px_web_present(IdOf(hwnd), rgba_.data(), r.left, r.top, width, height);
    }

    // What the program asks to open, as an address of the site that serves the
    // game: the upload goes to this site's upload address, the web-site items
    // to its front page, the help pages to the copy beside the game. "" for
    // anything else (a local file).
    static std::string AddressOnThisSite(const std::string& url) {
        static const std::string kHelpPages = "/Pixelsifter-help/";
        static const std::string kUpload = "/cgi-bin/uploadtime.cgi";
        if (url.rfind("file://", 0) == 0) {
            size_t at = url.find(kHelpPages);
            if (at == std::string::npos) return "";
            return PageString(px_web_page_base) + "help/" + url.substr(at + kHelpPages.size());
        }
        size_t scheme = url.find("://");
        if (url.rfind("http", 0) != 0 || scheme == std::string::npos) return "";
        size_t path = url.find('/', scheme + 3);
        std::string origin = PageString(px_web_origin);
        if (path != std::string::npos && url.compare(path, kUpload.size(), kUpload) == 0) return origin + url.substr(path);
        return origin + "/";
    }

    // The page opened the tab at once: an opener that has already ended well.
    static int SettledOpener() {
        int status[2];
        if (pipe(status) != 0) return -1;
        const unsigned char ok = 0;
        ssize_t written = write(status[1], &ok, 1);
        close(status[1]);
        if (written != 1) {
            close(status[0]);
            return -1;
        }
        return status[0];
    }

    std::unordered_map<HWND, Shown> shown_;
    std::vector<HWND> raised_;
    std::vector<uint32_t> rgba_;
    unsigned pumps_ = 0;
    Clock::time_point lastYield_ = Clock::now();
    Clock::time_point lastPoll_{};
    DWORD buttons_ = 0;
};

WebBackend* page = nullptr;

// The help command looks for the pages as a file before it opens them; in the
// browser they lie beside the game on the site, and a stand-in file in the
// module's memory says so.
void MarkHelpPresent() {
#ifdef PIXELSIFTER_WEB_HELP_MARKER
    std::error_code ignored;
    std::filesystem::path marker(PIXELSIFTER_WEB_HELP_MARKER);
    std::filesystem::create_directories(marker.parent_path(), ignored);
    std::ofstream(marker) << "";
#endif
}

// The page's scale, lowered to 2 when the 3x glyphs the page fetched for it
// are missing: text without glyphs would not be the game's text.
int WithGlyphsFor(int scale) {
    if (scale < 3) return scale;
    const int size = px_web_glyphs3_size();
    // Kept for the life of the program: the table is used in place.
    uint8_t* table = size > 0 ? static_cast<uint8_t*>(std::malloc(size)) : nullptr;
    if (table == nullptr) return 2;
    px_web_glyphs3_copy(table);
    if (gdi::AddGlyphTable(table, static_cast<size_t>(size))) return scale;
    std::free(table);
    return 2;
}

}  // namespace

int WebScaleFor(int wanted, int width) { return px_web_fitting_scale(wanted, width); }

}  // namespace core

namespace platform {

HINSTANCE StartDesktop(const ResourceTable* resources) {
    core::SetBackend(nullptr);
    core::ResetAll(false);
    const int wanted = px_web_start();
    const int scale = core::WithGlyphsFor(core::WebScaleFor(wanted, core::kWidestGameWindow));
    core::SetDeviceScale(core::WebScaleFor(scale, core::kWidestGameWindow));
    core::MarkHelpPresent();
    delete core::page;
    core::page = new core::WebBackend();
    core::SetBackend(core::page);
    return InstanceOf(resources);
}

void EndAtFirstWait() { core::endAtFirstWait = true; }

void Shutdown() {
    if (core::page == nullptr) return;
    core::ResetAll(true);
    core::SetBackend(nullptr);
    delete core::page;
    core::page = nullptr;
    px_web_ended();
}

bool FilesSaved() { return px_web_sync_files() == 0; }

void OnPageHidden(void (*save)()) { core::pageHidden = save; }

}  // namespace platform
