// The two programs as a player or a script runs them: several at once on one profile, on a busy
// profile, without a data directory, and with command lines they do not take.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/ExitStatus.h"
#include "backends/sqlite/ProfileLock.h"
#include "backends/sqlite/ProfileStoreFactory.h"
#include "backends/sqlite/SqliteStore.h"
#include "support/ScratchDir.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

// Gives an empty string when the file can't be opened.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A newline ends a line and does not start another: "a\nb\n" and "a\nb" both give two lines, and
// empty text gives none. The tests rely on this when they ask for exactly one line of error
// output.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// The text after "key": in a report, up to the next comma, brace or line end.
std::string valueAfter(const std::string& json, const std::string& key) {
    // Finds the first place where the key stands in quotes, followed by a colon and exactly one
    // space. To read a value of one object, cut the text at that object first, as the Hero checks
    // do.
    size_t at = json.find("\"" + key + "\": ");
    if (at == std::string::npos) return {};
    // The 4 covers two quotes, the colon and the space: for gold the value starts 8 characters
    // after the match.
    at += key.size() + 4;
    // A text value keeps its quotes, and a comma inside it would cut it short. With no end mark
    // the rest of the text is returned.
    return json.substr(at, json.find_first_of(",}\n", at) - at);
}

// Everything saved in the profile in `dir`, key by key, read without changing anything.
std::map<std::string, std::string> profileIn(const fs::path& dir) {
    // Integers become decimal text so that one map can hold both kinds; an integer 1 and a text
    // "1" look alike to the tests.
    std::map<std::string, std::string> values;
    for (const KeyValueStore::Entry& e : readProfile(dir.string()).entries)
        values[e.key] = e.isInt ? std::to_string(e.intValue) : e.textValue;
    return values;
}

// Every file below `dir`.
std::vector<std::string> filesBelow(const fs::path& dir) {
    // The paths come in no fixed order, so compare a whole list only where at most one file is
    // expected. A directory that does not exist makes the iterator throw.
    std::vector<std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
        if (!e.is_directory()) files.push_back(fs::relative(e.path(), dir).string());
    return files;
}

struct Finished {
    int status = -1;  // the exit status, -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

// Runs the built programs in a scratch home of their own, so nothing reaches the user's profile.
class ProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These have to exist before start(): the child changes into cwd and its output files are
        // opened in logs.
        for (const char* dir : {"home", "xdg", "cwd", "logs"}) fs::create_directories(scratch_.path() / dir);
    }

    fs::path path(const std::string& name) const { return scratch_.path() / name; }

    // Starts `program` (herdrush or herdrush-sim) with `args`; its output goes to files.
    pid_t start(const std::string& program, const std::vector<std::string>& args) {
        // A number per run keeps the output of programs running side by side in separate files.
        const int n = next_++;
        const std::string out = path("logs/" + std::to_string(n) + ".out").string();
        const std::string err = path("logs/" + std::to_string(n) + ".err").string();
        const std::string binary = (fs::path(HERDRUSH_BINARY_DIR) / program).string();
        std::vector<std::string> argv = {binary};
        argv.insert(argv.end(), args.begin(), args.end());
        const std::string cwd = path("cwd").string(), home = path("home").string(),
                          xdg = path("xdg").string();
        // Both processes go on from here. The child gets 0 and leaves this block only through
        // execv or _exit; the parent gets the child's id and skips to the bookkeeping below.
        const pid_t child = fork();
        if (child == 0) {
            // Status 126 tells a failed chdir from a failed execv, which gives 127. _exit is used
            // because exit would run the exit handlers and flush the buffers copied from the test
            // process.
            if (chdir(cwd.c_str()) != 0) _exit(126);
            // This changes the child's copy of the environment only; the test process keeps its
            // own.
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_DATA_HOME", xdg.c_str(), 1);
            // Descriptors 1 and 2 stay open across execv, so the program writes to these files as
            // its standard output and error.
            dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            // execv wants an array of pointers that ends in null. The pointers lead into the
            // strings of argv, which must not change from here on.
            std::vector<char*> raw;
            for (std::string& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            execv(raw[0], raw.data());
            _exit(127);
        }
        // Assigned rather than inserted: the system may reuse the id of a child that has been
        // waited for, and the new run must then replace the old paths.
        outputs_[child] = {out, err};
        return child;
    }

    // Call this once for each started child, since a child can be waited for only once.
    Finished finish(pid_t child) {
        int status = 0;
        // The wait comes before the files are read, because the output is complete only when the
        // program has ended.
        waitpid(child, &status, 0);
        const auto& [out, err] = outputs_[child];
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
    }

    Finished run(const std::string& program, const std::vector<std::string>& args) {
        return finish(start(program, args));
    }

    ScratchDir scratch_;
    int next_ = 0;
    std::map<pid_t, std::pair<std::string, std::string>> outputs_;
};

