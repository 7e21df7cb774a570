// Dialog 899: the version and two lines of credits.
#include "resources/resources.h"
#include "resources/templates.h"

namespace {

// Positions and sizes are in dialog units. The OK button carries IDOK and is the default push
// button, so Enter presses it.
constexpr DialogItemTemplate items[] = {
    {WC_STATICA, "Pixelsifter v1.33", NOID, CONTROL | SS_CENTER, 10, 7, 130, 16},
    {WC_STATICA, "A Brackwater Games puzzle", NOID, CONTROL | SS_CENTER, 10, 20, 130, 16},
    {WC_STATICA, "Clear the picture, flag the mines", NOID, CONTROL | SS_CENTER, 10, 33, 130, 16},
    {WC_BUTTONA, "OK", IDOK, CONTROL | BS_DEFPUSHBUTTON | WS_TABSTOP, 55, 50, 40, 14},
};

}  // namespace

// The caption and system menu give this dialog a close box, unlike the progress dialog.
const DialogTemplate versiondialogtemplate = {
    WS_POPUP | DS_MODALFRAME | WS_CAPTION | WS_SYSMENU,
    100, 100, 150, 70,
    "Version Information",
    8, "MS Sans Serif",
    items, countof(items),
};
