/*
 * Checks that OnTextLayer copies its Order to the sortingOrder of a TextMesh or MeshRenderer on
 * the same object by the end of the first frame, with 0 standing for 600.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "presentation/OnTextLayer.h"

namespace hr::test {
namespace {

TEST(OnTextLayerTest, OrderZeroMeansSixHundredAnyOtherValueIsKept) {
    struct Case {
        int order;
        int expected;
    };
    // The -3 shows that only 0 is replaced, not every value below some minimum.
    for (const Case& c : {Case{0, 600}, Case{7, 7}, Case{-3, -3}, Case{1200, 1200}}) {
        SCOPED_TRACE(c.order);
        World world(1);
        HeadlessDriver driver(world);
        GameObject& text = world.create("label");
        TextMesh& mesh = text.add<TextMesh>();
        text.add<OnTextLayer>().Order = c.order;
        GameObject& model = world.create("sign");
        MeshRenderer& renderer = model.add<MeshRenderer>();
        model.add<OnTextLayer>().Order = c.order;
        driver.runFrame();
        EXPECT_EQ(mesh.sortingOrder, c.expected);
        EXPECT_EQ(renderer.sortingOrder, c.expected);
    }
}

TEST(OnTextLayerTest, AnObjectWithoutAMeshRendererIsLeftAlone) {
    World world(1);
    HeadlessDriver driver(world);
    GameObject& o = world.create("icon");
    SpriteRenderer& sprite = o.add<SpriteRenderer>();
    sprite.sortingOrder = 5;
    OnTextLayer& layer = o.add<OnTextLayer>();
    driver.runFrame();
    EXPECT_EQ(sprite.sortingOrder, 5);
    // Order still changes from 0 to 600 without a mesh to apply it to, so the untouched sprite
    // does not mean the component failed to run.
    EXPECT_EQ(layer.Order, 600);
}

}  // namespace
}  // namespace hr::test
