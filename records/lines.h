// Reading and writing the fields of the two text files line by line. A field
// never grows past its buffer, and a line that is missing because the file ended
// leaves its field as it was, so a file cut short loads as far as it goes.
#pragma once

#include <cstdio>
#include <string>

const int LINEBYTES = 255;  // the longest line readline returns in one piece

// The text of a line: its bytes without the carriage return of a CR LF ending,
// cut to capacity - 1 bytes and terminated. Returns the count readline gave (0
// for a bare line feed), or -1, leaving `field` unchanged, when no line was left
// in the file.
int readtextfield(FILE* file, char* field, int capacity);

// Parses up to `n` integers from the next line into targets[0..n-1], each with
// automatic base (0x hexadecimal, a leading 0 octal). Parsing stops at the first
// field that does not parse; the fields before it are stored, the rest keep their
// values. Returns the number stored.
int readintegerfields(FILE* file, int* const targets[], int n);

// A header line "<word> <version>": returns the version when the line's first
// word is exactly `word` (case-sensitive), otherwise 0.
float readversionline(FILE* file, const char* word);

// Appends one printf-formatted line to `text`.
void appendline(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
