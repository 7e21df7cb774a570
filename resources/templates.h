// The menu, accelerator and dialog data that the resource table lists. Each
// lives in its own file, next to nothing else, so it reads like a resource script.
#pragma once

#include "platform/platform.h"

// The number of entries of a table, for the counts the templates carry.
template <typename T, int N>
constexpr int countof(const T (&)[N]) { return N; }

// Every control of a dialog is a visible child.
constexpr DWORD CONTROL = WS_CHILD | WS_VISIBLE;

extern const MenuTemplate mainmenutemplate;
extern const AcceleratorTemplate acceleratortemplate;

extern const DialogTemplate hiscoresdialogtemplate;
extern const DialogTemplate inputnamedialogtemplate;
extern const DialogTemplate versiondialogtemplate;
extern const DialogTemplate progressdialogtemplate;
