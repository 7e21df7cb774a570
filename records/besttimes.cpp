// "hiscores.dat": one best time per level. The file keeps the layout it was found
// in: without a header (three entries) or with the header of version 1.1 (the
// whole table of 4 x 10 entries).
#include "records/besttimes.h"

#include <cmath>
#include <cstring>
#include <string>

#include "records/datafile.h"
#include "records/lines.h"
#include "records/replacefile.h"
#include "records/settings.h"

HISCORE hiscore[4][10];
float loadedver = 0;

namespace {

const char* const BESTTIMESFILE = "hiscores.dat";
void (*besttimesfailure)() = nullptr;

void setentry(HISCORE& entry, const char* name, int seconds) {
    strncpy(entry.name, name, sizeof entry.name - 1);
    entry.name[sizeof entry.name - 1] = 0;
    entry.seconds = seconds;
}

void readseconds(FILE* file, HISCORE& entry) {
    int* const seconds[] = {&entry.seconds};
    readintegerfields(file, seconds, 1);
}

// A name line that is missing or holds no byte at all ends the entries: the
// level it was meant for gets the default entry.
void readwithoutheader(FILE* file, HISCORE table[4][10]) {
    for (int level = 0; level < 4; level++) {
        HISCORE& entry = table[level][0];
        if (readtextfield(file, entry.name, sizeof entry.name) <= 0) {
            setentry(entry, "Anonymous", 999);
            return;
        }
        readseconds(file, entry);
    }
}

void readversion11(FILE* file, HISCORE table[4][10]) {
    for (int level = 0; level < 4; level++) {
        for (int rank = 0; rank < 10; rank++) {
            readtextfield(file, table[level][rank].name, sizeof table[level][rank].name);
            readseconds(file, table[level][rank]);
        }
    }
}

void appendentry(std::string& text, const HISCORE& entry) {
    appendline(text, "%s\r\n", entry.name);
    appendline(text, "%i\r\n", entry.seconds);
}

}  // namespace

void resethiscores(HISCORE table[4][10]) {
    for (int level = 0; level < 4; level++)
        for (int rank = 0; rank < 10; rank++) setentry(table[level][rank], "Anonymous", 999);
}

bool loadhiscores(HISCORE table[4][10]) {
    loadedver = 0;
    FILE* file = opendatafile(BESTTIMESFILE);
    if (!file) return false;

    loadedver = readversionline(file, "PixelsifterTimes");
    if (loadedver == 0) {
        rewind(file);
        readwithoutheader(file, table);
    } else if (std::trunc(static_cast<double>(loadedver) * 10) == 11) {
        readversion11(file, table);
    }
    // Any other version: the table keeps its defaults, and the next save writes 1.1.
    fclose(file);
    return true;
}

void savehiscores(HISCORE table[4][10]) {
    std::string text;
    if (loadedver == 0) {
        for (int level = 0; level < 3; level++) appendentry(text, table[level][0]);
    } else {
        text = "PixelsifterTimes 1.1\r\n";
        for (int level = 0; level < 4; level++)
            for (int rank = 0; rank < 10; rank++) appendentry(text, table[level][rank]);
    }
    if (!replacefile(BESTTIMESFILE, text) && besttimesfailure) besttimesfailure();
}

void setbesttimesfailurehandler(void (*handler)()) {
    besttimesfailure = handler;
}
