#pragma once
// The soft round shadow under an object: a flat disc on the ground below the object's world
// bounds, fading as the object rises. Flat objects (the ground itself, decals) and very large
// ones cast none.
#include <optional>

#include "platform/render/Bounds.h"
#include "platform/render/InstanceBatching.h"

namespace hr {

struct BlobShadowSettings {
    float groundY = 0;
    float opacity = 0.42f;
    float fadeHeight = 3.0f;  // units above the ground where the shadow is gone
    float maxRadius = 4.0f;   // larger objects cast no blob
    float minHeight = 0.05f;  // objects flatter than this cast no blob
    float spread = 1.8f;      // disc radius per unit of the object's half extent
};

// The disc as an instance of a unit x-z plane (scale and position in `model`, black with the
// shadow's opacity in `color`), or nothing.
std::optional<InstanceData> blobShadow(const Bounds& worldBounds, const BlobShadowSettings& settings = {});

}  // namespace hr
