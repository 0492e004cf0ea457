#pragma once
// Groups mesh renderers into instance batches. Colours travel with each instance, four of them,
// one per sub-mesh slot, and every vertex knows its sub-mesh: a crowd of pets dressed in ten
// crowds' colours is one draw of their whole mesh, and a leader of three materials one draw too.
// A batch is one (mesh, way of drawing) pair: the whole mesh at once when its sub-meshes tile its
// indices and share one lighting and no transparency, else one sub-mesh. Pure data in, pure data
// out: the GL backend uploads `instances` as they are and draws each batch.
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

// Sub-mesh slots an instance carries colours for; a vertex of sub-mesh s takes slot min(s, 3).
constexpr uint32_t kColorSlots = 4;

struct InstanceData {
    float model[16];
    uint8_t colors[kColorSlots][4];  // RGBA, 0-255
};

// Every slot of the instance in one colour (shadows, particles, a single sub-mesh's batch).
void setInstanceColor(InstanceData& instance, const Color& color);
void setInstanceColor(InstanceData& instance, uint32_t slot, const Color& color);
Color instanceColor(const InstanceData& instance, uint32_t slot);

// A mesh as the GPU gets it for whole-mesh draws: each vertex carries the colour slot of its
// sub-mesh, min(sub-mesh, kColorSlots - 1). A vertex that sub-meshes of different slots share is
// copied for the later ones, whose indices move to the copy; sub-mesh ranges stay as they are.
struct SlottedVertex {
    Vec3 position, normal;
    float slot;
};
struct SlottedMesh {
    std::vector<SlottedVertex> vertices;
    std::vector<uint32_t> indices;
};
SlottedMesh slottedMesh(const MeshData& mesh);

// Draws every sub-mesh at once.
constexpr int32_t kWholeMesh = -1;

struct InstanceBatch {
    MeshId mesh = 0;
    int32_t subMesh = kWholeMesh;  // or the one sub-mesh drawn
    bool unlit = false;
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
// Whether an item's mesh and materials can be drawn whole: at most kColorSlots sub-meshes that
// tile the index buffer in order, all opaque with the same lighting, or a single see-through one.
bool drawsWhole(const MeshData& mesh, const MeshDrawItem& item);
// Fully transparent sub-meshes and items without a mesh draw nothing and make no batch.
BatchSet buildInstanceBatches(std::span<const MeshDrawItem> items);

}  // namespace hr
