#pragma once
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace hr {

// A flat image in the object's x-y plane, `size` world units wide and high, tinted by `color`.
// No sprite draws nothing.
class SpriteRenderer final : public Behaviour<SpriteRenderer, Renderer> {
public:
    SpriteId sprite = 0;
    Color color = Color::white();
    Vec2 size{1, 1};
    RenderKind kind() const override { return RenderKind::Sprite; }
    void Awake() override { localBounds = {{}, {size.x * 0.5f, size.y * 0.5f, 0.01f}}; }
};

// A fillable image: like a sprite, drawn only up to `fillAmount` (0 to 1) from the left, or as a
// pie from the top when radial.
class Image : public Behaviour<Image, Renderer> {
public:
    SpriteId sprite = 0;
    Color color = Color::white();
    Vec2 size{1, 1};
    float fillAmount = 1.0f;
    bool radial = false;
    RenderKind kind() const override { return RenderKind::Image; }
    void Awake() override { localBounds = {{}, {size.x * 0.5f, size.y * 0.5f, 0.01f}}; }
};

}  // namespace hr
