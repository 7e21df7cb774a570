// Data files made durable where that takes a step of its own. On the desktop a
// renamed file is on the disk already; in the browser the working directory
// lives in the page's memory and is written to the site's IndexedDB.
#pragma once

namespace platform {

#ifdef __EMSCRIPTEN__
// Called after a data file was replaced: returns once the files are stored in
// IndexedDB (the program waits; the page does not), false when they could not be.
bool FilesSaved();
// The page is being hidden or closed, which sends no close message: `save` runs
// (inside the message loop) so that nothing the player set is lost.
void OnPageHidden(void (*save)());
#else
inline bool FilesSaved() { return true; }
#endif

}  // namespace platform
