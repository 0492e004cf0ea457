#pragma once
// The saved profile on disk: one SQLite file with one table of keys. WAL journal with full
// synchronous commits; every write is its own committed statement, so a value is on disk when the
// setter returns. Every statement is prepared once and runs with bound parameters only.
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
    // Opens or creates the database file at `path` and checks that it is sound and ours.
    static OpenResult open(const std::string& path);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t getInt(std::string_view key) const override;
    void setInt(std::string_view key, int32_t value) override;
    std::string getString(std::string_view key) const override;
    void setString(std::string_view key, std::string_view value) override;
    std::vector<Entry> entries() const override;

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    explicit SqliteStore(sqlite3* db);
    bool prepareStatements();
    void write(sqlite3_stmt* statement, std::string_view key);
    void reportFailure(const char* operation, std::string_view key) const;
    void reportSuccess() const;

    sqlite3* db_ = nullptr;
    Statement selectInt_;
    Statement selectText_;
    Statement upsertInt_;
    Statement upsertText_;
    Statement selectAll_;
    // A failing disk fails every write; the first failure is an error line, the rest are debug
    // lines until a statement succeeds again.
    mutable bool failing_ = false;
};

}  // namespace hr
