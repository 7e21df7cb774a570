// Dialog 699: the best time of each level with the name of its holder.
#include "resources/resources.h"
#include "resources/templates.h"

namespace {

constexpr DialogItemTemplate items[] = {
    {WC_BUTTONA, "OK", IDOK, CONTROL | BS_DEFPUSHBUTTON | WS_TABSTOP, 120, 60, 30, 13},
    {WC_BUTTONA, "Reset Scores", IDC_RESETSCORES, CONTROL | BS_PUSHBUTTON | WS_TABSTOP, 25, 60, 60, 13},
    {WC_STATICA, "Beginner:", NOID, CONTROL | SS_LEFT, 10, 10, 50, 16},
    {WC_STATICA, "Intermediate:", NOID, CONTROL | SS_LEFT, 10, 25, 50, 16},
    {WC_STATICA, "Expert:", NOID, CONTROL | SS_LEFT, 10, 40, 50, 16},
    // The times and names are filled in when the dialog opens.
    {WC_STATICA, "", IDC_TIME0 + 0, CONTROL | SS_LEFT, 65, 10, 50, 16},
    {WC_STATICA, "", IDC_TIME0 + 1, CONTROL | SS_LEFT, 65, 25, 50, 16},
    {WC_STATICA, "", IDC_TIME0 + 2, CONTROL | SS_LEFT, 65, 40, 50, 16},
    {WC_STATICA, "", IDC_NAME0 + 0, CONTROL | SS_LEFT, 115, 10, 60, 16},
    {WC_STATICA, "", IDC_NAME0 + 1, CONTROL | SS_LEFT, 115, 25, 60, 16},
    {WC_STATICA, "", IDC_NAME0 + 2, CONTROL | SS_LEFT, 115, 40, 60, 16},
};

}  // namespace

const DialogTemplate hiscoresdialogtemplate = {
    WS_POPUP | DS_MODALFRAME | WS_CAPTION | WS_SYSMENU,
    0, 0, 180, 80,
    "High Scores",
    10, "MS Sans Serif",
    items, countof(items),
};
