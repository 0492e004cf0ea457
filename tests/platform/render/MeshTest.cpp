// Back-face culling is on in the renderer, so every generated mesh must show its outside as front
// faces through the real camera matrices (the left-handed world, flipped to GL's view space).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace hr::test {
namespace {

using Mat4 = std::array<float, 16>;

Vec3 project(const Mat4& proj, const Mat4& view, Vec3 p) {
    float v[4], c[4];
    for (int r = 0; r < 4; ++r) v[r] = view[r] * p.x + view[4 + r] * p.y + view[8 + r] * p.z + view[12 + r];
    for (int r = 0; r < 4; ++r)
        c[r] = proj[r] * v[0] + proj[4 + r] * v[1] + proj[8 + r] * v[2] + proj[12 + r] * v[3];
    return {c[0] / c[3], c[1] / c[3], c[2] / c[3]};
}

class MeshWindingTest : public ::testing::Test {
protected:
    // Counts the triangles that are clockwise on screen (GL's back faces) when a camera looks at
    // each triangle from outside, along its normal.
    int backFacing(const MeshData& m) {
        int back = 0;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                         &c = m.vertices[m.indices[t + 2]];
            Vec3 n = (a.normal + b.normal + c.normal).normalized();
            Vec3 centre = (a.position + b.position + c.position) / 3;
            Vec3 up = std::fabs(n.y) > 0.9f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
            cam_.setPosition(centre + n * 4);
            cam_.setRotation(Quat::lookRotation(-n, up));
            Mat4 p = camera_.projectionMatrix(), v = camera_.viewMatrix();
            Vec3 A = project(p, v, a.position), B = project(p, v, b.position), C = project(p, v, c.position);
            float area = (B.x - A.x) * (C.y - A.y) - (C.x - A.x) * (B.y - A.y);
            if (area < -1e-7f) ++back;
        }
        return back;
    }
    World world_;
    GameObject& cam_ = world_.create("cam");
    Camera& camera_ = cam_.add<Camera>();
};

TEST_F(MeshWindingTest, EveryPrimitiveFacesOutward) {
    EXPECT_EQ(backFacing(meshgen::box({1, 2, 3})), 0);
    EXPECT_EQ(backFacing(meshgen::sphere(0.5f)), 0);
    EXPECT_EQ(backFacing(meshgen::cylinder(0.5f, 1)), 0);
    EXPECT_EQ(backFacing(meshgen::cone(0.5f, 1)), 0);
    EXPECT_EQ(backFacing(meshgen::plane(2, 2)), 0);
    EXPECT_EQ(backFacing(meshgen::quad(1, 1)), 0);
}

TEST_F(MeshWindingTest, MergedPartsFaceOutwardEvenWhenMirrored) {
    MeshData model;
    meshgen::merge(model, meshgen::sphere(0.3f), 0, {1, 0, 0});
    meshgen::merge(model, meshgen::cone(0.3f, 0.5f), 1, {-1, 0, 0}, Quat::euler(0, 30, 0), {-1, 1, 1});
    meshgen::merge(model, meshgen::box({1, 1, 1}), 1, {0, 1, 0}, Quat::identity(), {1, -2, 1});
    ASSERT_EQ(model.subMeshes.size(), 2u);
    EXPECT_EQ(backFacing(model), 0);
}

// A sphere of radius 1 seen through a 60 degree camera: its share of the view's height halves
// as its distance doubles; an orthographic camera sees it the same size anywhere.
using ScreenSizeTest = MeshWindingTest;  // the same world with one camera

TEST_F(ScreenSizeTest, FallsWithDepthAndNotThroughAFlatCamera) {
    cam_.setPosition({0, 0, 0});
    cam_.setRotation(Quat::identity());
    camera_.fieldOfView = 60;
    const float r = 1 / std::sqrt(3.0f);  // extents whose corner lies 1 from the centre
    auto sizeAt = [&](Vec3 at) { return camera_.screenSizer().screenSize(Bounds{at, {r, r, r}}); };
    const float tan30 = std::tan(30 * kDegToRad);
    EXPECT_NEAR(sizeAt({0, 0, 10}), 1 / (10 * tan30), 1e-4f);
    EXPECT_NEAR(sizeAt({0, 0, 20}), sizeAt({0, 0, 10}) / 2, 1e-4f);
    EXPECT_NEAR(sizeAt({5, -3, 20}), sizeAt({0, 0, 20}), 1e-4f) << "the depth counts, not the distance";
    EXPECT_GT(sizeAt({0, 0, 0.5f}), 1e6f) << "around the eye";
    EXPECT_GT(sizeAt({0, 0, -10}), 1e6f) << "behind the eye";
    camera_.orthographic = true;
    camera_.orthographicSize = 4;
    EXPECT_NEAR(sizeAt({0, 0, 10}), 0.25f, 1e-4f);
    EXPECT_NEAR(sizeAt({0, 0, 50}), 0.25f, 1e-4f);
}

// Whatever order the simpler meshes are listed in, the smallest one that still covers the size
// is drawn, and the own mesh above them all.
TEST(MeshRendererTest, TheSmallestCoveringCutIsDrawn) {
    World world;
    auto& r = world.create("model").add<MeshRenderer>();
    const MeshId full = MeshLibrary::sphere(), mid = MeshLibrary::cube(), far = MeshLibrary::cone();
    r.setMesh(full);
    r.lods = {{far, 0.02f}, {0, 0.5f}, {mid, 0.1f}};  // a lod without a mesh counts for nothing
    const std::pair<float, MeshId> cases[] = {{1.0f, full}, {0.3f, full}, {0.1f, mid},
                                              {0.05f, mid}, {0.02f, far}, {0.0f, far}};
    for (auto [size, want] : cases) EXPECT_EQ(r.meshForScreenSize(size), want) << size;
    r.lods.clear();
    EXPECT_EQ(r.meshForScreenSize(0.0f), full);
}

// Triangles without area draw nothing but still cost the GPU a triangle each; the crowds' models
// are made of hundreds of small spheres, so the poles must not add any.
TEST(MeshTest, PrimitivesHaveNoTrianglesWithoutArea) {
    auto flat = [](const MeshData& m) {
        int n = 0;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const Vec3 &a = m.vertices[m.indices[t]].position, &b = m.vertices[m.indices[t + 1]].position,
                       &c = m.vertices[m.indices[t + 2]].position;
            n += cross(b - a, c - a).length() < 1e-7f ? 1 : 0;
        }
        return n;
    };
    struct Cut {
        int rings, segments;
    };
    for (Cut c : {Cut{2, 3}, Cut{3, 6}, Cut{4, 8}, Cut{8, 12}, Cut{10, 16}}) {
        const MeshData s = meshgen::sphere(0.5f, c.rings, c.segments);
        EXPECT_EQ(flat(s), 0) << c.rings << "x" << c.segments;
        EXPECT_EQ(s.indices.size(), size_t(3 * 2 * c.segments * (c.rings - 1)))
            << c.rings << "x" << c.segments;
        EXPECT_NEAR(s.bounds.extents.y, 0.5f, 1e-5f);
    }
    EXPECT_EQ(flat(meshgen::box({1, 2, 3})), 0);
    EXPECT_EQ(flat(meshgen::cylinder(0.5f, 1, 6)), 0);
    EXPECT_EQ(flat(meshgen::cone(0.5f, 1, 6)), 0);
}

}  // namespace
}  // namespace hr::test
