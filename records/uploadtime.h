// Sending a new best time to the game's web server through the user's browser.
#pragma once

// Checks that the shown time was not edited, asks for confirmation, writes the
// URL to "lasturl.txt" and hands it to the browser. Reads lastname, disptime,
// timecheck and level; the caller has made sure that lastname is not empty.
void uploadtime();
