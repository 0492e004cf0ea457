#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "platform/render/InstanceBatching.h"

namespace hr::test {
namespace {

const Material kRed{{1, 0, 0, 1}}, kBlue{{0, 0, 1, 1}};

MeshDrawItem item(MeshId mesh, const std::vector<Material>& mats, Vec3 pos, uint32_t subMeshes = 1) {
    return {mesh, subMeshes, mats.data(), uint32_t(mats.size()),
            modelMatrix(pos, Quat::identity(), Vec3::one())};
}

TEST(InstanceBatchingTest, ThousandRenderersOfThreeMeshesInTwoColoursMakeSixBatches) {
    static const std::vector<Material> red{kRed}, blue{kBlue};
    std::vector<MeshDrawItem> items;
    for (int i = 0; i < 1000; ++i)
        items.push_back(item(MeshId(1 + i % 3), (i / 3) % 2 ? blue : red, {float(i), 0, 0}));

    BatchSet set = buildInstanceBatches(items);
    ASSERT_EQ(set.batches.size(), 6u);
    ASSERT_EQ(set.instances.size(), 1000u);
    std::map<std::tuple<MeshId, float>, uint32_t> perBatch;
    uint32_t next = 0;
    for (const InstanceBatch& b : set.batches) {
        EXPECT_EQ(b.firstInstance, next);  // batches are contiguous slices, in order
        next += b.instanceCount;
        perBatch[{b.mesh, b.material.color.b}] = b.instanceCount;
        for (uint32_t k = 0; k < b.instanceCount; ++k) {
            const InstanceData& inst = set.instances[b.firstInstance + k];
            EXPECT_EQ(inst.color[2], b.material.color.b);
            // The instance's translation belongs to an item of this batch's mesh and colour.
            int i = int(inst.model[12]);
            EXPECT_EQ(MeshId(1 + i % 3), b.mesh);
            EXPECT_EQ((i / 3) % 2 ? 1.0f : 0.0f, b.material.color.b);
        }
    }
    uint32_t total = 0;
    for (auto& [key, count] : perBatch) total += count;
    EXPECT_EQ(total, 1000u);
    EXPECT_EQ(perBatch.size(), 6u);
}

TEST(InstanceBatchingTest, SubMeshesTakeTheirOwnMaterialAndShortListsRepeatTheLast) {
    static const std::vector<Material> twoOfThree{kRed, kBlue};
    std::vector<MeshDrawItem> items{item(7, twoOfThree, {}, 3), item(7, twoOfThree, {1, 0, 0}, 3)};
    BatchSet set = buildInstanceBatches(items);
    ASSERT_EQ(set.batches.size(), 3u);
    for (const InstanceBatch& b : set.batches) EXPECT_EQ(b.instanceCount, 2u);
    EXPECT_EQ(set.batches[0].material, kRed);
    EXPECT_EQ(set.batches[1].material, kBlue);
    EXPECT_EQ(set.batches[2].subMesh, 2u);
    EXPECT_EQ(set.batches[2].material, kBlue);
}

TEST(InstanceBatchingTest, TransparentAfterOpaqueAndInvisibleOrMirroredApart) {
    static const std::vector<Material> glass{{{1, 1, 1, 0.5f}}}, ghost{{{1, 1, 1, 0}}}, solid{kRed};
    std::vector<MeshDrawItem> items{item(1, glass, {}), item(1, ghost, {}), item(0, solid, {}),
                                    item(1, solid, {})};
    MeshDrawItem mirrored = item(1, solid, {});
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
