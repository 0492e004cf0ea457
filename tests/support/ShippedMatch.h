#pragma once
// The shipped match scene ("game", built as the programs register it) with the moves the clash
// tests need: leaders by name, a leader pushed into another or into a farmer the way play brings
// them together, and counts of what is on the field.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "arena/ArrowGUI.h"
#include "arena/Controll.h"
#include "match/Farmer.h"
#include "match/MainSystem.h"
#include "match/MatchFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "services/AnalyticsLogger.h"
#include "sim/ArenaSetup.h"
#include "state/SceneNames.h"
#include "support/ShippedWorld.h"

namespace hr::test {

class ShippedMatch : public ShippedWorld {
public:
    explicit ShippedMatch(uint64_t seed = 1) : ShippedWorld(seed) {
        world.services().analytics = &analytics;
        // The logger lives from before the match scene on, as the first scene's logger does.
        world.create("AnalyticsLogger").add<AnalyticsLogger>();
    }

    // Loads the match, taps once (the hero starts running) and lets the leaders set up.
    void startPlaying() {
        load();
        tap();
        driver.runFrames(5);
    }

    Controll& crowd(std::string_view name) {
        auto* c = named(name).get<Controll>();
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    Controll& hero() { return crowd(names::kHero); }
    std::string bot(int rank) { return std::to_string(rank) + "Bot"; }
    MainSystem& system() { return *named(names::kMainSystem).get<MainSystem>(); }

    // A woken leader with `count` pets and no shield, standing at `at`.
    void ready(Controll& c, int count, Vec3 at) {
        c.countPet = count;
        c.iShield = -999;
        c.gameObject().setTag(std::string(tags::kMainMinion));
        c.gameObject().setPosition(at);
    }
    // Puts `leader` against `other`, overlapping, so that they touch in the next physics step.
    void pushInto(Controll& leader, const GameObject& other, Vec3 offset = {0.6f, 0, 0}) {
        leader.gameObject().setPosition(other.position() + offset);
    }
    GameObject& farmer() { return named("Farmer"); }
    // Runs frames until the leader's object is gone; false when it is still there after `frames`.
    bool runUntilGone(ObjectRef leader, int frames = 10) {
        return driver.runUntil([&] { return !leader.alive(); }, static_cast<uint64_t>(frames));
    }

    // The marker root that points at `bot`, or none.
    ObjectRef markerOf(ObjectRef bot) {
        ObjectRef out;
        world.forEachObject([&](GameObject& o) {
            if (auto* a = o.get<ArrowGUI>(); a && a->Bot == bot && o.parent()) out = o.parent();
        });
        return out;
    }
    int objectsNamed(std::string_view name) {
        int n = 0;
        world.forEachObject([&](GameObject& o) { n += o.name() == name && !o.isBeingRemoved() ? 1 : 0; });
        return n;
    }

    MatchEventLog analytics;
};

}  // namespace hr::test
