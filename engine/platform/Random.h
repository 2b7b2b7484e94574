#pragma once
// Random: the game's one source of random numbers. Draws are non-negative
// 31-bit integers in the manner of lrand48 (a 48-bit linear congruential
// generator, the top 31 bits of each state), so a seed gives the same
// sequence on every machine. Seeded once at launch; main thread only.

namespace grove {

class Random {
  public:
    // Restarts the sequence; the same seed always gives the same draws
    // (the state is seeded as srand48 does: high 32 bits from seed, 0x330E).
    static void seed(long value);
    // Next draw, in [0, 2^31).
    static long next();
    // next() % bound, 0 when bound <= 0.
    static long nextBelow(long bound);
};

} // namespace grove
