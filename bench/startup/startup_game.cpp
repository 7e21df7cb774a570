// The game exactly as shipped, ending the moment its start-up is over and its
// windows are on the screen: what bench/startup/startup.sh times.
#include "platform/platform.h"
#include "ui/desktop.h"

int main() {
    platform::EndAtFirstWait();
    return runondesktop();
}
