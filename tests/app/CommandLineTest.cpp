/*
 * Checks in process how command lines turn into Options, without starting either program. Each
 * test goes through a list of argument lists, without the program's own name, hands them to
 * parseOptions and looks at the result. A refusal shows as text in the error field, not as an
 * exception or an exit. The last test passes the parsed options on to sessionOptions, to see which
 * profile directory a run would end up with. Rows share no state, so they can be added or moved
 * freely.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "backends/sqlite/ProfileStoreFactory.h"

namespace hr {
namespace {

using Args = std::vector<std::string>;

// Used only to label failures with the program a row belongs to.
const char* nameOf(Program program) { return program == Program::Sim ? "herdrush-sim" : "herdrush"; }

// The accepted values sit on their limits where there is one: 5184000 frames, 100000 pets, 0 and
// 86400 seconds, and the largest 64-bit seed. The next test tries values just past them, such as
// 5184001 and 86400.5, so a limit that moves has to be changed in both tables.
TEST(CommandLineTest, EachProgramTakesItsOwnFlagsWithValuesInRange) {
    struct Case {
        Program program;
        Args args;
        // A plain function pointer: a lambda converts to it only without captures, so a row's
        // checks can use nothing but the Options they are given.
        void (*check)(const Options& o);
    };
    const Case cases[] = {
        {Program::Game, {}, [](const Options& o) { EXPECT_FALSE(o.headless); }},
        {Program::Game,
         {"--headless", "--frames", "5184000", "--seed", "18446744073709551615", "--data-dir", "d"},
         [](const Options& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 5184000);
             // This is 2^64 - 1. A double would round it to 18446744073709551616, so the row also
             // shows that the digits are read as an integer.
             EXPECT_EQ(o.seed, 18446744073709551615u);
             EXPECT_EQ(o.dataDir, "d");
         }},
        {Program::Game,
         {"profile", "--data-dir", "d"},
         [](const Options& o) { EXPECT_EQ(o.command, "profile"); }},
        {Program::Game,
         {"--screenshot", "s.png", "--frames", "600", "--stats", "--pets", "100000"},
         [](const Options& o) {
             EXPECT_EQ(o.screenshot, "s.png");
             EXPECT_TRUE(o.stats);
             EXPECT_EQ(o.pets, 100000);
         }},
        {Program::Sim,
         {"--seconds", "0.5", "--seed", "3"},
         [](const Options& o) { EXPECT_EQ(o.seconds, 0.5); }},
        {Program::Sim, {"--seconds", "86400"}, [](const Options& o) { EXPECT_EQ(o.seconds, 86400); }},
        {Program::Sim, {"--seconds", "0"}, [](const Options& o) { EXPECT_EQ(o.seconds, 0); }},
        {Program::Sim, {"--match", "--data-dir", "d"}, [](const Options& o) { EXPECT_TRUE(o.match); }},
        // The game starts at its first scene; --pets alone still opens on the gathered match.
        {Program::Game, {"--headless"}, [](const Options& o) { EXPECT_EQ(o.scene, "first"); }},
        {Program::Game, {"--pets", "5"}, [](const Options& o) { EXPECT_EQ(o.scene, "game"); }},
        {Program::Game, {"--scene", "menu"}, [](const Options& o) { EXPECT_EQ(o.scene, "menu"); }},
        {Program::Sim,
         {"--session", "--days", "7", "--seed", "1"},
         [](const Options& o) {
             EXPECT_TRUE(o.session);
             // Without --days the count is 0, as the last row checks. The flag itself refuses 0,
             // so a given count can't be confused with none.
             EXPECT_EQ(o.days, 7);
         }},
        {Program::Sim, {"--session"}, [](const Options& o) { EXPECT_EQ(o.days, 0); }},
    };
    for (const Case& c : cases) {
        // The trace stays in force while c.check runs, so a failure inside a row's lambda names
        // its arguments too.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Options o = parseOptions(c.program, c.args);
        EXPECT_EQ(o.error, "");
        EXPECT_FALSE(o.help);
        c.check(o);
    }
}

// Order matters in some rows. --seconds is refused with the same words before and after
// --headless, so the mode has to be known before the flags are judged. The word profile is a
// command only as the first argument; after --headless it is an unexpected one.
TEST(CommandLineTest, AnythingElseIsAOneLineError) {
    struct Case {
        Program program;
        Args args;
        std::string error;  // a part of the message
    };
    // For a range error the first row of a flag holds the full wording and the later rows just its
    // beginning. The odd numbers reach different paths: 1e300 fits in a double and is merely too
    // large, 1e400 does not fit at all, and nan compares false with both limits, so a check for
    // "below 0 or above 86400" would let it through.
    const Case cases[] = {
        // The other program's flags, and flags that mean nothing in the mode asked for.
        {Program::Game,
         {"--headless", "--seconds", "5"},
         "--seconds is not an option of herdrush --headless"},
        {Program::Game, {"--match"}, "--match is not an option of herdrush"},
        {Program::Game,
         {"--seconds", "5", "--headless"},
         "--seconds is not an option of herdrush --headless"},
        {Program::Game, {"--headless", "--stats"}, "--stats is not an option"},
        {Program::Game, {"--headless", "--pets", "3"}, "--pets is not an option"},
        {Program::Game, {"--headless", "--screenshot", "x.png"}, "--screenshot is not an option"},
        {Program::Game, {"profile", "--seed", "3"}, "--seed is not an option of herdrush profile"},
        {Program::Game, {"profile", "--headless"}, "--headless is not an option of herdrush profile"},
        {Program::Game, {"--headless", "profile"}, "unexpected argument profile"},
        {Program::Sim, {"profile"}, "unexpected argument profile"},
        {Program::Sim, {"--headless"}, "--headless is not an option of herdrush-sim"},
        {Program::Sim, {"--frames", "10"}, "--frames is not an option of herdrush-sim"},
        {Program::Sim, {"--screenshot", "a.png"}, "--screenshot is not an option"},
        {Program::Sim, {"--stats"}, "--stats is not an option"},
        {Program::Sim, {"--match", "--seconds", "5"}, "--seconds does not go with --match"},
        {Program::Sim, {"--bogus"}, "unknown option --bogus"},
        {Program::Sim, {"--days", "7"}, "--days goes with --session"},
        {Program::Sim, {"--session", "--days", "0"}, "--days takes a whole number from 1 to 366"},
        {Program::Sim, {"--session", "--days", "367"}, "--days takes"},
        {Program::Game, {"--days", "2"}, "--days is not an option of herdrush"},
        {Program::Game, {"--pets", "5", "--scene", "menu"}, "--pets gathers the crowds of a match"},
        // Values: finite, in range, whole where whole, and nothing around them.
        {Program::Sim, {"--seconds", "inf"}, "--seconds takes a number from 0 to 86400"},
        {Program::Sim, {"--seconds", "nan"}, "--seconds takes"},
        {Program::Sim, {"--seconds", "1e19"}, "--seconds takes"},
        {Program::Sim, {"--seconds", "1e300"}, "--seconds takes"},
        {Program::Sim, {"--seconds", "1e400"}, "--seconds takes"},
        {Program::Sim, {"--seconds", "86400.5"}, "--seconds takes"},
        {Program::Sim, {"--seconds", "-1"}, "--seconds takes"},
        {Program::Sim, {"--seconds", " 5"}, "--seconds takes"},
        {Program::Sim, {"--seconds", "5s"}, "--seconds takes"},
        {Program::Sim, {"--seconds", ""}, "--seconds takes"},
        {Program::Sim, {"--seconds"}, "--seconds needs a value"},
        {Program::Sim, {"--seed", "-1"}, "--seed takes a whole number from 0 to 18446744073709551615"},
        {Program::Sim, {"--seed", "18446744073709551616"}, "--seed takes"},
        {Program::Sim, {"--seed", "+3"}, "--seed takes"},
        {Program::Game, {"--frames", "-1"}, "--frames takes a whole number from 0 to 5184000"},
        {Program::Game, {"--frames", "5184001"}, "--frames takes"},
        {Program::Game, {"--frames", "1e3"}, "--frames takes"},
        {Program::Game, {"--pets", "100001"}, "--pets takes a whole number from 0 to 100000"},
        {Program::Game, {"--pets", "-3"}, "--pets takes"},
        // An empty directory would quietly mean the player's own profile.
        {Program::Sim, {"--data-dir", ""}, "--data-dir needs a directory"},
        {Program::Game, {"--headless", "--data-dir", ""}, "--data-dir needs a directory"},
        {Program::Game, {"profile", "--data-dir", ""}, "--data-dir needs a directory"},
        {Program::Game, {"--screenshot", ""}, "--screenshot needs a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.program)) + " " + ::testing::PrintToString(c.args));
        const Options o = parseOptions(c.program, c.args);
        // No expected part is empty, so a line that is wrongly accepted, with an empty error,
        // fails here as well.
        EXPECT_NE(o.error.find(c.error), std::string::npos) << o.error;
        // Not even a closing newline is allowed in the message.
        EXPECT_EQ(o.error.find('\n'), std::string::npos) << o.error;
    }
}

// Both programs get every list, so help has to win over a bad value (inf), over a flag of the
// other program and over profile given to the simulator, which would otherwise be refused. Only
// the help field is checked, not what error holds.
TEST(CommandLineTest, HelpIsAskedForByEitherSpellingWhateverElseIsThere) {
    for (Program program : {Program::Game, Program::Sim}) {
        // The entries are spelled out as Args because the loop could not deduce an element type
        // from bare nested braces.
        for (const Args& args :
             {Args{"-h"}, Args{"--help"}, Args{"--seconds", "inf", "--help"}, Args{"profile", "-h"}}) {
            SCOPED_TRACE(std::string(nameOf(program)) + " " + ::testing::PrintToString(args));
            EXPECT_TRUE(parseOptions(program, args).help);
        }
    }
    // `make play` reads the no-window status from the game's help.
    const std::string noWindow = "  " + std::to_string(SdlApp::kExitNoWindow) + "  no window";
    // The number is built from the constant, so the help can't drift from the real status. With a
    // status of 3 the text looked for would be "  3  no window", with two spaces before and after
    // the number.
    EXPECT_NE(usage(Program::Game).find(noWindow), std::string::npos) << usage(Program::Game);
}

TEST(CommandLineTest, OnlyTheWindowedGameAndTheProfileDumpUseTheUsersProfileByDefault) {
    struct Case {
        Program program;
        Args args;
        // What is expected without --data-dir: defaultDataDir() when true, an empty name when
        // false.
        bool usersProfile;
    };
    const Case cases[] = {
        {Program::Game, {}, true},
        {Program::Game, {"profile"}, true},
        {Program::Game, {"--headless"}, false},
        {Program::Game, {"--screenshot", "s.png"}, false},
        {Program::Sim, {}, false},
        {Program::Sim, {"--match"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.program)) + " " + ::testing::PrintToString(c.args));
        const Options o = parseOptions(c.program, c.args);
        EXPECT_EQ(sessionOptions(c.program, o).dataDir, c.usersProfile ? defaultDataDir() : "");
        Args withDir = c.args;
        // Added at the end, not in front, so that profile stays the first argument and is still
        // taken as the command. An explicit directory must win in every row, whichever default the
        // row has.
        withDir.insert(withDir.end(), {"--data-dir", "/tmp/elsewhere"});
        EXPECT_EQ(sessionOptions(c.program, parseOptions(c.program, withDir)).dataDir, "/tmp/elsewhere");
    }
}

}  // namespace
}  // namespace hr
