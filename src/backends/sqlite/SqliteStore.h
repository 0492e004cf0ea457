#pragma once
// The saved profile on disk: one SQLite file with one table of keys. WAL journal with full
// synchronous commits; every write outside an update is its own committed statement, so a value is
// on disk when the setter returns, and an update is one transaction. A write that finds the
// database busy (another connection writing or checkpointing) is retried until a deadline; a write
// lost after that, or on a failing disk, is logged and remembered (writesLost()). Every statement
// is prepared once and runs with bound parameters only.
#include <chrono>
#include <memory>
#include <string>

#include "platform/services/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hr {

class SqliteStore final : public KeyValueStore {
public:
    // Why an open failed decides what the caller may do with the file: a damaged one can be moved
    // aside, an unavailable one (locked, no permission, no space) must be left alone.
    enum class OpenError { None, Damaged, Unavailable };
    struct OpenResult {
        std::unique_ptr<SqliteStore> store;  // set exactly when error is None
        OpenError error = OpenError::None;
        std::string reason;
    };
    // How long a statement keeps retrying while another connection holds the database: long
    // enough to ride out another process's checkpoint or its whole transaction.
    static constexpr std::chrono::milliseconds kDefaultBusyDeadline{5000};
    struct OpenOptions {
        // Reading only: the file must exist and is never created, converted or written.
        bool readOnly = false;
        // With readOnly: the file is read as it stands, without locks and without a journal, so
        // not even SQLite's companion files are made. Only for a file that nobody has open.
        bool immutable = false;
        std::chrono::milliseconds busyDeadline = kDefaultBusyDeadline;
    };
    // Opens (or, unless read-only, creates) the database file at `path` and checks that it is sound
    // and ours: a "profile" table whose keys are unique texts.
    static OpenResult open(const std::string& path, OpenOptions options);
    static OpenResult open(const std::string& path);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t getInt(std::string_view key) const override;
    void setInt(std::string_view key, int32_t value) override;
    std::string getString(std::string_view key) const override;
    void setString(std::string_view key, std::string_view value) override;
    // One IMMEDIATE transaction: the write lock is taken before `change` reads anything, so no
    // other connection can write between its reads and its writes.
    bool update(const std::function<void(KeyValueStore&)>& change) override;
    bool writesLost() const override { return writesLost_; }
    std::vector<Entry> entries() const override;

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    SqliteStore(sqlite3* db, std::chrono::milliseconds busyDeadline);
    bool prepareStatements();
    int step(sqlite3_stmt* statement) const;
    bool read(sqlite3_stmt* statement, std::string_view key, int& rc) const;
    void write(sqlite3_stmt* statement, std::string_view key);
    void loseWrite(const char* operation, std::string_view key);
    void reportFailure(const char* operation, std::string_view key) const;
    void reportSuccess() const;

    sqlite3* db_ = nullptr;
    std::chrono::milliseconds busyDeadline_;
    // Null in a read-only store of a file that holds no profile table yet: reads find nothing.
    Statement selectInt_;
    Statement selectText_;
    Statement upsertInt_;
    Statement upsertText_;
    Statement selectAll_;
    // Inside update(): statements are not retried one by one (the transaction holds the write
    // lock), and any failed statement makes the whole transaction roll back.
    int depth_ = 0;
    mutable bool transactionFailed_ = false;
    bool writesLost_ = false;
    // A failing disk fails every write; the first failure is an error line, the rest are debug
    // lines until a statement succeeds again.
    mutable bool failing_ = false;
};

}  // namespace hr
