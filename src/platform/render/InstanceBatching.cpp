/*
 * Turns a list of draw items into batches and one instance array in which each batch owns a
 * contiguous range. A first pass picks whole-mesh or per-sub-mesh drawing for each item, counts
 * instances per batch and records placements. Batches are then ordered with opaque ones first and
 * given their ranges, and a second pass writes matrices and colours into them. slottedMesh
 * prepares the matching vertex data, and both sides clamp slots to kColorSlots - 1, so a vertex's
 * slot finds its sub-mesh's colour.
 */
#include "platform/render/InstanceBatching.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace hr {
namespace {

// Everything that forces a separate draw. A field added here must also go into the hash and into
// the InstanceBatch that place fills from it.
struct BatchKey {
    MeshId mesh;
    int32_t subMesh;
    bool unlit, transparent, mirrored;
    bool operator==(const BatchKey&) const = default;
};

struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        mix(k.mesh);
        mix(uint32_t(k.subMesh));
        mix(uint64_t(k.unlit) | uint64_t(k.transparent) << 1 | uint64_t(k.mirrored) << 2);
        return size_t(h);
    }
};

const Material& materialFor(const MeshDrawItem& item, uint32_t subMesh) {
    static const Material fallback{};
    // Checked first because materialCount - 1 would wrap round at zero and let the index run past
    // the array.
    if (item.materialCount == 0 || !item.materials) return fallback;
    return item.materials[std::min(subMesh, item.materialCount - 1)];
}

// Rounds to the nearest step; adding a half and truncating is that for the non-negative values
// left after clamping, without a library call for each of an instance's sixteen channels.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Sub-meshes that follow each other with no gap from the first index to the last.
bool tiles(const MeshData& mesh) {
    // Ranges of 6 indices from 0 and 3 from 6 tile a buffer of 9; a gap, an overlap or a leftover
    // index fails, since a whole draw would then differ from the separate ones.
    uint32_t next = 0;
    for (const SubMesh& sm : mesh.subMeshes) {
        if (sm.firstIndex != next) return false;
        next += sm.indexCount;
    }
    return next == mesh.indices.size();
}

// One instance to place: which item, in which batch, drawing which sub-mesh (or kWholeMesh).
struct Placement {
    uint32_t item;
    uint32_t batch;
    int32_t subMesh;
};

}  // namespace

void setInstanceColor(InstanceData& d, uint32_t slot, const Color& c) {
    uint8_t* p = d.colors[std::min(slot, kColorSlots - 1)];
    p[0] = toByte(c.r), p[1] = toByte(c.g), p[2] = toByte(c.b), p[3] = toByte(c.a);
}

void setInstanceColor(InstanceData& d, const Color& c) {
    for (uint32_t s = 0; s < kColorSlots; ++s) setInstanceColor(d, s, c);
}

Color instanceColor(const InstanceData& d, uint32_t slot) {
    const uint8_t* p = d.colors[std::min(slot, kColorSlots - 1)];
    return {float(p[0]) / 255.0f, float(p[1]) / 255.0f, float(p[2]) / 255.0f, float(p[3]) / 255.0f};
}

SlottedMesh slottedMesh(const MeshData& mesh) {
    SlottedMesh out;
    out.vertices.reserve(mesh.vertices.size());
    // Slot -1 marks a vertex that no sub-mesh has claimed yet.
    for (const Vertex& v : mesh.vertices) out.vertices.push_back({v.position, v.normal, -1.0f});
    out.indices = mesh.indices;
    // The copy last made of each vertex, for the slot being walked: one copy per (vertex, slot).
    std::vector<uint32_t> copyOf(mesh.vertices.size(), UINT32_MAX);
    for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const SubMesh& sm = mesh.subMeshes[s];
        const float slot = float(std::min<size_t>(s, kColorSlots - 1));
        const size_t end = std::min<size_t>(size_t(sm.firstIndex) + sm.indexCount, out.indices.size());
        for (size_t k = sm.firstIndex; k < end; ++k) {
            uint32_t& index = out.indices[k];
            // An index outside the mesh is left as it is, since there is no vertex to read or
            // copy.
            if (index >= mesh.vertices.size()) continue;
            float& taken = out.vertices[index].slot;
            // The first slot to reach a vertex keeps the original, so only vertices shared between
            // slots cost extra.
            if (taken < 0) taken = slot;
            if (taken == slot) continue;
            uint32_t& copy = copyOf[index];
            // Slots never decrease during the walk, so a copy with another slot belongs to an
            // earlier one and is not needed again. Sub-meshes 3 and 4 both use slot 3 and
            // therefore share copies.
            if (copy == UINT32_MAX || out.vertices[copy].slot != slot) {
                SlottedVertex v = out.vertices[index];
                v.slot = slot;
                out.vertices.push_back(v);
                copy = uint32_t(out.vertices.size() - 1);
            }
            index = copy;
        }
    }
    // Vertices no sub-mesh uses take slot 0; nothing draws them.
    for (SlottedVertex& v : out.vertices) v.slot = std::max(v.slot, 0.0f);
    return out;
}

