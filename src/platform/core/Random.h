#pragma once
// The run's one seeded random generator. Whole numbers include both ends unless the caller asks
// for an excluded upper end; reals lie between their two bounds. The sequence depends only on the
// seed, on every platform.
#include <cstdint>

namespace hr {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);

    // Uniform whole number in [lo, hi]; hi < lo gives lo.
    int range(int lo, int hi);
    // Uniform whole number in [lo, hi); hi <= lo gives lo.
    int rangeExclusive(int lo, int hi);
    // Uniform real number between lo and hi (either order).
    float range(float lo, float hi);
    // Uniform in [0, 1].
    float value();
    uint32_t next();

private:
    uint64_t bounded(uint64_t n);  // uniform in [0, n)
    uint32_t s_[4];
};

}  // namespace hr
