#pragma once
// Text components. Texts are UTF-8 and may carry line breaks ("\n").
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace hr {

enum class TextAnchor { Center, Left, Right };

// What every drawn text has: UTF-8 text, colour, line height in world units, anchor and outline.
class TextRenderer : public Renderer {
public:
    std::string text;
    Color color = Color::white();
    float characterSize = 1.0f;
    TextAnchor anchor = TextAnchor::Center;
    bool outline = true;  // a dark rim keeps text readable on any background
    // Above 0: a line wider than this (world units, in the object's plane) makes the whole text
    // shrink until it fits, so a longer translation stays inside its button or band.
    float maxWidth = 0;
    void Awake() override { localBounds = {{}, {4 * characterSize, characterSize, 0.01f}}; }
};

// Text drawn in the object's x-y plane; `characterSize` is the height of one line in world units.
class TextMesh final : public Behaviour<TextMesh, TextRenderer> {
public:
    RenderKind kind() const override { return RenderKind::TextMesh; }
};

// Text on a screen canvas: the same as a text mesh, placed in front of a UI camera.
class CanvasText : public Behaviour<CanvasText, TextRenderer> {
public:
    RenderKind kind() const override { return RenderKind::CanvasText; }
};

// A one-line text-input field: shows `text` (or `placeholder` when empty); while focused the
// backend appends typed characters and handles backspace.
class TextInputField : public Behaviour<TextInputField, Renderer> {
public:
    std::string text;
    std::string placeholder;
    Color color = Color::black();
    Color background = Color::white();
    float characterSize = 1.0f;
    Vec2 size{6, 1.2f};
    size_t maxLength = 16;
    bool focused = false;
    RenderKind kind() const override { return RenderKind::TextField; }
    void Awake() override { localBounds = {{}, {size.x * 0.5f, size.y * 0.5f, 0.01f}}; }
};

}  // namespace hr
