#pragma once
// Groups mesh renderers into instance batches: every copy of one (mesh, sub-mesh, material)
// becomes one instance of one batch, so a crowd of a thousand pets costs a few draw calls. Pure
// data in, pure data out: the GL backend uploads `instances` as they are and draws each batch.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace hr {

using Mat4 = std::array<float, 16>;  // column-major

// Translation * rotation * scale.
Mat4 modelMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale);

struct MeshDrawItem {
    MeshId mesh = 0;
    uint32_t subMeshCount = 1;
    const Material* materials = nullptr;  // one per sub-mesh; fewer repeat the last one
    uint32_t materialCount = 0;
    Mat4 model{};
};

struct InstanceData {
    float model[16];
    float color[4];
};

struct InstanceBatch {
    MeshId mesh = 0;
    uint32_t subMesh = 0;
    Material material;
    bool transparent = false;  // drawn after the opaque batches, blended
    bool mirrored = false;     // a negative scale turns the triangles' winding round
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
};

struct BatchSet {
    std::vector<InstanceBatch> batches;   // opaque first, then transparent; each in first-seen order
    std::vector<InstanceData> instances;  // contiguous per batch
};

// A model matrix that mirrors (negative determinant).
bool isMirrored(const Mat4& model);
// Fully transparent materials and items without a mesh draw nothing and make no batch.
BatchSet buildInstanceBatches(std::span<const MeshDrawItem> items);

}  // namespace hr
