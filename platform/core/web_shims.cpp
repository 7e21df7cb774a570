// What the rest of the layer and the program call that the browser build has
// no other source for.
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>

namespace core {
namespace x11 {
// The page has no X server, so there are no X errors to forget. (Declared in
// x11_desktop.h, which needs SDL's headers.)
void ResetErrors();
void ResetErrors() {}
}  // namespace x11
}  // namespace core

// Emscripten's C library has getentropy (the browser's crypto.getRandomValues)
// but not getrandom, which the saves use for their temporary names.
extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int) {
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < length) {
        size_t part = length - done < 256 ? length - done : 256;  // getentropy's most per call
        if (getentropy(bytes + done, part) != 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
        done += part;
    }
    return static_cast<ssize_t>(done);
}
