#include "backends/sqlite/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <thread>

#include "platform/core/Log.h"

namespace hr {
namespace {

using Clock = std::chrono::steady_clock;

// One type per key: a row holds either an integer or a text, never both, so writing one kind
// replaces the other.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS profile ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT,"
    " CHECK ((int_value IS NULL) <> (text_value IS NULL))"
    ") WITHOUT ROWID";
constexpr const char* kSelectInt = "SELECT int_value FROM profile WHERE key = ?1";
constexpr const char* kSelectText = "SELECT text_value FROM profile WHERE key = ?1";
constexpr const char* kUpsertInt =
    "INSERT OR REPLACE INTO profile (key, int_value, text_value) VALUES (?1, ?2, NULL)";
constexpr const char* kUpsertText =
    "INSERT OR REPLACE INTO profile (key, int_value, text_value) VALUES (?1, NULL, ?2)";
constexpr const char* kSelectAll = "SELECT key, int_value, text_value FROM profile ORDER BY key";

// Our writes replace a key's row, which only works when the keys are unique as written: a table
// without a unique, whole, case-sensitive index on a text "key" would collect duplicate rows that
// no read ever sees. This counts the indexes that make it ours.
constexpr const char* kCountUniqueKeyIndexes =
    "SELECT count(*) FROM pragma_index_list('profile') AS i"
    " WHERE i.\"unique\" = 1 AND i.partial = 0"
    " AND (SELECT count(*) FROM pragma_index_xinfo(i.name) WHERE key = 1) = 1"
    " AND EXISTS (SELECT 1 FROM pragma_index_xinfo(i.name)"
    "             WHERE key = 1 AND name = 'key' AND coll = 'BINARY')"
    " AND EXISTS (SELECT 1 FROM pragma_table_info('profile') WHERE name = 'key' AND upper(type) = 'TEXT')";

// SQLite's own wait inside one step; the retry loops around it run to the store's deadline.
constexpr int kBusyTimeoutMs = 200;
constexpr std::chrono::milliseconds kRetryPause{5};

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// Leaves a cached statement ready for its next use, whatever path the caller leaves by.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement_;
};

// An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

int32_t toInt32(sqlite3_int64 value) {
    // Only a hand-edited file can hold a wider number; clamp it rather than wrap it.
    return static_cast<int32_t>(std::clamp<sqlite3_int64>(value, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max()));
}

// Runs a fixed statement (no parameters) once and hands back the first column of its first row.
int runOnce(sqlite3* db, const char* sql, std::string* firstValue) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW && firstValue) *firstValue = columnText(raw, 0);
    while (rc == SQLITE_ROW) rc = sqlite3_step(raw);
    sqlite3_finalize(raw);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The same, retried while the database is busy until `deadline`. Fit for statements that may be
// repeated as a whole: pragmas, the schema, BEGIN and COMMIT (a busy COMMIT leaves the
// transaction open for another try).
int runFixed(sqlite3* db, const char* sql, std::string* firstValue, Clock::time_point deadline) {
    for (;;) {
        const int rc = runOnce(db, sql, firstValue);
        if (!isBusy(rc) || Clock::now() >= deadline) return rc;
        std::this_thread::sleep_for(kRetryPause);
    }
}

// "file:" and the path with every byte outside the plain ones escaped, so '?', '#' and '%' in a
// directory name stay part of the path.
std::string immutableUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0x0F];
        }
    }
    return uri + "?immutable=1";
}

SqliteStore::OpenError classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return SqliteStore::OpenError::Damaged;
        default:
            return SqliteStore::OpenError::Unavailable;
    }
}

}  // namespace

void SqliteStore::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteStore::SqliteStore(sqlite3* db, std::chrono::milliseconds busyDeadline)
    : db_(db), busyDeadline_(busyDeadline) {}

SqliteStore::~SqliteStore() {
    // Statements first: a connection with live statements does not close.
    selectInt_.reset();
    selectText_.reset();
    upsertInt_.reset();
    upsertText_.reset();
    selectAll_.reset();
    sqlite3_close(db_);
}

SqliteStore::OpenResult SqliteStore::open(const std::string& path) { return open(path, OpenOptions{}); }

