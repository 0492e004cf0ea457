/*
 * Turns the words of a command line into Options, then into the settings a session starts with,
 * and builds the help text from the same limits the parser checks. Parsing goes in passes: a
 * search for the help flag, a left-to-right read of each flag with its value, a check of the flags
 * against the mode they add up to, and last the rules between flags. Problems are reported through
 * the error field rather than thrown, so a caller has to look at help and error before it uses the
 * other values. The session settings depend on the finished Options, since the default data
 * directory follows from the mode.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "app/ExitStatus.h"
#include "backends/sqlite/ProfileStoreFactory.h"

namespace hr {
namespace {

// Succeeds only when the whole text is one number: "12x" stops at the x and fails, as do an empty
// text, a leading space and a leading plus sign. For an unsigned T a minus sign fails too.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end pointer must be tested as well as the error code, because from_chars reports success
    // for "12x". In that case `out` already holds 12, so callers can't rely on it being untouched
    // after a failure.
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Both limits are inclusive. Low and high share the type T, so a call that mixes a literal 0 with
// an int64_t or double limit has to name T itself.
template <class T>
bool parseInRange(const std::string& text, T& out, T low, T high) {
    T value{};
    // The test is written as "not inside" on purpose: comparisons with NaN are false, so NaN fails
    // here, while "value < low || value > high" would let it pass.
    if (!parseNumber(text, value) || !(value >= low && value <= high)) return false;
    // Written only after both checks, so a rejected value leaves the option at its default.
    out = value;
    return true;
}

// What each mode takes besides -h/--help; the mode is decided by the whole command line.
const std::vector<std::string_view>& allowedFlags(Program program, const Options& o) {
    static const std::vector<std::string_view> sim = {"--seconds", "--match",    "--session", "--days",
                                                      "--seed",    "--data-dir", "--ad-fill"};
    static const std::vector<std::string_view> profile = {"--data-dir"};
    static const std::vector<std::string_view> headless = {"--headless", "--frames",  "--seed",
                                                           "--data-dir", "--ad-fill", "--scene"};
    static const std::vector<std::string_view> window = {
        "--screenshot", "--frames", "--seed", "--stats", "--pets", "--data-dir", "--ad-fill", "--scene"};
    if (program == Program::Sim) return sim;
    // The command is looked at before headless, so `profile --headless` is judged as profile and
    // the flag is refused there.
    if (o.command == "profile") return profile;
    return o.headless ? headless : window;
}

// Has to test the modes in the same order as allowedFlags, or an error would name a different mode
// from the one whose list refused the flag.
std::string modeName(Program program, const Options& o) {
    if (program == Program::Sim) return "herdrush-sim";
    if (o.command == "profile") return "herdrush profile";
    return o.headless ? "herdrush --headless" : "herdrush";
}

// Reads one flag (and its value) into `o`; false with o.error set when it is malformed.
bool readFlag(Program program, const std::vector<std::string>& args, size_t& i, Options& o) {
    const std::string& a = args[i];
    // Moves `i` onto the value, so the caller's loop goes on with the next flag. The next word is
    // taken whatever it looks like: `--data-dir --stats` gives a directory named "--stats".
    auto value = [&](std::string& out) {
        if (i + 1 >= args.size()) {
            o.error = a + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    std::string v;
    // Counts as the command only as the first word of the game's line; anywhere else it falls
    // through to the "unexpected argument" error.
    if (a == "profile" && i == 0 && program == Program::Game) {
        o.command = "profile";
    } else if (a == "--headless") {
        o.headless = true;
    } else if (a == "--stats") {
        o.stats = true;
    } else if (a == "--match") {
        o.match = true;
    } else if (a == "--session") {
        o.session = true;
    } else if (a == "--days") {
        if (!value(v)) return false;
        if (!parseInRange(v, o.days, 1, kMaxDays))
            o.error = "--days takes a whole number from 1 to " + std::to_string(kMaxDays);
    } else if (a == "--frames") {
        if (!value(v)) return false;
        if (!parseInRange<int64_t>(v, o.frames, 0, kMaxFrames))
            o.error = "--frames takes a whole number from 0 to " + std::to_string(kMaxFrames);
    } else if (a == "--seed") {
        if (!value(v)) return false;
        if (!parseNumber(v, o.seed)) {
            o.error = "--seed takes a whole number from 0 to " +
                      std::to_string(std::numeric_limits<uint64_t>::max());
        }
        o.seedGiven = true;
    } else if (a == "--seconds") {
        if (!value(v)) return false;
        // from_chars reads "inf" and "nan" too; the range test turns both away.
        if (!parseInRange<double>(v, o.seconds, 0, kMaxSeconds))
            o.error = "--seconds takes a number from 0 to " + std::to_string(int64_t(kMaxSeconds));
        // Needed because seconds defaults to 60: the value alone can't tell `--seconds 60` from no
        // flag, and the rules between flags depend on that.
        o.secondsGiven = true;
    } else if (a == "--pets") {
        if (!value(v)) return false;
        if (!parseInRange(v, o.pets, 0, kMaxPets))
            o.error = "--pets takes a whole number from 0 to " + std::to_string(kMaxPets);
    } else if (a == "--ad-fill") {
        if (!value(v)) return false;
        // -1 lies outside the range, so every way of failing ends in the one error below. stod
        // throws when it finds no number, and `used` catches leftovers: "0.5x" uses 3 of 4
        // characters.
        double fill = -1;
        try {
            size_t used = 0;
            fill = std::stod(v, &used);
            if (used != v.size()) fill = -1;
        } catch (...) {
            fill = -1;
        }
        if (!(fill >= 0 && fill <= 1))
            o.error = "--ad-fill takes a number from 0 to 1";
        else
            o.adFill = fill;
    } else if (a == "--scene") {
        if (!value(v)) return false;
        o.sceneGiven = true;
        if (v == "first" || v == "menu" || v == "game")
            o.scene = v;
        else
            o.error = "--scene takes first, menu or game";
    } else if (a == "--data-dir") {
        if (!value(v)) return false;
        // An empty path would quietly fall back to the user's own profile.
        if (v.empty()) o.error = "--data-dir needs a directory, not an empty path";
        o.dataDir = v;
    } else if (a == "--screenshot") {
        if (!value(v)) return false;
        if (v.empty()) o.error = "--screenshot needs a file name, not an empty path";
        o.screenshot = v;
    } else {
        o.error = (a.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + a;
    }
    // Most branches only set the error and fall through to here, so a malformed value also stops
    // the parse at the first bad flag.
    return o.error.empty();
}

}  // namespace

Options parseOptions(Program program, const std::vector<std::string>& args) {
    Options o;
    // Help wins over everything, even a bad flag before it, and returns Options that are otherwise
    // at their defaults.
    for (const std::string& a : args) {
        if (a == "-h" || a == "--help") {
            o.help = true;
            return o;
        }
    }
    std::vector<std::string> flags;
    for (size_t i = 0; i < args.size(); ++i) {
        // Stored before readFlag moves `i` past a value, so the list holds flags and no values.
        // The command word is left out because no mode lists it as a flag.
        if (args[i] != "profile") flags.push_back(args[i]);
        if (!readFlag(program, args, i, o)) return o;
    }
    // Each flag is checked against the mode the whole line asks for, so the order does not matter.
    const std::vector<std::string_view>& allowed = allowedFlags(program, o);
    for (const std::string& flag : flags) {
        if (std::find(allowed.begin(), allowed.end(), flag) == allowed.end()) {
            o.error = flag + " is not an option of " + modeName(program, o);
            return o;
        }
    }
    // These rules don't return early, so a later one replaces an earlier message: `--match
    // --session --seconds 5` ends with the --session error.
    if (o.match && o.secondsGiven) o.error = "--seconds does not go with --match, which plays a whole match";
    if (o.session && (o.match || o.secondsGiven))
        o.error = "--session plays a whole visit and goes with neither --match nor --seconds";
    // Parsed days start at 1, so 0 can only mean the flag was absent.
    if (o.days > 0 && !o.session) o.error = "--days goes with --session";
    // --pets gathers the crowds of a match: alone it opens on the match, as it always did.
    if (o.pets >= 0 && !o.sceneGiven) o.scene = "game";
    if (o.pets >= 0 && o.scene != "game")
        o.error = "--pets gathers the crowds of a match and goes with --scene game only";
    return o;
}

SessionOptions sessionOptions(Program program, const Options& options) {
    SessionOptions session{options.seed, options.dataDir};
    // Only the game played in its window keeps the user's own profile by default; the simulator
    // and the headless and screenshot runs are tools and leave it alone.
    const bool playsForTheUser = program == Program::Game && !options.headless && options.screenshot.empty();
    // A directory given on the line is kept in every mode.
    if (session.dataDir.empty() && (playsForTheUser || options.command == "profile"))
        session.dataDir = defaultDataDir();
    session.ads.fillRate = options.adFill;
    if (playsForTheUser) {
        // The player closes full-screen ads with their close button, and the probe goes out.
        session.ads.autoCloseSeconds = -1;
        session.probeNetwork = true;
    }
    return session;
}

// The limits come from the constants the parser uses, so help and checks change together.
// kMaxSeconds is a double and is cast first, since to_string would print it as 86400.000000.
std::string usage(Program program) {
    std::string text;
    if (program == Program::Sim) {
        text =
            "usage: herdrush-sim [--seconds S] [--seed N] [--data-dir DIR] [--ad-fill F]   the arena, prints "
            "JSON\n"
            "       herdrush-sim --match [--seed N] [--data-dir DIR] [--ad-fill F]   a whole match, prints "
            "JSON\n"
            "       herdrush-sim --session [--days D] [--seed N] [--data-dir DIR] [--ad-fill F]   a visit, "
            "or D\n"
            "                 days of a player's life on a simulated clock, prints JSON\n"
            "  --days D       days to play, from 1 to " +
            std::to_string(kMaxDays) +
            "; the report gives the gold by source\n"
            "  --seconds S    game time to play, from 0 to " +
            std::to_string(int64_t(kMaxSeconds)) +
            " (a day); default 60\n"
            "  --seed N       the run's random seed, a whole number from 0 to 2^64 - 1; default 1\n"
            "  --data-dir DIR the profile to play on; without it a fresh profile in memory, and\n"
            "                 nothing is written to disk\n";
    } else {
        text =
            "usage: herdrush [--frames N] [--seed N] [--stats] [--pets P] [--data-dir DIR]   play in a "
            "window\n"
            "       herdrush --screenshot FILE [--frames N] [--seed N] [--stats] [--pets P] [--data-dir "
            "DIR]\n"
            "       herdrush --headless [--frames N] [--seed N] [--data-dir DIR]\n"
            "       herdrush profile [--data-dir DIR]                           print the profile as JSON\n"
            "  --frames N     frames of 1/60 s to run, from 0 to " +
            std::to_string(kMaxFrames) +
            " (a day); headless default 600\n"
            "  --seed N       the run's random seed, a whole number from 0 to 2^64 - 1; default 1\n"
            "  --pets P       gather the crowds with P pets in all, from 0 to " +
            std::to_string(kMaxPets) +
            "\n"
            "  --stats        print draw calls, triangles and the median frame time at exit\n"
            "  --data-dir DIR the profile's directory; the windowed game and `profile` default to\n"
            "                 " +
            defaultDataDir() +
            ", the headless and screenshot runs to a fresh\n"
            "                 profile in memory that writes nothing to disk\n";
    }
    text += "  --ad-fill F    the local ads network's fill rate, from 0 (no ad ever) to 1; default 1\n";
    if (program == Program::Game)
        text +=
            "  --scene NAME   the scene a window or headless run opens on: first, menu or game; default "
            "first\n"
            "                 (game with --pets)\n";
    text += "  -h, --help     print this help\n";
    text += "exit status:\n";
    auto status = [&text](int code, const char* meaning) {
        text += "  " + std::to_string(code) + "  " + meaning + "\n";
    };
    status(exit_status::kDone, "done");
    status(exit_status::kFailed, "the run failed (a screenshot not written, a profile that cannot be read)");
    status(exit_status::kUsage, "bad command line");
    // Listed for the game alone, as the simulator has no window mode.
    if (program == Program::Game) status(exit_status::kNoWindow, "no window could be opened");
    status(exit_status::kProfileInUse, "the profile is in use by another program; nothing was played");
    status(exit_status::kProfileNotSaved, "a change to the profile could not be saved");
    return text;
}

}  // namespace hr
