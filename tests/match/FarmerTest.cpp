/*
 * Tests the farmer, which stands at its start until the camera sees it, then shouts and walks at
 * the hero, and returns to its start after five seconds out of view. The fixture builds two
 * crowds, and the tests steer the farmer through the view with seeFarmer and lookAway. Catching is
 * mostly tested by calling OnCollisionEnter directly: pets are put away, a bot leader is removed,
 * and the hero's capture also ends the match. Sounds, particles and analytics are read from the
 * probe, the audio sources and a recorder.
 */
#include <cmath>
#include <string>

#include "match/Farmer.h"
#include "match/FieldFixture.h"
#include "services/AnalyticsLogger.h"
#include "services/ServiceTestSupport.h"

namespace hr::test {
namespace {

class FarmerTest : public FieldFixture {
protected:
    static constexpr Vec3 kStart{0, 0, 20};
    static constexpr float kWalk = 1.3f;

    RecordingAnalytics analytics;
    ObjectRef farmerObject;

    void SetUp() override {
        FieldFixture::SetUp();
        // The recorder is set before the logger is created, so every report of the test lands in
        // its calls.
        world.services().analytics = &analytics;
        world.create("AnalyticsLogger").add<AnalyticsLogger>();
        twoCrowdsWithMemberPets();
    }

