// The dialog manager's own calls, shared by the dialog files and message boxes.
#pragma once

#include "platform/platform.h"

namespace dialogs {

// Makes a dialog from a template: the window (hidden), its font, its controls,
// then WM_INITDIALOG. Shows it afterwards when the template says WS_VISIBLE and
// it is not modal. nullptr when the window or a control cannot be made, or when
// the dialog procedure destroyed the dialog while it initialised.
HWND Create(const DialogTemplate& dialogTemplate, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param,
            bool modal);

// Runs a dialog made by Create(..., modal = true) to its end: disables its owner,
// shows it, takes and dispatches messages until EndDialog, then enables the owner
// again, destroys the dialog, gives the activation back and returns the result.
INT_PTR RunModal(HWND dialog);

bool IsDialog(HWND hwnd);

// Gives a control the focus as the dialog manager does: the whole text of an
// edit field is selected, so typing replaces it.
void FocusControl(HWND control);

// The template's font at its point size, and the pixels of a dialog unit for it.
HFONT TemplateFont(const DialogTemplate& dialogTemplate);
void BaseUnits(HFONT font, int& x, int& y);

}  // namespace dialogs
