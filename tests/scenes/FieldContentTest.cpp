/*
 * Runs the field content (beds with crops, boosts, farmers and boost spawn points) in a small
 * world with a hero. The fixture adds the hero and the content in one build step, runs a frame and
 * marks the match as started; each test then moves the camera or the hero and lets frames pass so
 * that beds grow, boosts are collected or a farmer wakes. The last test builds the content in a
 * bare world instead, where no bed places exist to guide it.
 */
#include <set>
#include <string>

#include "match/Farmer.h"
#include "match/FieldFixture.h"
#include "match/Gradka.h"
#include "match/OnBoost.h"
#include "match/OnFood.h"
#include "scenes/FieldContent.h"

namespace hr::test {
namespace {

class FieldContentTest : public FieldFixture {
protected:
    FieldContent field;

    // The crowd scene's 24 bed places, the hero at the origin and the field content on top.
    void buildWithField() {
        // The hero goes in before the field content and within the same build, so it is there for
        // the farmers, whose Hero must refer to it.
        buildField([&] {
            addLeader("Hero", false, {});
            field = addFieldContent(world);
        });
        driver.runFrame();
        hero().StartedGame = true;  // the player has tapped: the match is on
    }
};

TEST_F(FieldContentTest, PlacesABedOnEveryBedPlaceAndSpreadsTheBoostSpawnPoints) {
    buildWithField();
    ASSERT_EQ(field.beds.size(), size_t(names::kBedPlaceCount));
    for (int k = 0; k < names::kBedPlaceCount; ++k) {
        SCOPED_TRACE(k);
        GameObject& bed = *field.beds[size_t(k)];
        EXPECT_EQ(bed.position(), beds[size_t(k)]->position());
        auto* g = bed.get<Gradka>();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->food, field.crops);
        EXPECT_NE(bed.get<MeshRenderer>()->mesh(), 0u);
        // The object that crops grow under has to be the last child of the bed.
        EXPECT_EQ(g->grad, bed.children().back());
    }
    EXPECT_EQ(field.crops.size(), 3u);

