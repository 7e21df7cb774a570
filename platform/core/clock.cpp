// The millisecond tick count. Real time by default; tests drive it through the
// headless backend.
#include <chrono>

#include "platform/headless.h"
#include "platform/platform.h"

namespace {
bool driven = false;
DWORD drivenTicks = 0;
}  // namespace

DWORD GetTickCount() {
    if (driven) return drivenTicks;
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<DWORD>(ms);
}

namespace headless {
void SetTicks(DWORD ticks) {
    driven = true;
    drivenTicks = ticks;
}
void AdvanceTicks(DWORD milliseconds) {
    driven = true;
    drivenTicks += milliseconds;
}
}  // namespace headless
