/*
 * Focus is kept in the fields' own focused flags, so each call from outside walks the world's
 * renderers to find the fields. focusAt() sets the flags from a screen point; type() and
 * backspace() then edit the first focused field found, and do nothing without one.
 */
#include "backends/sdl/TextFieldInput.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Text.h"
#include "platform/render/Utf8.h"

namespace hr::textinput {
namespace {

// Inactive or disabled fields are skipped: they cannot be hit, typed into or have their flag
// changed.
template <class F>
void forEachField(World& world, F&& f) {
    for (Renderer* r : world.render().renderers())
        if (auto* field = dynamic_cast<TextInputField*>(r); field && field->isActiveAndEnabled()) f(*field);
}

bool hit(World& world, const TextInputField& field, Vec2 p) {
    const GameObject& o = field.gameObject();
    const uint32_t layerBit = 1u << (o.layer() & 31);
    std::vector<Camera*> cams = world.render().activeCameras();
    // The camera drawn last is on top, so it is asked first.
    for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
        if (!((*it)->cullingMask & layerBit)) continue;
        // The box starts inside out, so the first corner sets both ends. It ends up upright around
        // all four projected corners, thus larger than a field that appears rotated.
        Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
        bool inFront = true;
        for (Vec2 c : {Vec2{-0.5f, -0.5f}, Vec2{0.5f, -0.5f}, Vec2{0.5f, 0.5f}, Vec2{-0.5f, 0.5f}}) {
            Vec3 s = (*it)->worldToScreenPoint(o.transformPoint({c.x * field.size.x, c.y * field.size.y, 0}));
            inFront = inFront && s.z > 0;
            lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
            hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
        }
        // The first camera with all four corners in front decides alone, even on a miss; otherwise
        // the next one is asked.
        if (inFront) return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
    return false;
}

}  // namespace

TextInputField* focusAt(World& world, Vec2 p) {
    TextInputField* chosen = nullptr;
    forEachField(world, [&](TextInputField& f) {
        if (!chosen && hit(world, f, p)) chosen = &f;
    });
    forEachField(world, [&](TextInputField& f) { f.focused = &f == chosen; });
    return chosen;
}

TextInputField* focused(World& world) {
    TextInputField* found = nullptr;
    forEachField(world, [&](TextInputField& f) {
        if (!found && f.focused) found = &f;
    });
    return found;
}

void unfocusAll(World& world) {
    forEachField(world, [](TextInputField& f) { f.focused = false; });
}

void type(World& world, std::string_view text) {
    TextInputField* f = focused(world);
    if (!f) return;
    for (char32_t c : utf8::decode(text)) {
        // Checked before each character: with 9 of 10 used, "abc" adds only "a".
        if (utf8::length(f->text) >= f->maxLength) break;
        if (c < 0x20 || c == 0x7F) continue;
        utf8::append(f->text, c);
    }
}

void backspace(World& world) {
    if (TextInputField* f = focused(world)) utf8::popBack(f->text);
}

}  // namespace hr::textinput
