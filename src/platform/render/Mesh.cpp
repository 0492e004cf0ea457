/*
 * Builds triangle meshes from formulas and keeps the finished ones in one process-wide list. The
 * generators append vertices and indices to a local MeshData, then finish() puts all indices in
 * one sub-mesh and computes the bounds, so it has to follow the last triangle. merge() joins such
 * parts into a model with several sub-meshes. MeshLibrary::add() takes the result over and returns
 * the id that get() looks up.
 */
#include "platform/render/Mesh.h"

#include <cmath>
#include <memory>
#include <utility>

namespace hr {
namespace {
// Each mesh has its own heap block, so a pointer from get() stays good when the vector grows.
std::vector<std::unique_ptr<MeshData>>& library() {
    static std::vector<std::unique_ptr<MeshData>> meshes;
    return meshes;
}

void addTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

void finish(MeshData& m) {
    m.subMeshes = {SubMesh{0, static_cast<uint32_t>(m.indices.size())}};
    meshgen::computeBounds(m);
}
}  // namespace

// An id is the position plus one: the first mesh gets 1 and sits at index 0. Bounds are stored as
// given, so hand-filled data needs computeBounds() first.
MeshId MeshLibrary::add(MeshData data) {
    if (data.subMeshes.empty()) data.subMeshes = {SubMesh{0, static_cast<uint32_t>(data.indices.size())}};
    library().push_back(std::make_unique<MeshData>(std::move(data)));
    return static_cast<MeshId>(library().size());
}

const MeshData* MeshLibrary::get(MeshId id) {
    if (id == 0 || id > library().size()) return nullptr;
    return library()[id - 1].get();
}

size_t MeshLibrary::count() { return library().size(); }

// The local static runs add() on the first call only; the other primitives below work the same
// way.
MeshId MeshLibrary::cube() {
    static MeshId id = add(meshgen::box({1, 1, 1}));
    return id;
}
MeshId MeshLibrary::sphere() {
    static MeshId id = add(meshgen::sphere(0.5f));
    return id;
}
MeshId MeshLibrary::cylinder() {
    static MeshId id = add(meshgen::cylinder(0.5f, 1.0f));
    return id;
}
MeshId MeshLibrary::cone() {
    static MeshId id = add(meshgen::cone(0.5f, 1.0f, 16, {0, -0.5f, 0}));
    return id;
}
MeshId MeshLibrary::plane() {
    static MeshId id = add(meshgen::plane(1, 1));
    return id;
}
MeshId MeshLibrary::quad() {
    static MeshId id = add(meshgen::quad(1, 1));
    return id;
}

namespace meshgen {

MeshData box(Vec3 size, Vec3 c) {
    MeshData m;
    Vec3 h = size * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Faces share no vertices, as their normals differ: 6 faces of 4 give 24 vertices.
    for (const Vec3& n : normals) {
        // Two axes spanning the face. Every generator winds its triangles so that, through the
        // camera's z flip into GL's right-handed view space, outside faces are counter-clockwise
        // on screen: GL's default front face, so back-face culling works.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 v = cross(n, u);
        auto base = static_cast<uint32_t>(m.vertices.size());
        for (int k = 0; k < 4; ++k) {
            float su = (k == 0 || k == 3) ? -1.0f : 1.0f;
            float sv = (k < 2) ? -1.0f : 1.0f;
            // A corner of the cube from -1 to 1, stretched by the half size below: for n = (1, 0,
            // 0), k = 0 gives (1, -1, -1).
            Vec3 p = n + u * su + v * sv;
            m.vertices.push_back({c + scale(p, h), n});
        }
        addTriangle(m, base, base + 2, base + 1);
        addTriangle(m, base, base + 3, base + 2);
    }
    finish(m);
    return m;
}

MeshData sphere(float r, int rings, int segments, Vec3 c) {
    MeshData m;
    for (int i = 0; i <= rings; ++i) {
        float phi = kPi * float(i) / float(rings);
        for (int j = 0; j <= segments; ++j) {
            float theta = 2 * kPi * float(j) / float(segments);
            Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            m.vertices.push_back({c + n * r, n});
        }
    }
    auto stride = static_cast<uint32_t>(segments + 1);
    // The first and last rings are the poles, a point each: the half of their quads that would
    // join two copies of the pole has no area and is left out.
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // b is one row below a: with 16 segments the stride is 17, so i = 1, j = 0 gives 17
            // and 34.
            uint32_t a = uint32_t(i) * stride + uint32_t(j), b = a + stride;
            if (i > 0) addTriangle(m, a, b, a + 1);
            if (i < rings - 1) addTriangle(m, a + 1, b, b + 1);
        }
    finish(m);
    return m;
}

namespace {
// slope, the y of a side normal before normalising, counts only with sideNormals, and ny only
// without. The last vertex repeats the first position, so callers can use j + 1 without wrapping.
void ring(MeshData& m, float r, float y, float ny, int segments, Vec3 c, bool sideNormals, float slope) {
    for (int j = 0; j <= segments; ++j) {
        float t = 2 * kPi * float(j) / float(segments);
        Vec3 n = sideNormals ? Vec3{std::cos(t), slope, std::sin(t)}.normalized() : Vec3{0, ny, 0};
        m.vertices.push_back({c + Vec3{std::cos(t) * r, y, std::sin(t) * r}, n});
    }
}
// Lays its own rim, since flat normals there keep the edge sharp. The rim must directly follow the
// centre, as the indices count from center + 1.
void cap(MeshData& m, float r, float y, float ny, int segments, Vec3 c) {
    auto center = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({c + Vec3{0, y, 0}, {0, ny, 0}});
    ring(m, r, y, ny, segments, c, false, 0);
    for (int j = 0; j < segments; ++j) {
        uint32_t a = center + 1 + uint32_t(j);
        if (ny > 0)
            addTriangle(m, center, a, a + 1);
        else
            addTriangle(m, center, a + 1, a);
    }
}
}  // namespace

MeshData cylinder(float r, float height, int segments, Vec3 c) {
    MeshData m;
    float h = height * 0.5f;
    auto base = static_cast<uint32_t>(m.vertices.size());
    ring(m, r, -h, 0, segments, c, true, 0);
    ring(m, r, h, 0, segments, c, true, 0);
    auto stride = static_cast<uint32_t>(segments + 1);
    for (int j = 0; j < segments; ++j) {
        uint32_t a = base + uint32_t(j), b = a + stride;
        addTriangle(m, a, a + 1, b);
        addTriangle(m, a + 1, b + 1, b);
    }
    cap(m, r, h, 1, segments, c);
    cap(m, r, -h, -1, segments, c);
    finish(m);
    return m;
}

MeshData cone(float r, float height, int segments, Vec3 baseCenter) {
    MeshData m;
    // The side runs r inward for height upward, so (1, r / height) is perpendicular to it: 0.5 for
    // r 0.5 and height 1. height must not be zero.
    float slope = r / height;
    for (int j = 0; j < segments; ++j) {
        float t0 = 2 * kPi * float(j) / float(segments), t1 = 2 * kPi * float(j + 1) / float(segments);
        float tm = (t0 + t1) * 0.5f;
        auto base = static_cast<uint32_t>(m.vertices.size());
        Vec3 n0 = Vec3{std::cos(t0), slope, std::sin(t0)}.normalized();
        Vec3 n1 = Vec3{std::cos(t1), slope, std::sin(t1)}.normalized();
        Vec3 nm = Vec3{std::cos(tm), slope, std::sin(tm)}.normalized();
        m.vertices.push_back({baseCenter + Vec3{std::cos(t0) * r, 0, std::sin(t0) * r}, n0});
        m.vertices.push_back({baseCenter + Vec3{std::cos(t1) * r, 0, std::sin(t1) * r}, n1});
        // The tip is repeated per segment with that segment's middle normal, because one shared
        // normal could not suit every side.
        m.vertices.push_back({baseCenter + Vec3{0, height, 0}, nm});
        addTriangle(m, base, base + 1, base + 2);
    }
    cap(m, r, 0, -1, segments, baseCenter);
    finish(m);
    return m;
}

MeshData plane(float w, float d) {
    MeshData m;
    float hw = w * 0.5f, hd = d * 0.5f;
    m.vertices = {{{-hw, 0, -hd}, {0, 1, 0}},
                  {{hw, 0, -hd}, {0, 1, 0}},
                  {{hw, 0, hd}, {0, 1, 0}},
                  {{-hw, 0, hd}, {0, 1, 0}}};
    addTriangle(m, 0, 1, 2);
    addTriangle(m, 0, 2, 3);
    finish(m);
    return m;
}

MeshData quad(float w, float h) {
    MeshData m;
    float hw = w * 0.5f, hh = h * 0.5f;
    m.vertices = {{{-hw, -hh, 0}, {0, 0, -1}},
                  {{hw, -hh, 0}, {0, 0, -1}},
                  {{hw, hh, 0}, {0, 0, -1}},
                  {{-hw, hh, 0}, {0, 0, -1}}};
    addTriangle(m, 0, 1, 2);
    addTriangle(m, 0, 2, 3);
    finish(m);
    return m;
}

// All of part lands in one sub-mesh, whatever its own are. subMesh must not be negative, and part
// must not be into itself, whose vertices grow during the loop.
void merge(MeshData& into, const MeshData& part, int subMesh, Vec3 offset, Quat rotation, Vec3 scl) {
    // Rebuild the index buffer grouped by sub-mesh so each sub-mesh stays one contiguous range.
    std::vector<std::vector<uint32_t>> groups(std::max<size_t>(into.subMeshes.size(), size_t(subMesh) + 1));
    // Skipped numbers become empty sub-meshes: merging into 2 when only 0 exists leaves 1 with no
    // indices.
    for (size_t s = 0; s < into.subMeshes.size(); ++s) {
        const SubMesh& sm = into.subMeshes[s];
        groups[s].assign(into.indices.begin() + sm.firstIndex,
                         into.indices.begin() + sm.firstIndex + sm.indexCount);
    }
    // Taken before part's vertices are appended: after a 24-vertex box, part's index 0 becomes 24.
    auto base = static_cast<uint32_t>(into.vertices.size());
    // Normals take the inverse scale to stay perpendicular to a stretched surface: scale (2, 1, 1)
    // turns (1, 1, 0) into (0.5, 1, 0). A zero axis gets 0 instead of a division by zero.
    Vec3 invScale{scl.x != 0 ? 1 / scl.x : 0, scl.y != 0 ? 1 / scl.y : 0, scl.z != 0 ? 1 / scl.z : 0};
    for (const Vertex& v : part.vertices)
        into.vertices.push_back({offset + rotation * scale(v.position, scl),
                                 (rotation * scale(v.normal, invScale)).normalized()});
    // A mirroring scale turns the triangles inside out; swapping two corners turns them back.
    const bool mirrored = scl.x * scl.y * scl.z < 0;
    for (size_t k = 0; k + 2 < part.indices.size(); k += 3) {
        uint32_t a = part.indices[k], b = part.indices[k + 1], c = part.indices[k + 2];
        if (mirrored) std::swap(b, c);
        groups[size_t(subMesh)].insert(groups[size_t(subMesh)].end(), {base + a, base + b, base + c});
    }
    into.indices.clear();
    into.subMeshes.clear();
    for (auto& g : groups) {
        into.subMeshes.push_back(
            {static_cast<uint32_t>(into.indices.size()), static_cast<uint32_t>(g.size())});
        into.indices.insert(into.indices.end(), g.begin(), g.end());
    }
    computeBounds(into);
}

void computeBounds(MeshData& m) {
    if (m.vertices.empty()) {
        m.bounds = {{}, {}};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box of an off-centre mesh.
    Vec3 lo = m.vertices[0].position, hi = lo;
    for (const Vertex& v : m.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    m.bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace meshgen

}  // namespace hr