Mat4 modelMatrix(const Vec3& p, const Quat& q, const Vec3& s) {
    Vec3 x = q * Vec3{s.x, 0, 0};
    Vec3 y = q * Vec3{0, s.y, 0};
    Vec3 z = q * Vec3{0, 0, s.z};
    return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1};
}

bool isMirrored(const Mat4& m) {
    // The determinant of the upper 3x3 part: a scale of (-1, 1, 1) gives -1, while two negative
    // axes cancel out and do not mirror.
    float det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[4] * (m[1] * m[10] - m[2] * m[9]) +
                m[8] * (m[1] * m[6] - m[2] * m[5]);
    return det < 0;
}

bool drawsWhole(const MeshData& mesh, const MeshDrawItem& item) {
    const uint32_t n = item.subMeshCount;
    if (n == 0 || n > kColorSlots || n != mesh.subMeshes.size() || !tiles(mesh)) return false;
    const Material& first = materialFor(item, 0);
    // A lone sub-mesh may be see-through, as its batch can be marked transparent as a whole; at
    // zero alpha it is refused here and then skipped by the per-sub-mesh loop.
    if (n == 1) return first.color.a > 0;
    for (uint32_t s = 0; s < n; ++s) {
        const Material& m = materialFor(item, s);
        // One batch has a single lighting and blending mode, so one differing sub-mesh sends the
        // item to separate draws.
        if (m.color.a < 1.0f || m.unlit != first.unlit) return false;
    }
    return true;
}

BatchSet buildInstanceBatches(std::span<const MeshDrawItem> items) {
    // First pass: find each batch and count its instances; second pass: place the instances.
    std::unordered_map<BatchKey, uint32_t, BatchKeyHash> index;
    std::vector<InstanceBatch> found;
    std::vector<Placement> placed;
    placed.reserve(items.size() * 2);
    uint32_t itemIndex = 0;
    // Reads itemIndex by reference, so it records the item the loop below is currently on.
    auto place = [&](const BatchKey& key) {
        auto [it, inserted] = index.try_emplace(key, uint32_t(found.size()));
        if (inserted)
            found.push_back({key.mesh, key.subMesh, key.unlit, key.transparent, key.mirrored, 0, 0});
        ++found[it->second].instanceCount;
        placed.push_back({itemIndex, it->second, key.subMesh});
    };
    for (; itemIndex < items.size(); ++itemIndex) {
        const MeshDrawItem& item = items[itemIndex];
        const MeshData* mesh = item.mesh ? MeshLibrary::get(item.mesh) : nullptr;
        if (!mesh) continue;
        const bool mirrored = isMirrored(item.model);
        if (drawsWhole(*mesh, item)) {
            const Material& m = materialFor(item, 0);
            place({item.mesh, kWholeMesh, m.unlit, m.color.a < 1.0f, mirrored});
            continue;
        }
        for (uint32_t s = 0; s < item.subMeshCount; ++s) {
            const Material& m = materialFor(item, s);
            if (m.color.a <= 0.0f) continue;
            place({item.mesh, int32_t(s), m.unlit, m.color.a < 1.0f, mirrored});
        }
    }

    // Opaque batches first; stable so batches keep the order they were first seen in.
    std::vector<uint32_t> order(found.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Moves indices rather than batches, because the placements refer to positions in found.
    std::stable_partition(order.begin(), order.end(), [&](uint32_t b) { return !found[b].transparent; });

    BatchSet out;
    out.batches.reserve(found.size());
    std::vector<uint32_t> cursor(found.size());
    uint32_t next = 0;
    for (uint32_t b : order) {
        found[b].firstInstance = next;
        // Ranges follow draw order: counts of 3 and 2 start at 0 and 3. The cursor is the next
        // free place within its batch's range.
        cursor[b] = next;
        next += found[b].instanceCount;
        out.batches.push_back(found[b]);
    }
    out.instances.resize(next);

    // Placements are in item order, so instances within a batch keep the order of the input.
    for (const Placement& p : placed) {
        const MeshDrawItem& item = items[p.item];
        InstanceData& inst = out.instances[cursor[p.batch]++];
        std::memcpy(inst.model, item.model.data(), sizeof inst.model);
        // Fills all four slots even for fewer sub-meshes; materialFor repeats the last material
        // for the rest.
        if (p.subMesh == kWholeMesh)
            for (uint32_t s = 0; s < kColorSlots; ++s) setInstanceColor(inst, s, materialFor(item, s).color);
        else
            setInstanceColor(inst, materialFor(item, uint32_t(p.subMesh)).color);
    }
    return out;
}

}  // namespace hr
