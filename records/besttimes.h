// The best-times table and its file "hiscores.dat" in the current directory.
// Several games may share the file: a save brings in what the others recorded
// since this game last read it, so that no game throws a better time away.
#pragma once

struct HISCORE {
    char name[32];  // at most 31 characters
    int seconds;
};

extern HISCORE hiscore[4][10];  // [level][rank]; rank 0 is the level's best time
extern float loadedver;         // the header version found at load, 0 for none

void resethiscores(HISCORE table[4][10]);  // every entry "Anonymous", 999
bool loadhiscores(HISCORE table[4][10]);

// Takes into `table` the entries another game has written since this one last
// read or wrote the file. An entry changed both here and there keeps the better
// time (the one in the file when they are equal); one changed only here (a new
// record, or a reset) stays.
void refreshhiscores(HISCORE table[4][10]);

// Under a lock shared with the other games: refreshes `table` as above from the
// file as it is now, then writes it. The file keeps the layout it was found in
// (without a header: three entries; version 1.1: the whole table).
void savehiscores(HISCORE table[4][10]);

// Called when "hiscores.dat" cannot be written. The default does nothing; the
// game installs the message box.
void setbesttimesfailurehandler(void (*handler)());
