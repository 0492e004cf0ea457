#pragma once
// Base of everything drawn: local bounds for culling, the visibility state that drives the
// became-visible / became-invisible callbacks, and a sorting order for overlays.
#include "platform/core/Component.h"
#include "platform/render/Bounds.h"

namespace hr {

// Which concrete renderer a component is, one value per class, so a backend picks the way to
// draw it with a switch instead of trying each class in turn.
enum class RenderKind { Mesh, Sprite, Image, TextMesh, CanvasText, TextField };

class Renderer : public Component {
public:
    virtual RenderKind kind() const = 0;

    Bounds localBounds;  // in the object's local frame
    int sortingOrder = 0;

    // World-space box enclosing the local bounds.
    Bounds worldBounds() const;
    // Seen by at least one camera in the last visibility pass. For an object with a visibility
    // callback that is the state the pass last reported; for any other it is worked out when
    // asked, from the bounds as they are now against the cameras of the last pass.
    bool isVisible() const;

    void onAttach() override;
    void onDetach() override;
    void onActivityChanged(bool active) override;

    int renderSlot = -1;  // engine-internal

private:
    friend class RenderWorld;
    bool visible_ = false;
};

}  // namespace hr
