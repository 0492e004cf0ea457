/*
 * Loads the whole game scene without a window and checks it from three sides: the objects and
 * components that other code finds by name, the way a match runs once the player taps, and what
 * the match camera draws. The fixture hands the world its profile store, registers the scenes and
 * loads the game scene, so a test that needs a certain profile or screen size must set it before
 * loading. Play begins only with a tap, after which the headless driver steps the frames. The last
 * test builds its own world for each case in place of the fixture's.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "arena/ArrowGUI.h"
#include "arena/Bot.h"
#include "arena/CameraMovement.h"
#include "arena/Controll.h"
#include "arena/Minion.h"
#include "arena/Names.h"
#include "arena/SkinCollector.h"
#include "backends/headless/HeadlessDriver.h"
#include "match/DestroyFar.h"
#include "match/GenerateEvnironment.h"
#include "match/GrassDirtScale.h"
#include "match/MainSystem.h"
#include "match/ParticlesBase.h"
#include "match/textCountPet.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderWorld.h"
#include "platform/services/MemoryStore.h"
#include "presentation/GoAwayCoordinate999.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "sim/ArenaSetup.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"

namespace hr::test {
namespace {

class GameSceneTest : public ::testing::Test {
protected:
    // The driver keeps working on this world, so the world is declared first and is destroyed
    // last.
    World world{21};
    MemoryStore store;
    HeadlessDriver driver{world};

    // The order matters: the store has to be in place before the scene is built from the profile,
    // and a scene must be registered before it can be loaded by name.
    void load() {
        world.setStore(&store);
        registerScenes(world);
        world.loadSceneNow(names::kSceneGame);
    }
    // A missing object is reported as a failure, yet the caller still gets a valid reference to
    // the placeholder, so the test doesn't crash on a null pointer.
    GameObject& named(std::string_view name) {
        GameObject* o = world.find(name).get();
        EXPECT_NE(o, nullptr) << name;
        return o ? *o : *World::placeholder();
    }
    Controll& hero() { return *named(names::kHero).get<Controll>(); }
    // A tap on the lower screen, then the thumb lifts.
    void tap() {
        // The pointer is down in frame 0 only; each later frame reports it as lifted, so this
        // counts as one short tap and not as a held drag.
        driver.setInputScript([](uint64_t frame, Input& in) { in.setPointer(frame == 0, {270, 150}); });
    }
    template <class T>
    int countWith() {
        int n = 0;
        world.forEachObject([&](GameObject& o) { n += o.get<T>() ? 1 : 0; });
        return n;
    }
};

TEST_F(GameSceneTest, HoldsTheNamedObjectsTheMatchLooksUp) {
    load();
    GameObject& hero = named(names::kHero);
    EXPECT_EQ(hero.tag(), tags::kMainMinion);
    ASSERT_NE(hero.get<Controll>(), nullptr);
    EXPECT_FALSE(hero.get<Controll>()->bot);
    EXPECT_NE(hero.get<Rigidbody>(), nullptr);
    EXPECT_NE(hero.get<SphereCollider>(), nullptr);
    // The badge is reached through the leader's own field and not by name, since every leader has
    // one.
    GameObject& badge = *hero.get<Controll>()->countPetsBox;
    EXPECT_TRUE(badge.findChild("boostIco"));
    EXPECT_TRUE(badge.findChild("shieldEffect"));

    GameObject& system = named(names::kMainSystem);
    auto* ms = system.get<MainSystem>();
    ASSERT_NE(ms, nullptr);
    ASSERT_NE(system.get<ParticlesBase>(), nullptr);
    ASSERT_FALSE(ms->Boots.empty());
    EXPECT_NE(ms->Boots[0], 0u) << "the speed icon";
    ASSERT_GE(ms->Effects.size(), 2u);
    EXPECT_TRUE(ms->Effects[0] && ms->Effects[1]);
    ASSERT_GE(system.get<ParticlesBase>()->particles.size(), 2u);
    EXPECT_TRUE(system.get<ParticlesBase>()->particles[1]);

    for (std::string_view fx : {names::kKillEffect, names::kNewPetEffect}) {
        GameObject& effect = named(fx);
        EXPECT_NE(effect.get<GoAwayCoordinate999>(), nullptr) << fx;
        EXPECT_FALSE(effect.children().empty()) << fx << " has particle bursts";
        // Every direct child must be an emitter; a plain grouping object among them would fail
        // here.
        for (ObjectRef c : effect.children()) EXPECT_NE(c->get<ParticleEmitter>(), nullptr) << fx;
    }
    EXPECT_NE(named(names::kTextCountPet).get<textCountPet>(), nullptr);

    for (std::string_view s : {names::kWohoo, names::kOuch, names::kDefeatSound, names::kMusic}) {
        auto* source = named(s).get<AudioSource>();
        ASSERT_NE(source, nullptr) << s;
        EXPECT_FALSE(source->clip.empty()) << s;
    }
    EXPECT_TRUE(named(names::kMusic).get<AudioSource>()->loop);
    // Voices are numbered from 1 up to and including the count, and each object's name doubles as
    // the name of its clip.
    for (int k = 1; k <= names::kVoiceCount; ++k)
        EXPECT_EQ(named(names::voice(k)).get<AudioSource>()->clip, names::voice(k));

    auto* collector = named(names::kSkinCollector).get<SkinCollector>();
    ASSERT_NE(collector, nullptr);
    EXPECT_GE(collector->skins.size(), 45u);

    GameObject& cam = named(names::kMainCamera);
    EXPECT_EQ(cam.tag(), tags::kMainCamera);
    EXPECT_NE(cam.get<CameraMovement>(), nullptr);
    EXPECT_EQ(world.render().mainCamera(), cam.get<Camera>());
    // Looking down along the follow offset: the hero it follows is in the middle of the view.
    EXPECT_NEAR(dot(cam.forward(), (-gamescene::kCameraOffset).normalized()), 1.0f, 1e-4f);

    // Each leader took a spawn point and untagged it at once; the points themselves stay a second.
    int spawnPoints = 0;
    world.forEachObject([&](GameObject& o) { spawnPoints += o.name().starts_with("spawnPoint (") ? 1 : 0; });
    EXPECT_GE(spawnPoints, 10);
    // Ten leaders take ten different points, so with 12 points 2 would keep the tag. Had two
    // leaders shared a point, 3 would be left.
    EXPECT_EQ(world.findAllWithTag(tags::kRespawn).size(), size_t(spawnPoints) - 10)
        << "every leader took its own";
    for (int k = 0; k < names::kBedPlaceCount; ++k) EXPECT_TRUE(world.find(names::bedPlace(k))) << k;
    EXPECT_GT(countWith<GenerateEvnironment>(), 20);
    EXPECT_GT(countWith<GrassDirtScale>(), 20);
    // The hero passes through its own pets, while the pets still push each other apart and bump
    // into ordinary objects.
    EXPECT_FALSE(world.physics().layersCollide(gamescene::kHeroLayer, layers::kHeroPets));
    EXPECT_TRUE(world.physics().layersCollide(layers::kHeroPets, layers::kHeroPets));
    EXPECT_TRUE(world.physics().layersCollide(layers::kHeroPets, layers::kDefault));
}

TEST_F(GameSceneTest, HasTheHeroAndNineBotsWhoseNamesBeginWithTheirRankDigit) {
    load();
    std::vector<Controll*> leaders = sceneLeaders(world);
    ASSERT_EQ(leaders.size(), 10u);
    EXPECT_EQ(leaders[0]->gameObject().name(), names::kHero);
    // Index 0 is the hero, so bot ranks lag the index by one: leader 1 has a name starting with
    // '0' and leader 9 one starting with '8'.
    for (size_t i = 1; i < leaders.size(); ++i) {
        GameObject& bot = leaders[i]->gameObject();
        EXPECT_TRUE(leaders[i]->bot);
        EXPECT_EQ(bot.name()[0], char('0' + (i - 1))) << bot.name();
        auto* b = bot.get<Bot>();
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->Arrow);
        // The arrow script sits on a child of the marker. It counts only if both its pointer and
        // its sprite are set.
        bool hasArrow = false;
        for (ObjectRef child : b->Arrow->children())
            if (auto* a = child->get<ArrowGUI>()) hasArrow = a->metka && a->sprite;
        EXPECT_TRUE(hasArrow) << bot.name();
    }
    for (Controll* c : leaders) {
        // The limit must be above 300, not equal to it, for a crowd of 300 to show in full.
        EXPECT_GE(c->maxMinions, 301) << "crowds of 300 pets stay fully visible";
        EXPECT_TRUE(c->minionPrabaf);
        EXPECT_GT(c->speed, 0);
    }
}

TEST_F(GameSceneTest, RunsTenSecondsWithTheHerosCrowdOnTheFieldAndTheCameraOnTheHero) {
    // Written before the load, because the starting crowd comes from the profile.
    store.setInt(profile::kSkill2, 2);  // a starting crowd of three
    load();
    // Shielded, so that no bigger bot crowd ends the run early.
    hero().iShield = 1e6f;
    tap();
    driver.runFrames(600);
    // Looked up again after the run, so a hero lost on the way fails the assertion below before
    // hero() is used.
    GameObject* heroObj = world.find(names::kHero).get();
    ASSERT_NE(heroObj, nullptr);
    EXPECT_TRUE(hero().StartedGame) << "the first tap starts the match";
    EXPECT_GE(activePets(hero()), 3);
    // Hidden pets in the list are skipped, since only active ones have to keep close to the hero.
    for (const ObjectRef& pet : hero().allMinions)
        if (pet->activeSelf()) {
            EXPECT_LT(distance(pet->position(), heroObj->position()), 8.0f);
        }
    EXPECT_GT(countWith<DestroyFar>(), 10) << "the generators filled the field";
    // The camera trails a moving hero, so it may be up to 3 units short of its exact follow
    // position.
    const Vec3 goal = heroObj->position() + gamescene::kCameraOffset;
    EXPECT_LT(distance(named(names::kMainCamera).position(), goal), 3.0f);
    const float edge = gamescene::kFieldHalf;
    EXPECT_LT(std::fabs(heroObj->position().x), edge);
    EXPECT_LT(std::fabs(heroObj->position().z), edge) << "the fence keeps the hero in";
}

// Thousands of pets share the field, so each must be cheap where the match camera sees it: a
// simpler cut of its body and shield bubble, at most 400 triangles in all (3000 pets within 1.2
// million), while the leaders, few and larger, keep their full cut. On the window the game opens,
// with every crowd gathered around the hero as `herdrush --pets` gathers them.
TEST_F(GameSceneTest, AtTheMatchCameraPetsDrawSimplerCutsAndLeadersTheirFullOne) {
    // Set before loading, because the size a mesh has on the screen decides which cut is drawn.
    world.input().setScreenSize({540, 960});
    load();
    CrowdGathering gathering;
    // Keeps the gathered crowds in place, so that they are still around the hero when the view is
    // measured 120 frames later.
    gathering.holdStill = true;
    ASSERT_EQ(spawnCrowdsWithPets(world, 600, gathering), 600);
    tap();
    driver.runFrames(120);
    const Camera& camera = *named(names::kMainCamera).get<Camera>();
    const ScreenSizer sizer = camera.screenSizer();
    const Frustum frustum = camera.frustum();
    // Three indices make one triangle, so a mesh with 1200 indices counts as 400.
    auto triangles = [](MeshId m) { return MeshLibrary::get(m)->indices.size() / 3; };
    // The triangles a pet's parts draw at the match camera, and whether any is in view.
    struct Drawn {
        size_t triangles = 0;
        bool seen = false;
    };
    auto drawnParts = [&](const Minion& pet) {
        Drawn d;
        for (ObjectRef part : {pet.body, pet.backpack, pet.shieldEffect}) {
            // A pet may lack a part, and a part may be switched off. Neither draws anything, so
            // neither counts against the limit.
            const MeshRenderer* r = part ? part->get<MeshRenderer>() : nullptr;
            if (!r || !r->isActiveAndEnabled()) continue;
            const Bounds b = world.render().boundsOf(*r);
            // Parts are tested one by one: a pet at the edge of the view is charged only for the
            // parts that reach into it.
            if (!frustum.intersects(b)) continue;
            d.seen = true;
            // Asks for the cut chosen at the part's present size on the screen, which can be
            // simpler than the mesh the renderer was given.
            d.triangles += triangles(r->meshForScreenSize(sizer.screenSize(b)));
        }
        return d;
    };
    int pets = 0, shielded = 0;
    world.forEachObject([&](GameObject& o) {
        auto* pet = o.get<Minion>();
        if (!pet || !o.activeInHierarchy()) return;
        const Drawn d = drawnParts(*pet);
        // Pets out of view would add nothing to the triangles but would inflate the count checked
        // below.
        if (!d.seen) return;
        ++pets;
        // Counted only for pets in view, like the total, so the two numbers are equal only if each
        // of those pets has its bubble.
        shielded += pet->shieldEffect->activeInHierarchy() ? 1 : 0;
        EXPECT_LE(d.triangles, 400u) << o.name() << " at " << o.position().x << ", " << o.position().z;
    });
    EXPECT_GE(pets, 300) << "most of the crowds in view";
    EXPECT_EQ(shielded, pets) << "the gathered crowds are shielded";
    int leaders = 0;
    world.forEachObject([&](GameObject& o) {
        const auto* cube = o.get<MeshRenderer>();
        // A leader's body is recognised by its object name alone, so renaming it would leave the
        // count at zero and fail the last check.
        if (o.name() != "Cube" || !cube || !o.activeInHierarchy()) return;
        const Bounds b = world.render().boundsOf(*cube);
        if (!frustum.intersects(b)) return;
        ++leaders;
        // A leader has to draw the very mesh it was given; a simpler cut would be a different mesh
        // id.
        EXPECT_EQ(cube->meshForScreenSize(sizer.screenSize(b)), cube->mesh()) << o.parent()->name();
    });
    EXPECT_GE(leaders, 1) << "the hero at least";
}

// Whatever the saved profile holds, the match starts and runs.
TEST_F(GameSceneTest, OddProfileValuesStillGiveAMatch) {
    struct Case {
        const char* what;
        int skill, crowdBonus, curSkin;
    };
    // Covers values below and far above the normal range. Two billion still fits in an int, but
    // adding two such values or multiplying one would overflow.
    const Case cases[] = {
        {"negative levels", -40, -7, 0},
        {"huge levels", 2000000000, 2000000000, 3},
        {"skin past the list", 1, 0, 4000},
        {"negative skin", 1, 0, -2},
    };
    for (const Case& c : cases) {
        // Each case gets its own world and store, so no saved value or leftover object reaches the
        // next one.
        World w{8};
        MemoryStore s;
        // All skills get the same odd value at once, which also puts their combined effects to the
        // test.
        for (int k = profile::kFirstSkill; k <= profile::kLastSkill; ++k)
            s.setInt(profile::skillKey(k), c.skill);
        s.setInt(profile::kCrowdBonus, c.crowdBonus);
        s.setInt(profile::kCurSkin, c.curSkin);
        // The nickname is far longer than a badge or a rank row has room for.
        s.setString(profile::kNickname, std::string(300, 'x'));
        w.setStore(&s);
        registerScenes(w);
        w.loadSceneNow(names::kSceneGame);
        GameObject* heroObj = w.find(names::kHero).get();
        ASSERT_NE(heroObj, nullptr) << c.what;
        auto* h = heroObj->get<Controll>();
        h->iShield = 1e6f;  // kept on the field for the checks below
        HeadlessDriver d(w);
        d.setInputScript([](uint64_t frame, Input& in) { in.setPointer(frame == 0, {270, 150}); });
        d.runFrames(240);
        // Checked before h is used again: the pointer is only good while the hero is still on the
        // field.
        ASSERT_TRUE(w.find(names::kHero)) << c.what;
        EXPECT_TRUE(h->StartedGame) << c.what;
        EXPECT_TRUE(h->skinnn) << c.what << ": the hero wears a skin";
        EXPECT_GE(h->countPet, 0) << c.what;
        // A position that is infinite or not a number would show that an odd level had leaked into
        // the movement.
        EXPECT_TRUE(std::isfinite(heroObj->position().x) && std::isfinite(heroObj->position().z)) << c.what;
        EXPECT_EQ(sceneLeaders(w).size() >= 2, true) << c.what;
    }
}

}  // namespace
}  // namespace hr::test
