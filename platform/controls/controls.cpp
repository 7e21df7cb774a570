#include "platform/controls/controls.h"

#include "platform/controls/classes.h"

namespace platform {

void RegisterControlClasses() {
    controls::RegisterButtonClass();
    controls::RegisterStaticClass();
    controls::RegisterEditClass();
    controls::RegisterProgressClass();
    controls::RegisterDialogClass();
}

}  // namespace platform