    // A farmer at `at` looking along `facing`, made at run time (its creation set-up runs at once).
    Farmer& addFarmer(const Vec3& at = kStart, float yaw = 90, bool notTurnAtk = false,
                      float speedRotate = 0) {
        GameObject& o = world.create("Farmer");
        o.setPositionAndRotation(at, Quat::euler(0, yaw, 0));
        o.add<MeshRenderer>().setMesh(MeshLibrary::cube());
        o.add<Rigidbody>().mass = 20;
        o.add<SphereCollider>().radius = 0.5f;
        o.add<AudioSource>().clip = "voice7";
        // Farmer is added last because its set-up runs at once and the other components should
        // already be there. The two options below are therefore set after that set-up, and a
        // speedRotate of 0 leaves the default in place.
        auto& f = o.add<Farmer>();
        f.notTurnAtk = notTurnAtk;
        if (speedRotate != 0) f.speedRotate = speedRotate;
        farmerObject = o.ref();
        return f;
    }
    Farmer& farmer() { return *farmerObject->get<Farmer>(); }
    GameObject& self() { return *farmerObject; }
    int shouts() { return self().get<AudioSource>()->playCount(); }
    int farmerKillReports() const {
        int n = 0;
        for (const auto& call : analytics.calls) n += call.name == "gp_farmerKill";
        return n;
    }
    // Degrees between the farmer's facing and the ground direction to the hero.
    float offHero() {
        Vec3 to = hero().gameObject().position() - self().position();
        to.y = 0;
        Vec3 f = self().forward();
        f.y = 0;
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives
        // NaN, hence the clamp.
        return std::acos(std::clamp(dot(to.normalized(), f.normalized()), -1.0f, 1.0f)) * kRadToDeg;
    }
    // Waking needs a frame to run: turning the camera alone does not change the farmer.
    void seeFarmer() {
        lookAt(self().position());
        driver.runFrame();
    }
};

// ---------------------------------------------------------------- waking and walking

TEST_F(FarmerTest, StandsStillUntilSeenThenFacesTheHeroShoutsAndWalksAtIt) {
    // Raised by 3 so that the aim at the hero has a vertical part and the start position must
    // include the height.
    addFarmer(kStart + Vec3{0, 3, 0});
    EXPECT_FLOAT_EQ(farmer().speedRotate, 8.0f);
    EXPECT_EQ(farmer().startPos, (kStart + Vec3{0, 3, 0}));
    EXPECT_EQ(farmer().Hero, hero().gameObject().ref());
    driver.runSeconds(2);
    EXPECT_FALSE(farmer().walking());
    EXPECT_EQ(self().position(), farmer().startPos);
    EXPECT_EQ(shouts(), 0);

    seeFarmer();
    EXPECT_TRUE(farmer().walking());
    EXPECT_EQ(farmer().timer, 9999.0f);
    EXPECT_FALSE(farmer().noActive);
    EXPECT_EQ(shouts(), 1);
    // The snap aims straight at the hero, height included.
    Vec3 aim = (hero().gameObject().position() - self().position()).normalized();
    EXPECT_NEAR(dot(self().forward(), aim), 1.0f, 1e-4);

    const Vec3 before = self().position();
    driver.runSeconds(1);
    EXPECT_NEAR(distance(self().position(), before), kWalk, 0.01f);
    EXPECT_LT(self().position().z, before.z);
    EXPECT_LT(offHero(), 1.0f);
}

TEST_F(FarmerTest, WithNotTurnAtkItKeepsItsFacingStaysSilentAndTurnsGradually) {
    struct Case {
        float speedRotate;
        float degreesPerSecond;
    };
    // The turn rate is ten degrees per second for each unit of speedRotate. The 0 stands for the
    // default of 8, so half a second turns the farmer by 40 degrees in the first case and by 25 in
    // the second.
    for (Case c : {Case{0, 80}, Case{5, 50}}) {
        SCOPED_TRACE(c.speedRotate);
        addFarmer(kStart + Vec3{40.0f * c.speedRotate, 0, 0}, 90, true, c.speedRotate);
        const Quat facing = self().rotation();
        seeFarmer();
        EXPECT_TRUE(farmer().walking());
        EXPECT_EQ(shouts(), 0);
        EXPECT_NEAR(angleBetween(self().rotation(), facing), 0, 1e-3);
        driver.runSeconds(0.5);
        EXPECT_NEAR(angleBetween(self().rotation(), facing), c.degreesPerSecond * 0.5f, 0.5f);
        EXPECT_NEAR(self().up().y, 1.0f, 1e-4) << "turns on the ground plane only";
        farmerObject->destroy();
        lookAway();
        driver.runFrame();
    }
}

TEST_F(FarmerTest, GivesUpFiveSecondsAfterLeavingViewAndWaitsAtItsStart) {
    addFarmer();
    seeFarmer();
    driver.runSeconds(2);
    lookAway();
    driver.runFrame();
    EXPECT_TRUE(farmer().noActive);
    // The frame that loses sight of it sets the full five seconds; the countdown shows from the
    // next frame on.
    EXPECT_FLOAT_EQ(farmer().timer, 5.0f);

    // 4.9 s and then 0.2 s put the checks on either side of the five-second limit.
    driver.runSeconds(4.9);
    EXPECT_TRUE(farmer().walking()) << "it chases on for 5 s out of view";
    EXPECT_GT(distance(self().position(), kStart), 3.0f);

    driver.runSeconds(0.2);
    EXPECT_FALSE(farmer().walking());
    // Back at the start; the frame it gave up in still took its step.
    EXPECT_LT(distance(self().position(), kStart), kWalk / 60 + 1e-4f);
    const Vec3 resting = self().position();
    driver.runSeconds(3);
    EXPECT_EQ(self().position(), resting);
    EXPECT_TRUE(farmer().noActive);

    seeFarmer();
    EXPECT_TRUE(farmer().walking());
    EXPECT_FALSE(farmer().noActive);
    // Each waking shouts once, so the second sighting brings the count to two.
    EXPECT_EQ(shouts(), 2);
}

TEST_F(FarmerTest, BackInViewWithinFiveSecondsItChasesOnAndTheCountdownStartsAfresh) {
    addFarmer();
    seeFarmer();
    lookAway();
    driver.runSeconds(4);
    seeFarmer();
    EXPECT_EQ(farmer().timer, 9999.0f);
    EXPECT_FALSE(farmer().noActive);
    driver.runSeconds(3);
    lookAway();
    // Four seconds out of view were already used above. Had the countdown gone on from there, one
    // second would be left and the farmer would have given up by now.
    driver.runSeconds(4.9);
    EXPECT_TRUE(farmer().walking());
    // It has walked for about 11.9 s at 1.3 units a second, some 15 units, so it cannot have been
    // sent back to its start.
    EXPECT_GT(distance(self().position(), kStart), 10.0f);
}

TEST_F(FarmerTest, SeenFirstAfterTheHeroIsGoneItWalksStraightAlongItsFacing) {
    addFarmer();
    world.destroy(hero().gameObject().ref());
    driver.runFrame();
    seeFarmer();
    EXPECT_EQ(shouts(), 1) << "it still shouts";
    driver.runSeconds(1);
    // A yaw of 90 faces along +x, so one second of walking raises x by 1.3 and leaves z alone.
    EXPECT_NEAR(self().position().x, kWalk, 0.01f);
    EXPECT_NEAR(self().position().z, kStart.z, 1e-4);
    EXPECT_NEAR(self().eulerAngles().y, 90, 1e-3);
}

TEST_F(FarmerTest, SeeingAHeroWaitingForTheFirstTapItWaitsToo) {
    hero().StartedGame = false;
    addFarmer();
    seeFarmer();
    EXPECT_EQ(shouts(), 1) << "it has seen the hero";
    const Vec3 at = self().position();
    const Quat facing = self().rotation();
    driver.runSeconds(2);
    EXPECT_EQ(self().position(), at);
    EXPECT_EQ(self().rotation(), facing);
    // The timer keeps its in-view value, so waiting for the tap does not use up the chase.
    EXPECT_EQ(farmer().timer, 9999.0f);

    // Nor does it catch the waiting hero when something pushes the two together.
    ObjectRef heroRef = hero().gameObject().ref();
    farmer().OnCollisionEnter(touch(heroRef));
    EXPECT_FALSE(heroRef->isBeingRemoved());
    EXPECT_EQ(probe().gameFinished, 0);
    EXPECT_TRUE(probe().particleIndices.empty());

    hero().StartedGame = true;  // the tap
    driver.runSeconds(1);
    EXPECT_NEAR(distance(self().position(), at), kWalk, 0.01f);
}

// ---------------------------------------------------------------- catching

TEST_F(FarmerTest, CatchesAnyMemberPetShieldedOrNotWithoutChangingItsState) {
    struct Case {
        const char* what;
        bool walking;
        bool heroCrowd;
        bool shielded;
    };
    // The cases share one farmer and their order matters: the idle case must come first, because
    // once seen the farmer goes on walking.
    const Case cases[] = {
        {"idle farmer, hero's pet", false, true, false},
        {"walking farmer, bot's pet", true, false, false},
        {"walking farmer, shielded bot pet", true, false, true},
    };
    int petIndex = 0;
    addFarmer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.walking && !farmer().walking()) seeFarmer();
        Controll& owner = c.heroCrowd ? hero() : bot();
        GameObject& pet = c.heroCrowd ? heroPet(petIndex) : botPet(petIndex);
        // The index moves on with every case, as a caught pet is inactive and cannot be caught
        // again.
        ++petIndex;
        if (c.shielded) pet.get<Minion>()->shieldEffect->setActive(true);
        const int count = owner.countPet;
        // Kept before the contact, because catching moves the pet away and the particle must
        // appear where it was.
        const Vec3 at = pet.position();
        farmer().OnCollisionEnter(touch(pet.ref()));
        EXPECT_EQ(owner.countPet, count - 1);
        EXPECT_FALSE(pet.activeSelf());
        // A caught pet is switched off and parked high above the field, not destroyed, so the
        // reference stays usable for these checks.
        EXPECT_EQ(pet.position(), (Vec3{0, 999, 0}));
        ASSERT_FALSE(probe().particlePositions.empty());
        EXPECT_EQ(probe().particlePositions.back(), (at + Vec3{0, 0.5f, 0}));
        EXPECT_EQ(probe().particleIndices.back(), 1);
        EXPECT_EQ(farmer().walking(), c.walking);
    }
    EXPECT_EQ(probe().gameFinished, 0);
}

