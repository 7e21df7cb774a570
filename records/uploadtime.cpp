// The upload of a best time: the game never talks to the network itself; the
// browser makes the request from the URL.
#include "records/uploadtime.h"

#include <string>

#include "platform/platform.h"
#include "puzzle/board.h"
#include "records/upload.h"
#include "ui/opening.h"
#include "ui/windows.h"

void uploadtime() {
    // A time changed in memory behind the clock's back does not match its
    // integrity value, and is not sent.
    if (!timecheckmatches(disptime, timecheck)) {
        MessageBoxA(mainwnd, "This time cannot be uploaded: it failed its integrity check.", "Upload time",
                    MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (MessageBoxA(mainwnd,
                    "Upload your time? This will open a browser window and insert your time into the World "
                    "Best Times table.",
                    "Upload time", MB_OKCANCEL) != IDOK)
        return;

    std::string url = uploadurl(lastname, (int)disptime, level);
    bool saved = saveurl(url);
    // When no browser takes it, the player is told where the URL stayed, while
    // the name dialog that asked for the upload is still open.
    if (openinbrowser(saved ? OPENINGUPLOAD : OPENINGUPLOADUNSAVED, url)) awaitopener();
}
