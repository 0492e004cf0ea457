#include <gtest/gtest.h>

#include "platform/render/BlobShadow.h"

namespace hr::test {
namespace {

TEST(BlobShadowTest, SitsOnTheGroundUnderTheObjectAndFadesWithHeight) {
    auto low = blobShadow({{2, 0.5f, 3}, {0.5f, 0.5f, 0.5f}});
    auto high = blobShadow({{2, 2.0f, 3}, {0.5f, 0.5f, 0.5f}});
    ASSERT_TRUE(low && high);
    EXPECT_FLOAT_EQ(low->model[12], 2);
    EXPECT_NEAR(low->model[13], 0, 0.05f);
    EXPECT_FLOAT_EQ(low->model[14], 3);
    EXPECT_GT(low->model[0], 1.0f);  // a little wider than the object
    EXPECT_GT(instanceColor(*low, 0).a, instanceColor(*high, 0).a);
    EXPECT_EQ(instanceColor(*low, 0).r, 0);
}

TEST(BlobShadowTest, FlatHugeOrHighObjectsCastNone) {
    EXPECT_FALSE(blobShadow({{0, 0, 0}, {30, 0, 40}}));          // the field itself
    EXPECT_FALSE(blobShadow({{0, 1, 0}, {10, 1, 10}}));          // a building-sized box
    EXPECT_FALSE(blobShadow({{0, 9, 0}, {0.5f, 0.5f, 0.5f}}));   // far up in the air
    EXPECT_FALSE(blobShadow({{0, -5, 0}, {0.5f, 0.5f, 0.5f}}));  // buried under the field
}

}  // namespace
}  // namespace hr::test