SqliteStore::OpenResult SqliteStore::open(const std::string& path, OpenOptions options) {
    sqlite3* db = nullptr;
    int flags = options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string name = path;
    if (options.readOnly && options.immutable) {
        flags |= SQLITE_OPEN_URI;
        name = immutableUri(path);
    }
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    // From here on the connection belongs to the store, which closes it on every path.
    std::unique_ptr<SqliteStore> store(new SqliteStore(db, options.busyDeadline));
    auto fail = [&](OpenError error, const std::string& what) {
        std::string reason = what;
        if (db) reason += std::string(": ") + sqlite3_errmsg(db);
        return OpenResult{nullptr, error, reason};
    };
    if (rc != SQLITE_OK) return fail(OpenError::Unavailable, "cannot open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not fold a journal into it: a rejected
    // file is kept exactly as it was found. A reader never folds anything in.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const Clock::time_point deadline = Clock::now() + options.busyDeadline;

    // The first statement reads the file header, so a file that is no database fails here.
    std::string check;
    rc = runFixed(db, "PRAGMA quick_check", &check, deadline);
    if (rc != SQLITE_OK) return fail(classify(rc), "cannot read it");
    if (check != "ok") return OpenResult{nullptr, OpenError::Damaged, "integrity check: " + check};

    std::string existing;
    rc = runFixed(db, "SELECT type FROM sqlite_master WHERE name = 'profile'", &existing, deadline);
    if (rc != SQLITE_OK) return fail(classify(rc), "cannot read the schema");
    if (!existing.empty()) {
        std::string uniqueKeys;
        rc = runFixed(db, kCountUniqueKeyIndexes, &uniqueKeys, deadline);
        if (rc != SQLITE_OK) return fail(classify(rc), "cannot read the schema");
        if (existing != "table" || uniqueKeys == "0" || !store->prepareStatements())
            return fail(OpenError::Damaged, "\"profile\" is not a profile table");
    }
    if (options.readOnly) return OpenResult{std::move(store), OpenError::None, {}};
    if (sqlite3_db_readonly(db, "main") == 1) return fail(OpenError::Unavailable, "file is read-only");

    // Only now may the file change: switching to WAL rewrites its header.
    std::string journalMode;
    rc = runFixed(db, "PRAGMA journal_mode=WAL", &journalMode, deadline);
    if (rc != SQLITE_OK) return fail(classify(rc), "cannot switch to the WAL journal");
    if (journalMode != "wal") log::debug("STORE: " + path + " runs with journal mode " + journalMode);
    rc = runFixed(db, "PRAGMA synchronous=FULL", nullptr, deadline);
    if (rc != SQLITE_OK) return fail(classify(rc), "cannot set full synchronous commits");
    if (existing.empty()) {
        rc = runFixed(db, kCreateTable, nullptr, deadline);
        if (rc != SQLITE_OK) return fail(classify(rc), "cannot create the table");
        if (!store->prepareStatements()) return fail(OpenError::Unavailable, "cannot prepare statements");
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult{std::move(store), OpenError::None, {}};
}

bool SqliteStore::prepareStatements() {
    auto prepare = [this](const char* sql, Statement& slot) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        slot.reset(raw);
        return rc == SQLITE_OK;
    };
    return prepare(kSelectInt, selectInt_) && prepare(kSelectText, selectText_) &&
           prepare(kUpsertInt, upsertInt_) && prepare(kUpsertText, upsertText_) &&
           prepare(kSelectAll, selectAll_);
}

int SqliteStore::step(sqlite3_stmt* statement) const {
    const Clock::time_point deadline = Clock::now() + busyDeadline_;
    for (;;) {
        const int rc = sqlite3_step(statement);
        // Inside a transaction a busy statement cannot simply be repeated: the transaction fails.
        if (!isBusy(rc) || depth_ > 0 || Clock::now() >= deadline) return rc;
        sqlite3_reset(statement);  // keeps the bindings
        std::this_thread::sleep_for(kRetryPause);
    }
}

// Steps a bound select; false (after reporting) when it failed.
bool SqliteStore::read(sqlite3_stmt* statement, std::string_view key, int& rc) const {
    rc = step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // A read that fails inside an update would feed a 0 into the values it writes back.
        if (depth_ > 0) transactionFailed_ = true;
        reportFailure("read", key);
        return false;
    }
    reportSuccess();
    return true;
}

