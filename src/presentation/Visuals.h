#pragma once
// Small helpers for on-screen bits: a label's text, an image's tint and sprite. An
// image is a SpriteRenderer or a fillable Image; a label is a TextMesh or a CanvasText. A missing
// object or component is skipped.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"

namespace hr::presentation {

inline void showText(const ObjectRef& label, const std::string& value) {
    GameObject* o = label.get();
    if (!o) return;
    if (auto* t = o->get<TextMesh>()) t->text = value;
    if (auto* t = o->get<CanvasText>()) t->text = value;
}

inline void tint(const ObjectRef& image, Color color) {
    GameObject* o = image.get();
    if (!o) return;
    if (auto* s = o->get<SpriteRenderer>()) s->color = color;
    if (auto* s = o->get<Image>()) s->color = color;
}

inline void setSprite(const ObjectRef& image, SpriteId sprite) {
    GameObject* o = image.get();
    if (!o) return;
    if (auto* s = o->get<SpriteRenderer>()) s->sprite = sprite;
    if (auto* s = o->get<Image>()) s->sprite = sprite;
}

}  // namespace hr::presentation
