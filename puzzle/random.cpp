#include "puzzle/random.h"

#include <cstdint>

namespace {

constexpr int kWords = 31;     // the degree of the feedback polynomial
constexpr int kSeparation = 3; // the second tap lies 3 words ahead of the first
constexpr int kWarmUp = 310;   // ten rounds of the state, drawn and dropped after seeding

struct Generator {
    int32_t state[kWords];
    int front;  // the word that takes the sum
    int rear;   // the word added to it
};

Generator generator;
bool seeded = false;

int32_t step() {
    const uint32_t sum = uint32_t(generator.state[generator.front]) + uint32_t(generator.state[generator.rear]);
    generator.state[generator.front] = int32_t(sum);
    generator.front = (generator.front + 1) % kWords;
    generator.rear = (generator.rear + 1) % kWords;
    return int32_t(sum >> 1);
}

}  // namespace

void seedrandom(unsigned seed) {
    if (seed == 0) seed = 1;
    generator.state[0] = int32_t(seed);
    // 16807 * word mod (2^31 - 1) by Schrage's method, on 32-bit words as the C
    // library does it: a seed of 2^31 and above starts from a negative word.
    int32_t word = int32_t(seed);
    for (int i = 1; i < kWords; ++i) {
        const int64_t high = word / 127773;
        const int64_t low = word % 127773;
        int64_t next = 16807 * low - 2836 * high;
        if (next < 0) next += 2147483647;
        word = int32_t(next);
        generator.state[i] = word;
    }
    generator.front = kSeparation;
    generator.rear = 0;
    for (int i = 0; i < kWarmUp; ++i) step();
    seeded = true;
}

int nextrandom() {
    if (!seeded) seedrandom(1);
    return step();
}
