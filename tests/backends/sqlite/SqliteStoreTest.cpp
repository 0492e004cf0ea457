#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "backends/sqlite/SqliteStore.h"
#include "platform/services/KeyValueStoreContract.h"

namespace hr::test {
namespace {

std::unique_ptr<SqliteStore> openAt(const std::filesystem::path& dir) {
    SqliteStore::OpenResult opened = SqliteStore::open((dir / "profile.db").string());
    EXPECT_EQ(opened.error, SqliteStore::OpenError::None) << opened.reason;
    return std::move(opened.store);
}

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
    explicit RawConnection(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    }
    ~RawConnection() { sqlite3_close(db_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    std::string firstValue(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string value = "<no row>";
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) return sqlite3_errmsg(db_);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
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
    EXPECT_EQ(reopened->getInt("Nickname"), 99);
    EXPECT_EQ(reopened->getString("Nickname"), "");
    EXPECT_EQ(reopened->getString("gold"), "rich");
    EXPECT_EQ(reopened->getInt("gold"), 0);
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
    EXPECT_EQ(other.firstValue("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(other.firstValue("SELECT int_value FROM profile WHERE key = 'gold'"), "3950");
    EXPECT_EQ(other.firstValue("SELECT text_value FROM profile WHERE key = 'Nickname'"), "Player1321");
}

// The child writes k0, k1, ... and acknowledges each write after the setter returned; the parent
// kills it without warning in the middle of the stream.
[[noreturn]] void runWriter(const std::filesystem::path& dir, int ackFd) {
    SqliteStore::OpenResult opened = SqliteStore::open((dir / "profile.db").string());
    if (!opened.store) _exit(2);
    for (int32_t i = 0; i < 10'000'000; ++i) {
        const std::string key = "k" + std::to_string(i);
        if (i % 2 == 0) {
            opened.store->setInt(key, i * 3);
        } else {
            opened.store->setString(key, "text " + std::to_string(i));
        }
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
    _exit(0);
}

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
    close(pipeFds[1]);

    int acks = 0;
    int32_t lastAcked = -1;
    int32_t index = 0;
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
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto reopened = openAt(dir_.path());
    ASSERT_TRUE(reopened);
    for (int32_t i = 0; i <= lastAcked; ++i) {
        const std::string key = "k" + std::to_string(i);
        if (i % 2 == 0) {
            ASSERT_EQ(reopened->getInt(key), i * 3) << key;
        } else {
            ASSERT_EQ(reopened->getString(key), "text " + std::to_string(i)) << key;
        }
    }
}

}  // namespace
}  // namespace hr::test
