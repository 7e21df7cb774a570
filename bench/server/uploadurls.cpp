// Prints N distinct valid upload paths, one a line, for the load generator:
// names "bench<i>", levels and times spread over their ranges.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "records/uploadvalues.h"

int main(int argc, char** argv) {
    long count = argc > 1 ? std::atol(argv[1]) : 100000;
    for (long i = 0; i < count; i++) {
        std::string name = "bench" + std::to_string(i);
        int level = static_cast<int>(i % 3);
        int seconds = static_cast<int>((i * 7) % 1000);
        printf("/cgi-bin/uploadtime.cgi?name=%s&a=%d&b=%d\n", name.c_str(), uploadvaluea(seconds, level),
               uploadvalueb(name.c_str(), seconds, level));
    }
    return 0;
}