    std::vector<ObjectRef> points = world.findAllWithTag(tags::kItemRespawn);
    ASSERT_GE(points.size(), 34u);
    // The half size is two-dimensional: its y is the extent along the world's z axis.
    const FieldArea& a = field.area;
    for (size_t i = 0; i < points.size(); ++i) {
        Vec3 p = points[i]->position();
        EXPECT_LE(std::fabs(p.x - a.center.x), a.halfSize.x + 1e-3f);
        EXPECT_LE(std::fabs(p.z - a.center.z), a.halfSize.y + 1e-3f);
        // Comparing only with earlier points tests each pair once and never a point with itself.
        for (size_t j = 0; j < i; ++j) EXPECT_GT(distance(p, points[j]->position()), 3.0f) << i << " " << j;
    }
}

TEST_F(FieldContentTest, ABedThatComesIntoViewGrowsFoodThatALeaderEats) {
    buildWithField();
    GameObject& bed = *field.beds[5];
    lookAt(bed.position());
    driver.runFrame();
    // One frame with the bed in view is enough for it to grow its crop, which holds the single
    // food items as children.
    ObjectRef crop = bed.get<Gradka>()->grad->children().at(0);
    ASSERT_FALSE(crop->children().empty());
    for (const ObjectRef& item : crop->children()) {
        EXPECT_EQ(item->tag(), tags::kFood);
        EXPECT_NE(item->get<OnFood>(), nullptr);
        ASSERT_NE(item->get<Collider>(), nullptr);
        EXPECT_TRUE(item->get<Collider>()->isTrigger);
        EXPECT_TRUE(item->get<MeshRenderer>()->isVisible());
    }
    ObjectRef item = crop->children().front();
    // Placing the hero right on an item starts the contact. The neighbouring items may be eaten in
    // the same two frames, hence a lower bound on the score below.
    hero().gameObject().setPosition(item->position());
    driver.runFrames(2);
    EXPECT_FALSE(item.alive());
    EXPECT_GE(hero().scoreAll, 50);
    // Each item eaten is worth 50 points and one sound, so a score of 150 must mean three plays.
    EXPECT_EQ(cameraSound().playCount(), hero().scoreAll / 50);
}

TEST_F(FieldContentTest, TheThreeBoostsWorkWhenTheHeroRunsThroughThem) {
    buildWithField();
    std::set<std::string> kinds;
    for (const ObjectRef& t : field.boosts) kinds.insert(t->get<OnBoost>()->nameBoost);
    EXPECT_EQ(kinds, (std::set<std::string>{"speedUp", "shield", "crowd"}));

    std::vector<ObjectRef> copies;
    // The copies stand at z = 3, 6 and 9. At speed 6 the hero covers at least 12 units in two
    // seconds, enough to pass all three.
    float z = 3;
    for (const ObjectRef& t : field.boosts) {
        copies.push_back(world.instantiate(t, {0, 0, z}, Quat::identity()));
        z += 3;
    }
    hero().StartedGame = true;
    hero().speed = 6;
    driver.runSeconds(2);
    for (const ObjectRef& c : copies) {
        SCOPED_TRACE(c->name());
        // A collected boost is first moved far below the field and is still alive here; it is
        // destroyed only during the next two seconds.
        EXPECT_LT(c->position().y, -900) << "collected";
    }
    EXPECT_GT(hero().iSpeed, 0);
    EXPECT_GT(hero().iShield, 0);
    EXPECT_GE(hero().scoreAll, 25 * 50);
    EXPECT_GT(sound(names::kWohoo).playCount(), 0);

    driver.runSeconds(2);
    for (const ObjectRef& c : copies) EXPECT_FALSE(c.alive());
    int bursts = 0;
    world.forEachObject([&](GameObject& o) { bursts += o.name().find("Burst") != std::string::npos; });
    EXPECT_EQ(bursts, 0) << "the pick-up effects clear themselves";
}

TEST_F(FieldContentTest, AFarmerWakesWhenSeenAndCatchesTheHeroItRunsInto) {
    buildWithField();
    ASSERT_FALSE(field.farmers.empty());
    GameObject& f = *field.farmers[0];
    Farmer& farmer = *f.get<Farmer>();
    EXPECT_EQ(farmer.Hero, hero().gameObject().ref());
    lookAt(f.position());
    driver.runFrame();
    EXPECT_TRUE(farmer.walking());

    // The reference is kept because the hero is destroyed when caught, after which only a
    // reference can still be asked whether it is alive.
    ObjectRef heroRef = hero().gameObject().ref();
    // The spot lies 1.5 units ahead of the farmer in the direction it faces, so its own walk must
    // close the gap.
    heroRef->setPosition(f.position() + f.forward() * 1.5f);
    driver.runSeconds(1);
    EXPECT_FALSE(heroRef.alive());
    EXPECT_EQ(probe().gameFinished, 1);
}

TEST(FieldContentWithoutPlacesTest, BedsStandOnDistinctSpotsOfTheDefaultArea) {
    World world;
    FieldContent field;
    world.buildBatch([&] { field = addFieldContent(world); });
    ASSERT_EQ(field.beds.size(), size_t(names::kBedPlaceCount));
    // A set drops duplicates, so it is as large as the bed list only if no two beds share a spot.
    std::set<std::pair<float, float>> spots;
    for (const ObjectRef& b : field.beds) {
        Vec3 p = b->position();
        EXPECT_LE(std::fabs(p.x), field.area.halfSize.x);
        EXPECT_LE(std::fabs(p.z), field.area.halfSize.y);
        spots.insert({p.x, p.z});
    }
    EXPECT_EQ(spots.size(), field.beds.size());
    EXPECT_EQ(field.farmers.size(), 6u);
}

}  // namespace
}  // namespace hr::test
