#pragma once
// Hands a renderer to `visit` as the concrete class its kind names. The one place that turns a
// kind into a class: the drawing code lists one overload per class it draws, and a kind without
// a case here is a compiler warning (an error in our builds).
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"

namespace hr {

template <class Visitor>
void visitRenderer(const Renderer& r, Visitor&& visit) {
    switch (r.kind()) {
        case RenderKind::Mesh:
            visit(static_cast<const MeshRenderer&>(r));
            return;
        case RenderKind::Sprite:
            visit(static_cast<const SpriteRenderer&>(r));
            return;
        case RenderKind::Image:
            visit(static_cast<const Image&>(r));
            return;
        case RenderKind::TextMesh:
            visit(static_cast<const TextMesh&>(r));
            return;
        case RenderKind::CanvasText:
            visit(static_cast<const CanvasText&>(r));
            return;
        case RenderKind::TextField:
            visit(static_cast<const TextInputField&>(r));
            return;
    }
}

// Builds one visitor from several lambdas, one per renderer class.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang before 17, emscripten's).
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace hr
