/*
 * Randomises a decal's yaw and uniform scale once, then overwrites only its height, keeping the x
 * and z it was placed at.
 */
#include "match/GrassDirtScale.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {

void GrassDirtScale::Awake() {
    Random& rnd = world().random();
    GameObject& o = gameObject();
    o.rotateLocal({0, static_cast<float>(rnd.range(0, 349)), 0});
    o.setLocalScale(o.localScale() * rnd.range(kMinScale, kMaxScale));
    Vec3 p = o.position();
    o.setPosition({p.x, kHeight, p.z});
}

}  // namespace hr
