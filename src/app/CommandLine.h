#pragma once
// Command-line options shared by the game and the simulator. Unknown or malformed options are
// reported by parse() and make the program exit with a usage line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/GameSession.h"

namespace hr {

struct Options {
    std::string command;  // "" (play) or "profile"
    bool headless = false;
    int64_t frames = -1;  // -1: until the window closes (headless: one match's worth)
    uint64_t seed = 1;
    bool seedGiven = false;
    std::string dataDir;  // empty: the user's XDG data directory
    double seconds = 60;
    std::string screenshot;
    bool stats = false;
    int pets = -1;
    bool match = false;
    std::string error;  // set when parsing failed
};

// The session part of the options.
SessionOptions sessionOptions(const Options& options);

// Parses argv (without the program name) for the flags both programs share.
Options parseOptions(const std::vector<std::string>& args);

}  // namespace hr