int32_t SqliteStore::getInt(std::string_view key) const {
    sqlite3_stmt* statement = selectInt_.get();
    if (!statement) return 0;
    ResetOnExit reset(statement);
    bindText(statement, 1, key);
    int rc = SQLITE_DONE;
    if (!read(statement, key, rc)) return 0;
    // A key that holds a text has no integer.
    if (rc == SQLITE_DONE || sqlite3_column_type(statement, 0) != SQLITE_INTEGER) return 0;
    return toInt32(sqlite3_column_int64(statement, 0));
}

std::string SqliteStore::getString(std::string_view key) const {
    sqlite3_stmt* statement = selectText_.get();
    if (!statement) return {};
    ResetOnExit reset(statement);
    bindText(statement, 1, key);
    int rc = SQLITE_DONE;
    if (!read(statement, key, rc)) return {};
    if (rc == SQLITE_DONE || sqlite3_column_type(statement, 0) != SQLITE_TEXT) return {};
    return columnText(statement, 0);
}

void SqliteStore::setInt(std::string_view key, int32_t value) {
    sqlite3_stmt* statement = upsertInt_.get();
    if (!statement) return loseWrite("write", key);
    ResetOnExit reset(statement);
    sqlite3_bind_int(statement, 2, value);
    write(statement, key);
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
    sqlite3_stmt* statement = upsertText_.get();
    if (!statement) return loseWrite("write", key);
    ResetOnExit reset(statement);
    bindText(statement, 2, value);
    write(statement, key);
}

void SqliteStore::write(sqlite3_stmt* statement, std::string_view key) {
    bindText(statement, 1, key);
    // Outside a transaction the statement commits on its own before step returns.
    if (step(statement) != SQLITE_DONE) return loseWrite("write", key);
    reportSuccess();
}

bool SqliteStore::update(const std::function<void(KeyValueStore&)>& change) {
    if (depth_ > 0) {
        change(*this);
        return !transactionFailed_;
    }
    const Clock::time_point deadline = Clock::now() + busyDeadline_;
    if (runFixed(db_, "BEGIN IMMEDIATE", nullptr, deadline) != SQLITE_OK) {
        loseWrite("update", {});
        return false;
    }
    // Rolls back unless the commit below went through, also when `change` throws.
    struct Transaction {
        SqliteStore& store;
        bool open = true;
        ~Transaction() {
            store.depth_ = 0;
            if (open) runOnce(store.db_, "ROLLBACK", nullptr);
        }
    } transaction{*this};
    depth_ = 1;
    transactionFailed_ = false;
    change(*this);
    depth_ = 0;
    if (transactionFailed_) {
        loseWrite("update", {});
        return false;
    }
    if (runFixed(db_, "COMMIT", nullptr, Clock::now() + busyDeadline_) != SQLITE_OK) {
        loseWrite("update", {});
        return false;
    }
    transaction.open = false;
    reportSuccess();
    return true;
}

std::vector<KeyValueStore::Entry> SqliteStore::entries() const {
    std::vector<Entry> list;
    sqlite3_stmt* statement = selectAll_.get();
    if (!statement) return list;
    ResetOnExit reset(statement);
    // Only the first step may meet a busy database; after it the read holds its snapshot.
    int rc = step(statement);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(statement)) {
        Entry entry;
        entry.key = columnText(statement, 0);
        entry.isInt = sqlite3_column_type(statement, 1) == SQLITE_INTEGER;
        if (entry.isInt) {
            entry.intValue = sqlite3_column_int64(statement, 1);
        } else {
            entry.textValue = columnText(statement, 2);
        }
        list.push_back(std::move(entry));
    }
    if (rc != SQLITE_DONE) reportFailure("list", {});
    return list;
}

void SqliteStore::loseWrite(const char* operation, std::string_view key) {
    if (depth_ > 0) transactionFailed_ = true;
    writesLost_ = true;
    reportFailure(operation, key);
}

void SqliteStore::reportFailure(const char* operation, std::string_view key) const {
    std::string line = std::string("STORE: ") + operation + " failed";
    if (!key.empty()) line += " for key \"" + std::string(key) + "\"";
    line += std::string(": ") + sqlite3_errmsg(db_);
    if (failing_) {
        log::debug(line);
    } else {
        log::error(line);
    }
    failing_ = true;
}

void SqliteStore::reportSuccess() const { failing_ = false; }

}  // namespace hr
