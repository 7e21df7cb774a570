// Handing pages to the desktop (the help, an upload, the web sites) and telling
// the player, in a message box owned by the window open at the time, when
// nothing could be started to show them. The opener runs on by itself; a
// failure it reports later arrives as WM_OPENFAILED at the main window.
#pragma once

#include <string>

#include "platform/platform.h"

// What was handed over, for the words of a failure. An upload says whether its
// address reached "lasturl.txt"; a help file that no viewer could show is shown
// as HTML pages instead.
enum Opening { OPENINGHELP, OPENINGHELPFILE, OPENINGUPLOAD, OPENINGUPLOADUNSAVED, OPENINGWEBSITE };

// Opens a URL in the browser. False, after the box, when no browser opener exists.
bool openinbrowser(Opening what, const std::string& url);
// A help file handed over by HtmlHelpA: a later failure is the help file's.
void openedhelpfile();
// Gives the opener just started a moment to fail, so that the failure is told
// while the window that asked is still open. That window takes no input
// meanwhile; every window keeps painting.
void awaitopener();
// The main window's WM_OPENFAILED: the opener ended with `status`.
void openerfailed(WPARAM status);
