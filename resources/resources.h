// The program's resources: menu, accelerators, dialog templates, pictures, icons.
#pragma once

#include "platform/platform.h"

// The table the program hands to the platform layer at start-up.
extern const ResourceTable programresources;

// Resource ids.
enum {
    IDM_MAINMENU = 100,
    IDA_ACCELERATORS = 10,
    IDI_SMALLICON = 20,
    IDI_PROGRAMICON = 1,   // 32 x 32; the program file's and desktop entry's icon
    IDD_HISCORES = 699,
    IDD_VERSION = 899,
    IDD_INPUTNAME = 1099,
    IDB_FACE0 = 50,        // 50 to 53: normal, won, lost, all flags placed
    IDB_FLAG = 60,
    IDB_NOFLAG = 61,
    IDB_MINE = 62,
    IDB_QMARK = 63,
    IDB_MINE2 = 64,
    IDB_DIGIT0 = 70,       // 70 to 79: the digits 0 to 9
};
#define IDD_AMBCHECKPROGDLG "ID_AMBCHECKPROGDLG"

// Control ids of the dialogs. Text-only controls that nothing addresses carry NOID.
enum {
    NOID = 0xFFFF,
    IDC_RESETSCORES = 701,  // best times: "Reset Scores"
    IDC_TIME0 = 702,        // 702 to 704: the times of levels 0 to 2
    IDC_NAME0 = 705,        // 705 to 707: the names of levels 0 to 2
    IDC_PROGRESSBAR = 801,  // the bar the progress dialog creates for itself
    IDC_NAMEEDIT = 1101,    // name entry: the name field
    IDC_UPLOADCHECK = 1102, // name entry: the upload check box
};

// Command ids of the menu, the accelerators and the new-game button.
enum {
    CMD_NEW = 200,
    CMD_BEGINNER = 201,
    CMD_INTERMEDIATE = 202,
    CMD_EXPERT = 203,
    CMD_MARKS = 206,
    CMD_SWAPBUTTONS = 207,
    CMD_EXIT = 209,
    CMD_BESTTIMES = 210,
    CMD_HELP = 211,
    CMD_GAMEWEBSITE = 212,
    CMD_VERSION = 213,
    CMD_MAKERWEBSITE = 214,
    CMD_EXACTTIME = 215,
    CMD_THICKGRID = 221,
    CMD_COLOURBLANKS = 222,
};
