/*
 * Expands a seed into four state words that every draw reads and advances, so results depend on
 * the order of calls.
 */
#include "platform/core/Random.h"

namespace hr {
namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::reseed(uint64_t seed) {
    uint64_t x = seed;
    for (int i = 0; i < 4; i += 2) {
        uint64_t v = splitmix(x);
        s_[i] = uint32_t(v);
        s_[i + 1] = uint32_t(v >> 32);
    }
    // From an all-zero state next() would return 0 forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

// xoshiro128**
uint32_t Random::next() {
    uint32_t result = rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

// n must be 1 to 2^32; for n = 3 the limit is 4294967295, so one value is redrawn.
uint64_t Random::bounded(uint64_t n) {
    // Rejection sampling keeps every outcome equally likely.
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % n);
    uint64_t v;
    do {
        v = next();
    } while (v >= limit);
    return v % n;
}

int Random::range(int lo, int hi) {
    // No draw is made here, so the sequence does not advance.
    if (hi <= lo) return lo;
    // In 64 bits even the full int range, 2^32 values, does not overflow.
    return int(int64_t(lo) + int64_t(bounded(uint64_t(int64_t(hi) - lo + 1))));
}

int Random::rangeExclusive(int lo, int hi) {
    if (hi <= lo) return lo;
    return int(int64_t(lo) + int64_t(bounded(uint64_t(int64_t(hi) - lo))));
}

// 24 bits convert to float exactly, and dividing by 2^24 - 1 makes 1 reachable.
float Random::value() { return float(next() >> 8) / float((1u << 24) - 1); }

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace hr
