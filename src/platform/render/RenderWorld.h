#pragma once
// Render-side registry of a world: its cameras and renderers, and the visibility pass that tells
// components when their object became visible to any camera or invisible to all.
//
// The pass follows only the renderers of objects that listen (a farmer waking when seen): the
// thousands of pets cost it nothing. Whether any other renderer is seen is worked out when asked,
// against the cameras of the last pass, and a backend culls what it draws for each camera itself.
#include <cstdint>
#include <vector>

#include "platform/core/ObjectRef.h"
#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"

namespace hr {

class World;
class GameObject;
class Renderer;

// One camera as the visibility pass sees it.
struct VisibilityView {
    Frustum frustum;
    uint32_t mask;
};

class RenderWorld {
public:
    explicit RenderWorld(World& world) : world_(world) {}

    void addCamera(Camera& c);
    void removeCamera(Camera& c);
    void addRenderer(Renderer& r);
    void removeRenderer(Renderer& r);
    void setRendererActive(Renderer& r, bool active);
    // An object gained its first or lost its last visibility callback.
    void visibilityListenersChanged(GameObject& obj);

    // The first active camera tagged "MainCamera", else the first active camera, else null.
    Camera* mainCamera() const;
    // Active cameras, ordered by depth (drawing order).
    std::vector<Camera*> activeCameras() const;
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    // The slots in renderers() whose objects are active, in slot order.
    const std::vector<uint32_t>& liveSlots();
    // The renderer's world bounds, recomputed only when its object's pose or its local bounds
    // changed since the last call.
    Bounds boundsOf(const Renderer& r);
    // Seen by a camera of the last pass (see Renderer::isVisible).
    bool isVisible(const Renderer& r);

    void updateVisibility();

private:
    [[maybe_unused]] World& world_;  // the world this render side belongs to
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;  // may hold nulls between compactions
    size_t nullRenderers_ = 0;
    std::vector<uint8_t> live_;     // per slot: 1 while the renderer's object is active
    std::vector<uint8_t> seen_;     // per slot: the renderer's visible flag, read without touching it
    std::vector<uint8_t> listens_;  // per slot: its object has a visibility callback
    struct CachedBounds {
        bool valid = false;
        uint32_t poseVersion = 0;
        Bounds local, world;
    };
    std::vector<CachedBounds> bounds_;  // per slot
    // The slots the visibility pass looks at (listening, and active or still marked seen), in
    // slot order; the thousands of pooled and unheard renderers are not even read.
    std::vector<uint32_t> watched_;
    bool watchedStale_ = true;
    bool updating_ = false;    // the visibility pass is walking watched_
    bool droppedOut_ = false;  // a watched slot stopped qualifying during the pass
    std::vector<uint32_t> liveList_;
    bool liveStale_ = true;
    std::vector<VisibilityView> views_;  // the cameras of the last pass

    void updateSlot(size_t i);
    // Listening, and active or still marked seen, and not removed: the slots the pass follows.
    bool isWatched(size_t i) const;
    // Adds the slot to the watched list, in slot order.
    void watch(uint32_t slot);
    bool seenNow(const Renderer& r);
    bool hasSlot(const Renderer& r) const;
};

}  // namespace hr