TEST_F(FarmerTest, YoungPetsAndUntaggedThingsAreNotCaught) {
    addFarmer();
    GameObject& young = heroPet(1);
    // The tag alone decides here: this pet is in the hero's crowd, yet without its member tag it
    // is left alone and the count stays at 3.
    young.setTag(std::string(tags::kUntagged));
    ObjectRef crate = world.create("crate").ref();
    for (ObjectRef o : {young.ref(), crate}) farmer().OnCollisionEnter(touch(o));
    EXPECT_TRUE(young.activeSelf());
    EXPECT_EQ(hero().countPet, 3);
    EXPECT_TRUE(probe().particleIndices.empty());
}

TEST_F(FarmerTest, CatchingTheHeroEndsTheMatchOnceWithTheDefeatSoundAndTheReport) {
    addFarmer();
    // Both sounds are started first, or the checks that they were stopped would pass without the
    // farmer doing anything.
    sound(names::kMusic).play();
    sound(names::kEndLevel).play();
    hero().iShield = 10;  // shields do not help against farmers
    ObjectRef heroRef = hero().gameObject().ref();
    const Vec3 at = heroRef->position();
    farmer().OnCollisionEnter(touch(heroRef));
    EXPECT_EQ(probe().gameFinished, 1);
    EXPECT_EQ(probe().particlePositions.back(), (at + Vec3{0, 0.5f, 0}));
    EXPECT_EQ(probe().particleIndices.back(), 1);
    EXPECT_EQ(sound(names::kDefeatSound).playCount(), 1);
    EXPECT_FALSE(sound(names::kMusic).isPlaying());
    EXPECT_FALSE(sound(names::kEndLevel).isPlaying());
    EXPECT_EQ(farmerKillReports(), 2) << "an event without data is logged by name and with the standard pair";

    // A second farmer bumping into the same hero in the same step changes nothing.
    Farmer& second = addFarmer({6, 0, 6});
    second.OnCollisionEnter(touch(heroRef));
    EXPECT_EQ(probe().gameFinished, 1);
    EXPECT_EQ(farmerKillReports(), 2);
    driver.runFrame();
    EXPECT_FALSE(heroRef.alive());
}

