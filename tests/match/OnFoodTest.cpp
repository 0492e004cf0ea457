/*
 * Checks how a food item pays the crowd of whoever touches it: 50 points, "+1" popups, one sound
 * from the camera, and the item's removal. Most tests call OnTriggerEnter directly through enter,
 * so points, popups and sounds can be read at once, while removal is checked after a frame. The
 * last test has the hero run into the food, so that the trigger itself makes the call.
 */
#include <string>

#include "match/FieldFixture.h"
#include "match/OnFood.h"

namespace hr::test {
namespace {

class OnFoodTest : public FieldFixture {
protected:
    static constexpr Vec3 kFoodAt{5, 0, 7};

    ObjectRef addFood(const Vec3& at = kFoodAt) {
        GameObject& food = world.create("food");
        food.setTag(std::string(tags::kFood));
        food.setPosition(at);
        auto& trigger = food.add<SphereCollider>();
        trigger.isTrigger = true;
        trigger.radius = 0.4f;
        food.add<OnFood>();
        return food.ref();
    }
    // Skips the physics step, so the eater need not be anywhere near the food.
    static void enter(ObjectRef food, GameObject& eater) {
        food->get<OnFood>()->OnTriggerEnter(colliderOf(eater));
    }
};

TEST_F(OnFoodTest, EachEaterFeedsItsOwnCrowdOnceAndTheItemGoes) {
    twoCrowdsWithMemberPets();
    struct Case {
        const char* what;
        std::function<GameObject&()> eater;
        int heroGain, botGain;
        size_t popups;  // a pet shows its own "+1" besides the one over the food
    };
    const Case cases[] = {
        {"hero's pet", [&]() -> GameObject& { return heroPet(); }, 50, 0, 2},
        {"bot's pet", [&]() -> GameObject& { return botPet(); }, 0, 50, 2},
        {"hero", [&]() -> GameObject& { return hero().gameObject(); }, 50, 0, 1},
        {"bot leader", [&]() -> GameObject& { return bot().gameObject(); }, 0, 50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Scores, popups and sounds add up over the cases, so each is compared with its value just
        // before. The hero, for example, enters the third case with the 50 points its pet earned
        // in the first and leaves it with 100.
        const int heroBefore = hero().scoreAll, botBefore = bot().scoreAll;
        const size_t popupsBefore = popups->size();
        const int soundsBefore = cameraSound().playCount();
        ObjectRef food = addFood();
        enter(food, c.eater());
        EXPECT_EQ(hero().scoreAll - heroBefore, c.heroGain);
        EXPECT_EQ(bot().scoreAll - botBefore, c.botGain);
        EXPECT_EQ(popups->size() - popupsBefore, c.popups);
        EXPECT_EQ(popups->back(), "+1");
        EXPECT_EQ(cameraSound().playCount() - soundsBefore, 1) << "every eater is heard, bots included";
        driver.runFrame();
        EXPECT_FALSE(food.alive());
    }
}

TEST_F(OnFoodTest, PopupAppearsOneAndAHalfUnitsAboveTheFoodWithTheOriginalsRotation) {
    twoCrowdsWithMemberPets();
    // Tilts the original popup so that a copy made without its rotation would be 40 degrees off
    // and fail the check below.
    textCountPet->setRotation(Quat::euler(40, 0, 0));
    ObjectRef food = addFood();
    enter(food, hero().gameObject());
    std::vector<ObjectRef> copies = popupCopies();
    ASSERT_EQ(copies.size(), 1u);
    // With the food at (5, 0, 7) the popup belongs at (5, 1.5, 7).
    EXPECT_NEAR(distance(copies[0]->position(), kFoodAt + Vec3{0, 1.5f, 0}), 0, 1e-5);
    EXPECT_NEAR(angleBetween(copies[0]->rotation(), textCountPet->rotation()), 0, 1e-2);
}

TEST_F(OnFoodTest, OtherTagsAndYoungPetsLeaveTheFoodAlone) {
    twoCrowdsWithMemberPets();
    GameObject& young = heroPet(1);
    young.setTag(std::string(tags::kUntagged));
    GameObject& otherFood = *addFood({30, 0, 30});
    ObjectRef food = addFood();
    // One collider is an untagged pet of the hero's crowd, the other carries the food tag; neither
    // may count as an eater.
    for (GameObject* o : {&young, &otherFood}) enter(food, *o);
    driver.runFrame();
    EXPECT_TRUE(food.alive());
    EXPECT_EQ(hero().scoreAll, 0);
    EXPECT_TRUE(popups->empty());
    EXPECT_EQ(cameraSound().playCount(), 0);
}

TEST_F(OnFoodTest, OnlyTheFirstOfTwoEatersInOneStepGetsTheItem) {
    twoCrowdsWithMemberPets();
    ObjectRef food = addFood();
    enter(food, heroPet());
    // No frame runs between the two calls, so the item must refuse the second eater itself rather
    // than rely on already being removed.
    enter(food, bot().gameObject());
    EXPECT_EQ(hero().scoreAll, 50);
    EXPECT_EQ(bot().scoreAll, 0);
    EXPECT_EQ(cameraSound().playCount(), 1);
}

TEST_F(OnFoodTest, ALeaderRunningIntoFoodEatsItThroughItsTrigger) {
    twoCrowdsWithMemberPets();
    ObjectRef food = addFood({0, 0, 3});
    hero().StartedGame = true;
    hero().speed = 6;
    driver.runSeconds(1);
    // The handle can still be asked after the object is gone, which is why the test keeps an
    // ObjectRef and not a reference.
    EXPECT_FALSE(food.alive());
    EXPECT_GE(hero().scoreAll, 50);
}

}  // namespace
}  // namespace hr::test
