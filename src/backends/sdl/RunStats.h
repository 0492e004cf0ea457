#pragma once
// What `--stats` prints when the game exits: draw calls and triangles per frame, the median frame
// time over the run, and the renderer's own CPU time per frame, building the draws and submitting
// them, so the render side's cost shows without a GPU.
#include <cstdint>
#include <string>
#include <vector>

namespace hr {

class RunStats {
public:
    // One frame: its draws, its wall time, and the renderer's CPU time building and submitting.
    void add(int drawCalls, int64_t triangles, double frameMilliseconds, double buildMilliseconds,
             double submitMilliseconds);
    size_t frames() const { return frameMs_.size(); }
    // One line, e.g. "stats: 600 frames, draw calls/frame median 41 (max 44), ...".
    std::string summary() const;

    static double median(std::vector<double> values);

private:
    std::vector<double> drawCalls_, triangles_, frameMs_, buildMs_, submitMs_;
};

}  // namespace hr
