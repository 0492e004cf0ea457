/*
 * Checks the effect spawner driven by messages: one message stores a position, the next spawns the
 * effect with the given index there. The position stays stored for later requests, while a parent
 * set with SetParent serves a single effect. The tests count and inspect the copies by name to see
 * what was spawned.
 */
#include <vector>

#include "match/ParticlesBase.h"
#include "match/SceneryFixture.h"

namespace hr::test {
namespace {

class ParticlesBaseTest : public SceneryFixture {
protected:
    ObjectRef system, holder;
    ParticlesBase* spawner = nullptr;

    void SetUp() override {
        SceneryFixture::SetUp();
        GameObject& fx0 = world.createTemplate("burst");
        GameObject& fx1 = world.createTemplate("poof");
        // Only the second effect is turned, so a copy that lost its template's rotation can be
        // noticed.
        fx1.setLocalRotation(Quat::euler(0, 90, 0));
        holder = world.create("holder").ref();
        holder->setPosition({5, 0, 5});
        GameObject& ms = world.create(std::string(names::kMainSystem));
        spawner = &ms.add<ParticlesBase>();
        // The order sets the indices used below: 0 spawns "burst", 1 spawns "poof".
        spawner->particles = {fx0.ref(), fx1.ref()};
        system = ms.ref();
    }

    std::vector<ObjectRef> copiesOf(const std::string& name) const {
        std::vector<ObjectRef> out;
        world.forEachObject([&](GameObject& o) {
            if (o.name() == name + "(Clone)") out.push_back(o.ref());
        });
        return out;
    }
    void request(const Vec3& at, int index) {
        // The position has to be sent first, because the spawn request carries only an index.
        system->sendMessage(messages::kSetPos, at);
        system->sendMessage(messages::kClonePart, index);
    }
};

TEST_F(ParticlesBaseTest, ClonePartAfterSetPosSpawnsTheEffectThereWithItsOwnTurnAndNoParent) {
    request({1, 2, 3}, 1);
    std::vector<ObjectRef> made = copiesOf("poof");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->position(), (Vec3{1, 2, 3}));
    EXPECT_LT(angleBetween(made[0]->rotation(), Quat::euler(0, 90, 0)), 0.01f);
    EXPECT_FALSE(made[0]->parent());
    EXPECT_TRUE(copiesOf("burst").empty());
}

TEST_F(ParticlesBaseTest, ClonePartWithoutAFreshSetPosReusesTheLastPosition) {
    request({1, 2, 3}, 1);
    system->sendMessage(messages::kClonePart, 0);
    std::vector<ObjectRef> made = copiesOf("burst");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->position(), (Vec3{1, 2, 3}));
}

TEST_F(ParticlesBaseTest, OnlyTheFirstEffectAfterSetParentIsAttached) {
    spawner->SetParent(holder);
    request({1, 2, 3}, 1);
    request({4, 5, 6}, 1);
    std::vector<ObjectRef> made = copiesOf("poof");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->parent(), holder);
    // The holder stands at (5, 0, 5), so a position wrongly taken as local to it would put the
    // effect at (6, 2, 8).
    EXPECT_NEAR(distance(made[0]->position(), {1, 2, 3}), 0.0f, 1e-5f) << "attached where it appeared";
    EXPECT_FALSE(made[1]->parent());
    EXPECT_FALSE(spawner->paren);
}

TEST_F(ParticlesBaseTest, AnIndexOutsideTheListSpawnsNothing) {
    const size_t before = world.objectCount();
    // With two effects listed the valid indices are 0 and 1, so 2 is just past the end and -1 just
    // before the start.
    request({1, 2, 3}, 2);
    request({1, 2, 3}, -1);
    EXPECT_EQ(world.objectCount(), before);
}

}  // namespace
}  // namespace hr::test
