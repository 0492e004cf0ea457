/*
 * Debug and error lines share one path: emit hands each to the installed sink, or prints it to
 * stderr when the sink is empty.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace hr::log {
namespace {

Sink& currentSink() {
    static Sink sink;
    return sink;
}

bool& debugOn() {
    static bool on = std::getenv("HERDRUSH_DEBUG") != nullptr;
    return on;
}

void emit(Level level, std::string_view line) {
    if (auto& sink = currentSink()) {
        sink(level, line);
        return;
    }
    std::fprintf(stderr, "%s%.*s\n", level == Level::Error ? "ERROR " : "", static_cast<int>(line.size()),
                 line.data());
}

}  // namespace

void debug(std::string_view line) {
    // A set sink receives debug lines even while debug output is off, so capturing them does not
    // depend on the environment.
    if (debugOn() || currentSink()) emit(Level::Debug, line);
}

void error(std::string_view line) { emit(Level::Error, line); }

Sink setSink(Sink sink) { return std::exchange(currentSink(), std::move(sink)); }

void setDebugEnabled(bool enabled) { debugOn() = enabled; }

}  // namespace hr::log
