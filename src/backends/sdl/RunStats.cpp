/*
 * Stores every frame's figures in parallel vectors and reduces them to medians and maxima when
 * summary() asks, so memory grows with the run.
 */
#include "backends/sdl/RunStats.h"

#include <algorithm>
#include <cstdio>

namespace hr {

void RunStats::add(int drawCalls, int64_t triangles, double ms, double buildMs, double submitMs) {
    drawCalls_.push_back(double(drawCalls));
    triangles_.push_back(double(triangles));
    frameMs_.push_back(ms);
    buildMs_.push_back(buildMs);
    submitMs_.push_back(submitMs);
}

// Works on its own copy because nth_element reorders it. {4, 1, 3, 2} has upper 3 and lower 2,
// giving 2.5.
double RunStats::median(std::vector<double> v) {
    if (v.empty()) return 0;
    auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    if (v.size() % 2) return *mid;
    double upper = *mid;
    // nth_element left nothing larger than *mid before it, so the largest there is the other
    // middle value.
    double lower = *std::max_element(v.begin(), mid);
    return (lower + upper) / 2;
}

std::string RunStats::summary() const {
    auto maxOf = [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    };
    char line[384];
    std::snprintf(
        line, sizeof line,
        "stats: %zu frames, draw calls/frame median %.0f (max %.0f), triangles/frame median %.0f (max %.0f), "
        "frame time median %.2f ms, renderer CPU/frame median %.3f ms building draws + %.3f ms submitting",
        frames(), median(drawCalls_), maxOf(drawCalls_), median(triangles_), maxOf(triangles_),
        median(frameMs_), median(buildMs_), median(submitMs_));
    return line;
}

}  // namespace hr
