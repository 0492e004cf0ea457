#include "platform/render/InstanceBatching.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace hr {
namespace {

struct BatchKey {
    MeshId mesh;
    uint32_t subMesh;
    Material material;
    bool mirrored;
    bool operator==(const BatchKey&) const = default;
};

uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        mix(k.mesh);
        mix(k.subMesh);
        mix(bits(k.material.color.r));
        mix(bits(k.material.color.g));
        mix(bits(k.material.color.b));
        mix(bits(k.material.color.a));
        mix(k.material.unlit);
        mix(k.mirrored);
        return size_t(h);
    }
};

const Material& materialFor(const MeshDrawItem& item, uint32_t subMesh) {
    static const Material fallback{};
    if (item.materialCount == 0 || !item.materials) return fallback;
    return item.materials[std::min(subMesh, item.materialCount - 1)];
}

}  // namespace

Mat4 modelMatrix(const Vec3& p, const Quat& q, const Vec3& s) {
    Vec3 x = q * Vec3{s.x, 0, 0};
    Vec3 y = q * Vec3{0, s.y, 0};
    Vec3 z = q * Vec3{0, 0, s.z};
    return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1};
}

bool isMirrored(const Mat4& m) {
    float det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[4] * (m[1] * m[10] - m[2] * m[9]) +
                m[8] * (m[1] * m[6] - m[2] * m[5]);
    return det < 0;
}

BatchSet buildInstanceBatches(std::span<const MeshDrawItem> items) {
    // First pass: find each batch and count its instances; second pass: place the instances.
    std::unordered_map<BatchKey, uint32_t, BatchKeyHash> index;
    std::vector<InstanceBatch> found;
    std::vector<uint32_t> batchOf;  // per (item, sub-mesh) in visiting order; UINT32_MAX = skipped
    batchOf.reserve(items.size() * 2);
    for (const MeshDrawItem& item : items) {
        const bool mirrored = isMirrored(item.model);
        for (uint32_t s = 0; s < item.subMeshCount; ++s) {
            const Material& m = materialFor(item, s);
            if (item.mesh == 0 || m.color.a <= 0.0f) {
                batchOf.push_back(UINT32_MAX);
                continue;
            }
            auto [it, inserted] =
                index.try_emplace(BatchKey{item.mesh, s, m, mirrored}, uint32_t(found.size()));
            if (inserted) found.push_back({item.mesh, s, m, m.color.a < 1.0f, mirrored, 0, 0});
            ++found[it->second].instanceCount;
            batchOf.push_back(it->second);
        }
    }

    // Opaque batches first; stable so batches keep the order they were first seen in.
    std::vector<uint32_t> order(found.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_partition(order.begin(), order.end(), [&](uint32_t b) { return !found[b].transparent; });

    BatchSet out;
    out.batches.reserve(found.size());
    std::vector<uint32_t> cursor(found.size());
    uint32_t next = 0;
    for (uint32_t b : order) {
        found[b].firstInstance = next;
        cursor[b] = next;
        next += found[b].instanceCount;
        out.batches.push_back(found[b]);
    }
    out.instances.resize(next);

    size_t k = 0;
    for (const MeshDrawItem& item : items) {
        for (uint32_t s = 0; s < item.subMeshCount; ++s, ++k) {
            uint32_t b = batchOf[k];
            if (b == UINT32_MAX) continue;
            InstanceData& inst = out.instances[cursor[b]++];
            std::memcpy(inst.model, item.model.data(), sizeof inst.model);
            const Color& c = found[b].material.color;
            inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = c.a;
        }
    }
    return out;
}

}  // namespace hr
