#include "platform/controls/controls.h"

namespace platform {
void RegisterControlClasses() {}
}  // namespace platform
