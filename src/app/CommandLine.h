#pragma once
// The command lines of the game (`herdrush`) and the simulator (`herdrush-sim`). Each program takes
// only its own flags, and only those that mean something in the mode asked for; anything else, a
// malformed value or one out of range is an error of one line. `-h` and `--help` ask for the usage.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/GameSession.h"

namespace hr {

enum class Program { Game, Sim };

// The longest run a command line may ask for: a day of game time.
inline constexpr double kMaxSeconds = 24 * 60 * 60;
inline constexpr int64_t kMaxFrames = int64_t(kMaxSeconds) * 60;  // frames of 1/60 s
// More pets than the crowds' pools hold in all; the game says how many it could show.
inline constexpr int kMaxPets = 100000;
// The longest life `--session --days` plays: a year.
inline constexpr int kMaxDays = 366;

struct Options {
    bool help = false;    // -h or --help: print usage() and exit successfully
    std::string command;  // "" (play) or "profile"
    bool headless = false;
    int64_t frames = -1;  // -1: until the window closes (headless: one match's worth)
    uint64_t seed = 1;
    bool seedGiven = false;
    // Never empty when given. Without it the simulator and the headless and screenshot runs play
    // on a profile in memory; the windowed game and `profile` use the user's data directory.
    std::string dataDir;
    double seconds = 60;
    bool secondsGiven = false;
    std::string screenshot;
    bool stats = false;
    int pets = -1;
    bool match = false;
    bool session = false;  // the simulator's whole visit: first scene, menu, match, menu
    int days = 0;          // with --session: days of a player's life to play; 0: one visit
    double adFill = 1.0;   // the local ads network's fill rate, 0 to 1
    // The scene the window or headless run opens on: the first scene, as the game starts, unless
    // --pets asks for a gathered match.
    std::string scene = "first";
    bool sceneGiven = false;
    std::string error;  // set when parsing failed: one line, without the program's name
};

// Parses argv (without the program name) for `program`.
Options parseOptions(Program program, const std::vector<std::string>& args);

// The session part of the options: the data directory resolved as the mode asks (see Options).
SessionOptions sessionOptions(Program program, const Options& options);

// The full usage text, ending in a line break: every form of the command line, the limits of the
// values and the exit statuses.
std::string usage(Program program);

}  // namespace hr
