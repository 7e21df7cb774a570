// Handing a best time to the game's web server: the URL, its two check numbers,
// and "lasturl.txt". The confirmation and the browser belong to the game.
#pragma once

#include <string>

#include "records/uploadvalues.h"

// "http://<host>/cgi-bin/uploadtime.cgi?name=<percent-encoded name>&a=<a>&b=<b>"
std::string uploadurl(const char* name, int disptime, int level);
bool saveurl(const std::string& url);  // replaces "lasturl.txt"; false when it could not

// The integrity value stored beside disptime: recompute it whenever disptime
// changes; the upload refuses a time whose value does not match.
int maketimecheck(unsigned int disptime);
bool timecheckmatches(unsigned int disptime, int check);
