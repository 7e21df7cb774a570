// "Pixelsifter.ini": read once at start-up, written once at shut-down. The reader
// accepts every layout earlier versions wrote; the writer always writes version 14.
#include "records/settings.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "puzzle/board.h"
#include "records/datafile.h"
#include "records/lines.h"
#include "records/replacefile.h"
#include "records/scramble.h"

int customx = 10;
int customy = 5;
int custommines = 20;
char tourncrypt[32] = "";
char tenddate[32] = "";
char acctcode[32] = "";
int tbest = 0;
int tx = 0, ty = 0, tmines = 0;
char tourncode[3] = "";

namespace {

const char* const SETTINGSFILE = "Pixelsifter.ini";
const char* const ACCOUNTKEY = "Plumbago";
const char* const TOURNAMENTKEY = "quillstack";
const int ACCOUNTBYTES = 8;

void copytext(char* field, int capacity, const char* text) {
    int length = static_cast<int>(strnlen(text, capacity - 1));
    memcpy(field, text, length);
    field[length] = 0;
}

// Only the bytes the line holds are decoded: a short line gives a short code.
void decodeaccountcode(const char* hex) {
    char decoded[LINEBYTES] = {};
    hex2txt(hex, decoded);
    int n = static_cast<int>(strlen(hex)) / 2;
    if (n > ACCOUNTBYTES) n = ACCOUNTBYTES;
    xorcrypt(decoded, ACCOUNTKEY, n);
    copytext(acctcode, sizeof acctcode, decoded);
}

// A decimal number from `length` characters at `position` of the record,
// truncated toward zero; positions past the end of the record read as empty.
int recordnumber(const std::string& record, size_t position, size_t length) {
    std::string text = position < record.size() ? record.substr(position, length) : "";
    double number = strtod(text.c_str(), nullptr);
    if (std::isnan(number)) return 0;
    if (number >= 2147483647.0) return 2147483647;
    if (number <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(number);
}

void recordword(const std::string& record, size_t position, size_t length, char* word, int capacity) {
    std::string text = position < record.size() ? record.substr(position, length) : "";
    size_t start = 0;
    while (start < text.size() && isspace(static_cast<unsigned char>(text[start]))) start++;
    size_t end = start;
    while (end < text.size() && !isspace(static_cast<unsigned char>(text[end]))) end++;
    copytext(word, capacity, text.substr(start, end - start).c_str());
}

void readoptionline(FILE* file, float version) {
    int* const options[] = {&level, &buttonswap, &upload, &useqmarks,
                            &customx, &customy, &custommines, &showhundredths};
    if (version >= 14) {
        readintegerfields(file, options, 8);
    } else {
        readintegerfields(file, options, 7);
        showhundredths = 1;
    }
}

}  // namespace

int readline(FILE* file, char* buffer) {
    int count = 0;
    while (count < LINEBYTES) {
        int c = fgetc(file);
        if (c == EOF || c == '\n') break;
        buffer[count++] = static_cast<char>(c);
    }
    return count;
}

bool loadsettings() {
    FILE* file = opendatafile(SETTINGSFILE);
    if (!file) return false;

    float version = readversionline(file, "Pixelsifter");
    if (version == 0) rewind(file);  // no header: the file starts with its option line
    readoptionline(file, version);

    // Compared in double precision, so that 1.1 read as a float still counts as 11.
    double tenths = std::trunc(static_cast<double>(version) * 10);
    if (tenths > 10) {
        readtextfield(file, lastname, sizeof lastname);
        char line[LINEBYTES + 1];
        bool present = readtextfield(file, line, sizeof line) >= 0;
        if (version >= 13) {
            if (present) copytext(tourncrypt, sizeof tourncrypt, line);
            scancode();
            readtextfield(file, tenddate, sizeof tenddate);
            present = readtextfield(file, line, sizeof line) >= 0;
        }
        if (present && line[0]) decodeaccountcode(line);
    }
    if (tenths > 11) {
        int* const grid[] = {&thickgrid, &colourblanks};
        readintegerfields(file, grid, 2);
    }
    if (version >= 13) {
        int* const best[] = {&tbest};
        readintegerfields(file, best, 1);
    }
    fclose(file);
    return true;
}

void savesettings() {
    std::string text = "Pixelsifter 14\r\n";
    appendline(text, "%i %i %i %i %i %i %i %i\r\n", level, buttonswap, upload, useqmarks,
               customx, customy, custommines, showhundredths);
    appendline(text, "%s\r\n", lastname);
    appendline(text, "%s\r\n", tourncrypt);
    appendline(text, "%s\r\n", tenddate);
    if (strlen(acctcode) == ACCOUNTBYTES)
        appendline(text, "%s\r\n", hexencrypt(acctcode, ACCOUNTKEY).c_str());
    else
        appendline(text, "\r\n");
    appendline(text, "%i %i\r\n", thickgrid, colourblanks);
    appendline(text, "%i\r\n", tbest);
    // A settings file that cannot be written is not worth a message at shut-down;
    // the previous one stays in place.
    replacefile(SETTINGSFILE, text);
}

void scancode() {
    if (!tourncrypt[0]) return;
    std::string decoded = hexdecrypt(tourncrypt, TOURNAMENTKEY);
    std::string record = decoded.c_str();  // the record is a text: it ends at a zero byte
    tx = recordnumber(record, 2, 2);
    ty = recordnumber(record, 4, 2);
    tmines = recordnumber(record, 6, 3);
    recordword(record, 9, 2, tourncode, sizeof tourncode);
}
