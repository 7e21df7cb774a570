// The game's pseudo-random numbers: the additive feedback generator of the GNU
// C library's rand()/srand() (31 words of state, r[i] = r[i-3] + r[i-31],
// seeded by the 16807 multiplicative generator and run 310 steps before the
// first number), owned here so that a seed lays the same mines on every build,
// whatever C library the build links.
#pragma once

// The largest number nextrandom() returns.
constexpr int RANDOM_MAX = 2147483647;

// Starts the sequence anew from `seed`, as srand(seed) does (a seed of 0 acts as 1).
void seedrandom(unsigned seed);

// The next number of the sequence, 0 to RANDOM_MAX, as rand() returns it. Before
// the first seedrandom the sequence is that of seed 1.
int nextrandom();
