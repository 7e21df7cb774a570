// Dialog 1099: asks the name of the player who has just set a best time, and
// whether to send the time to the game's web site.
#include "resources/resources.h"
#include "resources/templates.h"

namespace {

// The field has no horizontal scrolling, so typing stops when it is full.
constexpr DialogItemTemplate items[] = {
    {WC_STATICA, "Enter your name:", NOID, CONTROL | SS_LEFT, 20, 5, 60, 16},
    {WC_EDITA, "", IDC_NAMEEDIT, CONTROL | ES_LEFT | WS_BORDER | WS_TABSTOP, 20, 15, 60, 12},
    {WC_BUTTONA, "OK", IDOK, CONTROL | BS_DEFPUSHBUTTON | WS_TABSTOP, 35, 32, 30, 12},
    {WC_BUTTONA, "Send to Pixelsifter Best Times", IDC_UPLOADCHECK, CONTROL | BS_AUTOCHECKBOX | WS_TABSTOP, 10, 47, 110, 12},
};

}  // namespace

const DialogTemplate inputnamedialogtemplate = {
    WS_POPUP | DS_MODALFRAME | WS_CAPTION | WS_SYSMENU,
    0, 0, 100, 60,
    "High Score",
    10, "MS Sans Serif",
    items, countof(items),
};
