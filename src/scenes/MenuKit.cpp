#include "scenes/MenuKit.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Utf8.h"
#include "presentation/Pulses.h"
#include "scenes/MenuArt.h"
#include "scenes/Translations.h"
#include "state/SceneNames.h"

namespace hr::menukit {
namespace {
constexpr float kCornerShare = 0.28f;    // of the shorter side, the default corner radius
constexpr float kAdvance = 0.6f;         // a bold face's average advance, in line heights
constexpr float kSwellPeak = 1.06f;      // times the holder's own size
constexpr float kSwellSpeed = 0.15f;     // scale units per real second
constexpr float kColliderDepth = 0.02f;  // world units
}  // namespace

GameObject& node(World& w, std::string name, ObjectRef parent, Vec3 local) {
    GameObject& o = w.create(std::move(name), parent);
    o.setLocalPosition(local);
    return o;
}

GameObject& plate(World& w, std::string name, ObjectRef parent, const Sheet& s, Vec2 xy, Layer layer,
                  Vec2 size, Color fill, float cornerRadius) {
    const float radius = cornerRadius >= 0 ? cornerRadius : kCornerShare * std::min(size.x, size.y);
    return image(w, std::move(name), parent, s, xy, layer, size, menuart::panel(size, radius, fill), kWhite);
}

GameObject& image(World& w, std::string name, ObjectRef parent, const Sheet& s, Vec2 xy, Layer layer,
                  Vec2 size, SpriteId sprite, Color color) {
    GameObject& o = node(w, std::move(name), parent, s.at(xy, layer));
    auto& r = o.add<SpriteRenderer>();
    r.sprite = sprite;
    r.color = color;
    r.size = size;
    r.sortingOrder = s.sort(layer);
    return o;
}

GameObject& label(World& w, std::string name, ObjectRef parent, const Sheet& s, Vec2 xy, std::string text,
                  float height, Color color, TextAnchor anchor) {
    GameObject& o = node(w, std::move(name), parent, s.at(xy, kWriting));
    auto& t = o.add<TextMesh>();
    t.text = std::move(text);
    t.characterSize = height;
    t.color = color;
    t.anchor = anchor;
    // The dark rim keeps light text readable on any background; dark text on a light card reads
    // sharper without it.
    t.outline = color.r + color.g + color.b > 1.5f;
    t.sortingOrder = s.sort(kWriting);
    addTranslations(o, t.text);
    return o;
}

void blockClicks(GameObject& o, Vec2 size) { o.add<BoxCollider>().size = {size.x, size.y, kColliderDepth}; }

// A caption shrinks to this share of its plate's width rather than run past it.
constexpr float kCaptionRoom = 0.86f;

GameObject& button(World& w, std::string_view name, ObjectRef parent, const Sheet& s, Vec2 xy, Vec2 size,
                   Color fill, std::string caption, float captionHeight) {
    GameObject& b = plate(w, std::string(name), parent, s, xy, kInset, size, fill);
    b.setTag(std::string(tags::kButton));
    blockClicks(b, size);
    if (!caption.empty()) {
        // The caption sits on the plate's own sheet position, one layer nearer.
        GameObject& c = label(w, "caption", b.ref(), s, {0, 0}, std::move(caption), captionHeight);
        c.setLocalPosition({0, 0, -kLayerStep});
        // A longer translation shrinks to stay on its plate.
        c.get<TextMesh>()->maxWidth = size.x * kCaptionRoom;
    }
    return b;
}

GameObject& swelling(World& w, std::string name, ObjectRef parent, const Sheet& s, Vec2 xy) {
    GameObject& holder = node(w, std::move(name), parent, s.at(xy, kBackdrop));
    auto& z = holder.add<ButtonZ>();
    z.scale = kSwellPeak;
    z.speed = kSwellSpeed;
    return holder;
}

BehindPlane behindPlane(Vec2 xy, float extraDepth, float planeDistance) {
    const float scale = (planeDistance + extraDepth) / planeDistance;
    return {{xy.x * scale, xy.y * scale, extraDepth}, scale};
}

float textWidth(std::string_view text, float height) {
    size_t longest = 0, current = 0;
    for (char32_t c : utf8::decode(text)) {
        if (c == U'\n') {
            current = 0;
            continue;
        }
        longest = std::max(longest, ++current);
    }
    return kAdvance * height * float(longest);
}

}  // namespace hr::menukit
