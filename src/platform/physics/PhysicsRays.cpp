#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace hr {

using namespace physics;

namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

// Everything in a grid that may cover the cell a ray passes.
template <class Test>
void testCell(const HashGrid& grid, int32_t cx, int32_t cz, Test& test) {
    grid.forEachInCell(cx, cz, test);
}
template <class Test>
void testCell(const CornerGrid& grid, int32_t cx, int32_t cz, Test& test) {
    grid.forEachCovering(cx, cz, test);
}

}  // namespace

template <class Test>
std::optional<RaycastHit> PhysicsWorld::Impl::castEverything(const Ray& r, Test& test, const float& best,
                                                             const uint32_t& bestSlot) {
    for (uint32_t j : activeSlots) test(j);
    return hitAt(r, best, bestSlot);
}

std::optional<RaycastHit> PhysicsWorld::Impl::hitAt(const Ray& r, float best, uint32_t bestSlot) const {
    if (bestSlot == kNone) return std::nullopt;
    Collider* c = colliders[bestSlot];
    return RaycastHit{c->gameObject().ref(), c, r.at(best), best};
}

// Tests what the ray passes in one grid. Returns false, having tested nothing, when the ray
// would walk more cells than there are colliders: testing every one is then cheaper.
template <class Grid, class Test>
bool PhysicsWorld::Impl::castThroughGrid(const Grid& grid, const Ray& r, float maxDistance, Test& test,
                                         const float& best, const uint32_t& bestSlot) {
    if (grid.empty()) return true;
    // Clip the ray to the x-z bounds of everything in the grid.
    float t0 = 0, t1 = maxDistance;
    const float lo[2] = {grid.minX(), grid.minZ()}, hi[2] = {grid.maxX(), grid.maxZ()};
    const float o[2] = {r.origin.x, r.origin.z}, d[2] = {r.direction.x, r.direction.z};
    for (int k = 0; k < 2; ++k) {
        if (std::fabs(d[k]) < 1e-12f) {
            if (o[k] < lo[k] || o[k] > hi[k]) return true;
            continue;
        }
        float a = (lo[k] - o[k]) / d[k], b = (hi[k] - o[k]) / d[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return true;
    }
    // A long ray over a sparse field would walk more cells than there are colliders.
    float across = std::fabs(d[0]) + std::fabs(d[1]);
    float cells = across < 1e-12f ? 1.0f : (t1 - t0) * across / grid.cellSize() + 2;
    if (!(cells < static_cast<float>(activeCount) + 16)) return false;
    walkGridRay(grid, o[0], o[1], d[0], d[1], t0, t1, [&](int32_t cx, int32_t cz, float tExit) {
        testCell(grid, cx, cz, test);
        // A hit nearer than the cell's far edge cannot be beaten by any later cell.
        return bestSlot == kNone || best > tExit;
    });
    return true;
}

std::optional<RaycastHit> PhysicsWorld::Impl::raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                      bool hitTriggers) {
    Vec3 dir = ray.direction.normalized();
    if (dir == Vec3::zero() || !(maxDistance >= 0) || !isFinite(ray.origin)) return std::nullopt;
    if (!snapshotUsable()) sync();
    if (activeCount == 0) return std::nullopt;
    if (++stamp == 0) {
        std::fill(visitStamp.begin(), visitStamp.end(), 0);
        stamp = 1;
    }
    Ray r{ray.origin, dir};
    float best = maxDistance;
    uint32_t bestSlot = kNone;
    // Geometry comes from the last reading of the transforms; flags and layers are read live,
    // so a collider switched off or moved to another layer this frame is judged as it is now.
    auto test = [&](uint32_t j) {
        if (visitStamp[j] == stamp) return;
        visitStamp[j] = stamp;
        const ColliderState& s = state[j];
        if (!(s.flags & kActive)) return;
        const Collider* c = colliders[j];
        if (!c || !c->isActiveAndEnabled() || (c->isTrigger && !hitTriggers)) return;
        if (!((layerMask >> (c->gameObject().layer() & 31)) & 1u)) return;
        float t;
        bool hit = (s.flags & kSphere) ? physics::raycast(r, sphereOf(j), best, t)
                                       : physics::raycast(r, boxOf(j), best, t);
        if (!hit || (bestSlot != kNone && t >= best)) return;
        best = t;
        bestSlot = j;
    };
    for (uint32_t j : oversized) test(j);
    if (!castThroughGrid(smallGrid, r, maxDistance, test, best, bestSlot) ||
        !castThroughGrid(wideGrid(), r, maxDistance, test, best, bestSlot) ||
        !castThroughGrid(settledGrid, r, maxDistance, test, best, bestSlot))
        return castEverything(r, test, best, bestSlot);
    return hitAt(r, best, bestSlot);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                bool hitTriggers) const {
    return impl_->raycast(ray, maxDistance, layerMask, hitTriggers);
}

}  // namespace hr
