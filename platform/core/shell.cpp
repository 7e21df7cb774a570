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

bool IsPlainFileHere(const char* name) {
    std::string file(name);
    if (file.empty() || file[0] == '-' || file.find('/') != std::string::npos) return false;
    struct stat info;
    return stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show) {
    (void)hwnd;
    (void)parameters;
    (void)directory;
    (void)show;
    core::Backend* backend = core::CurrentBackend();
    if (file == nullptr || file[0] == '\0') return reinterpret_cast<HINSTANCE>(kFileNotFound);
    // The opener takes a leading '-' for one of its own options.
    if (file[0] == '-') return reinterpret_cast<HINSTANCE>(kFileNotFound);
    if (verb != nullptr && std::string(verb) != "open") return reinterpret_cast<HINSTANCE>(kNoAssociation);
    if (backend == nullptr || !backend->OpenURL(file)) return reinterpret_cast<HINSTANCE>(kNoAssociation);
    return reinterpret_cast<HINSTANCE>(kHandedOver);
}

HWND HtmlHelpA(HWND caller, LPCSTR file, UINT command, UINT_PTR data) {
    (void)caller;
    (void)data;
    core::Backend* backend = core::CurrentBackend();
    if (backend == nullptr || file == nullptr || command != HH_DISPLAY_TOPIC) return nullptr;
    if (!IsPlainFileHere(file) || !backend->HelpHandlerAvailable()) return nullptr;
    if (!backend->OpenHelpFile(file)) return nullptr;
    // The viewer is another program; the caller gets a handle that names no
    // window of ours, so any call on it does nothing.
    return core::NewHandle();
}
