/*
 * Checks that a pet-count box takes the leader it was created under as its Main and disappears
 * within two frames of that leader's removal, while another leader's box stays.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "match/CountPetsBox.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr::test {
namespace {

TEST(CountPetsBox, FollowsNoOneOnceItsLeaderIsGone) {
    World world;
    HeadlessDriver driver(world);
    ObjectRef leader, box, otherBox;
    world.buildBatch([&] {
        GameObject& l = world.create("3Bot");
        GameObject& b = world.create("countPetsBox", l.ref());
        b.add<CountPetsBox>();
        leader = l.ref();
        box = b.ref();
        GameObject& other = world.create("5Bot");
        otherBox = world.create("countPetsBox", other.ref()).ref();
        otherBox->add<CountPetsBox>();
    });
    EXPECT_EQ(box->get<CountPetsBox>()->Main, leader);
    box->setParent({}, true);  // the leader carries it detached
    driver.runFrames(10);
    EXPECT_TRUE(box);

    // The box was detached above, so it is no longer removed as a child; it has to notice the loss
    // itself.
    world.destroy(leader);
    driver.runFrame();
    driver.runFrame();
    EXPECT_FALSE(box);
    EXPECT_TRUE(otherBox);
}

}  // namespace
}  // namespace hr::test
