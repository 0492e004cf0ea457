/*
 * Tests the SQLite store for what the shared contract cannot see: what is on disk after each
 * write, and what happens when processes and connections compete. Independent connections look
 * into the file or hold its write lock, and forked children write at the same time or are killed
 * in the middle. Children leave through _exit, so they never run the parent's cleanup of the
 * scratch directory. The lock tests use a time limit: a write waits for a lock up to a deadline,
 * and past it is dropped, logged once and remembered.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "backends/sqlite/SqliteStore.h"
#include "platform/services/KeyValueStoreContract.h"

namespace hr::test {
namespace {

// A failed open is recorded as a test failure but still returns, with a pointer that may be null,
// so tests here assert on the store before using it.
std::unique_ptr<SqliteStore> openAt(const std::filesystem::path& dir) {
    SqliteStore::OpenResult opened = SqliteStore::open((dir / "profile.db").string());
    EXPECT_EQ(opened.error, SqliteStore::OpenError::None) << opened.reason;
    return std::move(opened.store);
}

// Runs the shared contract tests against this store, each opening it through the factory function
// given here.
INSTANTIATE_TEST_SUITE_P(Sqlite, KeyValueStoreContract,
                         ::testing::Values(StoreBackend{"Sqlite",
                                                        [](const std::filesystem::path& dir) {
                                                            return std::unique_ptr<KeyValueStore>(
                                                                openAt(dir));
                                                        }}),
                         backendName);

// A second, independent connection: sees only what the store has committed to the file.
class RawConnection {
public:
    // Opened read-only, so looking at the file cannot create it or change its rows.
    explicit RawConnection(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    }
    ~RawConnection() { sqlite3_close(db_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Gives the first column of the first row as text. Errors, missing rows and nulls come back as
    // readable strings, so a failed comparison shows what happened.
    std::string firstValue(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string value = "<no row>";
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) return sqlite3_errmsg(db_);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            // Copied before the statement is finalized, because SQLite owns the text and frees it
            // then.
            value = text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

class SqliteStoreTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return dir_.path() / "profile.db"; }
    ScratchDir dir_;
};

TEST_F(SqliteStoreTest, ValuesSurviveCloseAndReopen) {
    {
        auto store = openAt(dir_.path());
        ASSERT_TRUE(store);
        writeTrickyCases(*store);
        // Replaced types must stay replaced on disk, not only in a cache.
        store->setInt("Nickname", 99);
        store->setString("gold", "rich");
    }
    auto reopened = openAt(dir_.path());
    ASSERT_TRUE(reopened);
    // A key holds one type at a time: Nickname was overwritten with a number, so its text is gone
    // and reads as the default.
    EXPECT_EQ(reopened->getInt("Nickname"), 99);
    EXPECT_EQ(reopened->getString("Nickname"), "");
    EXPECT_EQ(reopened->getString("gold"), "rich");
    EXPECT_EQ(reopened->getInt("gold"), 0);
    // Puts back the two keys changed above, so the full set of cases can be checked after the
    // reopen.
    reopened->setInt("gold", 3950);
    reopened->setString("Nickname", "Player4711");
    expectTrickyCases(*reopened);
}

TEST_F(SqliteStoreTest, EachWriteIsCommittedWhenTheSetterReturns) {
    auto store = openAt(dir_.path());
    ASSERT_TRUE(store);
    store->setInt("gold", 3950);
    store->setString("Nickname", "Player1321");

    // Read by another connection while the store stays open: nothing waits in an open transaction.
    RawConnection other(file());
    // In WAL mode this reader can look at committed rows while the store still has the file open.
    EXPECT_EQ(other.firstValue("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(other.firstValue("SELECT int_value FROM profile WHERE key = 'gold'"), "3950");
    EXPECT_EQ(other.firstValue("SELECT text_value FROM profile WHERE key = 'Nickname'"), "Player1321");
}

// The child writes k0, k1, ... and acknowledges each write after the setter returned; the parent
// kills it without warning in the middle of the stream.
[[noreturn]] void runWriter(const std::filesystem::path& dir, int ackFd) {
    SqliteStore::OpenResult opened = SqliteStore::open((dir / "profile.db").string());
    if (!opened.store) _exit(2);
    // The bound is far beyond what the parent waits for, so the kill arrives while writes are
    // still going on.
    for (int32_t i = 0; i < 10'000'000; ++i) {
        const std::string key = "k" + std::to_string(i);
        // Alternates the types so both setters are covered: k4 holds 12 and k5 holds "text 5".
        if (i % 2 == 0) {
            opened.store->setInt(key, i * 3);
        } else {
            opened.store->setString(key, "text " + std::to_string(i));
        }
        // Sent only after the setter has returned, so a number in the pipe means that the write
        // was already reported as done.
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
    _exit(0);
}

// A read from a pipe may return fewer bytes than asked for, so this gathers them until a whole
// number is there. End of file or an error gives false and leaves the index unusable.
bool readAck(int fd, int32_t& index) {
    auto* bytes = reinterpret_cast<char*>(&index);
    size_t got = 0;
    while (got < sizeof index) {
        const ssize_t n = read(fd, bytes + got, sizeof index - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

TEST_F(SqliteStoreTest, WritesThatReturnedSurviveAWriterKilledMidStream) {
    constexpr int kAcksBeforeKill = 200;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        runWriter(dir_.path(), pipeFds[1]);
    }
    // The child now has the only write end, so its death ends the stream instead of leaving the
    // parent waiting.
    close(pipeFds[1]);

    int acks = 0;
    int32_t lastAcked = -1;
    int32_t index = 0;
    // The count is tested first, so no further read can block after the 200th acknowledgement.
    while (acks < kAcksBeforeKill && readAck(pipeFds[0], index)) {
        EXPECT_EQ(index, lastAcked + 1);
        lastAcked = index;
        ++acks;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    ASSERT_EQ(acks, kAcksBeforeKill) << "the writer stopped early, exit status " << status;
    // Confirms that the kill ended the writer; a normal exit would have closed the store and
    // proved nothing about a crash.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto reopened = openAt(dir_.path());
    ASSERT_TRUE(reopened);
    // Checks k0 to k199. Later writes may have landed too, but their acknowledgements were not
    // read, so nothing is claimed about them.
    for (int32_t i = 0; i <= lastAcked; ++i) {
        const std::string key = "k" + std::to_string(i);
        if (i % 2 == 0) {
            ASSERT_EQ(reopened->getInt(key), i * 3) << key;
        } else {
            ASSERT_EQ(reopened->getString(key), "text " + std::to_string(i)) << key;
        }
    }
}

// Children that wait at a gate and then all start at once, so their work overlaps.
class StartingGate {
public:
    // No byte is ever sent through this pipe. Waiting children block in read, and the gate opens
    // when the write ends are closed.
    StartingGate() { EXPECT_EQ(pipe(fds_), 0); }
    ~StartingGate() {
        closeEnd(0);
        closeEnd(1);
    }
    // Runs `work` in a child once the gate opens; the child exits with work's result.
    void fork(const std::function<int()>& work) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child inherited a write end too; keeping it would hold the gate shut for itself
            // and the others.
            closeEnd(1);
            char byte;
            (void)!read(fds_[0], &byte, 1);  // returns at end of file: the gate opened
            _exit(work());
        }
        children_.push_back(child);
    }
    // Opens the gate and returns each child's exit status (-1 for a child that did not exit).
    std::vector<int> openAndWait() {
        // Closes the parent's write end, which releases the children together; waiting for them
        // before this would block forever.
        closeEnd(1);
        std::vector<int> statuses;
        for (pid_t child : children_) {
            int status = 0;
            waitpid(child, &status, 0);
            statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        }
        return statuses;
    }

private:
    void closeEnd(int end) {
        if (fds_[end] >= 0) close(fds_[end]);
        // Marks the end as closed, so the destructor can call this again without closing a
        // descriptor number reused elsewhere.
        fds_[end] = -1;
    }
    int fds_[2] = {-1, -1};
    std::vector<pid_t> children_;
};

// Six processes each add 1 and 25 forty times, so the counters must end at 240 and 6000. A smaller
// total means that two processes read the same old value.
TEST_F(SqliteStoreTest, UpdatesFromManyProcessesAtOnceLoseNoIncrementOnAFreshOrAnExistingFile) {
    constexpr int kProcesses = 6;
    constexpr int kUpdates = 40;
    for (const bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "fresh file" : "existing file");
        const std::filesystem::path path = dir_.path() / (fresh ? "fresh.db" : "existing.db");
        if (!fresh) {
            // Creates the file and its table, then closes it before the fork, as a SQLite
            // connection must not be carried into a child.
            ASSERT_EQ(SqliteStore::open(path.string()).error, SqliteStore::OpenError::None);
        }
        StartingGate gate;
        for (int p = 0; p < kProcesses; ++p) {
            gate.fork([&] {
                // Two first runs on a fresh file race on its WAL switch and its table.
                SqliteStore::OpenResult opened = SqliteStore::open(path.string());
                if (!opened.store) return 2;
                for (int i = 0; i < kUpdates; ++i) {
                    // Both reads and writes have to happen under one write lock; otherwise two
                    // processes could both read 7 and both store 8.
                    const bool kept = opened.store->update([](KeyValueStore& s) {
                        s.setInt("numLvlPlayer", s.getInt("numLvlPlayer") + 1);
                        s.setInt("gold", s.getInt("gold") + 25);
                    });
                    if (!kept) return 3;
                }
                // Distinct exit codes tell the causes apart: 2 for a failed open, 3 for a refused
                // update, 4 for a lost write.
                return opened.store->writesLost() ? 4 : 0;
            });
        }
        EXPECT_EQ(gate.openAndWait(), std::vector<int>(kProcesses, 0));
        SqliteStore::OpenResult reopened = SqliteStore::open(path.string());
        ASSERT_TRUE(reopened.store) << reopened.reason;
        EXPECT_EQ(reopened.store->getInt("numLvlPlayer"), kProcesses * kUpdates);
        EXPECT_EQ(reopened.store->getInt("gold"), kProcesses * kUpdates * 25);
    }
}

// Another connection holding the write lock, as a second program in a long transaction or a
// checkpoint does, until it is told to let go.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        // IMMEDIATE takes the write lock now and not at the first write, so the store meets it as
        // soon as the constructor returns.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
    }
    ~WriteLockHolder() {
        // The thread uses the connection, so it must finish before the connection is closed;
        // destroying a joinable thread would also end the program.
        if (letGo_.joinable()) letGo_.join();
        release();
        sqlite3_close(db_);
    }
    WriteLockHolder(const WriteLockHolder&) = delete;
    WriteLockHolder& operator=(const WriteLockHolder&) = delete;

    void releaseAfter(std::chrono::milliseconds delay) {
        // Needs its own thread because the test's thread is blocked in the write that waits for
        // this lock.
        letGo_ = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            release();
        });
    }
    void release() {
        // The exchange lets only the first caller commit, whether that is the timer thread or the
        // destructor.
        if (held_.exchange(false)) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3* db_ = nullptr;
    std::atomic<bool> held_{true};
    std::thread letGo_;
};

struct BusyWrite {
    const char* name;
    void (*write)(KeyValueStore& store);
};
const BusyWrite kBusyWrites[] = {
    {"a plain write", [](KeyValueStore& s) { s.setInt("gold", 4000); }},
    {"an update",
     [](KeyValueStore& s) {
         // Reads before it writes and touches two keys, so a partly applied update would show in
         // either of them.
         s.update([](KeyValueStore& u) {
             u.setInt("gold", u.getInt("gold") + 4000);
             u.setInt("maxPet", 12);
         });
     }},
};

TEST_F(SqliteStoreTest, AWriteWaitsOutAnotherConnectionHoldingTheDatabaseForLongerThanASecond) {
    for (const BusyWrite& c : kBusyWrites) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty directory: with gold at 0, the plain write and the update
        // both end at 4000.
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directories(dir_.path());
        auto store = openAt(dir_.path());
        ASSERT_TRUE(store);
        LogCapture log;
        {
            WriteLockHolder holder(file());
            // The lock goes after 1.5 seconds, so the write has to keep trying and return only
            // once it is stored.
            holder.releaseAfter(std::chrono::milliseconds(1500));
            c.write(*store);
        }
        EXPECT_EQ(store->getInt("gold"), 4000);
        EXPECT_FALSE(store->writesLost());
        EXPECT_TRUE(log.errors().empty());
    }
}

TEST_F(SqliteStoreTest, AWriteLostPastTheDeadlineIsReportedOnceAndRemembered) {
    for (const BusyWrite& c : kBusyWrites) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directories(dir_.path());
        // A deadline of 300 milliseconds keeps the test short; the holder below never lets go
        // while the writes run.
        SqliteStore::OpenResult opened =
            SqliteStore::open(file().string(), {.busyDeadline = std::chrono::milliseconds(300)});
        ASSERT_TRUE(opened.store) << opened.reason;
        KeyValueStore& store = *opened.store;
        store.setInt("gold", 7);
        LogCapture log;
        {
            WriteLockHolder holder(file());
            c.write(store);
            // A second loss for the same reason, which must not add a second error to the log.
            c.write(store);
        }
        EXPECT_TRUE(store.writesLost());
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_EQ(log.errors()[0].rfind("STORE: ", 0), 0u) << log.errors()[0];
        // Nothing of a lost update was kept, and the loss is remembered after later writes succeed.
        EXPECT_EQ(store.getInt("gold"), 7);
        EXPECT_EQ(store.getInt("maxPet"), 0);
        store.setInt("weekDay", 2);
        EXPECT_EQ(store.getInt("weekDay"), 2);
        EXPECT_TRUE(store.writesLost());
    }
}

}  // namespace
}  // namespace hr::test