TEST_F(FarmerTest, ABotLeaderIsRemovedQuietlyAndTheMatchGoesOn) {
    addFarmer();
    sound(names::kMusic).play();
    ObjectRef botRef = bot().gameObject().ref();
    // The shield value is set to show that it does not protect a bot leader either.
    bot().iShield = 10;
    farmer().OnCollisionEnter(touch(botRef));
    EXPECT_EQ(probe().particleIndices.size(), 1u);
    driver.runFrame();
    EXPECT_FALSE(botRef.alive());
    EXPECT_EQ(probe().gameFinished, 0);
    EXPECT_EQ(sound(names::kDefeatSound).playCount(), 0);
    EXPECT_TRUE(sound(names::kMusic).isPlaying());
    EXPECT_EQ(farmerKillReports(), 0);
    EXPECT_TRUE(hero().gameObject().ref().alive());
}

TEST_F(FarmerTest, TheHeroRunningIntoAFarmerIsCaughtThroughTheContact) {
    // No direct call to OnCollisionEnter here: the hero runs into the farmer, and the contact has
    // to come from their bodies and colliders.
    addFarmer({0, 0, 4});
    hero().StartedGame = true;
    hero().speed = 6;
    ObjectRef heroRef = hero().gameObject().ref();
    driver.runSeconds(1.5);
    EXPECT_FALSE(heroRef.alive());
    EXPECT_EQ(probe().gameFinished, 1);
}

}  // namespace
}  // namespace hr::test
