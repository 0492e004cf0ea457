/*
 * Runs one crowd leader, hero or bot: heading, forward motion, pet count, score and clashes. Awake
 * places the leader, Start dresses it and builds a pool of inactive pets in allMinions, and later
 * growth activates pooled pets instead of creating new ones. countPet is the crowd's size as shown
 * on the badge and compared in clashes; it can exceed the number of pets visible. Update runs down
 * the bonus timers, takes one refill step, steers and, once StartedGame is set, moves. Collisions
 * go through OnCollisionEnter to the eating and absorbing steps, which both pay through SetScore.
 */
#include "arena/Controll.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "arena/MatchLists.h"
#include "arena/Minion.h"
#include "arena/SkinCollector.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Animation.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/GoAwayCoordinate999.h"
#include "presentation/Visuals.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"
#include "state/UpgradeLevels.h"

namespace hr {
namespace {

constexpr float kHeroTurnSpeed = 35.0f;  // LookAtXZ speed: x10 degrees per second
constexpr float kBotTurnSpeed = 22.0f;
constexpr Vec3 kBadgeOffset{0, 2, 0};
constexpr Vec3 kEffectOffset{0, 0.5f, 0};
constexpr Vec3 kPopupOffset{0, 1.5f, 0};
constexpr float kNewPetEffectSeconds = 0.75f;
constexpr float kKillEffectSeconds = 0.5f;
constexpr int kPointsPerCall = 50;
constexpr int kScoreForPet = 100;  // a pet once score exceeds this
constexpr int kPetCost = 99;
constexpr int kAnimatedPets = 14;
constexpr int kCheerEvery = 7;

// Bot decisions.
constexpr float kDecisionPeriod = 0.7f;
constexpr float kNearDistance = 7.1f;
constexpr float kFarDistance = 26.0f;
constexpr float kVoiceCooldown = 7.0f;
constexpr int kBedRechoose = 16;
constexpr float kObstacleRay = 2.5f;
constexpr float kProbeRay = 3.5f;
constexpr float kProbeAngle = 45.0f;
constexpr float kDetourReach = 100.0f;

// A hand-edited crowd bonus is held to this bound, so the starting size built on it stays finite;
// upgrade levels are held to the range a player can reach (matchUpgradeLevel).
constexpr int32_t kLevelLimit = 100000;

int savedLevel(World& w, std::string_view key) {
    return std::clamp(w.store().getInt(key), -kLevelLimit, kLevelLimit);
}

int clampToInt(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Quat turnedAboutVertical(const Quat& heading, float degrees) {
    return Quat::angleAxis(degrees, Vec3::up()) * heading;
}

void restartCountdown(GameObject& effect, float seconds) {
    if (auto* away = effect.get<GoAwayCoordinate999>()) away->GoActive(seconds);
}

}  // namespace

// ---------------------------------------------------------------- set-up

void Controll::Awake() {
    if (clonned) return;
    allMinions.clear();
    speedBonus = 1;
    World& w = world();
    killEffect = w.find(names::kKillEffect);
    newPetEffect = w.find(names::kNewPetEffect);
    if (!bot) names = w.store().getString(profile::kNickname);
    if (bot) {
        const std::string& own = gameObject().name();
        // A bot's object name starts with its rank digit; anything else ranks 0.
        countRank = (!own.empty() && own[0] >= '0' && own[0] <= '9') ? own[0] - '0' : 0;
    }
    MainSystem = w.find(names::kMainSystem);
    takeSpawnPoint();
}

void Controll::takeSpawnPoint() {
    World& w = world();
    std::vector<ObjectRef> points = w.findAllWithTag(tags::kRespawn);
    if (points.empty()) return;
    ObjectRef chosen = points[static_cast<size_t>(w.random().range(0, static_cast<int>(points.size()) - 1))];
    gameObject().setPosition(chosen->position());
    // Untag at once so that no leader set up after this one can take the same point.
    chosen->setTag(std::string(tags::kUntagged));
    w.destroy(chosen, 1.0f);
}

// The order matters: wearSkin supplies the skin whose materials CreateStartedMinion copies, and
// that in turn sets minionLoad, the template CreateMinionMassive clones. The hero's refill is
// requested before the pool exists, but its steps run from Update, after the pool is built.
void Controll::Start() {
    if (clonned) return;
    World& w = world();
    wearSkin();
    timer2 = w.random().range(0.01f, 1.78f);
    Hero = w.find(names::kHero);
    if (!petHolder()) w.create(gameObject().name() + std::string(names::kPetHolderSuffix));
    applyUpgradesAndStartingSize();
    // Detached so that the badge does not turn with the leader; LateUpdate carries it along
    // instead.
    countPetsBox->setParent({}, true);
    showCount();
    CreateStartedMinion();
    // Fills maxMinions - 1 slots: with maxMinions 50, pets 1 to 49 land in slots 0 to 48, the last
    // slot CreateMinion uses.
    for (int i = 1; i <= maxMinions - 1; ++i) CreateMinionMassive(i);
    presentation::showText(textName, names);
    findBadgeChildren();
}

void Controll::wearSkin() {
    World& w = world();
    if (bot) StartedGame = true;
    auto* collector = w.find(names::kSkinCollector)->get<SkinCollector>();
    if (!collector || collector->skins.empty()) return;
    const int count = static_cast<int>(collector->skins.size());
    int index = bot ? w.random().range(0, count - 1) : w.store().getInt(profile::kCurSkin);
    if (index < 0 || index >= count) index = 0;
    GameObject& self = gameObject();
    skinnn = w.instantiate(collector->skins[static_cast<size_t>(index)], self.position(), self.rotation(),
                           self.ref());
}

// Bots read the player's saved upgrades too, at a smaller rate: at skill1 level 5 the hero gains
// 0.3 speed and a bot 0.1. Only the hero starts its refill here; a bot's pets come out when
// Bot::wakeUp calls StartCreateMinion.
void Controll::applyUpgradesAndStartingSize() {
    World& w = world();
    const int skill1 = matchUpgradeLevel(w.store(), profile::kSkill1);
    if (bot) {
        chanceDouble = 3 * matchUpgradeLevel(w.store(), profile::kSkill3) + 4;
        speed += 0.02f * static_cast<float>(skill1);
        countPet = w.random().range(2, 18);
    } else {
        speed += 0.06f * static_cast<float>(skill1);
        // Negative saved levels must not start the crowd below zero.
        countPet = std::max(
            0, matchUpgradeLevel(w.store(), profile::kSkill2) + savedLevel(w, profile::kCrowdBonus) + 1);
        StartCreateMinion();
    }
}

void Controll::findBadgeChildren() {
    boostIco = countPetsBox->findChild("boostIco");
    shieldEffect = countPetsBox->findChild("shieldEffect");
    presentation::setSprite(boostIco, 0);
    shieldEffect->setActive(false);
}

ObjectRef Controll::petHolder() {
    return world().find(gameObject().name() + std::string(names::kPetHolderSuffix));
}

// ---------------------------------------------------------------- frame step

void Controll::Update() {
    const float dt = world().deltaTime();
    iSpeed -= dt;
    iShield -= dt;
    updateSpeedBonus();
    updateShieldVisual();
    refillStep();
    if (bot) {
        BotSteering();
    } else {
        const Input& in = world().input();
        if (in.axis("Horizontal") != 0.0f || in.axis("Vertical") != 0.0f) Movement();
    }
    if (StartedGame) gameObject().translateLocal({0, 0, speed * dt * speedBonus});
}

// iSpeed is the time left on the boost, which multiplies speed by 1.5 until the timer goes
// negative. Both factors are exact as floats, so the equality tests are reliable.
void Controll::updateSpeedBonus() {
    const float bonus = iSpeed < 0 ? 1.0f : 1.5f;
    if (bonus == speedBonus) return;
    if (bonus == 1.0f) {
        presentation::setSprite(boostIco, 0);
    } else if (auto* lists = MainSystem->get<MatchLists>(); lists && !lists->boostIcons().empty()) {
        presentation::setSprite(boostIco, lists->boostIcons()[0]);
    }
    speedBonus = bonus;
}

// The timer must still be above 9 after this frame's decrement for the shield to appear; from 9
// down to 0 the visual stays as it was. absorbLeader counts the shield as up while iShield is at
// least 0, so hiding it below 0 matches the end of the protection.
void Controll::updateShieldVisual() {
    if (iShield > 9) {
        shieldEffect->setActive(true);
    } else if (iShield > -10 && iShield < 0) {
        shieldEffect->setActive(false);
        iShield = -999;  // parked so that hiding happens once
    }
}

// One pool slot is tried per frame, so a crowd of 30 takes about 30 frames to come out. The step
// count is a second stop, needed when countPet is larger than the pool and activePets can never
// reach it.
void Controll::refillStep() {
    if (!CreateMinionUpd) return;
    // A refill over a crowd that is already out (the half-time bonus) stops once the field shows
    // `countPet` pets; counting `countPet` steps from the cursor would add the old crowd again.
    if (activePets() >= countPet) {
        CreateMinionUpd = false;
        return;
    }
    CreateMinion();
    ++countPetTemp;
    if (countPetTemp >= countPet) CreateMinionUpd = false;
}

int Controll::activePets() const {
    int n = 0;
    for (const ObjectRef& pet : allMinions)
        if (const GameObject* o = pet.get(); o && o->activeSelf()) ++n;
    return n;
}

void Controll::Movement() {
    const Vec3 s = Stick->position();
    const Vec3 b = JoystickBase->position();
    const Vec3 p = gameObject().position();
    // The stick's screen offset maps onto the ground: right is +x, up is +z.
    LookAtXZ({p.x + (s.x - b.x), p.y, p.z + (s.y - b.y)}, kHeroTurnSpeed);
}

// Turns toward the point on the ground plane by a limited step: a speed of 35 means 350 degrees a
// second, about 5.8 degrees in a 1/60 s frame, and 22 gives about 3.7.
void Controll::LookAtXZ(const Vec3& point, float turnSpeed) {
    GameObject& self = gameObject();
    const Vec3 d = (point - self.position()).normalized();
    const Vec3 flat{d.x, 0, d.z};
    // A point straight above or below gives no ground direction; keep the heading then.
    if (flat.lengthSquared() < 1e-12f) return;
    const Quat goal = Quat::lookRotation(flat, Vec3::up());
    self.setRotation(rotateTowards(self.rotation(), goal, world().deltaTime() * turnSpeed * 10.0f));
}

void Controll::LateUpdate() { countPetsBox->setPosition(gameObject().position() + kBadgeOffset); }

// ---------------------------------------------------------------- growth

void Controll::StartCreateMinion() {
    countPetTemp = 0;
    CreateMinionUpd = true;
    // Callers raise the count and then start the refill (the half-time bonus): the badge shows
    // the count the refill brings the field up to.
    showCount();
}

// Builds minionLoad, the painted template for the pool, so skin materials are looked up once per
// leader rather than once per pet. In the skin's child named Cube, materials 0 and 2 go to the
// body and 1 to the backpack; a Cube with fewer than three is passed over.
void Controll::CreateStartedMinion() {
    World& w = world();
    GameObject& self = gameObject();
    ObjectRef copy = w.instantiate(minionPrabaf, self.position(), minionPrabaf->rotation());
    GameObject* load = copy.get();
    if (!load) return;
    // Waits out of sight above the field.
    load->translateLocal({0, static_cast<float>(w.random().rangeExclusive(50, 2000)), 0});
    if (auto* pet = load->get<Minion>()) {
        for (const ObjectRef& childRef : skinnn->children()) {
            GameObject* cube = childRef.get();
            if (!cube || cube->name() != "Cube") continue;
            auto* skinMesh = cube->get<MeshRenderer>();
            auto* bodyMesh = pet->body->get<MeshRenderer>();
            auto* packMesh = pet->backpack->get<MeshRenderer>();
            if (!skinMesh || skinMesh->materials.size() < 3) continue;
            if (bodyMesh) {
                bodyMesh->material(0) = skinMesh->materials[0];
                bodyMesh->material(1) = skinMesh->materials[2];
            }
            if (packMesh) packMesh->material(0) = skinMesh->materials[1];
        }
    }
    if (!bot) load->setLayer(layers::kHeroPets);
    if (auto* body = load->get<Rigidbody>()) body->mass = 0.1f;
    minionLoad = copy;
}

// Adds one inactive pet to the pool, parked thousands of units away until CreateMinion brings it
// to the leader. The first 14 get their animations switched on; the rest keep the template's
// setting.
void Controll::CreateMinionMassive(int i) {
    World& w = world();
    GameObject& self = gameObject();
    ObjectRef holder = petHolder();
    ObjectRef petRef = w.instantiate(minionLoad, self.position(), self.rotation());
    GameObject* pet = petRef.get();
    if (!pet) return;
    auto* minion = pet->get<Minion>();
    if (minion) minion->SetHero(self.ref());
    pet->setName(self.name() + std::string(names::kPetSuffix));
    if (i <= kAnimatedPets && minion) {
        for (const ObjectRef& part : {minion->body, minion->backpack})
            if (auto* anim = part->get<Animation>()) anim->setEnabled(true);
    }
    if (!holder) holder = w.create(self.name() + std::string(names::kPetHolderSuffix)).ref();
    pet->setParent(holder, true);
    attachNewPetEffect(petRef);
    pet->setPosition({static_cast<float>(w.random().rangeExclusive(4444, 9999)), 0,
                      static_cast<float>(w.random().rangeExclusive(4444, 9999))});
    allMinions.push_back(petRef);
    pet->setActive(false);
}

// The effect is a single object passed from pet to pet: a new pet takes it from the previous one
// and restarts its 0.75 s countdown.
void Controll::attachNewPetEffect(ObjectRef pet) {
    GameObject* effect = newPetEffect.get();
    if (!effect) return;
    effect->setPosition(pet->position());
    effect->setParent(pet, true);
    restartCountdown(*effect, kNewPetEffectSeconds);
}

// numMinion walks the pool in a ring: with maxMinions 50 it goes from slot 48 back to 0. A slot
// whose pet is already out is passed over without trying the next one, so a call may bring nobody
// out even though SetScore has raised countPet.
void Controll::CreateMinion() {
    const int lastSlot = maxMinions - 2;
    if (numMinion > lastSlot || numMinion < 0) numMinion = 0;
    // A pool smaller than its bound (no pool at all for maxMinions < 2) simply has no pet there.
    if (static_cast<size_t>(numMinion) < allMinions.size()) {
        ObjectRef petRef = allMinions[static_cast<size_t>(numMinion)];
        if (GameObject* pet = petRef.get(); pet && !pet->activeSelf()) {
            pet->setPosition(gameObject().position());
            pet->setActive(true);
            if (auto* minion = pet->get<Minion>()) minion->MinionReturn();
            attachNewPetEffect(petRef);
        }
    }
    ++numMinion;
    if (numMinion > lastSlot) numMinion = 0;
}

// Only the sign of amount counts: a positive value of whatever size is worth 50 points.
void Controll::SetScore(int amount) {
    World& w = world();
    if (gameObject().name() == names::kHero) {
        // After a cheer the counter restarts between -7 and 0, so the next one comes 7 to 14 calls
        // later.
        if (++wohooCount >= kCheerEvery) {
            if (auto* cheer = w.find(names::kWohoo)->get<AudioSource>()) {
                cheer->pitch = w.random().range(1.0f, 1.221f);
                cheer->play();
            }
            wohooCount = w.random().range(-7, 0);
        }
    }
    if (amount > 0) {
        score += kPointsPerCall;
        scoreAll = clampToInt(int64_t(scoreAll) + kPointsPerCall);
    }
    // From 0 the score goes 50, 100, 150; the third call passes 100, pays 99 and leaves 51. The
    // fourth reaches 101, pays again and leaves 2. One check is enough, since a call adds 50 and a
    // score of at most 100 can reach only 150.
    if (score > kScoreForPet) {
        score -= kPetCost;
        ++countPet;
        CreateMinion();
        // The integer range holds 101 values, 0 to 100, so a chanceDouble of 10 succeeds for 10 of
        // them.
        if (w.random().range(0, 100) < chanceDouble) {
            ++countPet;
            CreateMinion();
        }
    }
    showCount();
}

void Controll::MinusPet() {
    countPet = std::max(countPet - 1, 0);
    showCount();
}

void Controll::GetFood(ObjectRef food) { world().destroy(food); }

void Controll::SetColorPets(Color col) {
    colorPlayer = {col.r, col.g, col.b, col.a + 1};
    presentation::tint(countPetsBox, col);
    presentation::tint(score_box, col);
}

void Controll::showCount() { presentation::showText(text, std::to_string(countPet)); }

// ---------------------------------------------------------------- clashes

void Controll::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.get();
    // A step can report several contacts with one object: a pet eaten or a leader absorbed or
    // caught by an earlier one takes part in no later clash, and a leader on its way out no
    // longer eats or absorbs.
    if (!other || !other->activeInHierarchy() || other->isBeingRemoved()) return;
    if (gameObject().isBeingRemoved()) return;
    if (other->compareTag(tags::kMinion)) eatRivalPet(*other);
    if (other->compareTag(tags::kMainMinion)) absorbLeader(*other, collision);
}

void Controll::restartEffect(ObjectRef effect, const Vec3& position, float seconds) {
    GameObject* e = effect.get();
    if (!e) return;
    e->setPosition(position);
    restartCountdown(*e, seconds);
}

// Pets whose owner is gone and the leader's own pets are left alone. The effect is placed before
// DestroyMinion, while the pet is still at the spot of the clash.
void Controll::eatRivalPet(GameObject& pet) {
    auto* minion = pet.get<Minion>();
    if (!minion || !minion->CheckKill()) return;
    GameObject* owner = minion->Hero.get();
    if (!owner || owner == &gameObject()) return;
    restartEffect(killEffect, pet.position() + kEffectOffset, kKillEffectSeconds);
    minion->DestroyMinion();
    if (auto* rival = owner->get<Controll>()) rival->MinusPet();
    SetScore(20);
}

// Only a strictly larger crowd absorbs, so a clash of equals changes nothing; a rival that is
// waiting for its player or has iShield at 0 or more is spared.
void Controll::absorbLeader(GameObject& leader, const Collision& collision) {
    auto* rival = leader.get<Controll>();
    if (!rival || rival->waitingForPlayer() || countPet <= rival->countPet || rival->iShield >= 0) return;
    World& w = world();
    if (!bot)
        if (auto* own = gameObject().get<AudioSource>()) own->play();
    restartEffect(killEffect, leader.position() + kEffectOffset, kKillEffectSeconds);
    if (collision.collider->name() == names::kHero) MainSystem->sendMessage(messages::kGameFinished);
    // The check for the hero's defeat below still reads leader.name(), so destroy has to leave the
    // object readable until this method ends.
    w.destroy(leader.ref());

    // The absorbed crowd's size is not handed over: the bonus depends on the player's upgrade only.
    const int bonusCalls = 5 * matchUpgradeLevel(w.store(), profile::kSkill4) + 5;
    ObjectRef popupTemplate = w.find(names::kTextCountPet);
    ObjectRef popup =
        w.instantiate(popupTemplate, gameObject().position() + kPopupOffset, popupTemplate->rotation());
    popup->sendMessage(messages::kStartText, "+" + std::to_string(bonusCalls));
    // At skill4 level 0 this is 5 calls or 250 points, which from a score of 0 buys 2 pets before
    // doubles; the popup shows the number of calls, not of pets.
    for (int i = 0; i < bonusCalls; ++i) SetScore(20);

    if (leader.name() == names::kHero) {
        playSound(names::kOuch);
        playSound(names::kDefeatSound);
        stopSound(names::kMusic);
        stopSound(names::kEndLevel);
    }
}

void Controll::playSound(std::string_view objectName) {
    if (auto* source = world().find(objectName)->get<AudioSource>()) source->play();
}

void Controll::stopSound(std::string_view objectName) {
    if (auto* source = world().find(objectName)->get<AudioSource>()) source->stop();
}

// ---------------------------------------------------------------- bots

void Controll::BotSteering() {
    const float dt = world().deltaTime();
    voiceTimer -= dt;
    timer2 += dt;
    if (timer2 > kDecisionPeriod) {
        // Restarting between -0.3 and 0.11 puts decisions roughly 0.59 to 1 s apart and keeps bots
        // from deciding in step.
        timer2 = world().random().range(-0.3f, 0.11f);
        chooseTarget();
        // Runs after chooseTarget because it overwrites target when the way ahead is blocked;
        // LookAtXZ then turns toward whichever was set last, also on the frames between decisions.
        avoidObstacle();
    }
    LookAtXZ(target, kBotTurnSpeed);
}

void Controll::chooseTarget() {
    World& w = world();
    GameObject* hero = Hero.get();
    const Vec3 pos = gameObject().position();
    // Without a hero the distance is 0, which does not count as far, so BotCountSetting, which
    // dereferences Hero, is not reached.
    const float d = hero ? distance(pos, hero->position()) : 0.0f;
    if (hero && d < kNearDistance) {
        if (voiceTimer < 0) {
            if (auto* voice =
                    w.find(names::voice(w.random().range(1, names::kVoiceCount)))->get<AudioSource>())
                voice->play();
            voiceTimer = kVoiceCooldown;
        }
        auto* heroCrowd = hero->get<Controll>();
        const int heroCount = heroCrowd ? heroCrowd->countPet : 0;
        // Flee toward 5x the offset from the hero, taken as a world point.
        target = heroCount > countPet ? (pos - hero->position()) * 5.0f : hero->position();
        gradkaCount = 0;
        return;
    }
    // The same 26 as kSleepDistance in Bot.cpp: a bot this far off normally has its pets hidden,
    // so its count can change unseen, and wakeUp refills to the new count.
    if (d > kFarDistance) BotCountSetting();
    if (gradkaCount == 0)
        target = w.find(names::bedPlace(w.random().range(0, names::kBedPlaceCount - 1)))->position();
    // A bed is picked at count 0 and kept for 16 decisions, about 9 to 16 s, unless avoidObstacle
    // replaces the target.
    if (++gradkaCount >= kBedRechoose) gradkaCount = 0;
}

bool Controll::rayBlocked(const Quat& heading, float length, float* hitDistance) {
    const Ray ray{gameObject().position(), (heading * Vec3::forward()).normalized()};
    auto hit = world().physics().raycast(ray, length);
    if (!hit) return false;
    if (hitDistance) *hitDistance = hit->distance;
    return true;
}

void Controll::avoidObstacle() {
    World& w = world();
    GameObject& self = gameObject();
    const Quat e = self.rotation();
    auto hit = w.physics().raycast({self.position(), self.forward().normalized()}, kObstacleRay);
    if (!hit) return;
    GameObject* obstacle = hit->object.get();
    // Pets, leaders and food are walked into rather than around, since touching them is how a
    // crowd eats and absorbs.
    if (obstacle && (obstacle->compareTag(tags::kMinion) || obstacle->compareTag(tags::kMainMinion) ||
                     obstacle->compareTag(tags::kFood)))
        return;
    const float a = w.random().range(0, 1) == 0 ? kProbeAngle : -kProbeAngle;
    float dA = 0, dB = 0;
    const bool blockedA = rayBlocked(turnedAboutVertical(e, a), kProbeRay, &dA);
    const bool blockedB = rayBlocked(turnedAboutVertical(e, -a), kProbeRay, &dB);
    float turn;
    if (!blockedB) {
        turn = blockedA ? -a : a;
    } else if (!blockedA) {
        turn = a;
    } else {
        // Both sides blocked: widen on the side whose obstacle is nearer (A on a tie).
        const float c = dA <= dB ? a : -a;
        turn = c;
        // With a at 45, dA 1.2 and dB 2.0, c is 45 and the probes go to 90, 135 and 180 degrees
        // with the shorter 2.5 ray. The first clear one wins; if none is clear, the turn stays at
        // 45.
        for (float k : {2.0f, 3.0f, 4.0f}) {
            if (!rayBlocked(turnedAboutVertical(e, k * c), kObstacleRay, nullptr)) {
                turn = k * c;
                break;
            }
        }
    }
    // A direction scaled to 100, taken as a world point.
    target = (turnedAboutVertical(e, turn) * Vec3::forward()) * kDetourReach;
}

void Controll::BotCountSetting() {
    World& w = world();
    auto* heroCrowd = Hero->get<Controll>();
    const int64_t h = heroCrowd ? heroCrowd->countPet : 0;
    const int64_t c = countPet;
    // Growth needs r to be 0, one value out of countRank + 3: rank 0 grows on about one call in 3,
    // rank 9 on one in 12.
    const int r = w.random().range(-2, countRank);
    // A bot of 46 or more that leads the hero by over 11 loses 1 to 3 pets, whatever r is. The
    // 64-bit values keep h + 11 from overflowing.
    if (c >= 46 && c > h + 11) {
        countPet = clampToInt(c - w.random().range(1, 3));
    } else if (r == 0) {
        // With a hero count of 100, lo is (5 + 1) / 4 = 1 and hi is 13, so the bot gains 1 to 12;
        // with 0 it gains 0 to 2. From 240 on lo is held at 3, the value the formula has already
        // reached at 239.
        const int64_t lo = h < 240 ? (h / 20 + 1) / 4 : 3;
        const int64_t hi = h / 10 + 3;
        countPet = clampToInt(c + w.random().range(clampToInt(lo), clampToInt(hi - 1)));
    }
    showCount();
}

}  // namespace hr
