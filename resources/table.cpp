// The table of every resource the program carries, as the platform layer finds
// them by kind and name. The pictures are XPM files (which are C) under art/.
#include "resources/resources.h"
#include "resources/templates.h"

#include "resources/art/digit0.xpm"
#include "resources/art/digit1.xpm"
#include "resources/art/digit2.xpm"
#include "resources/art/digit3.xpm"
#include "resources/art/digit4.xpm"
#include "resources/art/digit5.xpm"
#include "resources/art/digit6.xpm"
#include "resources/art/digit7.xpm"
#include "resources/art/digit8.xpm"
#include "resources/art/digit9.xpm"
#include "resources/art/facenormal.xpm"
#include "resources/art/facewon.xpm"
#include "resources/art/facelost.xpm"
#include "resources/art/faceflagged.xpm"
#include "resources/art/flag.xpm"
#include "resources/art/noflag.xpm"
#include "resources/art/mine.xpm"
#include "resources/art/qmark.xpm"
#include "resources/art/mineexploded.xpm"
#include "resources/art/smallicon.xpm"
#include "resources/art/programicon.xpm"

namespace {

// Each entry pairs a kind with a name and the data behind it. Numeric ids go through
// MAKEINTRESOURCEA, which packs the number into a pointer-sized name, while the progress dialog is
// named by its string, so the table holds both kinds of name side by side. The bitmap ids follow
// the numbering in resources.h: face n sits at IDB_FACE0 + n (the lost face is 52) and digit d at
// IDB_DIGIT0 + d (the digit 5 is 75). Any code that computes an id from a state or a digit depends
// on this order. The picture arrays named here are the ones the XPM includes above define.
const ResourceEntry entries[] = {
    {ResourceEntry::Menu, MAKEINTRESOURCEA(IDM_MAINMENU), &mainmenutemplate},
    {ResourceEntry::Accelerators, MAKEINTRESOURCEA(IDA_ACCELERATORS), &acceleratortemplate},

    {ResourceEntry::Dialog, MAKEINTRESOURCEA(IDD_HISCORES), &hiscoresdialogtemplate},
    {ResourceEntry::Dialog, MAKEINTRESOURCEA(IDD_VERSION), &versiondialogtemplate},
    {ResourceEntry::Dialog, MAKEINTRESOURCEA(IDD_INPUTNAME), &inputnamedialogtemplate},
    {ResourceEntry::Dialog, IDD_AMBCHECKPROGDLG, &progressdialogtemplate},

    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_FACE0 + 0), facenormal},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_FACE0 + 1), facewon},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_FACE0 + 2), facelost},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_FACE0 + 3), faceflagged},

    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_FLAG), flag},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_NOFLAG), noflag},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_MINE), mine},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_QMARK), qmark},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_MINE2), mineexploded},

    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_DIGIT0 + 0), digit0},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_DIGIT0 + 1), digit1},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_DIGIT0 + 2), digit2},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_DIGIT0 + 3), digit3},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_DIGIT0 + 4), digit4},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_DIGIT0 + 5), digit5},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_DIGIT0 + 6), digit6},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_DIGIT0 + 7), digit7},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_DIGIT0 + 8), digit8},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_DIGIT0 + 9), digit9},

    {ResourceEntry::Icon, MAKEINTRESOURCEA(IDI_PROGRAMICON), programicon},
    {ResourceEntry::Icon, MAKEINTRESOURCEA(IDI_SMALLICON), smallicon},
};

}  // namespace

// The count comes from countof over the array itself, so adding or removing an entry above needs
// no other change here.
const ResourceTable programresources = {entries, countof(entries)};
