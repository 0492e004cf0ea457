/*
 * Checks how a tree of objects turns local poses into world poses and back, how pose versions
 * signal changes, and how the rotation helpers behave. Most tests change one object and read
 * another above or below it, because a change to a parent has to reach its children's next read.
 * The world is never ticked here, so each change must show at once. Expected positions can be
 * worked out by scaling the local offset, turning it, then adding the parent's position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "support/VecCompare.h"

namespace hr {
namespace {

using test::expectNear;

TEST(TransformTest, WorldAndLocalPoseThroughParents) {
    World w;
    GameObject& parent = w.create("P");
    parent.setPosition({10, 0, 0});
    parent.setRotation(Quat::euler(0, 90, 0));
    parent.setLocalScale({2, 2, 2});
    GameObject& child = w.create("C", parent.ref());
    child.setLocalPosition({0, 0, 1});  // one unit ahead of the parent, scaled by 2
    // The local offset becomes (0, 0, 2) by scale, (2, 0, 0) by the 90 degree turn, and then the
    // parent's x of 10 is added.
    expectNear(child.position(), {12, 0, 0});
    expectNear(child.forward(), {1, 0, 0});

    child.setPosition({10, 0, -4});
    // World -z is the parent's local +x; the parent's scale halves the offset.
    expectNear(child.localPosition(), {2, 0, 0});
}

TEST(TransformTest, ReparentingKeepsTheWorldPose) {
    World w;
    GameObject& a = w.create("A");
    a.setPosition({3, 1, 4});
    a.setRotation(Quat::euler(0, 30, 0));
    GameObject& holder = w.create("Holder");
    holder.setPosition({-5, 0, 2});
    holder.setRotation(Quat::euler(0, -45, 0));
    // With one argument setParent keeps the world pose, so the local pose has to be worked out
    // anew against the holder's position and turn.
    a.setParent(holder.ref());
    expectNear(a.position(), {3, 1, 4});
    EXPECT_NEAR(a.eulerAngles().y, 30, 1e-3);
    // An empty reference detaches the object and makes it a root; the holder's list of children
    // has to drop it as well.
    a.setParent({});
    expectNear(a.position(), {3, 1, 4});
    EXPECT_TRUE(holder.children().empty());
}

TEST(TransformTest, PoseVersionChangesWithTheObjectAndEveryParentAbove) {
    World w;
    GameObject& root = w.create("root");
    GameObject& mid = w.create("mid", root.ref());
    GameObject& leaf = w.create("leaf", mid.ref());
    GameObject& other = w.create("other");
    auto versions = [&] {
        return std::vector<uint32_t>{root.poseVersion(), mid.poseVersion(), leaf.poseVersion(),
                                     other.poseVersion()};
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<bool> moved;  // root, mid, leaf, other
    };
    // The cases run in order on one tree and build on each other: from the re-parenting on, the
    // leaf hangs under other, which is why marking the root by hand at the end reaches mid but no
    // longer the leaf.
    const std::vector<Case> cases = {
        {"root moved",
         [&] {
             root.setPosition({1, 0, 0});
         },
         {true, true, true, false}},
        {"root turned",
         [&] {
             root.setLocalEulerAngles({0, 30, 0});
         },
         {true, true, true, false}},
        {"mid scaled",
         [&] {
             mid.setLocalScale({2, 2, 2});
         },
         {false, true, true, false}},
        {"leaf moved locally",
         [&] {
             leaf.setLocalPosition({0, 1, 0});
         },
         {false, false, true, false}},
        {"leaf re-parented", [&] { leaf.setParent(other.ref()); }, {false, false, true, false}},
        {"other moved carries leaf",
         [&] {
             other.translateWorld({0, 0, 1});
         },
         {false, false, true, true}},
        {"old parent no longer does",
         [&] {
             mid.setPosition({5, 0, 0});
         },
         {false, true, false, false}},
        {"marked by hand", [&] { root.markPoseChanged(); }, {true, true, false, false}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> before = versions();
        c.change();
        std::vector<uint32_t> after = versions();
        for (size_t k = 0; k < before.size(); ++k)
            EXPECT_EQ(after[k] != before[k], c.moved[k]) << c.what << ", object " << k;
    }
}

// Readers keep the version they last saw and compare it: whatever happens above an object, its
// version must never come back to one it had, not even when it moves between a busy parent and a
// fresh one.
TEST(TransformTest, PoseVersionsNeverRepeatAcrossMovesAndParents) {
    World w;
    GameObject& busy = w.create("busy");
    // Fifty moves give this parent a long history while the fresh one has none. A version that
    // merely added up the counts along the parents could drop back to an earlier value when the
    // leaf switches between them.
    for (int i = 0; i < 50; ++i) busy.translateWorld({0.1f, 0, 0});
    GameObject& fresh = w.create("fresh");
    GameObject& leaf = w.create("leaf", busy.ref());
    std::vector<uint32_t> seen{leaf.poseVersion()};
    auto note = [&](const char* what) {
        const uint32_t v = leaf.poseVersion();
        // The new version is checked against the leaf's whole history, not just the last one,
        // since a reader may have kept any of them.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), v), 0) << what;
        seen.push_back(v);
    };
    for (int round = 0; round < 5; ++round) {
        leaf.setParent(fresh.ref());
        note("to the fresh parent");
        leaf.setLocalPosition({float(round), 0, 0});
        note("moved");
        leaf.setParent(busy.ref());
        note("back to the busy parent");
        busy.translateWorld({0, 0, 1});
        note("carried");
        leaf.setParent({});
        note("detached");
        leaf.setParent(busy.ref());
        note("attached again");
    }
}

TEST(TransformTest, ChildPoseIsReadAfreshAfterEveryChangeAbove) {
    // A child's world pose is kept between reads; each read below follows a change that must
    // void it.
    World w;
    GameObject& root = w.create("root");
    GameObject& child = w.create("child", root.ref());
    child.setLocalPosition({1, 0, 0});
    expectNear(child.position(), {1, 0, 0});
    root.setPosition({0, 0, 5});
    expectNear(child.position(), {1, 0, 5});
    root.setLocalEulerAngles({0, 90, 0});
    // The turn takes the local (1, 0, 0) to (0, 0, -1), and the root's z of 5 makes that 4.
    expectNear(child.position(), {0, 0, 4});
    root.setLocalScale({2, 2, 2});
    // Doubling the offset to (0, 0, -2) leaves 5 - 2 = 3.
    expectNear(child.position(), {0, 0, 3});
    expectNear(child.lossyScale(), {2, 2, 2});

    ObjectRef copy = w.instantiate(root.ref(), {10, 0, 0}, Quat::identity());
    GameObject* copiedChild = copy->findChild("child").get();
    ASSERT_NE(copiedChild, nullptr);
    // The copy's root takes the given position and turn but keeps the scale of 2, so the child
    // sits at 10 + 2 * 1 = 12, with no turn applied.
    expectNear(copiedChild->position(), {12, 0, 0});
    expectNear(child.position(), {0, 0, 3});  // the original stays where it was
}

TEST(TransformTest, ChildrenOfARootAtTheOriginFollowItAwayFromItAndUnderParents) {
    // Under a root at the origin, unturned and unscaled, a child's world pose is read as its local
    // one; every way the holder stops (or starts) being such a root must show in the child.
    World w;
    GameObject& holder = w.create("holder");
    GameObject& child = w.create("child", holder.ref());
    child.setLocalPosition({1, 0, 0});
    expectNear(child.position(), {1, 0, 0});
    holder.setPosition({5, 0, 0});
    expectNear(child.position(), {6, 0, 0});
    // Back at the origin after having been away: the child must not keep the 5 it was carried by.
    holder.setPosition({0, 0, 0});
    expectNear(child.position(), {1, 0, 0});
    holder.setLocalScale({2, 2, 2});
    expectNear(child.position(), {2, 0, 0});
    holder.setLocalScale({1, 1, 1});
    holder.setRotation(Quat::euler(0, 90, 0));
    expectNear(child.position(), {0, 0, -1});
    holder.setRotation(Quat::identity());
    child.setPositionAndRotation({3, 0, 0}, Quat::identity());
    expectNear(child.localPosition(), {3, 0, 0});

    GameObject& outer = w.create("outer");
    outer.setPosition({0, 0, 3});
    // Passing false keeps the local pose instead of the world pose, so the holder jumps to the
    // outer object's (0, 0, 3) and carries the child along.
    holder.setParent(outer.ref(), false);  // still at the origin of its own frame, but not a root
    expectNear(child.position(), {3, 0, 3});
    child.setPositionAndRotation({3, 0, 0}, Quat::identity());
    // Writing a world position must take off the outer object's offset too: 0 - 3 gives the local
    // z of -3.
    expectNear(child.localPosition(), {3, 0, -3});
    // The local poses stay as they are, so the child's local (3, 0, -3) becomes its world position
    // again.
    holder.setParent({}, false);
    expectNear(child.position(), {3, 0, -3});

    GameObject& inner = w.create("inner", outer.ref());  // made under a parent
    GameObject& grandchild = w.create("grandchild", inner.ref());
    // Neither inner nor grandchild has an offset of its own, so the 3 comes from the outermost
    // object, two levels up.
    expectNear(grandchild.position(), {0, 0, 3});

    ObjectRef holderCopy = w.instantiate(holder.ref(), {4, 0, 0}, Quat::identity());
    // The child's local (3, 0, -3) is added to the copy's (4, 0, 0).
    expectNear(holderCopy->findChild("child")->position(), {7, 0, -3});
    ObjectRef outerCopy = w.instantiate(outer.ref(), {0, 0, -2}, Quat::identity());
    GameObject* innerCopy = outerCopy->findChild("inner").get();
    ASSERT_NE(innerCopy, nullptr);
    expectNear(innerCopy->findChild("grandchild")->position(), {0, 0, -2});
}

TEST(TransformTest, ParentingRefusesCycles) {
    World w;
    GameObject& a = w.create("A");
    GameObject& b = w.create("B", a.ref());
    // B is already below A, so accepting this would close a loop that a walk up the parents could
    // never leave. The call leaves the tree unchanged.
    a.setParent(b.ref());
    EXPECT_FALSE(a.parent());
    EXPECT_EQ(b.parent(), a.ref());
}

TEST(TransformTest, MovesAlongItsOwnAxes) {
    World w;
    GameObject& o = w.create("O");
    o.setRotation(Quat::euler(0, 90, 0));  // facing +x
    o.translateLocal({0, 0, 2});
    expectNear(o.position(), {2, 0, 0});
    o.translateLocal({1, 0, 0});  // its right is -z
    expectNear(o.position(), {2, 0, -1});
}

TEST(TransformTest, LookRotationHasNoTiltAndEulerRoundTrips) {
    // The direction need not have unit length: (1, 0, 1) is about 1.414 long, and equal x and z
    // give a yaw of 45 degrees.
    Quat q = Quat::lookRotation({1, 0, 1});
    expectNear(q * Vec3::forward(), Vec3{1, 0, 1}.normalized());
    expectNear(q * Vec3::up(), {0, 1, 0});
    EXPECT_NEAR(q.eulerAngles().y, 45, 1e-3);
    Vec3 e = Quat::euler(20, 250, 10).eulerAngles();
    EXPECT_NEAR(e.x, 20, 1e-2);
    // Angles come back in the 0 to 360 range here: 250, not the equal turn of -110.
    EXPECT_NEAR(e.y, 250, 1e-2);
    EXPECT_NEAR(e.z, 10, 1e-2);
}

TEST(TransformTest, RotateTowardsTurnsAtMostTheGivenAngle) {
    Quat from = Quat::identity();
    Quat to = Quat::euler(0, 170, 0);
    Quat step = rotateTowards(from, to, 35);
    EXPECT_NEAR(angleBetween(from, step), 35, 1e-2);
    EXPECT_NEAR(step.eulerAngles().y, 35, 1e-2);
    // The limit exceeds the 170 degrees left, so the step must land on the target exactly, without
    // overshooting; hence the exact comparison.
    EXPECT_EQ(rotateTowards(from, to, 200), to);
    // The short way round: from 10 toward 350 degrees turns through 0.
    Quat left = rotateTowards(Quat::euler(0, 10, 0), Quat::euler(0, 350, 0), 5);
    // The long way round would have given 15.
    EXPECT_NEAR(left.eulerAngles().y, 5, 1e-2);
}

}  // namespace
}  // namespace hr
