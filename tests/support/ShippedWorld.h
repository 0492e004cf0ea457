#pragma once
// A world holding the game's scenes exactly as the programs register them, on a memory profile and
// the headless backend. Tests of what a player sees load the shipped scene through it rather than
// building a scene of their own, so they cannot pass while the shipped wiring differs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "backends/headless/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/MemoryStore.h"
#include "scenes/Scenes.h"
#include "state/SceneNames.h"

namespace hr::test {

class ShippedWorld {
public:
    explicit ShippedWorld(uint64_t seed = 1) : world(seed) {
        world.setStore(&store);
        registerScenes(world);
    }
    ShippedWorld(const ShippedWorld&) = delete;
    ShippedWorld& operator=(const ShippedWorld&) = delete;

    // Loads a registered scene at once, as the program's start does.
    void load(std::string_view scene = names::kSceneGame) { world.loadSceneNow(std::string(scene)); }

    // The active object of that name; a failed expectation (and the placeholder) when missing.
    GameObject& named(std::string_view name) {
        GameObject* o = world.find(name).get();
        EXPECT_NE(o, nullptr) << name;
        return o ? *o : *World::placeholder();
    }

    // A tap on the lower screen in the next frame, then the thumb lifts.
    void tap(Vec2 screenPoint = {270, 150}) {
        const uint64_t at = driver.framesRun();
        driver.setInputScript(
            [at, screenPoint](uint64_t frame, Input& in) { in.setPointer(frame == at, screenPoint); });
    }

    MemoryStore store;
    World world;
    HeadlessDriver driver{world};
};

}  // namespace hr::test
