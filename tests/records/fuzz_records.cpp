// libFuzzer target for the two file readers. Each input is written as
// "Pixelsifter.ini" and as "hiscores.dat" in the current directory and loaded.
// Besides what the sanitizers catch, it checks that every text field stays within
// its capacity and that what is loaded, saved and loaded again saves the same.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "records/besttimes.h"
#include "settingsstate.h"

namespace {

void writeinput(const char* filename, const uint8_t* data, size_t size) {
    FILE* file = fopen(filename, "wb");
    if (!file) abort();
    if (size && fwrite(data, 1, size, file) != size) abort();
    fclose(file);
}

std::string readback(const char* filename) {
    std::string bytes;
    FILE* file = fopen(filename, "rb");
    if (!file) abort();
    for (int c; (c = fgetc(file)) != EOF;) bytes += static_cast<char>(c);
    fclose(file);
    return bytes;
}

void require(bool condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "records fuzzer: %s\n", what);
        abort();
    }
}

void checksettings() {
    require(strlen(lastname) <= 29, "lastname past its capacity");
    require(strlen(tourncrypt) <= 31, "tourncrypt past its capacity");
    require(strlen(tenddate) <= 31, "tenddate past its capacity");
    require(strlen(acctcode) <= 8, "acctcode longer than a code");
    require(strlen(tourncode) <= 2, "tourncode past its capacity");

    savesettings();
    std::string first = readback("Pixelsifter.ini");
    require(loadsettings(), "saved settings do not open");
    savesettings();
    require(readback("Pixelsifter.ini") == first, "settings change between two saves");
}

// A file without header whose first name is itself a header word reads back as
// a header: that name cannot round-trip in that layout.
bool firstnamelookslikeaheader() {
    const char* name = hiscore[0][0].name;
    while (isspace(static_cast<unsigned char>(*name))) name++;
    size_t word = strcspn(name, " \t\n\v\f\r");
    return word == strlen("PixelsifterTimes") && strncmp(name, "PixelsifterTimes", word) == 0;
}

void checkbesttimes() {
    for (int level = 0; level < 4; level++)
        for (int rank = 0; rank < 10; rank++)
            require(strlen(hiscore[level][rank].name) <= 31, "best-times name past its capacity");
    if (loadedver == 0 && firstnamelookslikeaheader()) return;

    savehiscores(hiscore);
    std::string first = readback("hiscores.dat");
    require(loadhiscores(hiscore), "saved best times do not open");
    savehiscores(hiscore);
    require(readback("hiscores.dat") == first, "best times change between two saves");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The inputs overwrite these files: never run where a player keeps real ones.
    for (const char* name : {"Pixelsifter.ini", "hiscores.dat"}) {
        if (FILE* file = fopen(name, "rb")) {
            fclose(file);
            fprintf(stderr, "records fuzzer: %s exists here; run me in an empty directory\n", name);
            exit(1);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    applysettings(startingsettings());
    writeinput("Pixelsifter.ini", data, size);
    require(loadsettings(), "settings file does not open");
    checksettings();

    resethiscores(hiscore);
    writeinput("hiscores.dat", data, size);
    require(loadhiscores(hiscore), "best-times file does not open");
    checkbesttimes();
    return 0;
}
