#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace hr {

Bounds Renderer::worldBounds() const {
    GameObject::Pose pose = gameObject().worldPose();
    Vec3 s = pose.scale;
    Vec3 e = scale(localBounds.extents, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    Vec3 c = scale(localBounds.center, s);
    // The rotation as a matrix, built once: the centre is turned by it and the extents of the
    // turned box are its absolute entries applied to the half sizes.
    const Quat& q = pose.rotation;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float m00 = 1 - 2 * (yy + zz), m01 = 2 * (xy - wz), m02 = 2 * (xz + wy);
    float m10 = 2 * (xy + wz), m11 = 1 - 2 * (xx + zz), m12 = 2 * (yz - wx);
    float m20 = 2 * (xz - wy), m21 = 2 * (yz + wx), m22 = 1 - 2 * (xx + yy);
    Vec3 centre{pose.position.x + m00 * c.x + m01 * c.y + m02 * c.z,
                pose.position.y + m10 * c.x + m11 * c.y + m12 * c.z,
                pose.position.z + m20 * c.x + m21 * c.y + m22 * c.z};
    Vec3 we{std::fabs(m00) * e.x + std::fabs(m01) * e.y + std::fabs(m02) * e.z,
            std::fabs(m10) * e.x + std::fabs(m11) * e.y + std::fabs(m12) * e.z,
            std::fabs(m20) * e.x + std::fabs(m21) * e.y + std::fabs(m22) * e.z};
    return {centre, we};
}

bool Renderer::isVisible() const { return world().render().isVisible(*this); }
void Renderer::onAttach() { world().render().addRenderer(*this); }
void Renderer::onDetach() { world().render().removeRenderer(*this); }
void Renderer::onActivityChanged(bool active) { world().render().setRendererActive(*this, active); }

void RenderWorld::addCamera(Camera& c) { cameras_.push_back(&c); }
void RenderWorld::removeCamera(Camera& c) { std::erase(cameras_, &c); }

bool RenderWorld::hasSlot(const Renderer& r) const {
    return r.renderSlot >= 0 && r.renderSlot < int(renderers_.size()) &&
           renderers_[size_t(r.renderSlot)] == &r;
}

void RenderWorld::addRenderer(Renderer& r) {
    r.renderSlot = static_cast<int>(renderers_.size());
    renderers_.push_back(&r);
    live_.push_back(r.gameObject().activeInHierarchy() ? 1 : 0);
    seen_.push_back(r.visible_ ? 1 : 0);
    listens_.push_back(r.gameObject().hasVisibilityListeners() ? 1 : 0);
    bounds_.emplace_back();
    // The watched list changes only for a renderer that is followed from the start (its object
    // already listens), and then only rarely: effects and scenery made every frame leave it be.
    if (listens_.back() && (live_.back() || seen_.back())) watchedStale_ = true;
    liveStale_ = true;
}

void RenderWorld::visibilityListenersChanged(GameObject& obj) {
    const bool listens = obj.hasVisibilityListeners();
    for (const auto& c : obj.components()) {
        auto* r = dynamic_cast<Renderer*>(c.get());
        if (!r || !hasSlot(*r)) continue;
        const size_t i = size_t(r->renderSlot);
        if (listens_[i] == (listens ? 1 : 0)) continue;
        // From now on the pass reports changes, starting from what the cameras see now: a
        // listener added to an object in view hears nothing until it leaves.
        if (listens) r->visible_ = seenNow(*r);
        seen_[i] = r->visible_ ? 1 : 0;
        listens_[i] = listens ? 1 : 0;
        watchedStale_ = true;
    }
}

const std::vector<uint32_t>& RenderWorld::liveSlots() {
    if (liveStale_) {
        liveList_.clear();
        for (uint32_t i = 0; i < renderers_.size(); ++i)
            if (live_[i] && renderers_[i]) liveList_.push_back(i);
        liveStale_ = false;
    }
    return liveList_;
}

bool RenderWorld::isVisible(const Renderer& r) {
    if (hasSlot(r) && listens_[size_t(r.renderSlot)]) return r.visible_;
    return seenNow(r);
}

bool RenderWorld::seenNow(const Renderer& r) {
    if (!r.isActiveAndEnabled() || views_.empty()) return false;
    const Bounds b = boundsOf(r);
    const uint32_t layerBit = 1u << (r.gameObject().layer() & 31);
    for (const VisibilityView& v : views_)
        if ((v.mask & layerBit) && v.frustum.intersects(b)) return true;
    return false;
}

Bounds RenderWorld::boundsOf(const Renderer& r) {
    int slot = r.renderSlot;
    if (!hasSlot(r)) return r.worldBounds();
    CachedBounds& c = bounds_[size_t(slot)];
    uint32_t version = r.gameObject().poseVersion();
    const Bounds& local = r.localBounds;
    if (!c.valid || c.poseVersion != version || c.local.center != local.center ||
        c.local.extents != local.extents) {
        c = {true, version, local, r.worldBounds()};
    }
    return c.world;
}

void RenderWorld::setRendererActive(Renderer& r, bool active) {
    if (!hasSlot(r)) return;
    live_[size_t(r.renderSlot)] = active ? 1 : 0;
    // A switched-off object is not read for a while, and its pose version may come round again.
    if (!active) bounds_[size_t(r.renderSlot)].valid = false;
    // A listening renderer switched on joins the watched list; one switched off stays on it until
    // it is no longer seen either (updateSlot drops it then).
    if (active && listens_[size_t(r.renderSlot)]) watch(uint32_t(r.renderSlot));
    liveStale_ = true;
}

void RenderWorld::watch(uint32_t slot) {
    if (watchedStale_) return;
    // During the pass the list being walked is left alone, as before: the rebuild after it
    // picks the slot up, and the pass reaches it only if a callback made it.
    if (updating_) {
        watchedStale_ = true;
        return;
    }
    auto it = std::lower_bound(watched_.begin(), watched_.end(), slot);
    if (it == watched_.end() || *it != slot) watched_.insert(it, slot);
}

void RenderWorld::removeRenderer(Renderer& r) {
    if (hasSlot(r)) {
        renderers_[r.renderSlot] = nullptr;
        ++nullRenderers_;
        // A removed slot left in the watched list reads as null and is passed over; it goes
        // when the slots are compacted.
        liveStale_ = true;
    }
    r.renderSlot = -1;
}

Camera* RenderWorld::mainCamera() const {
    Camera* first = nullptr;
    for (Camera* c : cameras_) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> RenderWorld::activeCameras() const {
    std::vector<Camera*> out;
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

void RenderWorld::updateVisibility() {
    if (nullRenderers_ > 64 && nullRenderers_ * 4 > renderers_.size()) {
        size_t kept = 0;
        for (size_t i = 0; i < renderers_.size(); ++i) {
            if (!renderers_[i]) continue;
            renderers_[kept] = renderers_[i];
            live_[kept] = live_[i];
            seen_[kept] = seen_[i];
            listens_[kept] = listens_[i];
            bounds_[kept] = bounds_[i];
            renderers_[kept]->renderSlot = static_cast<int>(kept);
            ++kept;
        }
        renderers_.resize(kept);
        live_.resize(kept);
        seen_.resize(kept);
        listens_.resize(kept);
        bounds_.resize(kept);
        nullRenderers_ = 0;
        watchedStale_ = true;
        liveStale_ = true;
    }
    if (watchedStale_) {
        watched_.clear();
        for (uint32_t i = 0; i < renderers_.size(); ++i)
            if (isWatched(i)) watched_.push_back(i);
        watchedStale_ = false;
        droppedOut_ = false;
    }
    // A renderer is seen when any camera sees it, so the views need no drawing order.
    views_.clear();
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) views_.push_back({c->frustum(), c->cullingMask});

    // A visibility callback may add or remove renderers, which only marks the list stale:
    // removed ones read as null, added ones are looked at after the list.
    updating_ = true;
    const size_t known = renderers_.size();
    for (size_t k = 0; k < watched_.size(); ++k) updateSlot(watched_[k]);
    for (size_t i = known; i < renderers_.size(); ++i) updateSlot(i);
    updating_ = false;
    // Those that are neither seen nor active any more leave the list; the list is short, so
    // this costs nothing next to a walk over every renderer.
    if (droppedOut_ && !watchedStale_) std::erase_if(watched_, [this](uint32_t i) { return !isWatched(i); });
    droppedOut_ = false;
}

bool RenderWorld::isWatched(size_t i) const { return listens_[i] && (live_[i] || seen_[i]) && renderers_[i]; }

void RenderWorld::updateSlot(size_t i) {
    if (!isWatched(i)) return;
    Renderer* r = renderers_[i];
    const bool seen = seenNow(*r);
    if (seen == r->visible_) return;
    r->visible_ = seen;
    seen_[i] = seen ? 1 : 0;
    // One that is no longer seen nor active drops out of the watched list after the pass.
    if (!seen && !live_[i]) droppedOut_ = true;
    GameObject& obj = r->gameObject();
    // An object that went inactive still hears that it is no longer seen.
    for (size_t k = 0; k < obj.components().size(); ++k) {
        Component* c = obj.components()[k].get();
        if (!(c->callbackMask() & kCbVisibility) || !c->enabled()) continue;
        if (seen)
            c->OnBecameVisible();
        else
            c->OnBecameInvisible();
    }
}

}  // namespace hr
