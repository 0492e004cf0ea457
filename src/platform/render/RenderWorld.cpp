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
    Quat q = pose.rotation;
    // Extents of the rotated box: the absolute rotation matrix applied to the half sizes.
    Vec3 ax = q * Vec3::right(), ay = q * Vec3::up(), az = q * Vec3::forward();
    Vec3 we{std::fabs(ax.x) * e.x + std::fabs(ay.x) * e.y + std::fabs(az.x) * e.z,
            std::fabs(ax.y) * e.x + std::fabs(ay.y) * e.y + std::fabs(az.y) * e.z,
            std::fabs(ax.z) * e.x + std::fabs(ay.z) * e.y + std::fabs(az.z) * e.z};
    return {pose.apply(localBounds.center), we};
}

void Renderer::onAttach() { world().render().addRenderer(*this); }
void Renderer::onDetach() { world().render().removeRenderer(*this); }
void Renderer::onActivityChanged(bool active) { world().render().setRendererActive(*this, active); }

void RenderWorld::addCamera(Camera& c) { cameras_.push_back(&c); }
void RenderWorld::removeCamera(Camera& c) { std::erase(cameras_, &c); }

void RenderWorld::addRenderer(Renderer& r) {
    r.renderSlot = static_cast<int>(renderers_.size());
    renderers_.push_back(&r);
    live_.push_back(r.gameObject().activeInHierarchy() ? 1 : 0);
    seen_.push_back(r.visible_ ? 1 : 0);
    bounds_.emplace_back();
    watchedStale_ = true;
}

Bounds RenderWorld::boundsOf(const Renderer& r) {
    int slot = r.renderSlot;
    if (slot < 0 || slot >= int(renderers_.size()) || renderers_[slot] != &r) return r.worldBounds();
    CachedBounds& c = bounds_[size_t(slot)];
    uint32_t version = r.gameObject().poseVersion();
    const Bounds& local = r.localBounds;
    if (!c.valid || c.poseVersion != version || c.local.center != local.center || c.local.extents != local.extents) {
        c = {true, version, local, r.worldBounds()};
    }
    return c.world;
}

void RenderWorld::setRendererActive(Renderer& r, bool active) {
    if (r.renderSlot < 0 || r.renderSlot >= int(renderers_.size()) || renderers_[r.renderSlot] != &r) return;
    live_[size_t(r.renderSlot)] = active ? 1 : 0;
    // A switched-off object is not read for a while, and its pose version may come round again.
    if (!active) bounds_[size_t(r.renderSlot)].valid = false;
    watchedStale_ = true;
}

void RenderWorld::removeRenderer(Renderer& r) {
    if (r.renderSlot >= 0 && r.renderSlot < int(renderers_.size()) && renderers_[r.renderSlot] == &r) {
        renderers_[r.renderSlot] = nullptr;
        ++nullRenderers_;
        watchedStale_ = true;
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

struct VisibilityView {
    Frustum frustum;
    uint32_t mask;
};

void RenderWorld::updateVisibility() {
    if (nullRenderers_ > 64 && nullRenderers_ * 4 > renderers_.size()) {
        size_t kept = 0;
        for (size_t i = 0; i < renderers_.size(); ++i) {
            if (!renderers_[i]) continue;
            renderers_[kept] = renderers_[i];
            live_[kept] = live_[i];
            seen_[kept] = seen_[i];
            bounds_[kept] = bounds_[i];
            renderers_[kept]->renderSlot = static_cast<int>(kept);
            ++kept;
        }
        renderers_.resize(kept);
        live_.resize(kept);
        seen_.resize(kept);
        bounds_.resize(kept);
        nullRenderers_ = 0;
        watchedStale_ = true;
    }
    if (watchedStale_) {
        watched_.clear();
        for (uint32_t i = 0; i < renderers_.size(); ++i)
            if (renderers_[i] && (live_[i] || seen_[i])) watched_.push_back(i);
        watchedStale_ = false;
    }
    std::vector<VisibilityView> views;
    for (Camera* c : activeCameras()) views.push_back({c->frustum(), c->cullingMask});

    // A visibility callback may add or remove renderers, which only marks the list stale:
    // removed ones read as null, added ones are looked at after the list.
    const size_t known = renderers_.size();
    for (size_t k = 0; k < watched_.size(); ++k) updateSlot(watched_[k], views);
    for (size_t i = known; i < renderers_.size(); ++i) updateSlot(i, views);
}

void RenderWorld::updateSlot(size_t i, const std::vector<VisibilityView>& views) {
    Renderer* r = renderers_[i];
    if (!r || !(live_[i] || seen_[i])) return;
    bool seen = false;
    if (r->isActiveAndEnabled()) {
        Bounds b = boundsOf(*r);
        uint32_t layerBit = 1u << (r->gameObject().layer() & 31);
        for (const VisibilityView& v : views)
            if ((v.mask & layerBit) && v.frustum.intersects(b)) {
                seen = true;
                break;
            }
    }
    if (seen == r->visible_) return;
    r->visible_ = seen;
    seen_[i] = seen ? 1 : 0;
    // One that is no longer seen nor active drops out of the watched list.
    if (!seen && !live_[i]) watchedStale_ = true;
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
