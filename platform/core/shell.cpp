// Handing URLs and help files to the desktop.
#include <string>
#include <sys/stat.h>

#include "platform/core/backend.h"
#include "platform/core/core.h"

namespace {

// The classic codes: above 32 is success; these two are the failures we report.
const intptr_t kHandedOver = 42;
const intptr_t kFileNotFound = 2;
const intptr_t kNoAssociation = 31;

// A bare name in the working directory or an absolute path: never something the
// opener could take for one of its options.
bool IsHelpFile(const char* name) {
    std::string file(name);
    bool bare = !file.empty() && file[0] != '-' && file.find('/') == std::string::npos;
    bool absolute = !file.empty() && file[0] == '/';
    if (!bare && !absolute) return false;
    struct stat info;
    return stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show) {
    (void)parameters;
    (void)directory;
    (void)show;
    core::Backend* backend = core::CurrentBackend();
    if (file == nullptr || file[0] == '\0') return reinterpret_cast<HINSTANCE>(kFileNotFound);
    // The opener takes a leading '-' for one of its own options.
    if (file[0] == '-') return reinterpret_cast<HINSTANCE>(kFileNotFound);
    if (verb != nullptr && std::string(verb) != "open") return reinterpret_cast<HINSTANCE>(kNoAssociation);
    if (backend == nullptr) return reinterpret_cast<HINSTANCE>(kNoAssociation);
    int opener = backend->OpenURL(file);
    if (opener < 0) return reinterpret_cast<HINSTANCE>(kNoAssociation);
    core::WatchOpener(hwnd, opener);
    return reinterpret_cast<HINSTANCE>(kHandedOver);
}

BOOL OpenerRunning(HWND hwnd) { return core::Watching(hwnd) ? TRUE : FALSE; }

HWND HtmlHelpA(HWND caller, LPCSTR file, UINT command, UINT_PTR data) {
    (void)data;
    core::Backend* backend = core::CurrentBackend();
    if (backend == nullptr || file == nullptr || command != HH_DISPLAY_TOPIC) return nullptr;
    if (!IsHelpFile(file) || !backend->HelpHandlerAvailable()) return nullptr;
    int opener = backend->OpenHelpFile(file);
    if (opener < 0) return nullptr;
    core::WatchOpener(caller, opener);
    // The viewer is another program; the caller gets a handle that names no
    // window of ours, so any call on it does nothing.
    return core::NewHandle();
}
