// The layer's built-in controls: "button", "static", "edit", "msctls_progress32",
// and the dialog class.
#pragma once

namespace platform {
// Registers the built-in window classes. The core calls it whenever it starts or
// resets the class registry.
void RegisterControlClasses();
}  // namespace platform
