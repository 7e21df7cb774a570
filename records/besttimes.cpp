// "hiscores.dat": one best time per level. The file keeps the layout it was found
// in: without a header (three entries) or with the header of version 1.1 (the
// whole table of 4 x 10 entries), and becomes 1.1 only when another game has
// written it so meanwhile. Games sharing the directory each remember the table
// as they last saw it on the disk, which tells their own changes from the
// others' when they save.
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

std::string besttimestext(HISCORE table[4][10], bool version11) {
    std::string text;
    if (!version11) {
        for (int level = 0; level < 3; level++) appendentry(text, table[level][0]);
    } else {
        text = "PixelsifterTimes 1.1\r\n";
        for (int level = 0; level < 4; level++)
            for (int rank = 0; rank < 10; rank++) appendentry(text, table[level][rank]);
    }
    return text;
}

// Reads "hiscores.dat" over `table`: what the file does not hold keeps its
// value. `version` is the header's, 0 for none or no file.
bool readhiscores(HISCORE table[4][10], float* version) {
    *version = 0;
    FILE* file = opendatafile(BESTTIMESFILE);
    if (!file) return false;

    *version = readversionline(file, "PixelsifterTimes");
    if (*version == 0) {
        rewind(file);
        readwithoutheader(file, table);
    } else if (std::trunc(static_cast<double>(*version) * 10) == 11) {
        readversion11(file, table);
    }
    // Any other version: the table keeps its defaults, and the next save writes 1.1.
    fclose(file);
    return true;
}

struct Table {
    HISCORE entries[4][10];
};

Table defaulttable() {
    Table table;
    resethiscores(table.entries);
    return table;
}

void copytable(HISCORE to[4][10], HISCORE from[4][10]) {
    memcpy(to, from, sizeof(HISCORE) * 40);
}

// The table as this game last found it on the disk (or wrote it there): what
// another game has changed since differs from it.
Table seen = defaulttable();

bool sameentry(const HISCORE& a, const HISCORE& b) {
    return a.seconds == b.seconds && strcmp(a.name, b.name) == 0;
}

// Brings into `ours` what another game has written since this one last looked:
// an entry changed only there is taken over; an entry changed here and there
// keeps the better time, the one on the disk when the two are equal, as a time
// equal to a record does not beat it. An entry changed only here (a new record,
// or "Reset Scores") stays as it is.
void merge(HISCORE ours[4][10], HISCORE ondisk[4][10]) {
    for (int level = 0; level < 4; level++)
        for (int rank = 0; rank < 10; rank++) {
            const HISCORE& before = seen.entries[level][rank];
            HISCORE& mine = ours[level][rank];
            const HISCORE& theirs = ondisk[level][rank];
            if (sameentry(theirs, before)) continue;
            if (sameentry(mine, before) || theirs.seconds <= mine.seconds) mine = theirs;
        }
}

}  // namespace

void resethiscores(HISCORE table[4][10]) {
    for (int level = 0; level < 4; level++)
        for (int rank = 0; rank < 10; rank++) setentry(table[level][rank], "Anonymous", 999);
}

bool loadhiscores(HISCORE table[4][10]) {
    bool opened = readhiscores(table, &loadedver);
    copytable(seen.entries, table);
    return opened;
}

void refreshhiscores(HISCORE table[4][10]) {
    Table ondisk = seen;
    float version;
    readhiscores(ondisk.entries, &version);
    merge(table, ondisk.entries);
    seen = ondisk;
}

void savehiscores(HISCORE table[4][10]) {
    // From the read to the rename no other game reads or writes the file, so
    // what it recorded meanwhile is judged here and never thrown away.
    int lock = lockdatafile(BESTTIMESFILE);
    Table ondisk = seen;
    float version;
    readhiscores(ondisk.entries, &version);
    merge(table, ondisk.entries);
    // A table of version 1.1 on the disk holds more than three entries: it is
    // written back whole, whatever layout this game started with.
    bool saved = replacefile(BESTTIMESFILE, besttimestext(table, loadedver != 0 || version != 0));
    unlockdatafile(lock);
    if (saved)
        copytable(seen.entries, table);
    else
        seen = ondisk;
    if (!saved && besttimesfailure) besttimesfailure();
}

void setbesttimesfailurehandler(void (*handler)()) {
    besttimesfailure = handler;
}
