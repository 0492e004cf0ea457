/*
 * Adds the component to 300 decals and reads each one back at once, with no frame run, so turn,
 * size and height must be set as it is added. The starting scale of 2 is divided out to get the
 * random factor, and the spread check rules out a factor that hardly varies.
 */
#include <cmath>

#include "match/GrassDirtScale.h"
#include "match/SceneryFixture.h"

namespace hr::test {
namespace {

using GrassDirtScaleTest = SceneryFixture;

TEST_F(GrassDirtScaleTest, ADecalTakesAWholeDegreeTurnOneSizeOnAllAxesAndLiesAtFiveHundredths) {
    float smallest = 10, largest = 0;
    for (int i = 0; i < 300; ++i) {
        GameObject& o = world.create("decal");
        o.setPosition({float(i), 3, -float(i)});
        o.setLocalScale({2, 2, 2});
        o.add<GrassDirtScale>();
        const Vec3 s = o.localScale();
        EXPECT_FLOAT_EQ(s.x, s.y);
        EXPECT_FLOAT_EQ(s.y, s.z);
        const float factor = s.x / 2;
        smallest = std::min(smallest, factor);
        largest = std::max(largest, factor);
        const float yaw = o.eulerAngles().y;
        EXPECT_NEAR(yaw, std::round(yaw), 2e-3f);
        EXPECT_LT(yaw, 349.5f);
        EXPECT_EQ(o.position(), (Vec3{float(i), 0.05f, -float(i)}));
    }
    EXPECT_GE(smallest, 0.8f);
    EXPECT_LE(largest, 1.3f);
    EXPECT_GT(largest - smallest, 0.4f);
}

}  // namespace
}  // namespace hr::test
