// The empty module the start-up measure compares the game with: the same build
// settings and page, a program that does nothing but note when it ran.
#include <emscripten.h>

int main() {
    EM_ASM(Module['firstFrameAt'] = performance.now());
    return 0;
}
