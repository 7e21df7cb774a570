// The best-times table and its file "hiscores.dat" in the current directory.
#pragma once

struct HISCORE {
    char name[32];  // at most 31 characters
    int seconds;
};

extern HISCORE hiscore[4][10];  // [level][rank]; rank 0 is the level's best time
extern float loadedver;         // the header version found at load, 0 for none

void resethiscores(HISCORE table[4][10]);  // every entry "Anonymous", 999
bool loadhiscores(HISCORE table[4][10]);
void savehiscores(HISCORE table[4][10]);

// Called when "hiscores.dat" cannot be written. The default does nothing; the
// game installs the message box.
void setbesttimesfailurehandler(void (*handler)());
