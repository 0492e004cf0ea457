#pragma once
// Render-side registry of a world: its cameras and renderers, and the visibility pass that tells
// components when their object became visible to any camera or invisible to all.
#include <cstdint>
#include <vector>

#include "platform/core/ObjectRef.h"
#include "platform/render/Bounds.h"

namespace hr {

class World;
class Camera;
class Renderer;
struct VisibilityView;

class RenderWorld {
public:
    explicit RenderWorld(World& world) : world_(world) {}

    void addCamera(Camera& c);
    void removeCamera(Camera& c);
    void addRenderer(Renderer& r);
    void removeRenderer(Renderer& r);
    void setRendererActive(Renderer& r, bool active);

    // The first active camera tagged "MainCamera", else the first active camera, else null.
    Camera* mainCamera() const;
    // Active cameras, ordered by depth (drawing order).
    std::vector<Camera*> activeCameras() const;
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    // The renderer's world bounds, recomputed only when its object's pose or its local bounds
    // changed since the last call.
    Bounds boundsOf(const Renderer& r);

    void updateVisibility();

private:
    World& world_;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;  // may hold nulls between compactions
    size_t nullRenderers_ = 0;
    std::vector<uint8_t> live_;  // per slot: 1 while the renderer's object is active
    std::vector<uint8_t> seen_;  // per slot: the renderer's visible flag, read without touching it
    struct CachedBounds {
        bool valid = false;
        uint32_t poseVersion = 0;
        Bounds local, world;
    };
    std::vector<CachedBounds> bounds_;  // per slot
    // The slots the visibility pass looks at (active or still marked seen), in slot order; the
    // thousands of pooled renderers are not even read.
    std::vector<uint32_t> watched_;
    bool watchedStale_ = true;

    void updateSlot(size_t i, const std::vector<VisibilityView>& views);
};

}  // namespace hr
