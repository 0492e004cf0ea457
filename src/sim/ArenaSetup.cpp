/*
 * Turns a loaded match scene into a stress scene, with the bots gathered round the hero and a
 * chosen number of pets showing. spawnCrowdsWithPets runs the steps in an order that matters:
 * pools must exist before pets are shared out, leaders must stand in place before pets are laid
 * round them, and old pets are hidden before the new ones show. Pets are switched on from each
 * leader's own pool. The order given by sceneLeaders decides which crowds get the odd pets.
 */
#include "sim/ArenaSetup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "arena/Bot.h"
#include "arena/Controll.h"
#include "match/Farmer.h"
#include "match/Gradka.h"
#include "match/MainSystem.h"
#include "match/OnBoost.h"
#include "match/OnFood.h"
#include "platform/core/GameObject.h"
#include "platform/render/Text.h"
#include "state/SceneNames.h"

namespace hr {
namespace {

constexpr float kShieldSeconds = 1e9f;
constexpr float kStoppedClock = 5400.0f;     // s
constexpr float kGoldenAngle = 2.39996323f;  // radians: spreads a spiral evenly

// A crowd with maxMinions of 1 or less passes with an empty pool, so it does not cost the caller
// an extra frame.
bool poolsBuilt(const std::vector<Controll*>& leaders) {
    for (Controll* c : leaders)
        if (c->maxMinions > 1 && c->allMinions.empty()) return false;
    return true;
}

int poolSize(const Controll& c) { return static_cast<int>(c.allMinions.size()); }

// Shares `total` over the crowds: evenly, capped by each pool, leftovers to whoever has room.
std::vector<int> sharePets(const std::vector<Controll*>& leaders, int total) {
    std::vector<int> share(leaders.size(), 0);
    int left = std::max(total, 0);
    bool progress = true;
    // Deals one pet per crowd and round. With 10 pets and pools of 5, 2 and 4 the shares grow
    // 1,1,1, then 2,2,2, then 3,2,3, then 4,2,4. A round that places nothing means the pools are
    // full; without that test a larger total would loop forever.
    while (left > 0 && progress) {
        progress = false;
        for (size_t i = 0; i < leaders.size() && left > 0; ++i) {
            if (share[i] >= poolSize(*leaders[i])) continue;
            ++share[i];
            --left;
            progress = true;
        }
    }
    return share;
}

void placeLeaders(World& world, const std::vector<Controll*>& leaders, const CrowdGathering& gathering) {
    GameObject* hero = world.find(names::kHero).get();
    if (!hero) return;
    const Vec3 heroAt = hero->position();
    const Vec3 centre = heroAt + Vec3{0, 0, gathering.ahead};
    int k = 0;
    // Leaves out the hero, who is expected among the leaders; the bots divide the full circle by
    // this number.
    const int bots = static_cast<int>(leaders.size()) - 1;
    for (Controll* c : leaders) {
        GameObject& o = c->gameObject();
        if (&o == hero) continue;
        float a = 2 * kPi * float(k++) / float(std::max(bots, 1));
        // Angle 0 is straight ahead. With four bots and the default gathering they stand 13 units
        // ahead of the hero, then 6.5 to the right, 7 behind and 6.5 to the left.
        Vec3 p = centre + Vec3{std::sin(a) * gathering.spread.x, 0, std::cos(a) * gathering.spread.y};
        o.setPosition(p);
        // Facing the hero, so the gathered crowds stay together for a while.
        o.setRotation(Quat::lookRotation(Vec3{heroAt.x - p.x, 0, heroAt.z - p.z}));
    }
}

// `count` must not exceed the pool size, as it indexes the pool directly; sharePets keeps to that.
void showPets(Controll& c, int count, float spacing) {
    const Vec3 centre = c.gameObject().position();
    for (int k = 0; k < count; ++k) {
        GameObject* pet = c.allMinions[static_cast<size_t>(k)].get();
        if (!pet) continue;
        // The square root keeps the crowd evenly dense as it grows: at spacing 0.32, pets 0, 3 and
        // 8 stand 0.32, 0.64 and 0.96 units out.
        float r = spacing * std::sqrt(float(k) + 1.0f);
        float a = kGoldenAngle * float(k);
        pet->setPosition(centre + Vec3{std::cos(a) * r, 0, std::sin(a) * r});
        pet->setRotation(c.gameObject().rotation());
        pet->setActive(true);
    }
    c.countPet = count;
    // The slot after the last one shown, back to 0 when the whole pool is used: 12 of 40 gives 12,
    // 40 of 40 gives 0. An empty pool must not reach the modulo.
    c.numMinion = poolSize(c) > 0 ? count % poolSize(c) : 0;
    c.CreateMinionUpd = false;
    if (auto* label = c.text->get<TextMesh>()) label->text = std::to_string(count);
}

void stopClock(World& world) {
    auto* ms = world.find(names::kMainSystem)->get<MainSystem>();
    if (!ms) return;
    // An hour and a half on the clock, and half time already behind: no pause, no end, and the
    // clock still reads as minutes and seconds.
    ms->gameTimer = kStoppedClock;
    ms->halfTime = 0;
}

void clearField(World& world) {
    // Collected first and switched off afterwards, so no object changes state while the world is
    // being walked.
    std::vector<GameObject*> away;
    world.forEachObject([&](GameObject& o) {
        if (o.get<Farmer>() || o.get<Gradka>() || o.get<OnFood>() || o.get<OnBoost>()) away.push_back(&o);
    });
    for (GameObject* o : away) o->setActive(false);
    if (auto* ms = world.find(names::kMainSystem)->get<MainSystem>()) ms->boostTimer = 1e9f;
}

void wakeBot(Controll& c) {
    GameObject& o = c.gameObject();
    if (auto* bot = o.get<Bot>()) bot->activ = true;
    // Autopilot::chooseHeading finds rival leaders by this tag.
    o.setTag(std::string(tags::kMainMinion));
}

}  // namespace

std::vector<Controll*> sceneLeaders(World& world) {
    std::vector<Controll*> out;
    world.forEachObject([&](GameObject& o) {
        if (auto* c = o.get<Controll>(); c && !c->clonned) out.push_back(c);
    });
    // Names compare as text, so "x10" comes before "x2". Leaders with equal names keep the order
    // of the world's walk.
    std::stable_sort(out.begin(), out.end(), [](Controll* a, Controll* b) {
        if (a->bot != b->bot) return !a->bot;
        return a->gameObject().name() < b->gameObject().name();
    });
    return out;
}

int activePets(const Controll& crowd) {
    int n = 0;
    for (const ObjectRef& p : crowd.allMinions)
        if (GameObject* pet = p.get(); pet && pet->activeSelf()) ++n;
    return n;
}

int spawnCrowdsWithPets(World& world, int totalPets, const CrowdGathering& gathering) {
    std::vector<Controll*> leaders = sceneLeaders(world);
    if (!poolsBuilt(leaders)) {
        world.tick(1.0f / 60.0f);
        // Asked again because the frame may have changed which leaders exist, and these are raw
        // pointers.
        leaders = sceneLeaders(world);
    }
    placeLeaders(world, leaders, gathering);
    if (gathering.stopMatchClock) stopClock(world);
    if (gathering.clearField) clearField(world);
    // Pets of the first frame's refill go back to the pool: the shares below decide who shows what.
    for (Controll* c : leaders)
        for (const ObjectRef& p : c->allMinions)
            if (GameObject* pet = p.get()) pet->setActive(false);
    std::vector<int> share = sharePets(leaders, totalPets);
    int shown = 0;
    for (size_t i = 0; i < leaders.size(); ++i) {
        Controll& c = *leaders[i];
        if (c.bot) wakeBot(c);
        if (gathering.shielded) c.iShield = kShieldSeconds;
        c.StartedGame = !gathering.holdStill;
        showPets(c, share[i], gathering.spiralSpacing);
        // Counted from the pets themselves, not from the share, so the result is what is really
        // active.
        shown += activePets(c);
    }
    return shown;
}

}  // namespace hr
