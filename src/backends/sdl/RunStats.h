#pragma once
// What `--stats` prints when the game exits: draw calls and triangles per frame and the median
// frame time over the run.
#include <cstdint>
#include <string>
#include <vector>

namespace hr {

class RunStats {
public:
    void add(int drawCalls, int64_t triangles, double frameMilliseconds);
    size_t frames() const { return frameMs_.size(); }
    // One line, e.g. "stats: 600 frames, draw calls/frame median 41 (max 44), ...".
    std::string summary() const;

    static double median(std::vector<double> values);

private:
    std::vector<double> drawCalls_, triangles_, frameMs_;
};

}  // namespace hr
