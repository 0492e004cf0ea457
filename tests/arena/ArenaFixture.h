/*
 * Builds by hand the objects that the crowd components work with, under the game's own names and
 * tags, and keeps references to them for the tests. A test calls build(), which makes the shared
 * objects and then runs the test's callback in the same batch; addLeader() belongs in that
 * callback, because it hands out the pet template made just before. The test can then run the
 * world through driver and read the outcome from the probes, the popup log and the leaders. Store,
 * world and driver belong to one scene object, so nothing carries over to the next.
 */
#pragma once
// A tiny match scene for crowd tests: "_MainSystem" (MainSystem plus probes that record the
// messages it receives), "SkinCollector" with two skins, a pet template, spawn points, the shared
// effects, the sound objects, the 24 bed places, a marker template and the main camera. Leaders
// are added with addLeader(); everything built inside build() wakes as one scene does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arena/ArrowGUI.h"
#include "arena/Bot.h"
#include "arena/Controll.h"
#include "arena/Minion.h"
#include "arena/SkinCollector.h"
#include "backends/headless/HeadlessDriver.h"
#include "match/MainSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/services/MemoryStore.h"
#include "presentation/GoAwayCoordinate999.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"

namespace hr::test {

// Records the by-name messages that reach "_MainSystem" (match end, particle requests).
class MatchProbe : public Behaviour<MatchProbe> {
public:
    int gameFinished = 0;
    std::vector<Vec3> particlePositions;
    std::vector<int> particleIndices;
    // The names are the strings a sender uses, so a renamed message has to be changed here too, or
    // the probe no longer hears it.
    static void messages(MessageTable<MatchProbe>& t) {
        t.on("GameFinished", &MatchProbe::GameFinished);
        t.on("SetPos", &MatchProbe::SetPos);
        t.on("ClonePart", &MatchProbe::ClonePart);
    }
    void GameFinished() { ++gameFinished; }
    void SetPos(Vec3 p) { particlePositions.push_back(p); }
    void ClonePart(int i) { particleIndices.push_back(i); }
};

// Stands in for the floating text: every copy appends the text it is asked to show to one log.
class PopupProbe : public Behaviour<PopupProbe> {
public:
    // Copying the component copies the pointer, not the list, so the template and its copies share
    // one log.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    static void messages(MessageTable<PopupProbe>& t) { t.on("startText", &PopupProbe::startText); }
    void startText(const std::string& s) { log->push_back(s); }
};

// The order counts: addLeader() fills this by position. stick and base stay empty for bots.
struct LeaderParts {
    ObjectRef leader, badge, boostIco, badgeShield, text, textName, scoreBox, stick, base;
};

// The scene builder; ArenaFixture below is the same as a GoogleTest fixture. Tables of cases that
// need a fresh world each make their own ArenaScene.
class ArenaScene {
public:
    static constexpr float kDt = 1.0f / 60.0f;
    // Differs from the 5 that addLeader() puts on a new badge icon, so a test can tell a boost
    // icon from one that was never cleared.
    static constexpr SpriteId kSpeedIcon = 77;
    static inline const Color kSkin0Colors[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    static inline const Color kSkin1Colors[3] = {{0.5f, 0.5f, 0, 1}, {0, 0.5f, 0.5f, 1}, {0.5f, 0, 0.5f, 1}};

    // The members are built in the order they are declared below: world before driver, which needs
    // it, and store before world, so that the store outlives the world that points to it.
    explicit ArenaScene(uint64_t seed = 11) : world(seed), driver(world, kDt) { world.setStore(&store); }
    ArenaScene(const ArenaScene&) = delete;
    ArenaScene& operator=(const ArenaScene&) = delete;

    MemoryStore store;
    World world;
    HeadlessDriver driver;

    ObjectRef mainSystem, skinCollector, petTemplate, deathFx, returnFx, killEffect, newPetEffect,
        textCountPet, arrowTemplate, camera;
    std::vector<ObjectRef> skins, spawnPoints, beds;
    std::shared_ptr<std::vector<std::string>> popups;
    // One entry for each addLeader() call, in call order.
    std::vector<LeaderParts> leaders;

    // Builds the shared scene plus whatever `more` adds, as one batch: every Awake after the
    // build, all before any Start.
    void build(int spawnPointCount, const std::function<void()>& more = {}) {
        world.buildBatch([&] {
            buildShared(spawnPointCount);
            if (more) more();
        });
    }

    // Runs inside build()'s batch. The pet template is made here, so leaders can be added only
    // afterwards.
    void buildShared(int spawnPointCount) {
        GameObject& ms = world.create(std::string(names::kMainSystem));
        auto& system = ms.add<MainSystem>();
        ms.add<MatchProbe>();
        mainSystem = ms.ref();

        GameObject& death = world.createTemplate("DeathFx");
        GameObject& back = world.createTemplate("ReturnFx");
        deathFx = death.ref();
        returnFx = back.ref();
        system.Effects = {deathFx, returnFx};
        system.Boots = {kSpeedIcon};

        GameObject& collectorObj = world.create(std::string(names::kSkinCollector));
        auto& collector = collectorObj.add<SkinCollector>();
        skins = {makeSkin("Skin0", kSkin0Colors), makeSkin("Skin1", kSkin1Colors)};
        collector.skins = skins;
        skinCollector = collectorObj.ref();

        petTemplate = makePetTemplate();

        for (int i = 0; i < spawnPointCount; ++i) {
            GameObject& p = world.create("spawn" + std::to_string(i));
            p.setTag(std::string(tags::kRespawn));
            // The points stand in a row ten units apart: with three of them x is 100, 110 and 120.
            p.setPosition({100.0f + 10.0f * i, 0, -40});
            spawnPoints.push_back(p.ref());
        }

        for (std::string_view name : {names::kKillEffect, names::kNewPetEffect}) {
            GameObject& fx = world.create(std::string(name));
            fx.add<GoAwayCoordinate999>();
            // Both effects start parked at (999, 999, 999), so a changed position shows a test
            // that one was used.
            fx.setPosition({999, 999, 999});
            (name == names::kKillEffect ? killEffect : newPetEffect) = fx.ref();
        }

        GameObject& popup = world.create(std::string(names::kTextCountPet));
        popup.setPosition({0, -50, 0});
        // Keeps the log itself, so popup texts can be read without looking for the copies that
        // wrote them.
        popups = popup.add<PopupProbe>().log;
        textCountPet = popup.ref();

        for (std::string_view name :
             {names::kWohoo, names::kOuch, names::kDefeatSound, names::kMusic, names::kEndLevel})
            world.create(std::string(name)).add<AudioSource>().clip = std::string(name);
        // Voices are numbered from 1, while the bed places below start at 0.
        for (int k = 1; k <= names::kVoiceCount; ++k) world.create(names::voice(k)).add<AudioSource>();

        for (int k = 0; k < names::kBedPlaceCount; ++k) {
            GameObject& bed = world.create(names::bedPlace(k));
            // Five units apart from x = -60, so bed 10 stands at x = -10.
            bed.setPosition({-60.0f + 5.0f * k, 0, 80});
            beds.push_back(bed.ref());
        }

        GameObject& cam = world.create(std::string(names::kMainCamera));
        cam.setTag(std::string(tags::kMainCamera));
        cam.add<Camera>();
        cam.setPosition({0, 18, -15.5f});
        camera = cam.ref();

        arrowTemplate = makeArrowTemplate();
    }

    // The reference to an array of three makes the compiler refuse a colour table of another
    // length.
    ObjectRef makeSkin(const std::string& name, const Color (&colors)[3]) {
        GameObject& root = world.createTemplate(name);
        GameObject& cube = world.create("Cube", root.ref());
        auto& mesh = cube.add<MeshRenderer>();
        // Each colour becomes a material of its own, in the order of the table, so a test can tell
        // by colour which skin and which slot a pet was given.
        mesh.materials = {Material{colors[0]}, Material{colors[1]}, Material{colors[2]}};
        return root.ref();
    }

    ObjectRef makePetTemplate() {
        GameObject& root = world.createTemplate("Pet");
        GameObject& body = world.create("body", root.ref());
        body.add<MeshRenderer>().materials = {Material{}, Material{}};
        // The clip player starts switched off here and on the backpack, so one that is on later
        // was enabled by the code under test.
        body.add<Animation>().setEnabled(false);
        GameObject& pack = world.create("backpack", root.ref());
        pack.add<MeshRenderer>();
        pack.add<Animation>().setEnabled(false);
        GameObject& shield = world.create("shieldEffect", root.ref());
        root.add<Rigidbody>();
        root.add<SphereCollider>().radius = 0.3f;
        // The parts are wired by reference, so the minion needs no search by name among its
        // children.
        auto& minion = root.add<Minion>();
        minion.body = body.ref();
        minion.backpack = pack.ref();
        minion.shieldEffect = shield.ref();
        minion.setEnabled(false);  // SetHero switches it on for pool pets
        return root.ref();
    }

    ObjectRef makeArrowTemplate() {
        GameObject& root = world.createTemplate("Marker");
        GameObject& arrow = world.create("arrow", root.ref());
        GameObject& metka = world.create("metka", root.ref());
        GameObject& image = world.create("image", arrow.ref());
        image.add<SpriteRenderer>();
        // The marker's script sits on the arrow child, not on the root, and the picture hangs
        // below the arrow.
        auto& gui = arrow.add<ArrowGUI>();
        gui.metka = metka.ref();
        gui.sprite = image.ref();
        return root.ref();
    }

    // A leader with its badge (image, "boostIco", "shieldEffect", labels), its own sound and, for
    // the hero, the joystick images. Call inside build() so that it wakes with the scene.
    Controll& addLeader(const std::string& name, bool bot, Vec3 position, int maxMinions = 5) {
        LeaderParts parts;
        GameObject& o = world.create(name);
        o.setPosition(position);
        o.add<AudioSource>();
        o.add<SphereCollider>().radius = 0.5f;
        o.add<Rigidbody>().isKinematic = true;
        // Only the hero carries this tag, so add one leader with bot set to false if the test
        // looks the hero up by tag.
        if (!bot) o.setTag(std::string(tags::kMainMinion));
        GameObject& badge = world.create("countPetsBox", o.ref());
        badge.add<SpriteRenderer>();
        GameObject& icon = world.create("boostIco", badge.ref());
        icon.add<SpriteRenderer>().sprite = 5;  // set-up must clear it
        GameObject& shield = world.create("shieldEffect", badge.ref());
        GameObject& text = world.create("text", badge.ref());
        text.add<TextMesh>();
        GameObject& textName = world.create("textName", badge.ref());
        textName.add<TextMesh>();
        GameObject& scoreBox = world.create("score_box", badge.ref());
        scoreBox.add<SpriteRenderer>();
        // Filled by position, in the order of LeaderParts; the last two stay empty unless the
        // joystick part below sets them.
        parts = {o.ref(),        badge.ref(), icon.ref(), shield.ref(), text.ref(), textName.ref(),
                 scoreBox.ref(), {},          {}};

        auto& c = o.add<Controll>();
        c.bot = bot;
        c.maxMinions = maxMinions;
        c.minionPrabaf = petTemplate;
        c.countPetsBox = badge.ref();
        c.score_box = scoreBox.ref();
        c.text = text.ref();
        c.textName = textName.ref();
        c.speed = 0;  // leaders stand still unless a test gives them a speed
        if (!bot) {
            GameObject& base = world.create("JoystickBase");
            GameObject& stick = world.create("Stick");
            c.JoystickBase = base.ref();
            c.Stick = stick.ref();
            parts.base = base.ref();
            parts.stick = stick.ref();
        }
        // Stored after the joystick references are set, because the list keeps a copy of parts.
        leaders.push_back(parts);
        return c;
    }

    static Controll& crowd(ObjectRef leader) { return *leader->get<Controll>(); }
    AudioSource& sound(std::string_view name) { return *world.find(name)->get<AudioSource>(); }
    MatchProbe& probe() { return *mainSystem->get<MatchProbe>(); }

    // Counts the pets switched on at this moment; empty references and inactive pets in the list
    // are passed over.
    static int activePets(const Controll& c) {
        int n = 0;
        for (const ObjectRef& p : c.allMinions)
            if (p && p->activeSelf()) ++n;
        return n;
    }
    static std::string shownText(ObjectRef label) { return label->get<TextMesh>()->text; }
    static float headingDegrees(const GameObject& o) { return o.eulerAngles().y; }
    // The smaller angle between two headings, from 0 to 180. For 350 and 10 the plain difference
    // is 340, which is over 180, so the result is 20.
    static float angleDiff(float a, float b) {
        float d = std::fmod(std::fabs(a - b), 360.0f);
        return d > 180 ? 360 - d : d;
    }
};

// GoogleTest makes a new fixture object for each test, so each starts with an empty scene, its own
// store and the default seed 11. The scene's members are public and can be used directly in a
// TEST_F body.
class ArenaFixture : public ::testing::Test, public ArenaScene {};

}  // namespace hr::test
