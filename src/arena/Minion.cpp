/*
 * Drives one pet frame by frame and moves it out of play when it dies. SetHero binds the pet to a
 * leader and fetches its effects; after that Update runs the pet forward, drags it toward the
 * leader and polls the leader's boost timers. Once the leader object is gone, Update takes the
 * orphan path, which ends in DestroyMinion. Points and losses are not kept here but passed on to
 * the leader's Controll.
 */
#include "arena/Minion.h"

#include <string>

#include "arena/Controll.h"
#include "arena/MatchLists.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "state/SceneNames.h"

namespace hr {
namespace {

constexpr float kMemberAge = 1.0f;     // seconds of active time before the "Minion" tag
constexpr float kStatusPeriod = 0.7f;  // seconds between shield / speed refreshes
constexpr float kBoostedSpeed = 1.75f;
constexpr Vec3 kParticleOffset{0, 0.5f, 0};
constexpr Vec3 kPopupOffset{0, 1.5f, 0};
constexpr Vec3 kParked{0, 999, 0};
constexpr int kOrphanParticle = 1;

Controll* leaderOf(const ObjectRef& hero) { return hero ? hero->get<Controll>() : nullptr; }

}  // namespace

// Reads the visual, not the leader's timer, so the answer can lag iShield by up to one status
// period. A pet without a shield object can be eaten.
bool Minion::CheckKill() const {
    const GameObject* shield = shieldEffect.get();
    return !shield || !shield->activeSelf();
}

// The speed is copied once, so a later change of the leader's speed reaches this pet only through
// another SetHero.
void Minion::SetHero(ObjectRef h) {
    Hero = h;
    if (Controll* leader = leaderOf(h)) speed = leader->speed;
    shieldEffect->setActive(false);
    setEnabled(true);
    bonusSpeed = 1;
    if (auto* lists = world().find(names::kMainSystem)->get<MatchLists>()) {
        const std::vector<ObjectRef>& effects = lists->petEffects();
        if (effects.size() > 0) deathEffect = effects[0];
        if (effects.size() > 1) respEffect = effects[1];
    }
}

void Minion::Update() {
    GameObject* leaderObject = Hero.get();
    if (!leaderObject) {
        dieWithoutLeader();
        return;
    }
    const float dt = world().deltaTime();
    GameObject& self = gameObject();
    GameObject& leader = *leaderObject;
    refreshStatus();
    // Half the leader's speed: at speed 6 with the 1.75 boost the pet runs 5.25 units per second.
    const Vec3 run{0, 0, speed * 0.5f * dt * bonusSpeed};
    // Share of the remaining gap closed this frame: speed 5 and 0.02 s give 0.02, or 2%. The clamp
    // keeps a long frame from overshooting the leader.
    const float pull = clamp01(dt * speed * 0.2f);
    // The run along the heading, the pull toward the leader and the new heading: one read of the
    // pose and one write.
    const GameObject::Pose pose = self.worldPose();
    const Vec3 moved = pose.position + pose.rotation * run;
    self.setPositionAndRotation(moved + (leader.position() - moved) * pull, leader.rotation());
    if (timer < kMemberAge) {
        timer += world().deltaTime();
    } else if (!tagged) {
        self.setTag(std::string(tags::kMinion));
        tagged = true;
    }
}

void Minion::dieWithoutLeader() {
    // A pet already past 1 s dies on its first frame without a leader.
    timer += world().deltaTime();
    // The same counter that ages the pet delays its death: a young orphan waits until it is 1 s old.
    if (timer >= kMemberAge) {
        ObjectRef spawner = world().find(names::kMainSystem);
        // The position goes ahead in its own message, because the clone message carries just the
        // particle index.
        spawner->sendMessage(messages::kSetPos, gameObject().position() + kParticleOffset);
        spawner->sendMessage(messages::kClonePart, kOrphanParticle);
        DestroyMinion();
    }
}

void Minion::refreshStatus() {
    // The clock starts at 0, so the first running frame refreshes at once.
    timerS -= world().deltaTime();
    if (timerS >= 0) return;
    timerS = kStatusPeriod;
    Controll* leader = leaderOf(Hero);
    if (!leader) return;
    shieldEffect->setActive(leader->iShield > 0);
    bonusSpeed = leader->iSpeed > 0 ? kBoostedSpeed : 1.0f;
}

// The effect is spawned before the move because it needs the place of death. The object is parked
// and deactivated, not destroyed, so the pool can use it again.
void Minion::DestroyMinion() {
    GameObject& self = gameObject();
    world().instantiate(deathEffect, self.position(), deathEffect->rotation());
    self.setPosition(kParked);
    self.setActive(false);
}

void Minion::MinionReturn() {
    GameObject& self = gameObject();
    ObjectRef effect = world().instantiate(respEffect, self.position(), respEffect->rotation(), self.ref());
    effect->setLocalPosition(Vec3::zero());
}

void Minion::minusPet() {
    if (Controll* leader = leaderOf(Hero)) leader->MinusPet();
}

// The popup reads "+1" whatever the points, and appears even when no leader is found to score
// them.
void Minion::EatFood() {
    World& w = world();
    if (Controll* leader = leaderOf(Hero)) leader->SetScore(20);
    ObjectRef popupTemplate = w.find(names::kTextCountPet);
    ObjectRef popup =
        w.instantiate(popupTemplate, gameObject().position() + kPopupOffset, popupTemplate->rotation());
    popup->sendMessage(messages::kStartText, std::string("+1"));
}

}  // namespace hr
