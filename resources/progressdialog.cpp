// "ID_AMBCHECKPROGDLG": the small box that stands on the screen while a new
// board is checked for ambiguities. It has no caption, so no close box; it is
// created hidden and shown by its user. The progress bar is not part of the
// template: the dialog creates it itself when it opens.
#include "resources/resources.h"
#include "resources/templates.h"

namespace {

constexpr DialogItemTemplate items[] = {
    {WC_STATICA, "Checking for ambiguities...", 0, CONTROL | SS_LEFT | WS_GROUP, 30, 15, 160, 16},
    // Id 1, the id its dialog procedure takes as Cancel.
    {WC_BUTTONA, "Cancel", 1, CONTROL | BS_DEFPUSHBUTTON | WS_TABSTOP, 80, 60, 40, 14},
};

}  // namespace

const DialogTemplate progressdialogtemplate = {
    WS_POPUP | DS_MODALFRAME,
    0, 0, 200, 80,
    "",
    8, "MS Sans Serif",
    items, countof(items),
};
