#pragma once
// The building blocks of the menu's and the first scene's screens: plates, labels, icons and
// buttons laid out on a flat sheet facing the camera. A sheet stacks its parts in layers toward
// the camera and draws later layers over earlier ones; one sheet draws over another by its order.
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"
#include "platform/render/Sprite.h"
#include "platform/render/Text.h"

namespace hr {

class GameObject;
class World;

namespace menukit {

enum Layer : int { kBackdrop = 0, kCard = 1, kInset = 2, kWriting = 3, kCover = 4 };
inline constexpr float kLayerStep = 0.004f;  // world units toward the camera per layer

// Palette, shared with the match screens' look: bright colours that read on a small screen.
inline constexpr Color kInk{0.12f, 0.14f, 0.22f, 1};
inline constexpr Color kPanel{0.99f, 0.97f, 0.92f, 1};
inline constexpr Color kShade{0.02f, 0.03f, 0.08f, 0.72f};
inline constexpr Color kGo{0.20f, 0.78f, 0.32f, 1};
inline constexpr Color kNo{0.55f, 0.60f, 0.70f, 1};
inline constexpr Color kGoldText{1.0f, 0.82f, 0.15f, 1};
inline constexpr Color kOrange{1.0f, 0.55f, 0.12f, 1};
inline constexpr Color kSky{0.18f, 0.55f, 0.95f, 1};
inline constexpr Color kBerry{0.90f, 0.22f, 0.45f, 1};
inline constexpr Color kPurple{0.56f, 0.35f, 0.90f, 1};
inline constexpr Color kPill{0.08f, 0.10f, 0.18f, 0.78f};
inline constexpr Color kBadge{0.95f, 0.16f, 0.16f, 1};
inline constexpr Color kWhite = Color::white();

struct Sheet {
    int order = 100;  // draw order of the sheet's lowest layer
    int sort(Layer layer) const { return order + 10 * int(layer); }
    Vec3 at(Vec2 xy, Layer layer) const { return {xy.x, xy.y, -kLayerStep * float(int(layer))}; }
};

// An empty node at a local position.
GameObject& node(World& w, std::string name, ObjectRef parent, Vec3 local);
// A rounded plate drawn in `fill` and shown untinted, so a white tint shows it as drawn.
GameObject& plate(World& w, std::string name, ObjectRef parent, const Sheet& s, Vec2 xy, Layer layer,
                  Vec2 size, Color fill, float cornerRadius = -1);
// A sprite tinted `color`.
GameObject& image(World& w, std::string name, ObjectRef parent, const Sheet& s, Vec2 xy, Layer layer,
                  Vec2 size, SpriteId sprite, Color color);
GameObject& label(World& w, std::string name, ObjectRef parent, const Sheet& s, Vec2 xy, std::string text,
                  float height, Color color = kWhite, TextAnchor anchor = TextAnchor::Center);
// A clickable plate: tag "Button", a collider for the pointer's ray, a caption when given.
GameObject& button(World& w, std::string_view name, ObjectRef parent, const Sheet& s, Vec2 xy, Vec2 size,
                   Color fill, std::string caption = {}, float captionHeight = 0.12f);
// A collider that takes the pointer's ray without being a button: it keeps clicks from what
// lies behind it.
void blockClicks(GameObject& o, Vec2 size);
// A slow swell on real time that draws the eye, on a holder so a press bounce never fights it.
GameObject& swelling(World& w, std::string name, ObjectRef parent, const Sheet& s, Vec2 xy);

// Where to put a thing `extraDepth` world units behind a screen plane that stands `planeDistance`
// in front of the camera, so that it is seen at `xy` of the plane (the screen's centre on the
// camera's axis), and how much larger it must be to look its size there.
struct BehindPlane {
    Vec3 local;
    float scale;
};
BehindPlane behindPlane(Vec2 xy, float extraDepth, float planeDistance);

// How wide a text of `height` is estimated to run: the longest line's characters times the
// average advance of the face.
float textWidth(std::string_view text, float height);

}  // namespace menukit
}  // namespace hr
