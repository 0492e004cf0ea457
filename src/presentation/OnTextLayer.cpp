/*
 * Start resolves the draw order, stores it back in Order and writes it to a single renderer.
 */
#include "presentation/OnTextLayer.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Text.h"

namespace hr {
namespace {

constexpr int kDefaultTextOrder = 600;

Renderer* meshRendererOf(const GameObject& object) {
    // The mesh renderer wins when an object has both kinds.
    if (auto* mesh = object.get<MeshRenderer>()) return mesh;
    return object.get<TextMesh>();
}

}  // namespace

void OnTextLayer::Start() {
    if (Order == 0) Order = kDefaultTextOrder;
    if (Renderer* renderer = meshRendererOf(gameObject())) renderer->sortingOrder = Order;
}

}  // namespace hr