// A refused run says so in one line and exits with the in-use status.
void expectRefusedAsInUse(const Finished& run) {
    EXPECT_EQ(run.status, exit_status::kProfileInUse) << run.err;
    // ASSERT leaves only this helper, so the calling test carries on after a failure here.
    ASSERT_EQ(linesOf(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("in use by another program"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

// Each wave lets five processes race for one profile. A run either completes, and then its match
// must be in the saved count, or is refused in the usual way; any other ending fails the test.
TEST_F(ProgramsTest, SimulatorsStartedTogetherOnOneProfileNeverLoseAnAcknowledgedMatch) {
    const std::string dataDir = path("profile").string();
    int completed = 0;
    // Stays 0 if no whole match completes, which the check against 3950, the gold of a new player,
    // would then catch.
    int32_t highestGold = 0;
    // Waves of short runs, then a wave of whole matches, which pay gold at their end.
    const std::vector<std::vector<std::string>> waves = {
        {"--seconds", "0.3"}, {"--seconds", "0.3"}, {"--seconds", "0.3"}, {"--match"}};
    int seed = 1;
    for (const std::vector<std::string>& wave : waves) {
        std::vector<pid_t> runs;
        for (int i = 0; i < 5; ++i) {
            std::vector<std::string> args = wave;
            // Every run gets its own seed, 1 to 20 over the four waves.
            args.insert(args.end(), {"--seed", std::to_string(seed++), "--data-dir", dataDir});
            runs.push_back(start("herdrush-sim", args));
        }
        // Waiting starts only after all five are running; waiting inside the loop above would run
        // them one after another and test no contention.
        for (pid_t child : runs) {
            const Finished r = finish(child);
            if (r.status == exit_status::kDone) {
                ++completed;
                if (wave[0] == "--match")
                    highestGold = std::max(highestGold, std::stoi(valueAfter(r.out, "gold")));
            } else {
                expectRefusedAsInUse(r);
            }
        }
    }
    const auto profile = profileIn(dataDir);
    EXPECT_GE(completed, 4);  // one run of each wave at least
    // If 7 runs reported success the counter must read 7. A lower number would mean that one run
    // overwrote what another had saved.
    EXPECT_EQ(profile.at("numLvlPlayer"), std::to_string(completed));
    EXPECT_EQ(profile.at("firstStart"), "1");
    // Gold only grows in these runs, so the last whole match's balance is the highest reported.
    EXPECT_GE(highestGold, 3950);
    EXPECT_EQ(profile.at("gold"), std::to_string(highestGold));
}

TEST_F(ProgramsTest, AProgramOnAHeldProfileStopsBeforePlayingAndTheDumpStillReadsIt) {
    const fs::path dataDir = path("profile");
    // This run leaves a real profile behind, so the refusals below can be shown to change none of
    // its values.
    ASSERT_EQ(run("herdrush-sim", {"--seconds", "0.1", "--data-dir", dataDir.string()}).status, 0);
    const auto before = profileIn(dataDir);
    ASSERT_EQ(before.at("numLvlPlayer"), "1");

    // The test process itself plays the other program here and holds the lock while the runs below
    // are tried.
    ProfileLock::Result held = ProfileLock::acquire(dataDir.string());
    ASSERT_EQ(held.status, ProfileLock::Status::Held);
    expectRefusedAsInUse(run("herdrush-sim", {"--seconds", "0.1", "--data-dir", dataDir.string()}));
    expectRefusedAsInUse(run("herdrush-sim", {"--match", "--data-dir", dataDir.string()}));
    expectRefusedAsInUse(run("herdrush", {"--headless", "--frames", "5", "--data-dir", dataDir.string()}));
    EXPECT_EQ(profileIn(dataDir), before);

    const Finished dump = run("herdrush", {"profile", "--data-dir", dataDir.string()});
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find(R"({"key": "numLvlPlayer", "type": "int", "value": 1})"), std::string::npos)
        << dump.out;

    // A held empty directory gets no profile either.
    const fs::path fresh = path("fresh");
    ProfileLock::Result heldFresh = ProfileLock::acquire(fresh.string());
    expectRefusedAsInUse(run("herdrush-sim", {"--seconds", "0.1", "--data-dir", fresh.string()}));
    // The lock's own file is all that may be there: a refused run must stop before it creates a
    // database.
    EXPECT_EQ(filesBelow(fresh), std::vector<std::string>{"profile.lock"});
}

TEST_F(ProgramsTest, WithoutADataDirectoryTheToolsPlayANewPlayerAndWriteNothing) {
    const Finished sim = run("herdrush-sim", {"--seconds", "0.2"});
    ASSERT_EQ(sim.status, 0) << sim.err;
    const Finished headless = run("herdrush", {"--headless", "--frames", "5"});
    ASSERT_EQ(headless.status, 0) << headless.err;
    // The three places where a stray file could land are checked one by one; logs is left out
    // because start() writes there.
    EXPECT_TRUE(filesBelow(scratch_.path() / "home").empty());
    EXPECT_TRUE(filesBelow(scratch_.path() / "xdg").empty());
    EXPECT_TRUE(filesBelow(scratch_.path() / "cwd").empty());

    // The hero carries the first-start nickname: "Player" and a number from 1321 to 7542.
    const std::string hero = sim.out.substr(sim.out.find("\"object\": \"Hero\""));
    const std::string name = valueAfter(hero, "names");
    // rfind with position 0 matches only at the very start. It is an ASSERT because the lines
    // below cut and convert the rest of the name.
    ASSERT_EQ(name.rfind("\"Player", 0), 0u) << name;
    // Seven characters are skipped, the opening quote and "Player"; stoi then stops at the closing
    // quote, so "Player1321" gives 1321.
    const int number = std::stoi(name.substr(7));
    EXPECT_GE(number, 1321);
    EXPECT_LE(number, 7542);
}

TEST_F(ProgramsTest, AFreshDataDirectoryStartsWithTheFirstStartValues) {
    const fs::path dataDir = path("profile");
    const Finished sim = run("herdrush-sim", {"--seconds", "0.2", "--data-dir", dataDir.string()});
    ASSERT_EQ(sim.status, 0) << sim.err;
    // Not const, because the checks use []: a missing key then reads as empty text and fails its
    // comparison instead of throwing.
    auto profile = profileIn(dataDir);
    for (const char* key :
         {"firstStart", "skill1", "skill2", "skill3", "skill4", "skin0", "weekDay", "numLvlPlayer"})
        EXPECT_EQ(profile[key], "1") << key;
    EXPECT_EQ(profile["gold"], "3950");
    const std::string hero = sim.out.substr(sim.out.find("\"object\": \"Hero\""));
    EXPECT_EQ(valueAfter(hero, "names"), "\"" + profile["Nickname"] + "\"");
}

// Another program holding the profile's write lock until it lets go.
class HeldWriteLock {
public:
    // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would wait for the
    // first write. Nothing is written, so the later COMMIT only lets go of the lock.
    explicit HeldWriteLock(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~HeldWriteLock() {
        release();
        sqlite3_close(db_);
    }
    // A copy would close the same connection a second time.
    HeldWriteLock(const HeldWriteLock&) = delete;
    HeldWriteLock& operator=(const HeldWriteLock&) = delete;
    // May be called repeatedly: in the first case below it runs after the sleep, after the run and
    // again in the destructor, and only the first call commits.
    void release() {
        if (held_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        held_ = false;
    }

private:
    sqlite3* db_ = nullptr;
    bool held_ = true;
};

TEST_F(ProgramsTest, ABusyProfileIsWaitedForAndAWriteFinallyLostFailsTheRun) {
    struct Case {
        const char* name;
        bool letGo;  // after a second and a half, or only once the run has ended
        int status;
        // The saved match count at the end. The preparing run has saved 1, so it is 2 when the
        // second run gets its write in and still 1 when that write is lost.
        const char* matches;
    };
    const Case cases[] = {
        {"held for a second and a half", true, exit_status::kDone, "2"},
        {"held past the deadline", false, exit_status::kProfileNotSaved, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two statuses differ, so each case gets a profile of its own.
        const fs::path dataDir = path(std::string("profile-") + std::to_string(c.status));
        ASSERT_EQ(run("herdrush-sim", {"--seconds", "0.1", "--data-dir", dataDir.string()}).status, 0);
        // Locked after the preparing run has made the database and before the child starts, so the
        // child finds it busy from the beginning.
        HeldWriteLock lock(dataDir / "profile.db");
        const pid_t child = start("herdrush-sim", {"--seconds", "0.1", "--data-dir", dataDir.string()});
        if (c.letGo) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            lock.release();
        }
        const Finished r = finish(child);
        // Does nothing in the first case. In the second it has to come after finish(), so that the
        // child never gets the lock.
        lock.release();
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(profileIn(dataDir).at("numLvlPlayer"), c.matches);
        int storeLines = 0;
        for (const std::string& line : linesOf(r.err))
            storeLines += line.find("STORE: ") != std::string::npos;
        // A wait that succeeds leaves no STORE line; a lost write leaves exactly one, not one for
        // each failed try.
        EXPECT_EQ(storeLines, c.status == exit_status::kDone ? 0 : 1) << r.err;
    }
}

TEST_F(ProgramsTest, ARunOnADirectoryThatCannotHoldAProfilePlaysOnButFails) {
    // A path below a regular file can't become a directory for any user, root included, whereas
    // taking away write permission would not stop root.
    const fs::path blocker = path("a-file");
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the program starts.
    std::ofstream(blocker) << "in the way";
    const Finished r =
        run("herdrush-sim", {"--seconds", "0.1", "--data-dir", (blocker / "herdrush").string()});
    EXPECT_EQ(r.status, exit_status::kProfileNotSaved) << r.err;
    EXPECT_NE(r.out.find("\"checksum\""), std::string::npos) << "the run still plays";
    EXPECT_NE(r.err.find("STORE: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("could not be saved"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(blocker), "in the way");
}

TEST_F(ProgramsTest, ACommandLineAProgramDoesNotTakeIsOneLineAndAFailure) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
        int status;
    };
    // The last row is a well-formed command line that names a directory which does not exist, so
    // it ends in kFailed and not in kUsage.
    const Case cases[] = {
        {"herdrush", {"--headless", "--seconds", "5"}, exit_status::kUsage},
        {"herdrush-sim", {"profile"}, exit_status::kUsage},
        {"herdrush-sim", {"--seconds", "inf"}, exit_status::kUsage},
        {"herdrush-sim", {"--seconds", "1e19"}, exit_status::kUsage},
        {"herdrush-sim", {"--data-dir", ""}, exit_status::kUsage},
        {"herdrush", {"--headless", "--data-dir", ""}, exit_status::kUsage},
        {"herdrush", {"profile", "--data-dir", path("nowhere").string()}, exit_status::kFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + ::testing::PrintToString(c.args));
        const Finished r = run(c.program, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
        EXPECT_EQ(r.err.rfind(std::string(c.program) + ": ", 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Dumping a profile that is not there must not create its directory.
    EXPECT_FALSE(fs::exists(path("nowhere")));
    for (const char* program : {"herdrush", "herdrush-sim"}) {
        for (const char* flag : {"-h", "--help"}) {
            const Finished r = run(program, {flag});
            EXPECT_EQ(r.status, 0) << program << " " << flag;
            EXPECT_EQ(r.out.rfind("usage: ", 0), 0u) << r.out;
            EXPECT_EQ(r.err, "");
        }
    }
}

}  // namespace
}  // namespace hr::test
