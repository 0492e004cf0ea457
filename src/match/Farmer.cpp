#include "match/Farmer.h"

#include "arena/Controll.h"
#include "arena/Minion.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "services/AnalyticsLogger.h"
#include "state/SceneNames.h"

namespace hr {
namespace {

// The crowd led by `leader` is the hero's, still waiting for the player's first tap.
bool waitingForPlayer(const GameObject* leader) {
    const auto* crowd = leader ? leader->get<Controll>() : nullptr;
    return crowd && crowd->waitingForPlayer();
}

void playSound(World& w, std::string_view objectName) {
    if (auto* s = w.find(objectName)->get<AudioSource>()) s->play();
}

void stopSound(World& w, std::string_view objectName) {
    if (auto* s = w.find(objectName)->get<AudioSource>()) s->stop();
}

}  // namespace

void Farmer::Awake() {
    if (speedRotate == 0) speedRotate = kDefaultTurn;
    Hero = world().find(names::kHero);
    timer = -1;
    startPos = gameObject().position();
    walking_ = false;  // idle until seen
}

void Farmer::Update() {
    if (!walking_) return;
    // A farmer that sees the hero before the player's first tap waits for the match to start.
    if (waitingForPlayer(Hero.get())) return;
    const float dt = world().deltaTime();
    GameObject& self = gameObject();
    timer -= dt;
    if (timer < 0) {
        // Gives up: back at the start, idle from the next frame; this frame's walk still happens.
        self.setPosition(startPos);
        walking_ = false;
    }
    if (GameObject* hero = Hero.get()) turnTowardHero(*hero, dt);
    self.translateLocal({0, 0, kWalkSpeed * dt});
}

void Farmer::turnTowardHero(GameObject& hero, float dt) {
    GameObject& self = gameObject();
    Vec3 dir = (hero.position() - self.position()).normalized();
    dir.y = 0;
    if (dir.lengthSquared() < 1e-12f) return;
    Quat goal = Quat::lookRotation(dir, Vec3::up());
    self.setRotation(rotateTowards(self.rotation(), goal, dt * speedRotate * kDegreesPerTurnUnit));
}

void Farmer::OnBecameVisible() {
    walking_ = true;
    if (!notTurnAtk) {
        if (GameObject* hero = Hero.get()) gameObject().lookAt(hero->position());
        if (auto* shout = gameObject().get<AudioSource>()) shout->play();
    }
    timer = kInView;
    noActive = false;
}

void Farmer::OnBecameInvisible() {
    if (noActive) return;
    timer = kGiveUpSeconds;
    noActive = true;
}

void Farmer::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.get();
    // A pet killed or a leader removed earlier in the same step is not caught twice.
    if (!other || !other->activeInHierarchy() || other->isBeingRemoved()) return;
    if (other->compareTag(tags::kMinion))
        catchPet(*other);
    else if (other->compareTag(tags::kMainMinion))
        catchLeader(*other);
}

void Farmer::catchPet(GameObject& pet) {
    showCatchEffect(pet.position() + kEffectOffset);
    if (auto* minion = pet.get<Minion>()) {
        minion->minusPet();
        minion->DestroyMinion();
    }
}

void Farmer::catchLeader(GameObject& leader) {
    if (waitingForPlayer(&leader)) return;
    showCatchEffect(leader.position() + kEffectOffset);
    if (leader.name() == names::kHero) endMatch();
    world().destroy(leader.ref());
}

void Farmer::endMatch() {
    World& w = world();
    w.find(names::kMainSystem)->sendMessage(messages::kGameFinished);
    playSound(w, names::kDefeatSound);
    stopSound(w, names::kMusic);
    // "GameFinished" has just put up the end screen, which carries this name and its own sound.
    stopSound(w, names::kEndLevel);
    AnalyticsLogger::Instance().ReportEvent("gp_farmerKill");
}

void Farmer::showCatchEffect(const Vec3& at) {
    ObjectRef spawner = world().find(names::kMainSystem);
    spawner->sendMessage(messages::kSetPos, at);
    spawner->sendMessage(messages::kClonePart, kCatchEffect);
}

}  // namespace hr
