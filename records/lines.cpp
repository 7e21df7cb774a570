#include "records/lines.h"

#include <cctype>
#include <cstdarg>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "records/settings.h"

namespace {

// Reads one line as readline does and terminates it, so that only its own bytes
// take part in parsing. Returns the count; `missing` tells an empty line from
// the end of the file.
int readterminatedline(FILE* file, char* line, bool* missing) {
    int count = readline(file, line);
    line[count] = 0;
    *missing = count == 0 && feof(file);
    return count;
}

// Converts the start of `line` as the %i conversion does (automatic base), with
// the result kept inside the range of int. Returns false when no integer starts
// there.
bool parseinteger(const char* line, const char** end, int* value) {
    char* stop;
    long parsed = strtol(line, &stop, 0);
    if (stop == line) return false;
    if (parsed > INT_MAX) parsed = INT_MAX;
    if (parsed < INT_MIN) parsed = INT_MIN;
    *value = static_cast<int>(parsed);
    *end = stop;
    return true;
}

}  // namespace

int readtextfield(FILE* file, char* field, int capacity) {
    char line[LINEBYTES + 1];
    bool missing;
    int count = readterminatedline(file, line, &missing);
    if (missing) return -1;
    int length = count;
    if (length > 0 && line[length - 1] == '\r') length--;
    if (length > capacity - 1) length = capacity - 1;
    memcpy(field, line, length);
    field[length] = 0;
    return count;
}

int readintegerfields(FILE* file, int* const targets[], int n) {
    char line[LINEBYTES + 1];
    bool missing;
    readterminatedline(file, line, &missing);
    const char* next = line;
    int stored = 0;
    while (stored < n && parseinteger(next, &next, targets[stored])) stored++;
    return stored;
}

float readversionline(FILE* file, const char* word) {
    char line[LINEBYTES + 1];
    bool missing;
    readterminatedline(file, line, &missing);
    const char* start = line;
    while (isspace(static_cast<unsigned char>(*start))) start++;
    const char* after = start;
    while (*after && !isspace(static_cast<unsigned char>(*after))) after++;
    size_t length = after - start;
    if (length != strlen(word) || memcmp(start, word, length) != 0) return 0;
    char* stop;
    float version = strtof(after, &stop);
    return stop == after ? 0 : version;
}

void appendline(std::string& text, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    int length = vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length > 0) {
        size_t start = text.size();
        text.resize(start + length + 1);
        vsnprintf(&text[start], length + 1, format, arguments);
        text.resize(start + length);
    }
    va_end(arguments);
}
