// The clipboard as the controls see it: text of the program's code page.
#include "platform/core/backend.h"
#include "platform/core/codepage.h"
#include "platform/headless.h"
#include "platform/internal.h"

namespace platform {

// Fetches the backend's UTF-8 text and converts it to code-page bytes, dropping characters the
// code page lacks and clearing `complete`; with no backend the text is empty.
std::string ClipboardText(bool primary, bool* complete) {
    core::Backend* backend = core::CurrentBackend();
    std::string utf8 = backend != nullptr ? backend->ClipboardText(primary) : "";
    return core::CodePageOf(utf8, complete);
}

// Converts to UTF-8 before handing it over; without a backend the text is dropped.
void SetClipboardText(const std::string& codepage, bool primary) {
    if (core::Backend* backend = core::CurrentBackend()) backend->SetClipboardText(core::Utf8Of(codepage), primary);
}

}  // namespace platform

namespace headless {

// Unlike the platform version, passes UTF-8 through unconverted.
std::string ClipboardText(bool primary) {
    core::Backend* backend = core::CurrentBackend();
    return backend != nullptr ? backend->ClipboardText(primary) : "";
}

void SetClipboardText(const std::string& utf8, bool primary) {
    if (core::Backend* backend = core::CurrentBackend()) backend->SetClipboardText(utf8, primary);
}

}  // namespace headless
