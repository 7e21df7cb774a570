// Handing pages to the desktop (the help, an upload, the web sites) and telling
// the player, in a message box owned by the main window, when nothing could be
// started to show them. The opener runs on by itself; a failure it reports later
// arrives as WM_OPENFAILED at the main window.
#pragma once

#include <string>

#include "platform/platform.h"

// An upload says whether its address reached "lasturl.txt".
enum Opening { OPENINGHELP, OPENINGUPLOAD, OPENINGUPLOADUNSAVED, OPENINGWEBSITE };

// Opens a URL in the browser. False, after the box, when no browser opener exists.
bool openinbrowser(Opening what, const std::string& url);
// A help file handed over by HtmlHelpA: a later failure is the help's.
void openedhelpfile();
// The main window's WM_OPENFAILED: the opener ended with `status`.
void openerfailed(WPARAM status);
