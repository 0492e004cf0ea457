/*
 * Stateless helpers that look objects up in the World on every call and keep no references between
 * calls. The look-ups by name treat a missing object as nothing to do or as a false answer, so
 * callers can use them without checking first that the object exists.
 */
#include "match/MatchLinks.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/services/KeyValueStore.h"
#include "presentation/ButtonClickEffect.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"

namespace hr::match {

ObjectRef buttonUnderPointer(World& world) {
    Camera* camera = world.render().mainCamera();
    if (!camera) return {};
    Ray ray = camera->screenPointToRay(world.input().pointerPosition());
    // The mask has only the UI layer's bit, so field objects in front of a button do not block the
    // pick, while another UI collider in front does.
    auto hit = world.physics().raycast(ray, kPickDistance, 1u << layers::kUi);
    if (!hit || !hit->object || !hit->object->compareTag(tags::kButton)) return {};
    return hit->object;
}

ObjectRef spawnScreen(World& world, ObjectRef screenTemplate, ObjectRef parent, std::string_view name) {
    ObjectRef copy = world.instantiate(screenTemplate, parent->position(), parent->rotation());
    if (!copy) return {};
    // Parenting comes before the local reset, since zero position and identity rotation are meant
    // relative to the new parent.
    copy->setParent(parent, false);
    copy->setLocalPosition(Vec3::zero());
    copy->setLocalRotation(Quat::identity());
    copy->setName(std::string(name));
    return copy;
}

bool sendToAds(World& world, std::string_view message, const MessageArg& arg) {
    ObjectRef ads = world.find(names::kAds);
    if (!ads) return false;
    ads->sendMessage(message, arg);
    return true;
}

bool rewardVideoReady(World& world) {
    ObjectRef ads = world.find(names::kAds);
    if (!ads) return false;
    auto* source = ads->get<RewardedVideoSource>();
    // An ads object without this component counts as not ready.
    return source && source->rewardReady();
}

void addGold(KeyValueStore& store, int32_t amount) {
    // Summed in 64 bits so the clamp sees the true result: 2147483600 plus 100 is stored as
    // 2147483647.
    const int64_t sum = int64_t(store.getInt(profile::kGold)) + amount;
    store.setInt(profile::kGold,
                 static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max())));
}

void restartClickEffect(GameObject& button) {
    if (auto* running = button.get<ButtonClickEffect>()) running->StartPos();
    button.add<ButtonClickEffect>();
}

bool heroInPlay(World& world) {
    GameObject* hero = world.find(names::kHero).get();
    return hero && !hero->isBeingRemoved();
}

void removeByName(World& world, std::string_view name, float delay) {
    if (ObjectRef o = world.find(name)) world.destroy(o, delay);
}

void moveByName(World& world, std::string_view name, const Vec3& delta) {
    if (ObjectRef o = world.find(name)) o->translateWorld(delta);
}

}  // namespace hr::match
