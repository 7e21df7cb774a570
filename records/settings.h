// The settings file "Pixelsifter.ini" in the current directory: options, the last
// level and name, and four stored tournament values, kept across runs.
#pragma once

#include <cstdio>

extern int customx;
extern int customy;
extern int custommines;
extern char tourncrypt[32];  // at most 31 characters
extern char tenddate[32];    // at most 31 characters
extern char acctcode[32];    // 8 characters when set
extern int tbest;
extern int tx, ty, tmines;   // decoded from tourncrypt by scancode
extern char tourncode[3];

// Reads one line into `buffer` (at least 255 bytes): returns the number of bytes
// stored (at most 255; the line feed is not stored; 0 at end of file).
int readline(FILE* file, char* buffer);
bool loadsettings();  // false when the file could not be opened; nothing changed then
void savesettings();
void scancode();
