/*
 * Drives the opening of a profile through real files: healthy, damaged, locked by another
 * connection, or in a place where no directory can be made. A damaged database is expected to be
 * moved aside byte for byte and replaced by an empty one, while a busy one stays put and the
 * session runs on a store whose writes are lost. Reading a profile is held to a stricter rule and
 * may change nothing on disk. Stores are closed by scope or reset before their files are inspected
 * or reopened, because an open store keeps recent writes in a journal beside the database.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <tuple>

#include "backends/sqlite/ProfileStoreFactory.h"
#include "backends/sqlite/SqliteStore.h"
#include "platform/services/KeyValueStoreContract.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps each byte as stored. A file that cannot be opened gives an empty string, not
// an error, so comparisons with known contents also prove that the file exists.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The stream is flushed and closed on return, so the next reader sees the
// bytes; the parent directory must exist already.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Finds the databases that were moved aside, by name prefix. Companion files share that prefix and
// are left out, so one damaged profile counts once even when its -wal and -shm moved with it.
std::vector<fs::path> damagedCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const bool isCopy = name.rfind("profile.db.damaged-", 0) == 0;
        const bool isSidecar = name.size() > 4 && (name.ends_with("-wal") || name.ends_with("-shm"));
        if (isCopy && !isSidecar) found.push_back(entry.path());
    }
    // Directory iteration has no defined order; sorting gives the same result on each run.
    std::sort(found.begin(), found.end());
    return found;
}

// Builds a database behind the store's back, with whatever schema the SQL gives. A failed open
// ends only this helper, not the test that called it.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    // The message is allocated by SQLite and must go back to its own free function; null is
    // accepted when there was no error.
    sqlite3_free(message);
    sqlite3_close(db);
}

// A real profile with enough keys to span many pages, then one page in the middle overwritten.
void writeCorruptProfile(const fs::path& file) {
    {
        // The inner scope closes the store before the bytes are read. Closing the last connection
        // folds the journal into the database file; without that the file could still be nearly
        // empty.
        SqliteStore::OpenResult opened = SqliteStore::open(file.string());
        ASSERT_TRUE(opened.store) << opened.reason;
        // 400 values of 200 bytes are 80,000 bytes, about 20 pages of 4096, well over the six
        // pages required below.
        for (int i = 0; i < 400; ++i)
            opened.store->setString("key" + std::to_string(i), std::string(200, 'v'));
    }
    std::string bytes = readBytes(file);
    constexpr size_t kPage = 4096;
    ASSERT_GT(bytes.size(), 6 * kPage);
    // Overwrites bytes 12288 to 16383, the fourth page. The first page, with the file header and
    // the schema, stays intact, so the damage shows only to a check that looks deeper than the
    // header.
    std::fill(bytes.begin() + 3 * kPage, bytes.begin() + 4 * kPage, '\xAB');
    writeBytes(file, bytes);
}

class ProfileStoreFactoryTest : public ::testing::Test {
protected:
    // Only names the directory; a test that puts a file there before opening a store has to create
    // it first.
    fs::path dataDir() const { return dir_.path() / "data"; }
    fs::path profileFile() const { return dataDir() / "profile.db"; }
    ScratchDir dir_;
};

TEST_F(ProfileStoreFactoryTest, CreatesTheDataDirectoryAndKeepsTheProfileThere) {
    const fs::path nested = dir_.path() / "a" / "b" / "herdrush";
    LogCapture log;
    {
        auto store = openProfileStore(nested.string());
        store->setInt("gold", 3950);
    }
    EXPECT_TRUE(fs::is_regular_file(nested / "profile.db"));
    // The first store is closed by now, so the value comes from the file and not from a live
    // object.
    EXPECT_EQ(openProfileStore(nested.string())->getInt("gold"), 3950);
    EXPECT_TRUE(log.errors().empty());
}

// One way to spoil a profile. The function receives the path of the database and writes it; its
// directory must exist before the call.
struct Damage {
    const char* name;
    void (*make)(const fs::path& file);
};
// Found by GoogleTest through the argument's namespace; without it a failure would print the raw
// bytes of the struct, pointers included.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// Each kind of damage, once alone and once with companion files lying beside it.
class ProfileStoreFactoryDamagedTest : public ProfileStoreFactoryTest,
                                       public ::testing::WithParamInterface<std::tuple<Damage, bool>> {
protected:
    const Damage& damage() const { return std::get<0>(GetParam()); }
    bool withCompanions() const { return std::get<1>(GetParam()); }
};

// Runs once for each pairing of damage and companion choice. The damaged file is written first,
// then opened through the factory, and the copy, the log and the new profile are checked in turn.
TEST_P(ProfileStoreFactoryDamagedTest, IsMovedAsideWithItsBytesAndAnEmptyProfileStarts) {
    fs::create_directories(dataDir());
    damage().make(profileFile());
    // Taken before the store opens, since the factory moves this file and puts a new one under its
    // name.
    const std::string original = readBytes(profileFile());
    // Companions of a damaged database belong to it and must never meet the fresh one.
    if (withCompanions()) {
        writeBytes(dataDir() / "profile.db-wal", "stale journal");
        writeBytes(dataDir() / "profile.db-shm", "stale index");
    }

    LogCapture log;
    {
        auto store = openProfileStore(dataDir().string());
        // One error for the whole recovery, and the list must have an entry before the next line
        // indexes it.
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_EQ(log.errors()[0].rfind("STORE: ", 0), 0u) << log.errors()[0];
        EXPECT_TRUE(store->entries().empty());
        store->setString("Nickname", "Player2024");
    }

    // The store has been closed by the scope above, so the directory is no longer changing.
    const std::vector<fs::path> copies = damagedCopies(dataDir());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readBytes(copies[0]), original);
    if (withCompanions()) {
        // The stale journal must travel with its database under the copy's name; next to the new
        // file SQLite could take it for that file's own journal.
        EXPECT_EQ(readBytes(copies[0].string() + "-wal"), "stale journal");
    }

    // The new profile is a real, persistent one.
    auto reopened = openProfileStore(dataDir().string());
    EXPECT_EQ(reopened->getString("Nickname"), "Player2024");
    // Still the one error from the recovery: the second open found a sound file and logged
    // nothing.
    EXPECT_EQ(log.errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ProfileStoreFactoryDamagedTest,
    ::testing::Combine(
        ::testing::Values(Damage{"GarbageBytes",
                                 [](const fs::path& file) {
                                     // The length is given because the text holds a zero byte,
                                     // where construction from a plain C string would stop. The 22
                                     // bytes are 21 written ones and the closing zero of the
                                     // literal.
                                     writeBytes(file,
                                                std::string("\x13\x37 not a database \xff\x00\x01", 22));
                                 }},
                          Damage{"HeaderThenGarbage",
                                 [](const fs::path& file) {
                                     // The first 16 bytes are the signature SQLite expects,
                                     // including its zero byte; what follows is no valid header,
                                     // so testing the signature alone would accept this file.
                                     writeBytes(file, std::string("SQLite format 3\0", 16) +
                                                          std::string(8192, '\x5A'));
                                 }},
                          Damage{"CorruptPage", writeCorruptProfile},
                          Damage{"ForeignTable",
                                 [](const fs::path& file) {
                                     // A sound SQLite file with a table of the right name but none
                                     // of the store's columns.
                                     runSql(file, "CREATE TABLE profile (name TEXT, score REAL)");
                                 }},
                          // Our columns, but keys that are not unique as written: every write of a
                          // key would add a row that no read sees.
                          Damage{"NoUniqueKey",
                                 [](const fs::path& file) {
                                     // With no unique key, setting gold again could add a second
                                     // row beside the one with 5.
                                     runSql(file,
                                            "CREATE TABLE profile (key TEXT, int_value INTEGER, text_value TEXT);"
                                            "INSERT INTO profile VALUES ('gold', 5, NULL)");
                                 }},
                          Damage{"KeyUniqueOnlyWithAnotherColumn",
                                 [](const fs::path& file) {
                                     // Uniqueness covers the pair, so ('gold', 1) and ('gold', 2)
                                     // can both exist. A check that only asks whether key appears
                                     // in some unique index would miss this.
                                     runSql(file,
                                            "CREATE TABLE profile (key TEXT, int_value INTEGER, text_value TEXT,"
                                            " UNIQUE (key, int_value))");
                                 }},
                          Damage{"KeyUniqueIgnoringCase",
                                 [](const fs::path& file) {
                                     // Here 'gold' and 'GOLD' count as the same key, so writing
                                     // one would replace the other.
                                     runSql(file,
                                            "CREATE TABLE profile (key TEXT COLLATE NOCASE PRIMARY KEY,"
                                            " int_value INTEGER, text_value TEXT)");
                                 }},
                          Damage{"NumericKey",
                                 [](const fs::path& file) {
                                     // An INTEGER PRIMARY KEY accepts whole numbers only, so a
                                     // text key such as 'gold' could not be inserted.
                                     runSql(file,
                                            "CREATE TABLE profile (key INTEGER PRIMARY KEY, int_value INTEGER,"
                                            " text_value TEXT)");
                                 }},
                          Damage{"ProfileIsAView",
                                 [](const fs::path& file) {
                                     // Its columns look right when queried, but SQLite refuses
                                     // writes to a plain view, so the kind of object matters as
                                     // well as its columns.
                                     runSql(file,
                                            "CREATE TABLE t (key TEXT PRIMARY KEY, int_value INTEGER,"
                                            " text_value TEXT); CREATE VIEW profile AS SELECT * FROM t");
                                 }}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<Damage, bool>>& info) {
        // Builds names such as CorruptPageWithCompanions. They must be unique and contain no
        // spaces, which is why the damage names are single words.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "WithCompanions" : "");
    });

TEST_F(ProfileStoreFactoryTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    fs::create_directories(dataDir());
    LogCapture log;
    for (const char* garbage : {"first garbage", "second garbage"}) {
        writeBytes(profileFile(), garbage);
        // The returned store is dropped at once and so closed; the next round then overwrites the
        // fresh database with new garbage and has it moved aside too.
        openProfileStore(dataDir().string());
    }
    const std::vector<fs::path> copies = damagedCopies(dataDir());
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> contents = {readBytes(copies[0]), readBytes(copies[1])};
    // File name order need not be the order in which the copies were made, so the contents are
    // sorted before comparison.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
    EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(ProfileStoreFactoryTest, UnwritableDirectoryGivesAWorkingStoreInMemory) {
    // Tests run as root, so permissions stop nothing; a regular file in the path does.
    const fs::path blocker = dir_.path() / "a-file";
    writeBytes(blocker, "in the way");
    // Covers both obstacles: a directory that would have to be made below a regular file, and a
    // data directory path that is itself that file.
    for (const fs::path& dataDir : {blocker / "herdrush", blocker}) {
        SCOPED_TRACE(dataDir.string());
        LogCapture log;
        auto store = openProfileStore(dataDir.string());
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_EQ(log.errors()[0].rfind("STORE: ", 0), 0u) << log.errors()[0];
        store->setInt("gold", 3950);
        store->setString("Nickname", "Player1400");
        EXPECT_EQ(store->getInt("gold"), 3950);
        EXPECT_EQ(store->getString("Nickname"), "Player1400");
        // The values read back above came from memory only, and the store has to admit it.
        EXPECT_TRUE(store->writesLost()) << "nothing written is kept";
        EXPECT_EQ(readBytes(blocker), "in the way");
    }
}

// Tells a lock apart from damage. Moving a locked file aside would take a good profile, here with
// 777 gold, away from the program using it.
TEST_F(ProfileStoreFactoryTest, ABusyButHealthyProfileIsLeftInPlace) {
    {
        auto store = openProfileStore(dataDir().string());
        store->setInt("gold", 777);
    }
    // Another process holding the file exclusively: nothing is wrong with the file itself.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(profileFile().c_str(), &holder), SQLITE_OK);
    // The database is in WAL mode, where BEGIN EXCLUSIVE alone still admits readers; the exclusive
    // locking mode shuts them out as well, so the open itself fails.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);

    LogCapture log;
    auto store = openProfileStore(dataDir().string());
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(damagedCopies(dataDir()).empty());
    // Nothing has been written yet, so nothing is lost; the flag turns true only after the write
    // below.
    EXPECT_FALSE(store->writesLost());
    store->setInt("gold", 5);
    EXPECT_EQ(store->getInt("gold"), 5);
    EXPECT_TRUE(store->writesLost());

    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // The session's store goes first, then the file is opened anew. It still holds 777: the 5 was
    // kept in memory and must not reach the file later.
    store.reset();
    EXPECT_EQ(openProfileStore(dataDir().string())->getInt("gold"), 777);
}

// Every file in the directory with its bytes, to show that a reader changed nothing.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    // Names map to contents, so added, removed and altered files all make two snapshots differ.
    // Subdirectories are marked but not entered, and a missing directory gives an empty map.
    std::map<std::string, std::string> files;
    if (!fs::exists(dir)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = entry.is_regular_file() ? readBytes(entry.path()) : "<dir>";
    return files;
}

// Each case prepares its own directory, records it, reads the profile and compares. The problem
// text must name the database path, and the failure comes back in the result with no error logged.
TEST_F(ProfileStoreFactoryTest, ReadingAProfileThatIsMissingOrUnreadableSaysSoAndChangesNothing) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& dataDir);
        const char* problem;  // the start of the sentence after the path, or of the whole one
    };
    const Case cases[] = {
        {"no directory", [](const fs::path&) {}, "no profile at "},
        {"an empty directory", [](const fs::path& d) { fs::create_directories(d); }, "no profile at "},
        {"garbage",
         [](const fs::path& d) {
             fs::create_directories(d);
             writeBytes(d / "profile.db", "not a database at all, just text");
         },
         " cannot be read (damaged: "},
        {"a foreign table",
         [](const fs::path& d) {
             fs::create_directories(d);
             // The columns are the store's own but key is not unique, so the reader must apply the
             // schema rule too, not just see whether SQLite can open the file.
             runSql(d / "profile.db", "CREATE TABLE profile (key TEXT, int_value INTEGER, text_value TEXT)");
         },
         " cannot be read (damaged: "},
        {"a directory in its place", [](const fs::path& d) { fs::create_directories(d / "profile.db"); },
         " cannot be read (it is not a file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = dir_.path() / c.name;
        c.make(dir);
        const auto before = snapshot(dir);
        LogCapture log;
        const ProfileReading reading = readProfile(dir.string());
        EXPECT_FALSE(reading.found);
        EXPECT_NE(reading.problem.find(c.problem), std::string::npos) << reading.problem;
        EXPECT_NE(reading.problem.find((dir / "profile.db").string()), std::string::npos) << reading.problem;
        // An absent and an empty directory have equal snapshots, so existence is checked
        // separately: false for "no directory", true in the other cases.
        EXPECT_EQ(fs::exists(dir), !before.empty() || std::string(c.name) != "no directory");
        EXPECT_EQ(snapshot(dir), before);
        EXPECT_TRUE(log.errors().empty());
    }
}

TEST_F(ProfileStoreFactoryTest, ReadingAProfileSeesItsLatestWritesAndLeavesEveryFileAsItWas) {
    {
        auto store = openProfileStore(dataDir().string());
        store->setInt("gold", 3950);
        store->setString("Nickname", "Player1400");
    }
    // Closed: the directory holds the database alone, and reading adds no journal files to it.
    const auto closed = snapshot(dataDir());
    // One file means that closing removed the journal and its index; any companion left by the
    // reader would show up in the later comparison.
    ASSERT_EQ(closed.size(), 1u);
    ProfileReading reading = readProfile(dataDir().string());
    ASSERT_TRUE(reading.found) << reading.problem;
    ASSERT_EQ(reading.entries.size(), 2u);
    // Entries come in byte order of their keys, where the capital N sorts before the small g.
    EXPECT_EQ(reading.entries[0].key, "Nickname");
    EXPECT_EQ(reading.entries[1].intValue, 3950);
    EXPECT_EQ(snapshot(dataDir()), closed);

    // Open in a running program: its last write lives in the journal, and the reading finds it.
    auto running = openProfileStore(dataDir().string());
    // Keeps the store open during the reading; closing it would fold the journal into the database
    // and the case would no longer be tested.
    running->setInt("gold", 4200);
    reading = readProfile(dataDir().string());
    ASSERT_TRUE(reading.found) << reading.problem;
    ASSERT_EQ(reading.entries.size(), 2u);
    EXPECT_EQ(reading.entries[1].intValue, 4200);
}

// Sets or clears environment variables for one test and puts the old values back.
class EnvironmentOverride {
public:
    void set(const char* name, std::optional<std::string> value) {
        const char* old = std::getenv(name);
        // Copies the old text, because the pointer from getenv may stop being valid once the
        // variable changes. Nullopt records that the variable was not set at all.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        apply(name, value);
    }
    ~EnvironmentOverride() {
        // Undone in reverse, so a variable set twice ends with its first saved value and not the
        // one in between.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) apply(it->first.c_str(), it->second);
    }

private:
    // Nullopt removes the variable, which differs from setting it to an empty text.
    static void apply(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// An absolute XDG_DATA_HOME wins, with or without a trailing slash; when it is unset or relative,
// the path is built from HOME.
TEST(ProfileStoreFactoryDataDirTest, FollowsTheXdgRules) {
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        std::string expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/ann", "/xdg/data/herdrush"},
        {"/xdg/data/", "/home/ann", "/xdg/data/herdrush"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/herdrush"},
        {"", "/home/ann", "/home/ann/.local/share/herdrush"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/herdrush"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so its destructor restores the environment before the next case
        // starts.
        EnvironmentOverride environment;
        environment.set("XDG_DATA_HOME", c.xdgDataHome);
        environment.set("HOME", c.home);
        EXPECT_EQ(defaultDataDir(), c.expected) << "XDG_DATA_HOME=" << c.xdgDataHome.value_or("<unset>");
    }
}

}  // namespace
}  // namespace hr::test
