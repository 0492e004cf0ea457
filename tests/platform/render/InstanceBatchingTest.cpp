#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/render/InstanceBatching.h"

namespace hr::test {
namespace {

const Material kRed{{1, 0, 0, 1}}, kBlue{{0, 0, 1, 1}}, kGreen{{0, 1, 0, 1}};

MeshDrawItem item(MeshId mesh, const std::vector<Material>& mats, Vec3 pos) {
    return {mesh, uint32_t(MeshLibrary::get(mesh)->subMeshes.size()), mats.data(), uint32_t(mats.size()),
            modelMatrix(pos, Quat::identity(), Vec3::one())};
}

// A model of `parts` sub-meshes, one small box each.
MeshId model(int parts) {
    MeshData m;
    for (int s = 0; s < parts; ++s) meshgen::merge(m, meshgen::box({0.2f, 0.2f, 0.2f}), s, {float(s), 0, 0});
    return MeshLibrary::add(std::move(m));
}

void expectColor(const InstanceData& inst, uint32_t slot, const Color& c) {
    const Color got = instanceColor(inst, slot);
    EXPECT_NEAR(got.r, c.r, 1e-2f) << "slot " << slot;
    EXPECT_NEAR(got.g, c.g, 1e-2f) << "slot " << slot;
    EXPECT_NEAR(got.b, c.b, 1e-2f) << "slot " << slot;
    EXPECT_NEAR(got.a, c.a, 1e-2f) << "slot " << slot;
}

TEST(InstanceBatchingTest, ThousandRenderersOfThreeMeshesInTwoColoursMakeThreeBatches) {
    static const std::vector<Material> red{kRed}, blue{kBlue};
    const MeshId meshes[3] = {MeshLibrary::cube(), MeshLibrary::sphere(), MeshLibrary::cylinder()};
    std::vector<MeshDrawItem> items;
    for (int i = 0; i < 1000; ++i)
        items.push_back(item(meshes[i % 3], (i / 3) % 2 ? blue : red, {float(i), 0, 0}));

    BatchSet set = buildInstanceBatches(items);
    ASSERT_EQ(set.batches.size(), 3u) << "colours travel with the instances, not in the batch";
    ASSERT_EQ(set.instances.size(), 1000u);
    uint32_t next = 0;
    for (const InstanceBatch& b : set.batches) {
        EXPECT_EQ(b.firstInstance, next);  // batches are contiguous slices, in order
        EXPECT_EQ(b.subMesh, kWholeMesh);
        next += b.instanceCount;
        for (uint32_t k = 0; k < b.instanceCount; ++k) {
            const InstanceData& inst = set.instances[b.firstInstance + k];
            // The instance's translation names its item: the mesh and the colour must be that item's.
            int i = int(inst.model[12]);
            EXPECT_EQ(meshes[i % 3], b.mesh);
            expectColor(inst, 0, (i / 3) % 2 ? kBlue.color : kRed.color);
        }
    }
    EXPECT_EQ(next, 1000u);
}

TEST(InstanceBatchingTest, AModelDrawsWholeWithAColourPerSubMeshAndShortListsRepeatTheLast) {
    static const std::vector<Material> twoOfThree{kRed, kBlue}, other{kGreen};
    const MeshId three = model(3);
    std::vector<MeshDrawItem> items{item(three, twoOfThree, {}), item(three, other, {1, 0, 0})};
    BatchSet set = buildInstanceBatches(items);
    ASSERT_EQ(set.batches.size(), 1u);
    EXPECT_EQ(set.batches[0].subMesh, kWholeMesh);
    EXPECT_EQ(set.batches[0].instanceCount, 2u);
    expectColor(set.instances[0], 0, kRed.color);
    expectColor(set.instances[0], 1, kBlue.color);
    expectColor(set.instances[0], 2, kBlue.color);
    for (uint32_t s = 0; s < kColorSlots; ++s) expectColor(set.instances[1], s, kGreen.color);
}

// A model whose parts differ in lighting or see-through-ness, or with more parts than colour
// slots, is drawn one sub-mesh at a time, each instance in that sub-mesh's colour.
TEST(InstanceBatchingTest, MixedPartsAndManyPartsDrawOneSubMeshAtATime) {
    const MeshId three = model(3), five = model(5);
    static const std::vector<Material> glassy{kRed, {{1, 1, 1, 0.5f}}, {{1, 1, 1, 0}}};
    static const std::vector<Material> glowing{kRed, {{0, 1, 0, 1}, true}, kBlue};
    static const std::vector<Material> plain{kRed, kBlue, kGreen, kRed, kBlue};
    struct Case {
        const char* what;
        MeshId mesh;
        const std::vector<Material>* mats;
        std::vector<std::pair<int32_t, bool>> batches;  // sub-mesh, transparent
    };
    const Case cases[] = {
        {"a see-through and an invisible part", three, &glassy, {{0, false}, {1, true}}},
        {"an unlit part", three, &glowing, {{0, false}, {1, false}, {2, false}}},
        {"five parts", five, &plain, {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}}},
    };
    for (const Case& c : cases) {
        std::vector<MeshDrawItem> items{item(c.mesh, *c.mats, {})};
        BatchSet set = buildInstanceBatches(items);
        ASSERT_EQ(set.batches.size(), c.batches.size()) << c.what;
        for (size_t k = 0; k < c.batches.size(); ++k) {
            const InstanceBatch& b = set.batches[k];
            EXPECT_EQ(b.subMesh, c.batches[k].first) << c.what;
            EXPECT_EQ(b.transparent, c.batches[k].second) << c.what;
            EXPECT_EQ(b.unlit, (*c.mats)[size_t(b.subMesh)].unlit) << c.what;
            for (uint32_t s = 0; s < kColorSlots; ++s)
                expectColor(set.instances[b.firstInstance], s, (*c.mats)[size_t(b.subMesh)].color);
        }
    }
}

TEST(InstanceBatchingTest, TransparentAfterOpaqueAndInvisibleOrMirroredApart) {
    static const std::vector<Material> glass{{{1, 1, 1, 0.5f}}}, ghost{{{1, 1, 1, 0}}}, solid{kRed};
    const MeshId cube = MeshLibrary::cube();
    std::vector<MeshDrawItem> items{item(cube, glass, {}), item(cube, ghost, {}), item(cube, solid, {})};
    MeshDrawItem meshless = item(cube, solid, {});
    meshless.mesh = 0;
    items.push_back(meshless);
    MeshDrawItem mirrored = item(cube, solid, {});
    mirrored.model = modelMatrix({}, Quat::identity(), {-1, 1, 1});
    items.push_back(mirrored);

    BatchSet set = buildInstanceBatches(items);
    ASSERT_EQ(set.batches.size(), 3u);
    EXPECT_FALSE(set.batches[0].transparent);
    EXPECT_FALSE(set.batches[0].mirrored);
    EXPECT_TRUE(set.batches[1].mirrored);
    EXPECT_TRUE(set.batches[2].transparent);
    EXPECT_EQ(set.instances.size(), 3u);  // the fully transparent one and the meshless one draw nothing
}

// Drawn whole, each vertex picks its colour by its slot: a vertex two sub-meshes share must be
// split, or one part would show in the other's colour.
TEST(InstanceBatchingTest, SharedVerticesAreCopiedOncePerColourSlot) {
    // Two quads over the same four vertices, as sub-meshes 0 and 1, then three more sub-meshes
    // of one triangle each over the first three vertices: sub-meshes 3 and 4 share slot 3.
    MeshData m = meshgen::quad(1, 1);
    ASSERT_EQ(m.vertices.size(), 4u);
    const std::vector<uint32_t> quad = m.indices;
    m.subMeshes.clear();
    m.indices.clear();
    auto addSubMesh = [&](const std::vector<uint32_t>& indices) {
        m.subMeshes.push_back({uint32_t(m.indices.size()), uint32_t(indices.size())});
        m.indices.insert(m.indices.end(), indices.begin(), indices.end());
    };
    addSubMesh(quad);
    addSubMesh(quad);
    for (int s = 2; s < 5; ++s) addSubMesh({0, 1, 2});

    const SlottedMesh g = slottedMesh(m);
    ASSERT_EQ(g.indices.size(), m.indices.size());
    // 4 for slot 0, 4 copies for slot 1, 3 for slot 2 and 3 for slot 3 (sub-meshes 3 and 4).
    EXPECT_EQ(g.vertices.size(), 14u);
    for (size_t s = 0; s < m.subMeshes.size(); ++s) {
        const float slot = float(std::min<size_t>(s, kColorSlots - 1));
        const SubMesh& sm = m.subMeshes[s];
        for (uint32_t k = sm.firstIndex; k < sm.firstIndex + sm.indexCount; ++k) {
            const SlottedVertex& v = g.vertices[g.indices[k]];
            EXPECT_EQ(v.slot, slot) << "sub-mesh " << s;
            // The copy stands where the original stood.
            EXPECT_EQ(v.position, m.vertices[m.indices[k]].position) << "sub-mesh " << s;
            EXPECT_EQ(v.normal, m.vertices[m.indices[k]].normal) << "sub-mesh " << s;
        }
    }
    EXPECT_EQ(g.indices[m.subMeshes[4].firstIndex], g.indices[m.subMeshes[3].firstIndex])
        << "sub-meshes of one slot share their copies";
}

TEST(InstanceBatchingTest, ModelMatrixIsTranslationRotationScale) {
    Mat4 m = modelMatrix({1, 2, 3}, Quat::euler(0, 90, 0), {2, 3, 4});
    // Local +x (scaled by 2) turns to world -z under a 90 degree yaw (which turns +z to +x).
    EXPECT_NEAR(m[0], 0, 1e-5);
    EXPECT_NEAR(m[2], -2, 1e-5);
    EXPECT_NEAR(m[5], 3, 1e-5);
    EXPECT_NEAR(m[8], 4, 1e-5);
    EXPECT_FLOAT_EQ(m[12], 1);
    EXPECT_FLOAT_EQ(m[13], 2);
    EXPECT_FLOAT_EQ(m[14], 3);
    EXPECT_FALSE(isMirrored(m));
}

}  // namespace
}  // namespace hr::test
