#pragma once
// Meshes made in code. A mesh is immutable once added to the library and is named by a MeshId
// (0 = none); sub-meshes map one-to-one onto a renderer's materials.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace hr {

using MeshId = uint32_t;

struct Vertex {
    Vec3 position;
    Vec3 normal;
};

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;   // triangles
    std::vector<SubMesh> subMeshes;  // at least one
    Bounds bounds;
};

// Process-wide library of meshes; ids stay valid for the whole run.
class MeshLibrary {
public:
    static MeshId add(MeshData data);
    static const MeshData* get(MeshId id);
    static size_t count();
    // Built-in unit primitives, made on first use.
    static MeshId cube();      // 1 x 1 x 1, centred
    static MeshId sphere();    // diameter 1
    static MeshId cylinder();  // diameter 1, height 1, centred
    static MeshId cone();      // base diameter 1, height 1, base at y = -0.5
    static MeshId plane();     // 1 x 1 in x-z, facing up
    static MeshId quad();      // 1 x 1 in x-y, facing -z (toward a camera looking along +z)
};

namespace meshgen {
MeshData box(Vec3 size, Vec3 center = {});
MeshData sphere(float radius, int rings = 10, int segments = 16, Vec3 center = {});
MeshData cylinder(float radius, float height, int segments = 16, Vec3 center = {});
MeshData cone(float radius, float height, int segments = 16, Vec3 baseCenter = {});
MeshData plane(float width, float depth);
MeshData quad(float width, float height);
// Appends `part` (moved, turned and scaled) into sub-mesh `subMesh` of `into`, creating sub-meshes
// as needed. Build multi-material models by merging parts.
void merge(MeshData& into, const MeshData& part, int subMesh, Vec3 offset = {},
           Quat rotation = Quat::identity(), Vec3 scale = Vec3::one());
// Recomputes bounds from the vertices.
void computeBounds(MeshData& mesh);
}  // namespace meshgen

}  // namespace hr
