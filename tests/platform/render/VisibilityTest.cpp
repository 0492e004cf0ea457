// Cameras, frusta, screen rays and the became-visible / became-invisible callbacks.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

namespace hr {
namespace {

class SightProbe : public Behaviour<SightProbe> {
public:
    int shown = 0, hidden = 0;
    void OnBecameVisible() override { ++shown; }
    void OnBecameInvisible() override { ++hidden; }
};

class VisibilityTest : public ::testing::Test {
protected:
    VisibilityTest() {
        world.input().setScreenSize({540, 960});
        GameObject& cam = world.create("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.add<Camera>();
        camera->farClip = 100;
        GameObject& box = world.create("Box");
        box.add<MeshRenderer>().setMesh(MeshLibrary::cube());
        probe = &box.add<SightProbe>();
        boxRef = box.ref();
    }
    World world;
    Camera* camera = nullptr;
    SightProbe* probe = nullptr;
    ObjectRef boxRef;
};

TEST_F(VisibilityTest, CallbacksFireOnChangeOnly) {
    boxRef->setPosition({0, 0, 10});
    world.tick(0.016f);
    world.tick(0.016f);
    EXPECT_EQ(probe->shown, 1);
    EXPECT_EQ(probe->hidden, 0);

    boxRef->setPosition({0, 0, -10});  // behind the camera
    world.tick(0.016f);
    EXPECT_EQ(probe->hidden, 1);

    boxRef->setPosition({0, 0, 150});  // beyond the far plane
    world.tick(0.016f);
    EXPECT_EQ(probe->shown, 1);

    boxRef->setPosition({0, 0, 50});
    world.tick(0.016f);
    EXPECT_EQ(probe->shown, 2);
    boxRef->setActive(false);  // an object switched off is no longer seen
    world.tick(0.016f);
    EXPECT_EQ(probe->hidden, 2);
}

TEST_F(VisibilityTest, ChildFollowsItsParentAndItsOwnBoundsIntoView) {
    // The box hangs under a holder; its world bounds are kept between frames, so every way they
    // can change must be noticed.
    GameObject& holder = world.create("Holder");
    holder.setPosition({0, 0, -10});
    boxRef->setParent(holder.ref(), false);
    world.tick(0.016f);
    world.tick(0.016f);
    ASSERT_EQ(probe->shown, 0);

    holder.setPosition({0, 0, 10});  // moving the parent moves the child
    world.tick(0.016f);
    EXPECT_EQ(probe->shown, 1);

    holder.setLocalScale({0.01f, 0.01f, 0.01f});
    boxRef->setLocalPosition({0, 0, 15000});  // 150 units once scaled: beyond the far plane
    world.tick(0.016f);
    EXPECT_EQ(probe->hidden, 1);

    boxRef->get<MeshRenderer>()->localBounds.extents = {1, 1, 8000};  // reaches back to 80 units
    world.tick(0.016f);
    EXPECT_EQ(probe->shown, 2);
}

TEST_F(VisibilityTest, VisibleToAnyCameraInvisibleOnlyToAll) {
    GameObject& second = world.create("Side Camera");
    second.setRotation(Quat::euler(0, 180, 0));  // looks along -z
    second.add<Camera>().farClip = 100;
    boxRef->setPosition({0, 0, 10});
    world.tick(0.016f);
    boxRef->setPosition({0, 0, -10});  // leaves the first camera, enters the second
    world.tick(0.016f);
    EXPECT_EQ(probe->shown, 1);
    EXPECT_EQ(probe->hidden, 0);
}

// Only objects with a visibility callback are followed by the pass; any other renderer still
// answers whether the last pass's cameras see it, and a listener that joins an object already in
// view hears nothing until the object leaves the view and comes back.
TEST_F(VisibilityTest, RenderersWithoutListenersAnswerAndLateListenersStartFromTheView) {
    GameObject& quiet = world.create("Quiet");
    auto& quietRenderer = quiet.add<MeshRenderer>();
    quietRenderer.setMesh(MeshLibrary::cube());
    quiet.setPosition({0, 0, 10});
    EXPECT_FALSE(quietRenderer.isVisible()) << "no pass has run yet";
    world.tick(0.016f);
    EXPECT_TRUE(quietRenderer.isVisible());
    quiet.setPosition({0, 0, -10});
    world.tick(0.016f);
    EXPECT_FALSE(quietRenderer.isVisible());
    quiet.setActive(false);
    quiet.setPosition({0, 0, 10});
    world.tick(0.016f);
    EXPECT_FALSE(quietRenderer.isVisible()) << "an inactive object is never seen";
    quiet.setActive(true);
    world.tick(0.016f);
    ASSERT_TRUE(quietRenderer.isVisible());

    SightProbe& late = quiet.add<SightProbe>();
    world.tick(0.016f);
    EXPECT_EQ(late.shown, 0) << "it was in view before it listened";
    quiet.setPosition({0, 0, -10});
    world.tick(0.016f);
    EXPECT_EQ(late.hidden, 1);
    quiet.setPosition({0, 0, 10});
    world.tick(0.016f);
    EXPECT_EQ(late.shown, 1);

    // Without its listener the object drops out of the pass and is judged when asked again.
    late.destroySelf();
    world.tick(0.016f);
    quiet.setPosition({0, 0, -10});
    world.tick(0.016f);
    EXPECT_FALSE(quietRenderer.isVisible());
    quiet.setPosition({0, 0, 10});
    world.tick(0.016f);
    EXPECT_TRUE(quietRenderer.isVisible());
}

// The pass follows a short list of listening renderers while effects and scenery renderers are
// made and removed all the time (and their slots compacted): a listener switched off and on, or
// one made after the list was built, must still be heard.
TEST_F(VisibilityTest, ListenersStayFollowedWhileOtherRenderersComeAndGo) {
    std::vector<ObjectRef> effects;
    auto churn = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            for (const ObjectRef& e : effects) world.destroy(e);
            effects.clear();
            for (int k = 0; k < 10; ++k) {
                GameObject& e = world.create("Effect");
                e.add<MeshRenderer>().setMesh(MeshLibrary::cube());
                e.setPosition({0, 0, 10});
                effects.push_back(e.ref());
            }
            world.tick(0.016f);
        }
    };
    boxRef->setPosition({0, 0, 10});
    churn(2);
    ASSERT_EQ(probe->shown, 1);

