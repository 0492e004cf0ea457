#include "backends/sqlite/ProfileStoreFactory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "backends/sqlite/SqliteStore.h"
#include "platform/core/Log.h"
#include "platform/services/MemoryStore.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMemoryOnly = "the profile is kept in memory only and is lost on exit";
// SQLite's companion files; they belong to the database file and move with it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

std::string utcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

bool anyCompanion(const std::string& base) {
    std::error_code ec;
    for (const char* suffix : kSidecars) {
        if (fs::exists(base + suffix, ec)) return true;
    }
    return false;
}

bool anyExists(const std::string& base) {
    std::error_code ec;
    return fs::exists(base, ec) || anyCompanion(base);
}

// A name no earlier damaged copy holds, so nothing is ever overwritten.
std::string freeAsideName(const std::string& path) {
    const std::string stem = path + ".damaged-" + utcTimestamp();
    std::string candidate = stem;
    for (int attempt = 2; anyExists(candidate); ++attempt) candidate = stem + "-" + std::to_string(attempt);
    return candidate;
}

// Renames the file and its companions to `aside` (+ the same suffixes, so SQLite can still open the
// copy). Companions go first: a journal left behind would be replayed into the fresh profile.
bool moveAside(const std::string& path, const std::string& aside, std::string& failure) {
    std::error_code ec;
    for (const char* suffix : kSidecars) {
        const std::string sidecar = path + suffix;
        if (!fs::exists(sidecar, ec)) continue;
        fs::rename(sidecar, aside + suffix, ec);
        if (ec) {
            failure = sidecar + ": " + ec.message();
            return false;
        }
    }
    fs::rename(path, aside, ec);
    if (ec) {
        failure = ec.message();
        return false;
    }
    return true;
}

std::unique_ptr<KeyValueStore> inMemory(const std::string& line) {
    log::error(line + "; " + kMemoryOnly);
    return std::make_unique<MemoryStore>(MemoryStore::StandIn{});
}

std::unique_ptr<KeyValueStore> replaceDamaged(const std::string& path, const std::string& reason) {
    const std::string damaged = "STORE: " + path + " is damaged (" + reason + ")";
    const std::string aside = freeAsideName(path);
    std::string failure;
    if (!moveAside(path, aside, failure))
        return inMemory(damaged + " and cannot be moved aside (" + failure + ")");

    SqliteStore::OpenResult fresh = SqliteStore::open(path);
    if (!fresh.store) {
        return inMemory(damaged + "; moved it to " + aside + " but cannot create a new one (" + fresh.reason +
                        ")");
    }
    log::error(damaged + "; moved it to " + aside + " and started an empty profile");
    return std::move(fresh.store);
}

}  // namespace

std::unique_ptr<KeyValueStore> openProfileStore(const std::string& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) return inMemory("STORE: cannot create the data directory " + dataDir + " (" + ec.message() + ")");

    const std::string path = (fs::path(dataDir) / kProfileFileName).string();
    SqliteStore::OpenResult opened = SqliteStore::open(path);
    switch (opened.error) {
        case SqliteStore::OpenError::None:
            log::debug("STORE: profile opened at " + path);
            return std::move(opened.store);
        case SqliteStore::OpenError::Damaged:
            return replaceDamaged(path, opened.reason);
        case SqliteStore::OpenError::Unavailable:
            break;
    }
    // Locked, read-only or out of space: the file may be perfectly good, so it stays untouched.
    return inMemory("STORE: cannot use " + path + " (" + opened.reason + ")");
}

ProfileReading readProfile(const std::string& dataDir) {
    const std::string path = (fs::path(dataDir) / kProfileFileName).string();
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return {false, {}, "no profile at " + path};
    if (!fs::is_regular_file(status)) return {false, {}, path + " cannot be read (it is not a file)"};
    auto read = [&](bool immutable) {
        SqliteStore::OpenResult opened = SqliteStore::open(path, {.readOnly = true, .immutable = immutable});
        if (!opened.store) {
            const char* kind = opened.error == SqliteStore::OpenError::Damaged ? "damaged: " : "";
            return ProfileReading{false, {}, path + " cannot be read (" + kind + opened.reason + ")"};
        }
        return ProfileReading{true, opened.store->entries(), {}};
    };
    // Without companion files nobody has the profile open and all of it is in the file itself.
    // If no program turned up while it was read, that reading is whole.
    if (!anyCompanion(path)) {
        ProfileReading quiet = read(true);
        if (!anyCompanion(path)) return quiet;
    }
    // A program has it open: read through its journal, whose files exist already.
    return read(false);
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "herdrush").string();
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* account = getpwuid(getuid());
        home = account ? account->pw_dir : nullptr;
    }
    // No home at all (a bare service account): keep the profile beside the working directory.
    if (!home || !*home) return "herdrush-data";
    return (fs::path(home) / ".local" / "share" / "herdrush").string();
}

}  // namespace hr
