#pragma once
// Builds a ready-to-run world for the programs: the saved profile opened from the data directory,
// the scenes registered, the first scene loaded.
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/core/World.h"
#include "platform/services/KeyValueStore.h"

namespace hr {

struct GameSession {
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<World> world;
    std::string dataDir;
};

// The data directory the options name, or the user's default one.
std::string resolveDataDir(const Options& options);
GameSession createSession(const Options& options, const std::string& firstScene);

}  // namespace hr
