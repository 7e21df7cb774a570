// The demo's menu, keys, dialog templates and its one picture.
#include "tools/platformdemo/demo.h"

namespace {

// Items with no text and id 0 are separators. The "\t" part only shows the key, which kKeys binds
// to the same command.
const MenuTemplateItem kFileItems[] = {
    {"&Settings...\tF2", CMD_SETTINGS, nullptr, 0},
    {"&Work...\tF3", CMD_WORK, nullptr, 0},
    {nullptr, 0, nullptr, 0},
    {"&Hello", CMD_HELLO, nullptr, 0},
    {"&Question...", CMD_QUESTION, nullptr, 0},
    {nullptr, 0, nullptr, 0},
    {"E&xit", CMD_EXIT, nullptr, 0},
};
const MenuTemplateItem kOptionItems[] = {
    {"&Tick me", CMD_TICK, nullptr, 0},
};
const MenuTemplateItem kHelpItems[] = {
    {"&About", CMD_ABOUT, nullptr, 0},
};
// Each top-level item has id 0 and points at its submenu. The count given must equal that array's
// length (7, 1 and 1).
const MenuTemplateItem kBar[] = {
    {"&File", 0, kFileItems, 7},
    {"&Options", 0, kOptionItems, 1},
    {"&Help", 0, kHelpItems, 1},
};
const MenuTemplate kMenu = {kBar, 3};

// F2 and F3 send the same command ids as the Settings and Work menu items.
const ACCEL kKeys[] = {
    {FVIRTKEY, VK_F2, CMD_SETTINGS},
    {FVIRTKEY, VK_F3, CMD_WORK},
};
const AcceleratorTemplate kAccelerators = {kKeys, 2};

// The labels take id 0xFFFF, which no code here looks up. The edit field and the box use the ids
// that SettingsDialogProcedure reads.
const DialogItemTemplate kSettingsItems[] = {
    {WC_STATICA, "Your name:", 0xFFFF, SS_LEFT, 10, 8, 60, 10},
    {WC_EDITA, "", IDC_SETTINGSNAME, WS_BORDER | WS_TABSTOP, 10, 20, 110, 12},
    {WC_BUTTONA, "Speak &loudly", IDC_SETTINGSLOUD, BS_AUTOCHECKBOX | WS_TABSTOP, 10, 38, 110, 12},
    {WC_BUTTONA, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 20, 58, 45, 14},
    {WC_BUTTONA, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 75, 58, 45, 14},
};
const DialogTemplate kSettings = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 130, 80,
                                  "Settings", 8, "MS Sans Serif", kSettingsItems, 5};

const DialogItemTemplate kWorkingItems[] = {
    {WC_STATICA, "Working through a long job...", 0xFFFF, SS_LEFT | WS_GROUP, 30, 15, 160, 16},
    {WC_BUTTONA, "Cancel", IDCANCEL, BS_DEFPUSHBUTTON | WS_TABSTOP, 80, 60, 40, 14},
};
// This dialog has no caption or system menu, so it cannot be closed from a title bar. Cancel or
// the end of the job closes it.
const DialogTemplate kWorking = {WS_POPUP | DS_MODALFRAME | DS_CENTER, 0, 0, 200, 80, "", 8, "MS Sans Serif",
                                 kWorkingItems, 2};

// The header gives width, height, number of colours and characters per pixel (17, 17, 4, 1). Four
// colour lines follow, then 17 rows of 17 characters each, with "None" marking transparent pixels.
const char* const kSmile[] = {
    "17 17 4 1",
    ". c None",
    "k c #000000",
    "y c #FFFF00",
    "g c #D4D0C8",
    "gggggkkkkkkkggggg",
    "gggkkyyyyyyykkggg",
    "ggkyyyyyyyyyyykgg",
    "gkyyyyyyyyyyyyykg",
    "gkyyyykyyykyyyykg",
    "kyyyyykyyykyyyyyk",
    "kyyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyyk",
    "kyyyyyyyyyyyyyyyk",
    "kyyykyyyyyyykyyyk",
    "kyyyykyyyyykyyyyk",
    "gkyyyykkkkkyyyykg",
    "gkyyyyyyyyyyyyykg",
    "ggkyyyyyyyyyyykgg",
    "gggkkyyyyyyykkggg",
    "gggggkkkkkkkggggg",
    "ggggggggggggggggg",
};

// The working dialog is named by a string, while every other entry uses a number made with
// MAKEINTRESOURCEA. Both forms sit in the same table.
const ResourceEntry kEntries[] = {
    {ResourceEntry::Menu, MAKEINTRESOURCEA(IDM_DEMOMENU), &kMenu},
    {ResourceEntry::Accelerators, MAKEINTRESOURCEA(IDA_DEMOKEYS), &kAccelerators},
    {ResourceEntry::Dialog, MAKEINTRESOURCEA(IDD_SETTINGS), &kSettings},
    {ResourceEntry::Dialog, IDD_WORKING, &kWorking},
    {ResourceEntry::Bitmap, MAKEINTRESOURCEA(IDB_SMILE), kSmile},
};

}  // namespace

// The count is taken from the array, so it stays right as entries are added.
const ResourceTable demoresources = {kEntries, sizeof kEntries / sizeof kEntries[0]};
