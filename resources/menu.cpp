// Menu 100, the main window's only menu. A null text is a separator.
#include "resources/resources.h"
#include "resources/templates.h"

namespace {

// Used four times in gameitems and twice in helpitems: no text, no command, no submenu.
constexpr MenuTemplateItem separator = {nullptr, 0, nullptr, 0};

// The key after a tab is only shown here; the accelerator table binds F2, F9 and F12 to these same
// commands, so a key changed here must change there too.
constexpr MenuTemplateItem gameitems[] = {
    {"&New\tF2", CMD_NEW, nullptr, 0},
    separator,
    {"&Beginner", CMD_BEGINNER, nullptr, 0},
    {"&Intermediate", CMD_INTERMEDIATE, nullptr, 0},
    {"&Expert", CMD_EXPERT, nullptr, 0},
    separator,
    {"&Marks (?)\tF9", CMD_MARKS, nullptr, 0},
    {"&Swap Buttons", CMD_SWAPBUTTONS, nullptr, 0},
    {"Exact Time", CMD_EXACTTIME, nullptr, 0},
    separator,
    {"Best &Times...\tF12", CMD_BESTTIMES, nullptr, 0},
    separator,
    {"E&xit", CMD_EXIT, nullptr, 0},
};

constexpr MenuTemplateItem helpitems[] = {
    {"&Help Contents\tF1", CMD_HELP, nullptr, 0},
    separator,
    {"&Pixelsifter Web Site", CMD_GAMEWEBSITE, nullptr, 0},
    {"&Brackwater Games Web Site", CMD_MAKERWEBSITE, nullptr, 0},
    separator,
    {"&Version Information", CMD_VERSION, nullptr, 0},
};

// A top-level entry has command 0 and opens its submenu; countof keeps each count in step with its
// array.
constexpr MenuTemplateItem menubar[] = {
    {"&Game", 0, gameitems, countof(gameitems)},
    {"&Help", 0, helpitems, countof(helpitems)},
};

}  // namespace

const MenuTemplate mainmenutemplate = {menubar, countof(menubar)};
