#pragma once
// Opens the saved profile of the game. Never fails: a damaged profile file is moved aside and an
// empty profile starts; a data directory that cannot be written gives a store in memory, which
// reports its writes as lost (writesLost()) since none is kept. Either case logs one error line.
#include <memory>
#include <string>
#include <vector>

#include "platform/services/KeyValueStore.h"

namespace hr {

inline constexpr const char* kProfileFileName = "profile.db";

// The profile kept in `dataDir`/profile.db; the directory is created when missing.
std::unique_ptr<KeyValueStore> openProfileStore(const std::string& dataDir);

// Everything saved in the profile in `dataDir`, read for support tools: nothing on disk is created,
// converted, moved or written (a profile nobody has open is read as it stands, without even the
// journal files SQLite would make). Without a readable profile `problem` says why in a sentence
// ("no profile at ...", "... cannot be read (...)").
struct ProfileReading {
    bool found = false;
    std::vector<KeyValueStore::Entry> entries;
    std::string problem;
};
ProfileReading readProfile(const std::string& dataDir);

// $XDG_DATA_HOME/herdrush, else $HOME/.local/share/herdrush (a relative XDG_DATA_HOME is ignored,
// as the XDG rules ask).
std::string defaultDataDir();

}  // namespace hr
