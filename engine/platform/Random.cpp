/*
 * Advances one shared 48-bit state on each draw, so the order of draws across all callers decides
 * which number each one gets.
 */
#include "engine/platform/Random.h"

#include <cstdint>

namespace grove {

namespace {

constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask = (uint64_t(1) << 48) - 1;

uint64_t& state() {
    // Unseeded runs behave as seed(0) would.
    static uint64_t s = 0x330E;
    return s;
}

} // namespace

void Random::seed(long value) {
    state() = ((static_cast<uint64_t>(static_cast<uint32_t>(value)) << 16) | 0x330E) & kMask;
}

long Random::next() {
    uint64_t& s = state();
    // The product may wrap past 64 bits; the mask keeps the low 48, which wrapping leaves intact.
    s = (kMultiplier * s + kIncrement) & kMask;
    return static_cast<long>(s >> 17);
}

long Random::nextBelow(long bound) {
    return bound <= 0 ? 0 : next() % bound;
}

} // namespace grove
