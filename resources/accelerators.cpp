// Accelerator table 10: plain function keys, no Ctrl, Shift or Alt.
#include "resources/resources.h"
#include "resources/templates.h"

namespace {

constexpr ACCEL keys[] = {
    {FVIRTKEY, VK_F1, CMD_HELP},
    {FVIRTKEY, VK_F2, CMD_NEW},
    {FVIRTKEY, VK_F3, CMD_BEGINNER},
    {FVIRTKEY, VK_F4, CMD_INTERMEDIATE},
    {FVIRTKEY, VK_F5, CMD_EXPERT},
    {FVIRTKEY, VK_F9, CMD_MARKS},
    {FVIRTKEY, VK_F12, CMD_BESTTIMES},
};

}  // namespace

const AcceleratorTemplate acceleratortemplate = {keys, countof(keys)};
