#include "platform/render/BlobShadow.h"

#include <algorithm>
#include <cstring>

namespace hr {

std::optional<InstanceData> blobShadow(const Bounds& b, const BlobShadowSettings& s) {
    float radius = std::max(b.extents.x, b.extents.z);
    if (b.extents.y * 2 < s.minHeight || radius > s.maxRadius || radius <= 0) return std::nullopt;
    float height = b.min().y - s.groundY;
    // Buried deeper than its own height: under the field, nothing to see.
    if (height < -b.extents.y * 2 || height >= s.fadeHeight) return std::nullopt;
    float fade = 1.0f - std::max(0.0f, height) / s.fadeHeight;
    float grow = 1.0f + 0.3f * std::max(0.0f, height) / s.fadeHeight;  // higher is softer and wider

    InstanceData d{};
    Mat4 m = modelMatrix({b.center.x, s.groundY + 0.02f, b.center.z}, Quat::identity(),
                         {b.extents.x * 2 * s.spread * grow, 1, b.extents.z * 2 * s.spread * grow});
    std::memcpy(d.model, m.data(), sizeof d.model);
    setInstanceColor(d, {0, 0, 0, s.opacity * fade});
    return d;
}

}  // namespace hr