    boxRef->setActive(false);
    churn(3);
    EXPECT_EQ(probe->hidden, 1);
    boxRef->setActive(true);
    churn(20);  // enough removed slots for the renderers to be compacted
    EXPECT_EQ(probe->shown, 2);
    boxRef->setPosition({0, 0, -10});
    churn(1);
    EXPECT_EQ(probe->hidden, 2);

    GameObject& later = world.create("Later");
    later.add<MeshRenderer>().setMesh(MeshLibrary::cube());
    SightProbe& laterProbe = later.add<SightProbe>();
    later.setPosition({0, 0, -10});
    later.setActive(false);
    churn(2);
    later.setPosition({0, 0, 10});
    later.setActive(true);
    churn(1);
    EXPECT_EQ(laterProbe.shown, 1);
    world.destroy(later.ref());
    churn(1);
    EXPECT_EQ(probe->shown, 2);
    EXPECT_EQ(probe->hidden, 2);
}

// A camera's frustum is kept between passes; every change that moves or reshapes the view must
// show in what the next pass sees.
TEST(CameraFrustumTest, FollowsThePoseTheSettingsAndTheScreen) {
    struct Case {
        const char* name;
        Vec3 box;  // in view before the change, out of it after
        void (*change)(World&, Camera&);
    };
    const Case cases[] = {
        {"moved past the box",
         {0, 0, 10},
         [](World&, Camera& c) {
             c.gameObject().setPosition({0, 0, 20});
         }},
        {"turned away",
         {0, 0, 10},
         [](World&, Camera& c) { c.gameObject().setRotation(Quat::euler(0, 180, 0)); }},
        {"its holder moved",
         {0, 0, 10},
         [](World&, Camera& c) {
             c.gameObject().parentObject()->setPosition({0, 50, 0});
         }},
        {"far plane nearer", {0, 0, 10}, [](World&, Camera& c) { c.farClip = 5; }},
        {"near plane further", {0, 0, 10}, [](World&, Camera& c) { c.nearClip = 20; }},
        {"narrower view", {0, 4, 10}, [](World&, Camera& c) { c.fieldOfView = 30; }},
        {"orthographic",
         {0, 4, 10},
         [](World&, Camera& c) {
             c.orthographic = true;
             c.orthographicSize = 1;
         }},
        {"narrower screen",
         {6, 0, 10},
         [](World& w, Camera&) {
             w.input().setScreenSize({540, 960});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        World world;
        world.input().setScreenSize({960, 540});
        GameObject& holder = world.create("Holder");
        GameObject& cam = world.create("Camera", holder.ref());
        Camera& camera = cam.add<Camera>();
        camera.farClip = 100;
        GameObject& box = world.create("Box");
        auto& renderer = box.add<MeshRenderer>();
        renderer.setMesh(MeshLibrary::cube());
        box.setPosition(k.box);
        world.tick(0.016f);
        world.tick(0.016f);
        ASSERT_TRUE(renderer.isVisible());
        k.change(world, camera);
        world.tick(0.016f);
        EXPECT_FALSE(renderer.isVisible());
    }
}

TEST_F(VisibilityTest, CullingMaskHidesOtherLayers) {
    camera->cullingMask = 1u << 0;
    boxRef->setLayer(5);
    boxRef->setPosition({0, 0, 10});
    world.tick(0.016f);
    EXPECT_EQ(probe->shown, 0);
}

TEST_F(VisibilityTest, ScreenRayAndProjectionAgree) {
    GameObject& cam = camera->gameObject();
    cam.setPosition({0, 18, -15.5f});
    cam.setRotation(Quat::euler(50, 0, 0));
    EXPECT_EQ(world.render().mainCamera(), camera);
    Ray centre = camera->screenPointToRay({270, 480});
    Vec3 f = cam.forward();
    EXPECT_NEAR(centre.direction.x, f.x, 1e-4);
    EXPECT_NEAR(centre.direction.y, f.y, 1e-4);
    EXPECT_NEAR(centre.direction.z, f.z, 1e-4);

    Vec3 point{3, 0, 2};
    Vec3 screen = camera->worldToScreenPoint(point);
    Ray r = camera->screenPointToRay({screen.x, screen.y});
    // The ray through the projected point passes through the point.
    float t = -r.origin.y / r.direction.y;
    Vec3 hit = r.at(t);
    EXPECT_NEAR(hit.x, 3, 1e-3);
    EXPECT_NEAR(hit.z, 2, 1e-3);
}

}  // namespace
}  // namespace hr
