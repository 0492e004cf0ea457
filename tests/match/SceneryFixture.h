#pragma once
// A bare world for the scenery and effect components: a profile store, a headless driver at
// 1/60 s, the hero as a plain object at the origin, and makers for piece templates.
#include <gtest/gtest.h>

#include <string>

#include "backends/headless/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/services/MemoryStore.h"
#include "state/SceneNames.h"

namespace hr::test {

class SceneryFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    World world{5};
    MemoryStore store;
    HeadlessDriver driver{world, kDt};
    ObjectRef hero;

    void SetUp() override {
        world.setStore(&store);
        hero = world.create(std::string(names::kHero)).ref();
    }

    // A piece template: a static 1 x 1 x 1 box on the ground, turned by `yaw` degrees.
    ObjectRef pieceTemplate(const std::string& name, float yaw = 0) {
        GameObject& t = world.createTemplate(name);
        t.setLocalRotation(Quat::euler(0, yaw, 0));
        auto& box = t.add<BoxCollider>();
        box.center = {0, 0.5f, 0};
        return t.ref();
    }

    // Live objects (not templates) whose name is `name`.
    int countNamed(const std::string& name) const {
        int n = 0;
        world.forEachObject([&](GameObject& o) { n += o.name() == name ? 1 : 0; });
        return n;
    }
};

}  // namespace hr::test
