#pragma once
// The crowd test scene plus what the field's beds, food, boosts and farmers need: the main camera
// looks straight down from high above and carries the food sound, so a test puts a spot in or out
// of view by pointing the camera at it or away from it.
#include <functional>
#include <string>
#include <vector>

#include "arena/ArenaFixture.h"

namespace hr::test {

class FieldFixture : public ArenaFixture {
protected:
    // From this height the view covers about 52 x 92 units of ground.
    static constexpr float kViewHeight = 80.0f;
    static constexpr Vec3 kFarAway{5000, 0, 5000};

    // Builds the crowd scene with no spawn points, the camera looking away from everything.
    void buildField(const std::function<void()>& more = {}) {
        build(0, [&] {
            camera->add<AudioSource>().clip = "eat";
            lookAway();
            if (more) more();
        });
    }

    void lookAt(const Vec3& ground) {
        camera->setPositionAndRotation(ground + Vec3{0, kViewHeight, 0}, Quat::euler(90, 0, 0));
    }
    void lookAway() { lookAt(kFarAway); }
    AudioSource& cameraSound() { return *camera->get<AudioSource>(); }

    // The hero at the origin and a bot 20 units away (tagged as an active leader), each with
    // three member pets, all standing still.
    void twoCrowdsWithMemberPets() {
        store.setInt(profile::kSkill2, 2);
        buildField([&] {
            addLeader("Hero", false, {});
            addLeader("1Bot", true, {20, 0, 0});
        });
        driver.runFrame();
        hero().StartedGame = true;  // the player has tapped: the match is on
        leaders[1].leader->setTag(std::string(tags::kMainMinion));
        bot().countPet = 3;
        bot().StartCreateMinion();
        driver.runSeconds(1.5);
        ASSERT_EQ(activePets(hero()), 3);
        ASSERT_EQ(activePets(bot()), 3);
        ASSERT_EQ(hero().allMinions[0]->tag(), tags::kMinion);
        ASSERT_EQ(bot().allMinions[0]->tag(), tags::kMinion);
    }
    Controll& hero() { return crowd(leaders[0].leader); }
    Controll& bot() { return crowd(leaders[1].leader); }
    GameObject& heroPet(int i = 0) { return *hero().allMinions[size_t(i)]; }
    GameObject& botPet(int i = 0) { return *bot().allMinions[size_t(i)]; }

    static Collision touch(ObjectRef o) { return {o, o, o->position()}; }
    static Collider& colliderOf(GameObject& o) { return *o.get<Collider>(); }

    // Copies of the floating text made since the scene was built.
    std::vector<ObjectRef> popupCopies() {
        std::vector<ObjectRef> out;
        world.forEachObject([&](GameObject& o) {
            if (o.name() == std::string(names::kTextCountPet) + "(Clone)") out.push_back(o.ref());
        });
        return out;
    }
};

}  // namespace hr::test
