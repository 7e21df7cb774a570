// The contact sheet: every bitmap and icon of a resource table at 1x and 2x,
// each labelled with its kind and id, for people to look at.
#pragma once

#include <string>

#include "platform/platform.h"
#include "tools/contactsheet/picture.h"

// False when a picture of the table cannot be decoded; `problem` says which.
bool MakeContactSheet(const ResourceTable& table, Picture& sheet, std::string& problem);

// The icon with this id, as it is, for files such as a desktop entry's icons.
bool FindIcon(const ResourceTable& table, int id, Picture& icon);
