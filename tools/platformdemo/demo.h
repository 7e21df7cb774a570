// The demo's resources and its names for them.
#pragma once

#include "platform/platform.h"

extern const ResourceTable demoresources;

enum {
    IDM_DEMOMENU = 1,
    IDA_DEMOKEYS = 2,
    IDD_SETTINGS = 3,
    IDB_SMILE = 4,
};
#define IDD_WORKING "WORKING"

// Menu commands.
enum {
    CMD_SETTINGS = 101,
    CMD_WORK = 102,
    CMD_HELLO = 103,
    CMD_QUESTION = 104,
    CMD_EXIT = 109,
    CMD_TICK = 110,
    CMD_ABOUT = 120,
};

// Controls of the main window and the dialogs.
enum {
    IDC_NAMELABEL = 201,
    IDC_NAME = 202,
    IDC_GREET = 203,
    IDC_SMILE = 204,
    IDC_SHOUT = 205,
    IDC_BAR = 206,
    IDC_STATUS = 207,
    IDC_SETTINGSNAME = 301,
    IDC_SETTINGSLOUD = 302,
    IDC_WORKBAR = 401,
};
