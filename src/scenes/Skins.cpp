/*
 * Builds the leader and pet models out of simple solids and turns them into object templates. For
 * a leader, a SkinDef chooses the animal, hat, pattern and colours, and the build steps append
 * parts to one ModelBuilder whose sub-meshes later receive their materials by position. The animal
 * must be built first, because the hat reads the head position it leaves behind. Meshes are made
 * on first use and kept in function-local statics, so building another scene reuses them. A skin's
 * index links catalogue(), skinMeshes() and the list of templates, so all three must keep the same
 * order.
 */
#include "scenes/Skins.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "arena/Minion.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animation.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace hr::skins {
namespace {

// Takes 0xRRGGBB and returns channels from 0 to 1 with full alpha: 0xF7A8B8 becomes about 0.97,
// 0.66, 0.72.
constexpr Color rgb(int hex) {
    return {float((hex >> 16) & 0xFF) / 255.0f, float((hex >> 8) & 0xFF) / 255.0f, float(hex & 0xFF) / 255.0f,
            1};
}

// The values are sub-mesh indices, and a leader's material list follows the same order: body,
// backpack, accent. Changing a number here means reordering that list in createSkinTemplates too.
// Pets number their sub-meshes differently.
enum Slot { kBodySlot = 0, kPackSlot = 1, kAccentSlot = 2 };

// How finely a model's parts are cut. The full cut is the close look (menus, the skin stand);
// the crowds of a match are seen some twenty pixels tall, where coarser cuts of the same parts
// (same sub-meshes, same colours) look the same for a fraction of the triangles.
struct Detail {
    // Cylinders and cones use `segments` whatever their radius; only spheres have a separate cut
    // for small parts.
    int rings, segments;            // spheres, and the segments of cylinders and cones
    int smallRings, smallSegments;  // spheres smaller than kSmallPart: paws, noses, tufts
    int eyeRings, eyeSegments;
};
// Compared with the radius before scaling, and strictly: a sphere of exactly 0.1 gets the large
// cut, while the bunny's inner ear, radius 0.06 stretched 3.4 times, still counts as small.
constexpr float kSmallPart = 0.1f;  // units of radius
constexpr Detail kFullDetail{8, 12, 8, 12, 6, 8};
constexpr Detail kMidDetail{6, 8, 2, 4, 2, 4};
constexpr Detail kFarDetail{4, 6, 2, 3, 2, 3};

// Where the simpler cuts take over: the height of a renderer's bounding sphere as a share of the
// view's height. At the match camera a pet's body measures 0.027 at the top of the view to 0.08
// at its bottom edge (0.043 around the hero), its shield bubble 0.04 to 0.122 and a leader 0.05 to
// 0.1; on the skins menu's stand a leader fills about half the view.
constexpr float kPetMidBelow = 0.09f;
// By the figures above, a pet near the hero at 0.043 shows the mid cut and one at the top of the
// view at 0.027 the far cut. The far limit has to stay below the mid limit, or the mid cut would
// have no range of its own.
constexpr float kPetFarBelow = 0.04f;
// A leader in a match measures 0.05 or more, so it keeps the full cut there; the mid cut is for
// one seen smaller than that.
constexpr float kLeaderMidBelow = 0.05f;
// The bubble is flat-coloured and see-through, so only its outline shows: ten segments keep that
// round at a crowd's size, near or far.
constexpr float kShieldSimpleBelow = 0.15f;
struct SphereCut {
    int rings, segments;
};
// A bubble in a match measures at most 0.122, below the 0.15 limit, so the simple cut is the one a
// match shows.
constexpr SphereCut kShieldFull{8, 12}, kShieldSimple{4, 10};

// Angles are in degrees. Parts point along +y before turning and models face +z: 90 about x points
// a cone forward, 180 points it down, and a negative angle about z leans it toward +x. That is why
// outward tilts on mirrored parts are written as -side * angle.
Quat rot(float x, float y, float z) { return Quat::euler(x, y, z); }

// One black eye: where it sits on the model and its radius.
struct Eye {
    // In the model's own space, the same space as the mesh, so an eye object parented to the mesh
    // object can use it as its local position.
    Vec3 at;
    float radius;
};

// Collects the parts of one model into its three sub-meshes, and where its eyes go.
class ModelBuilder {
public:
    explicit ModelBuilder(const Detail& d = kFullDetail) : detail(d) {}

    Detail detail;
    MeshData mesh;
    std::vector<Eye> eyes;
    // The anchor for whatever sits on the head: ears, muzzle, hat and eyes read this centre and
    // the radius below. head() sets both; egg(), the frog and the owl also write them directly. A
    // change made after some parts are placed affects only the parts that follow, including the
    // hat.
    Vec3 headCenter;
    float headRadius = 0.3f;

    void sphere(Slot s, Vec3 at, float r, Vec3 scl = Vec3::one(), Quat q = Quat::identity()) {
        // The choice looks at `r` alone and ignores `scl`, so a strongly stretched small sphere
        // stays coarsely cut.
        const bool small = r < kSmallPart;
        meshgen::merge(mesh,
                       meshgen::sphere(r, small ? detail.smallRings : detail.rings,
                                       small ? detail.smallSegments : detail.segments),
                       s, at, q, scl);
    }
    void box(Slot s, Vec3 at, Vec3 size, Quat q = Quat::identity()) {
        meshgen::merge(mesh, meshgen::box(size), s, at, q);
    }
    void cylinder(Slot s, Vec3 at, float r, float h, Quat q = Quat::identity()) {
        meshgen::merge(mesh, meshgen::cylinder(r, h, detail.segments), s, at, q);
    }
    // Base at `base`, apex along the turned +y axis.
    void cone(Slot s, Vec3 base, float r, float h, Quat q = Quat::identity()) {
        meshgen::merge(mesh, meshgen::cone(r, h, detail.segments), s, base, q);
    }
    // Symmetric pair of parts: `at` is the right-hand one, mirrored in x for the left.
    template <class F>
    void pair(Vec3 at, F&& make) {
        // The callback receives a position that is already mirrored, plus +1 or -1. Offsets and
        // tilts it adds itself are not mirrored, so it must multiply sideways offsets and turns
        // about z by `side`; otherwise both copies lean the same way.
        make(at, 1.0f);
        make(Vec3{-at.x, at.y, at.z}, -1.0f);
    }
    // `scl` changes only the drawn sphere; headRadius keeps the unscaled `r`. The pony's head
    // reaches y 0.92 + 0.28 * 0.95 = 1.186, while headTop() answers 1.2, so parts on a flattened
    // head may need to be sunk a little deeper.
    void head(Slot s, Vec3 at, float r, Vec3 scl = Vec3::one()) {
        headCenter = at;
        headRadius = r;
        sphere(s, at, r, scl);
    }
    // Records eye positions without adding geometry, so a leader's eyes can be separate objects
    // sharing one mesh. It reads the head anchor at the time of the call, so it comes after the
    // last change to that anchor.
    void eyePair(float spread = 0.12f, float lift = 0.05f, float size = 0.055f) {
        for (float side : {1.0f, -1.0f}) {
            Vec3 dir = Vec3{side * spread, lift, 0} / headRadius;
            // Solves for the depth of a unit sphere at the given sideways and upward offset. With
            // the defaults on a 0.32 head the offsets are 0.375 and 0.156, the depth is 0.914, and
            // the eye lands 0.281 in front of the head centre after the 0.96 factor sinks it
            // slightly. The floor of 0.05 keeps the root real when the spread exceeds the head
            // radius.
            float forward = std::sqrt(std::max(0.05f, 1.0f - dir.x * dir.x - dir.y * dir.y));
            Vec3 at = headCenter + Vec3{side * spread, lift, forward * headRadius * 0.96f};
            eyes.push_back({at, size});
        }
    }
    // A negative `extra` sinks the part into the head, which hides the seam where a flat base
    // meets the round surface; headFront() works the same way along +z.
    Vec3 headTop(float extra = 0) const { return headCenter + Vec3{0, headRadius + extra, 0}; }
    Vec3 headFront(float extra = 0) const { return headCenter + Vec3{0, 0, headRadius + extra}; }
};

// ---------------------------------------------------------------- body plans

// Four-legged chibi: round body, big head in front. Head top about 1.2.
void quadruped(ModelBuilder& m, Slot legs = kBodySlot, float headScale = 1.0f) {
    // The body reaches back to z -0.02 - 0.38 * 1.15 = -0.457, which is what the default backpack
    // position relies on. The legs are placed at half their height, 0.13 for 0.26, so they stand
    // on y = 0.
    m.sphere(kBodySlot, {0, 0.48f, -0.02f}, 0.38f, {1.0f, 0.85f, 1.15f});
    for (float x : {0.19f, -0.19f})
        for (float z : {0.2f, -0.22f}) m.cylinder(legs, {x, 0.13f, z}, 0.085f, 0.26f);
    // The scale changes the radius but not the centre: the mouse's 0.95 gives a head of 0.304 that
    // still sits at y 0.88.
    m.head(kBodySlot, {0, 0.88f, 0.28f}, 0.32f * headScale);
}

// Two-legged bird: egg body with a head on top, thin legs and flat feet.
void biped(ModelBuilder& m, Slot feet = kAccentSlot) {
    m.sphere(kBodySlot, {0, 0.52f, 0}, 0.4f, {1.0f, 1.05f, 1.0f});
    m.head(kBodySlot, {0, 0.96f, 0.06f}, 0.27f);
    // The leg spans y 0 to 0.14, and the 0.04-high foot is centred at 0.02, so both end on the
    // ground.
    m.pair({0.14f, 0.07f, 0.04f}, [&](Vec3 at, float) {
        m.cylinder(feet, at, 0.035f, 0.14f);
        m.box(feet, at + Vec3{0, -0.05f, 0.07f}, {0.12f, 0.04f, 0.18f});
    });
    m.pair({0.38f, 0.55f, -0.02f}, [&](Vec3 at, float side) {
        m.sphere(kBodySlot, at, 0.16f, {0.35f, 0.9f, 1.1f}, rot(0, 0, side * -15));
    });
}

// One egg for body and head (owl, penguin): the face sits on the upper front.
void egg(ModelBuilder& m, Slot feet = kAccentSlot) {
    m.sphere(kBodySlot, {0, 0.6f, 0}, 0.43f, {1.0f, 1.35f, 0.95f});
    // No head sphere is added: the anchor is set by hand so that face parts land on the upper
    // front of the egg. headTop() then answers 0.86 + 0.33 = 1.19, close to the egg's own top at
    // 0.6 + 0.43 * 1.35 = 1.18.
    m.headCenter = {0, 0.86f, 0.08f};
    m.headRadius = 0.33f;
    m.pair({0.15f, 0.04f, 0.12f}, [&](Vec3 at, float) { m.box(feet, at, {0.14f, 0.06f, 0.2f}); });
    m.pair({0.42f, 0.6f, -0.02f}, [&](Vec3 at, float side) {
        m.sphere(kBodySlot, at, 0.18f, {0.3f, 1.2f, 0.8f}, rot(0, 0, side * -12));
    });
}

// `height` is the middle of the main box and `backZ` the back of the body. The box is 0.2 deep and
// centred 0.06 behind that surface, so it reaches 0.04 into the body and leaves no gap. The straps
// run from 0.045 behind `backZ` to 0.405 in front of it, over the shoulders.
void backpack(ModelBuilder& m, float height, float backZ) {
    m.box(kPackSlot, {0, height, backZ - 0.06f}, {0.42f, 0.42f, 0.2f});
    m.box(kPackSlot, {0, height + 0.23f, backZ - 0.06f}, {0.45f, 0.08f, 0.23f});
    m.box(kPackSlot, {0, height - 0.12f, backZ - 0.17f}, {0.3f, 0.14f, 0.06f});
    m.pair({0.15f, height + 0.16f, backZ + 0.18f}, [&](Vec3 at, float) {
        m.box(kPackSlot, at, {0.06f, 0.05f, 0.45f});
    });
}

// ---------------------------------------------------------------- animals

void pointedEars(ModelBuilder& m, Slot s, float r, float h, float spread, float tilt) {
    // The cone bases sit at 0.72 of the head radius, below the surface at that spread, so the
    // round head hides their flat undersides. The tilt leans each ear outward.
    m.pair({spread, 0, 0}, [&](Vec3 at, float side) {
        m.cone(s, m.headCenter + Vec3{at.x, m.headRadius * 0.72f, -0.02f}, r, h, rot(0, 0, -side * tilt));
    });
}

void roundEars(ModelBuilder& m, Slot outer, Slot inner, float r, float spread) {
    m.pair({spread, 0, 0}, [&](Vec3 at, float) {
        Vec3 p = m.headCenter + Vec3{at.x, m.headRadius * 0.8f, -0.02f};
        m.sphere(outer, p, r, {1, 1, 0.55f});
        m.sphere(inner, p + Vec3{0, 0, 0.035f}, r * 0.6f, {1, 1, 0.4f});
    });
}

void tailStub(ModelBuilder& m, Slot s, float r, Vec3 at) { m.sphere(s, at, r); }

void buildPig(ModelBuilder& m) {
    quadruped(m);
    pointedEars(m, kAccentSlot, 0.1f, 0.17f, 0.17f, 35);
    m.cylinder(kAccentSlot, m.headFront(-0.02f) + Vec3{0, -0.07f, 0}, 0.12f, 0.12f, rot(90, 0, 0));
    // The snout's front face is at z 0.58 + 0.06 = 0.64, and the nostrils are centred exactly
    // there, so half of each stands out. Moving or lengthening the snout means moving them as
    // well.
    m.pair({0.04f, 0, 0}, [&](Vec3 at, float) {
        m.sphere(kBodySlot, m.headFront(0.04f) + Vec3{at.x, -0.07f, 0}, 0.025f);
    });
    m.sphere(kAccentSlot, {0, 0.58f, -0.47f}, 0.07f);
    m.eyePair(0.12f, 0.07f);
}

void buildCow(ModelBuilder& m) {
    quadruped(m);
    m.pair({0.2f, 0, 0}, [&](Vec3 at, float side) {
        m.cone(kAccentSlot, m.headCenter + Vec3{at.x, 0.22f, -0.04f}, 0.05f, 0.18f, rot(0, 0, -side * 40));
        m.box(kBodySlot, m.headCenter + Vec3{side * 0.33f, 0.06f, -0.04f}, {0.16f, 0.07f, 0.1f},
              rot(0, 0, side * 20));
    });
    m.sphere(kBodySlot, m.headFront(-0.08f) + Vec3{0, -0.1f, 0}, 0.17f, {1.2f, 0.8f, 0.8f});
    m.cylinder(kAccentSlot, {0, 0.55f, -0.48f}, 0.025f, 0.3f, rot(-25, 0, 0));
    m.eyePair(0.13f, 0.08f);
}

void buildSheep(ModelBuilder& m) {
    // The wool is the body colour; face and legs are the accent, as on a real sheep.
    m.sphere(kBodySlot, {0, 0.5f, -0.02f}, 0.38f, {1.05f, 0.9f, 1.15f});
    // The puffs overlap the body and each other to read as one woolly outline. Their radius of 0.2
    // puts them in the large-sphere cut, so they make up much of this model's triangles.
    const std::array<Vec3, 8> puffs{{{0.25f, 0.65f, 0.15f},
                                     {-0.25f, 0.65f, 0.15f},
                                     {0.25f, 0.62f, -0.22f},
                                     {-0.25f, 0.62f, -0.22f},
                                     {0, 0.8f, 0},
                                     {0, 0.78f, -0.28f},
                                     {0.3f, 0.42f, 0},
                                     {-0.3f, 0.42f, 0}}};
    for (const Vec3& p : puffs) m.sphere(kBodySlot, p, 0.2f);
    for (float x : {0.18f, -0.18f})
        for (float z : {0.2f, -0.22f}) m.cylinder(kAccentSlot, {x, 0.13f, z}, 0.07f, 0.26f);
    // quadruped() is not used here because it would draw the head in the body colour; head() still
    // has to be called, so the wool cap, ears and eyes find their anchor.
    m.head(kAccentSlot, {0, 0.88f, 0.3f}, 0.26f, {0.9f, 1.0f, 1.05f});
    m.sphere(kBodySlot, m.headTop(-0.04f), 0.17f, {1.2f, 0.7f, 1.0f});
    m.pair({0.27f, 0, 0}, [&](Vec3 at, float side) {
        m.sphere(kAccentSlot, m.headCenter + Vec3{at.x, 0.04f, -0.02f}, 0.1f, {1.3f, 0.5f, 0.6f},
                 rot(0, 0, side * 25));
    });
    m.eyePair(0.1f, 0.05f);
}

void buildChick(ModelBuilder& m) {
    biped(m);
    m.cone(kAccentSlot, m.headFront(-0.03f) + Vec3{0, -0.03f, 0}, 0.07f, 0.16f, rot(90, 0, 0));
    // Three cones share one base and fan out at -25, 0 and 25 degrees to form a tuft.
    for (float a : {-25.0f, 0.0f, 25.0f}) m.cone(kBodySlot, m.headTop(-0.04f), 0.05f, 0.16f, rot(-10, 0, a));
    m.eyePair(0.11f, 0.06f);
}

void buildDuck(ModelBuilder& m) {
    biped(m);
    m.box(kAccentSlot, m.headFront(0.04f) + Vec3{0, -0.05f, 0}, {0.26f, 0.06f, 0.24f});
    m.cone(kBodySlot, {0, 0.62f, -0.36f}, 0.14f, 0.22f, rot(-120, 0, 0));
    m.eyePair(0.12f, 0.07f);
}

void buildBunny(ModelBuilder& m) {
    quadruped(m);
    // An ear is a 0.1 sphere stretched to a half-height of 0.28 and centred 0.22 above the head
    // top, so its lower end is buried in the head. The inner ear reaches 0.03 + 0.024 = 0.054
    // forward against the outer's 0.045, which lets the accent colour show in front.
    m.pair({0.11f, 0, 0}, [&](Vec3 at, float side) {
        Vec3 base = m.headCenter + Vec3{at.x, m.headRadius + 0.22f, -0.06f};
        m.sphere(kBodySlot, base, 0.1f, {0.8f, 2.8f, 0.45f}, rot(0, 0, -side * 12));
        m.sphere(kAccentSlot, base + Vec3{side * -0.005f, 0, 0.03f}, 0.06f, {0.8f, 3.4f, 0.4f},
                 rot(0, 0, -side * 12));
    });
    m.sphere(kAccentSlot, m.headFront(0.0f) + Vec3{0, -0.04f, 0}, 0.05f);
    m.sphere(kBodySlot, {0, 0.55f, -0.5f}, 0.13f);
    m.eyePair(0.13f, 0.06f);
}

void buildCat(ModelBuilder& m) {
    quadruped(m);
    pointedEars(m, kBodySlot, 0.12f, 0.22f, 0.17f, 18);
    m.pair({0.17f, 0, 0}, [&](Vec3 at, float side) {
        m.cone(kAccentSlot, m.headCenter + Vec3{at.x, m.headRadius * 0.72f, 0.02f}, 0.07f, 0.15f,
               rot(0, 0, -side * 18));
    });
    m.sphere(kAccentSlot, m.headFront(-0.06f) + Vec3{0, -0.09f, 0}, 0.13f, {1.3f, 0.7f, 0.7f});
    m.cylinder(kBodySlot, {0, 0.78f, -0.52f}, 0.05f, 0.55f, rot(-25, 0, 0));
    // This ball caps the tail. The cylinder is 0.55 long and leans back 25 degrees, so its upper
    // end lies at y 0.78 + 0.275 * cos 25 = 1.03 and z -0.52 - 0.275 * sin 25 = -0.64. Changing
    // its length, tilt or position means recomputing this point.
    m.sphere(kAccentSlot, {0, 1.03f, -0.64f}, 0.07f);
    m.eyePair(0.12f, 0.06f);
}

void buildDog(ModelBuilder& m) {
    quadruped(m);
    m.pair({0.3f, 0, 0}, [&](Vec3 at, float side) {
        m.sphere(kAccentSlot, m.headCenter + Vec3{at.x, 0.02f, -0.04f}, 0.14f, {0.4f, 1.1f, 0.7f},
                 rot(0, 0, side * 18));
    });
    m.sphere(kBodySlot, m.headFront(-0.06f) + Vec3{0, -0.09f, 0}, 0.15f, {1.1f, 0.8f, 1.0f});
    m.sphere(kAccentSlot, m.headFront(0.07f) + Vec3{0, -0.04f, 0}, 0.05f);
    m.cylinder(kBodySlot, {0, 0.72f, -0.5f}, 0.045f, 0.3f, rot(-35, 0, 0));
    m.eyePair(0.12f, 0.08f);
}

void buildFox(ModelBuilder& m) {
    quadruped(m, kAccentSlot);
    pointedEars(m, kBodySlot, 0.13f, 0.28f, 0.17f, 14);
    // Turned to point forward, the cone starts 0.1 inside the head so that its wide base does not
    // show.
    m.cone(kBodySlot, m.headFront(-0.1f) + Vec3{0, -0.08f, 0}, 0.14f, 0.26f, rot(90, 0, 0));
    m.sphere(kAccentSlot, m.headCenter + Vec3{0, -0.13f, 0.14f}, 0.17f, {1.2f, 0.6f, 0.8f});
    m.sphere(kBodySlot, {0, 0.68f, -0.66f}, 0.18f, {0.7f, 0.7f, 1.7f}, rot(-30, 0, 0));
    m.sphere(kAccentSlot, {0, 0.86f, -0.92f}, 0.1f);
    m.eyePair(0.12f, 0.07f);
}

void buildBear(ModelBuilder& m, Slot ears = kBodySlot) {
    quadruped(m);
    roundEars(m, ears, kAccentSlot, 0.11f, 0.22f);
    m.sphere(kAccentSlot, m.headFront(-0.07f) + Vec3{0, -0.09f, 0}, 0.14f, {1.1f, 0.8f, 0.8f});
    m.sphere(kAccentSlot, m.headFront(0.06f) + Vec3{0, -0.05f, 0}, 0.04f);
    tailStub(m, kBodySlot, 0.08f, {0, 0.56f, -0.48f});
    m.eyePair(0.12f, 0.07f);
}

void buildPanda(ModelBuilder& m) {
    quadruped(m, kAccentSlot);
    m.pair({0.22f, 0, 0}, [&](Vec3 at, float) {
        m.sphere(kAccentSlot, m.headCenter + Vec3{at.x, m.headRadius * 0.8f, -0.02f}, 0.11f, {1, 1, 0.55f});
    });
    // Eye patches, kept flat so the eyes stay in front: a patch reaches z 0.55 + 0.036 = 0.586 at
    // its middle, while the front of the eye is at about 0.607. A thicker patch would swallow the
    // eye.
    m.pair({0.13f, 0, 0}, [&](Vec3 at, float side) {
        m.sphere(kAccentSlot, m.headFront(-0.05f) + Vec3{at.x, 0.05f, 0}, 0.09f, {0.8f, 1.1f, 0.4f},
                 rot(0, 0, side * 25));
    });
    m.box(kAccentSlot, {0, 0.72f, 0.05f}, {0.8f, 0.16f, 0.35f});
    m.sphere(kAccentSlot, m.headFront(0.0f) + Vec3{0, -0.07f, 0}, 0.045f);
    m.eyePair(0.13f, 0.05f, 0.05f);
}

void buildGoat(ModelBuilder& m) {
    quadruped(m);
    m.pair({0.11f, 0, 0}, [&](Vec3 at, float side) {
        Vec3 root = m.headCenter + Vec3{at.x, 0.24f, -0.05f};
        // Two pieces make a curved horn: the cylinder leans back 35 degrees, then the cone takes
        // over near its upper end at 110 degrees, pointing back and slightly down.
        m.cylinder(kAccentSlot, root + Vec3{side * 0.02f, 0.08f, -0.05f}, 0.04f, 0.2f,
                   rot(-35, 0, -side * 10));
        m.cone(kAccentSlot, root + Vec3{side * 0.04f, 0.17f, -0.12f}, 0.04f, 0.16f, rot(-110, 0, -side * 10));
        m.box(kBodySlot, m.headCenter + Vec3{side * 0.32f, 0.04f, -0.04f}, {0.18f, 0.06f, 0.1f},
              rot(0, 0, side * -25));
    });
    m.cone(kAccentSlot, m.headCenter + Vec3{0, -0.2f, 0.22f}, 0.06f, 0.18f, rot(180, 0, 0));
    tailStub(m, kAccentSlot, 0.06f, {0, 0.6f, -0.47f});
    m.eyePair(0.13f, 0.07f);
}

// Also the base of the deer, which adds antlers and a nose afterwards using the head anchor left
// here; moving this head moves those parts too. `horn` makes the unicorn.
void buildPony(ModelBuilder& m, bool horn) {
    m.sphere(kBodySlot, {0, 0.5f, -0.04f}, 0.38f, {0.95f, 0.85f, 1.25f});
    for (float x : {0.17f, -0.17f})
        for (float z : {0.22f, -0.28f}) m.cylinder(kBodySlot, {x, 0.15f, z}, 0.075f, 0.3f);
    m.head(kBodySlot, {0, 0.92f, 0.3f}, 0.28f, {0.85f, 0.95f, 1.15f});
    m.sphere(kBodySlot, m.headFront(-0.02f) + Vec3{0, -0.1f, 0}, 0.15f, {1.0f, 0.8f, 1.0f});
    pointedEars(m, kBodySlot, 0.06f, 0.14f, 0.12f, 10);
    // Five mane blocks step down the neck as t goes from 0 to 1: y from 1.16 to 0.80, z from 0.22
    // to -0.20, and the backward tilt from 20 to 50 degrees.
    for (int i = 0; i < 5; ++i) {
        float t = float(i) / 4.0f;
        m.box(kAccentSlot, {0, 1.16f - t * 0.36f, 0.22f - t * 0.42f}, {0.08f, 0.16f, 0.14f},
              rot(-20 - t * 30, 0, 0));
    }
    // Tilted 25 degrees so the top leans forward: the upper end reaches z -0.485, just inside the
    // body's back at -0.515, and the lower end hangs away from it.
    m.cylinder(kAccentSlot, {0, 0.42f, -0.58f}, 0.06f, 0.45f, rot(25, 0, 0));
    if (horn) m.cone(kAccentSlot, m.headTop(-0.05f) + Vec3{0, 0, 0.1f}, 0.05f, 0.3f, rot(25, 0, 0));
    m.eyePair(0.12f, 0.06f);
}

void buildFrog(ModelBuilder& m) {
    m.sphere(kBodySlot, {0, 0.42f, 0}, 0.42f, {1.15f, 0.78f, 1.1f});
    m.head(kBodySlot, {0, 0.72f, 0.16f}, 0.32f, {1.15f, 0.8f, 1.0f});
    m.pair({0.15f, 0, 0}, [&](Vec3 at, float) {
        m.sphere(kBodySlot, m.headCenter + Vec3{at.x, 0.25f, 0.08f}, 0.12f);
    });
    m.sphere(kAccentSlot, {0, 0.36f, 0.2f}, 0.3f, {1.0f, 0.7f, 0.6f});
    m.box(kAccentSlot, m.headFront(-0.02f) + Vec3{0, -0.1f, 0}, {0.3f, 0.025f, 0.04f});
    m.pair({0.33f, 0.14f, -0.1f}, [&](Vec3 at, float) {
        m.sphere(kBodySlot, at, 0.15f, {0.8f, 0.6f, 1.4f});
    });
    m.pair({0.2f, 0.08f, 0.3f}, [&](Vec3 at, float) {
        m.sphere(kAccentSlot, at, 0.08f, {1.2f, 0.5f, 1.2f});
    });
    // Frog eyes sit on top of the head bumps.
    m.headCenter = m.headCenter + Vec3{0, 0.25f, 0.08f};
    // The hat is placed from this anchor too, so a frog's hat starts at y 0.97 + 0.12 - 0.04 =
    // 1.05 rather than at the top of the head sphere.
    m.headRadius = 0.12f;
    m.eyePair(0.15f, 0.0f, 0.06f);
}

void buildMouse(ModelBuilder& m) {
    quadruped(m, kBodySlot, 0.95f);
    m.pair({0.2f, 0, 0}, [&](Vec3 at, float) {
        Vec3 p = m.headCenter + Vec3{at.x, m.headRadius * 0.85f, -0.04f};
        // The ears are discs turned to face forward. The inner disc's front lies at 0.02 + 0.015 =
        // 0.035 against the outer's 0.02, so the accent stands clear of the body colour.
        m.cylinder(kBodySlot, p, 0.17f, 0.04f, rot(90, 0, 0));
        m.cylinder(kAccentSlot, p + Vec3{0, 0, 0.02f}, 0.11f, 0.03f, rot(90, 0, 0));
    });
    m.cone(kBodySlot, m.headFront(-0.12f) + Vec3{0, -0.06f, 0}, 0.13f, 0.2f, rot(90, 0, 0));
    m.sphere(kAccentSlot, m.headFront(0.08f) + Vec3{0, -0.06f, 0}, 0.045f);
    // The near end of this long tail comes to y 0.52 and z -0.45, where it meets the back of the
    // body; the far end drops to y 0.28 at z -1.11.
    m.cylinder(kAccentSlot, {0, 0.4f, -0.78f}, 0.025f, 0.7f, rot(70, 0, 0));
    m.eyePair(0.12f, 0.06f);
}

// Feet and beak go into the pack slot because body and accent are already taken by the dark coat
// and the light front. They therefore always match the backpack, and recolouring one recolours the
// other.
void buildPenguin(ModelBuilder& m) {
    egg(m, kPackSlot);
    m.sphere(kAccentSlot, {0, 0.55f, 0.18f}, 0.34f, {0.95f, 1.25f, 0.7f});
    m.sphere(kAccentSlot, m.headCenter + Vec3{0, 0.05f, 0.08f}, 0.22f, {1.2f, 0.8f, 0.6f});
    m.cone(kPackSlot, m.headCenter + Vec3{0, -0.04f, 0.3f}, 0.06f, 0.14f, rot(90, 0, 0));
    m.eyePair(0.1f, 0.08f);
}

void buildOwl(ModelBuilder& m) {
    egg(m);
    m.pair({0.14f, 0, 0}, [&](Vec3 at, float) {
        m.sphere(kAccentSlot, m.headCenter + Vec3{at.x, 0.06f, 0.22f}, 0.13f, {1.0f, 1.0f, 0.4f});
    });
    m.pair({0.24f, 0, 0}, [&](Vec3 at, float side) {
        m.cone(kBodySlot, m.headCenter + Vec3{at.x, 0.42f, -0.02f}, 0.07f, 0.18f, rot(0, 0, -side * 20));
    });
    // At 150 degrees about x the beak points mostly down and a little forward.
    m.cone(kAccentSlot, m.headCenter + Vec3{0, -0.08f, 0.32f}, 0.05f, 0.12f, rot(150, 0, 0));
    m.sphere(kAccentSlot, {0, 0.42f, 0.24f}, 0.25f, {1.0f, 1.1f, 0.5f});
    // The anchor moves forward to (0, 0.92, 0.2) with a smaller radius just for the eyes, which
    // land at z 0.337, in front of the flat face discs. The beak and tufts above were placed from
    // the old anchor, so this must stay after them.
    m.headCenter = m.headCenter + Vec3{0, 0.06f, 0.12f};
    m.headRadius = 0.2f;
    m.eyePair(0.14f, 0.0f, 0.06f);
}

void buildDino(ModelBuilder& m) {
    m.sphere(kBodySlot, {0, 0.5f, -0.05f}, 0.4f, {0.95f, 0.9f, 1.2f});
    m.pair({0.2f, 0.15f, 0.0f}, [&](Vec3 at, float) { m.cylinder(kBodySlot, at, 0.12f, 0.3f); });
    m.head(kBodySlot, {0, 0.95f, 0.22f}, 0.3f, {0.95f, 0.9f, 1.15f});
    m.sphere(kBodySlot, m.headFront(-0.04f) + Vec3{0, -0.08f, 0}, 0.2f, {1.0f, 0.7f, 1.0f});
    // Turned slightly past horizontal, the tail points back and dips: from y 0.4 at its base to
    // about 0.24 at the tip, 0.58 further back.
    m.cone(kBodySlot, {0, 0.4f, -0.45f}, 0.2f, 0.6f, rot(-105, 0, 0));
    // Six spikes follow the back from the head to the tail: y from 1.22 to 0.42, z from 0.15 to
    // -0.60, leaning back from 20 to 80 degrees.
    for (int i = 0; i < 6; ++i) {
        float t = float(i) / 5.0f;
        m.cone(kAccentSlot, {0, 1.22f - t * 0.8f, 0.15f - t * 0.75f}, 0.07f, 0.16f, rot(-20 - t * 60, 0, 0));
    }
    m.pair({0.3f, 0.55f, 0.3f},
           [&](Vec3 at, float) { m.cylinder(kBodySlot, at, 0.04f, 0.16f, rot(70, 0, 0)); });
    m.eyePair(0.13f, 0.08f);
}

void buildDeer(ModelBuilder& m) {
    buildPony(m, false);
    // Each antler is one main beam with two thinner branches; the offsets and tilts that spread
    // them carry `side`, so the left one mirrors the right.
    m.pair({0.09f, 0, 0}, [&](Vec3 at, float side) {
        Vec3 root = m.headCenter + Vec3{at.x, 0.24f, -0.04f};
        m.cylinder(kAccentSlot, root + Vec3{side * 0.05f, 0.12f, 0}, 0.025f, 0.28f, rot(0, 0, -side * 20));
        m.cylinder(kAccentSlot, root + Vec3{side * 0.14f, 0.22f, 0}, 0.02f, 0.16f, rot(0, 0, -side * 65));
        m.cylinder(kAccentSlot, root + Vec3{side * 0.08f, 0.3f, 0.05f}, 0.02f, 0.14f, rot(30, 0, -side * 10));
    });
    m.sphere(kAccentSlot, m.headFront(0.06f) + Vec3{0, -0.08f, 0}, 0.05f);
}

void buildLion(ModelBuilder& m) {
    quadruped(m);
    // Ten balls, 36 degrees apart on a circle of radius 0.3, form the mane. Neighbouring centres
    // are about 0.185 apart and each ball is 0.26 wide, so they overlap into a closed ring; fewer
    // or smaller ones could open gaps. The ring sits 0.08 behind the head centre to leave the face
    // free.
    for (int i = 0; i < 10; ++i) {
        float a = 2 * kPi * float(i) / 10.0f;
        m.sphere(kAccentSlot, m.headCenter + Vec3{std::cos(a) * 0.3f, std::sin(a) * 0.3f, -0.08f}, 0.13f);
    }
    roundEars(m, kBodySlot, kBodySlot, 0.08f, 0.2f);
    m.sphere(kBodySlot, m.headFront(-0.06f) + Vec3{0, -0.09f, 0}, 0.14f, {1.2f, 0.8f, 0.8f});
    m.sphere(kAccentSlot, m.headFront(0.06f) + Vec3{0, -0.04f, 0}, 0.045f);
    m.cylinder(kBodySlot, {0, 0.6f, -0.62f}, 0.03f, 0.4f, rot(-50, 0, 0));
    m.sphere(kAccentSlot, {0, 0.74f, -0.78f}, 0.08f);
    m.eyePair(0.12f, 0.07f);
}

void buildAnimal(ModelBuilder& m, Animal a) {
    // There is no default, so a compiler can warn about an animal without a case. Such an animal
    // would add no body and set no head anchor, and its backpack and hat would still be built.
    switch (a) {
        case Animal::Pig:
            buildPig(m);
            break;
        case Animal::Cow:
            buildCow(m);
            break;
        case Animal::Sheep:
            buildSheep(m);
            break;
        case Animal::Chick:
            buildChick(m);
            break;
        case Animal::Bunny:
            buildBunny(m);
            break;
        case Animal::Cat:
            buildCat(m);
            break;
        case Animal::Dog:
            buildDog(m);
            break;
        case Animal::Fox:
            buildFox(m);
            break;
        case Animal::Bear:
            buildBear(m);
            break;
        case Animal::Duck:
            buildDuck(m);
            break;
        case Animal::Goat:
            buildGoat(m);
            break;
        case Animal::Pony:
            buildPony(m, false);
            break;
        case Animal::Frog:
            buildFrog(m);
            break;
        case Animal::Mouse:
            buildMouse(m);
            break;
        case Animal::Penguin:
            buildPenguin(m);
            break;
        case Animal::Owl:
            buildOwl(m);
            break;
        case Animal::Panda:
            buildPanda(m);
            break;
        case Animal::Dino:
            buildDino(m);
            break;
        case Animal::Unicorn:
            buildPony(m, true);
            break;
        case Animal::Deer:
            buildDeer(m);
            break;
        case Animal::Lion:
            buildLion(m);
            break;
    }
}

// Where the backpack sits on each body plan: height of its centre and the z of the body's back.
void addBackpack(ModelBuilder& m, Animal a) {
    // The positions follow the body plans, not the mesh, so changing a plan's body sphere means
    // adjusting its row here. Animals not listed use the default, measured for quadruped(), whose
    // back is at z -0.457.
    switch (a) {
        case Animal::Chick:
        case Animal::Duck:
            backpack(m, 0.58f, -0.38f);
            break;
        case Animal::Penguin:
        case Animal::Owl:
            backpack(m, 0.62f, -0.38f);
            break;
        case Animal::Frog:
            backpack(m, 0.5f, -0.44f);
            break;
        case Animal::Pony:
        case Animal::Unicorn:
        case Animal::Deer:
            backpack(m, 0.62f, -0.45f);
            break;
        default:
            backpack(m, 0.6f, -0.44f);
            break;
    }
}

// ---------------------------------------------------------------- hats and patterns

void addHat(ModelBuilder& m, Hat hat) {
    // Sinking the start by 0.04 hides the gap under a flat brim on a round head. Hats own no
    // colours: the main part uses the accent and the trim the backpack colour, so changing either
    // in a skin repaints the hat as well.
    Vec3 top = m.headTop(-0.04f);
    switch (hat) {
        case Hat::None:
            break;
        case Hat::StrawHat:
            m.cylinder(kAccentSlot, top + Vec3{0, 0.02f, 0}, 0.38f, 0.03f);
            m.cylinder(kAccentSlot, top + Vec3{0, 0.1f, 0}, 0.2f, 0.16f);
            // The band is 0.005 wider than the hat's crown so it shows around it; equal radii
            // would put two surfaces in the same place and make them flicker.
            m.cylinder(kPackSlot, top + Vec3{0, 0.05f, 0}, 0.205f, 0.04f);
            break;
        case Hat::Crown:
            m.cylinder(kAccentSlot, top + Vec3{0, 0.05f, 0}, 0.17f, 0.1f);
            // Five points, 72 degrees apart, stand on a circle of 0.14, inside the band's radius
            // of 0.17.
            for (int i = 0; i < 5; ++i) {
                float a = 2 * kPi * float(i) / 5.0f;
                m.cone(kAccentSlot, top + Vec3{std::cos(a) * 0.14f, 0.1f, std::sin(a) * 0.14f}, 0.045f,
                       0.12f);
            }
            m.sphere(kPackSlot, top + Vec3{0, 0.06f, 0.17f}, 0.035f);
            break;
        case Hat::Cap:
            m.sphere(kAccentSlot, top, 0.22f, {1.0f, 0.55f, 1.0f});
            m.box(kAccentSlot, top + Vec3{0, 0.0f, 0.24f}, {0.3f, 0.03f, 0.2f});
            m.sphere(kPackSlot, top + Vec3{0, 0.12f, 0}, 0.035f);
            break;
        case Hat::PartyHat:
            m.cone(kAccentSlot, top, 0.14f, 0.36f, rot(8, 0, 10));
            m.sphere(kPackSlot, top + Vec3{0.06f, 0.36f, 0.05f}, 0.06f);
            break;
        case Hat::TopHat:
            m.cylinder(kAccentSlot, top + Vec3{0, 0.02f, 0}, 0.25f, 0.03f);
            m.cylinder(kAccentSlot, top + Vec3{0, 0.19f, 0}, 0.15f, 0.32f);
            m.cylinder(kPackSlot, top + Vec3{0, 0.08f, 0}, 0.155f, 0.05f);
            break;
        case Hat::Viking:
            m.sphere(kAccentSlot, top + Vec3{0, -0.04f, -0.02f}, 0.3f, {1.05f, 0.55f, 1.05f});
            m.pair({0.26f, 0, 0}, [&](Vec3 at, float side) {
                m.cone(kPackSlot, top + Vec3{at.x, 0.02f, 0}, 0.06f, 0.26f, rot(0, 0, -side * 55));
            });
            break;
        case Hat::Flower:
            for (int i = 0; i < 5; ++i) {
                float a = 2 * kPi * float(i) / 5.0f;
                m.sphere(kAccentSlot, top + Vec3{0.12f + std::cos(a) * 0.08f, 0.02f, std::sin(a) * 0.08f},
                         0.06f, {1, 0.4f, 1});
            }
            m.sphere(kPackSlot, top + Vec3{0.12f, 0.03f, 0}, 0.045f);
            break;
        case Hat::Bow:
            m.pair({0.1f, 0, 0}, [&](Vec3 at, float side) {
                m.cone(kAccentSlot, top + Vec3{at.x * 0.2f, 0.02f, 0.05f}, 0.09f, 0.14f,
                       rot(0, 0, -side * 90));
            });
            m.sphere(kAccentSlot, top + Vec3{0, 0.02f, 0.05f}, 0.05f);
            break;
        case Hat::Halo:
            // The halo is two solid discs, not a ring with a hole: the inner one's top at 0.243
            // rises above the outer's 0.2325, so from above its middle shows the backpack colour.
            m.cylinder(kAccentSlot, top + Vec3{0, 0.22f, 0}, 0.2f, 0.025f);
            m.cylinder(kPackSlot, top + Vec3{0, 0.23f, 0}, 0.13f, 0.026f);
            break;
        case Hat::Headphones:
            m.box(kAccentSlot, top + Vec3{0, 0.03f, -0.02f}, {0.5f, 0.05f, 0.08f});
            // The sides follow headRadius, so the cups fit heads of different sizes. They are
            // placed from headCenter to sit at ear height, while the band and arms hang from the
            // top.
            m.pair({m.headRadius + 0.02f, 0, 0}, [&](Vec3 at, float side) {
                m.box(kAccentSlot, top + Vec3{at.x, -0.08f, -0.02f}, {0.05f, 0.2f, 0.08f},
                      rot(0, 0, side * 10));
                m.cylinder(kPackSlot, m.headCenter + Vec3{at.x, 0.0f, -0.02f}, 0.1f, 0.08f, rot(0, 0, 90));
            });
            break;
    }
}

// Pattern parts use fixed positions in model space and the accent slot. Unlike hats they ignore
// the head anchor, so they do not move when a body plan changes.
void addPattern(ModelBuilder& m, Pattern p) {
    switch (p) {
        case Pattern::Plain:
            break;
        case Pattern::Spots:
            m.pair({0.36f, 0.55f, 0.05f}, [&](Vec3 at, float) {
                m.sphere(kAccentSlot, at, 0.13f, {0.35f, 1, 1});
            });
            m.pair({0.3f, 0.42f, -0.25f}, [&](Vec3 at, float) {
                m.sphere(kAccentSlot, at, 0.1f, {0.4f, 1, 1});
            });
            m.sphere(kAccentSlot, {0.1f, 0.8f, -0.12f}, 0.11f, {1, 0.35f, 1});
            break;
        case Pattern::Stripes:
            // Thin bands that follow the round body: each is a slice of a slightly larger body.
            for (float dz : {0.2f, 0.02f, -0.16f, -0.32f}) {
                // Gives each band the body's roundness at its place along z. At dz 0.2 the factor
                // is 0.896 and the radius 0.361; at -0.32 they are 0.703 and 0.286. The added
                // 0.012 lifts the band clear of the body, and the floor of 0 guards the root if a
                // band is placed beyond 0.45.
                const float across = std::sqrt(std::max(0.0f, 1.0f - (dz / 0.45f) * (dz / 0.45f)));
                m.sphere(kAccentSlot, {0, 0.49f, -0.03f + dz}, 0.39f * across + 0.012f, {1.0f, 0.86f, 0.12f});
            }
            break;
        case Pattern::Belly:
            m.sphere(kAccentSlot, {0, 0.42f, 0.2f}, 0.27f, {0.9f, 0.9f, 0.55f});
            break;
    }
}

// ---------------------------------------------------------------- the list

std::vector<SkinDef> makeCatalogue() {
    using A = Animal;
    using H = Hat;
    using P = Pattern;
    // A row gives name, animal, body, backpack and accent colours, then optionally hat and
    // pattern; a row that ends early leaves those to SkinDef's defaults. The position is the
    // skin's index, so inserting or removing a row renumbers the ones after it. The first row also
    // supplies the starting colours of the pet template.
    return {
        {"Piggy", A::Pig, rgb(0xF7A8B8), rgb(0x8B5A2B), rgb(0xE0607E)},
        {"Bessie", A::Cow, rgb(0xF5F5F0), rgb(0xC0392B), rgb(0x2B2B2B), H::None, P::Spots},
        {"Woolly", A::Sheep, rgb(0xFFF6E0), rgb(0x2E86DE), rgb(0x4A4A4A)},
        {"Chicky", A::Chick, rgb(0xFFD93B), rgb(0x27AE60), rgb(0xF39C12)},
        {"Hopper", A::Bunny, rgb(0xC8C8D0), rgb(0xE67E22), rgb(0xFF8FB1)},
        {"Whiskers", A::Cat, rgb(0xF0932B), rgb(0x16A085), rgb(0xFFFFFF), H::None, P::Stripes},
        {"Buddy", A::Dog, rgb(0xD9B382), rgb(0xE74C3C), rgb(0x6B4226)},
        {"Foxy", A::Fox, rgb(0xE8642C), rgb(0x1F3A93), rgb(0xFFF8F0)},
        {"Bruno", A::Bear, rgb(0x8E5B3A), rgb(0xF1C40F), rgb(0xE3C49A)},
        {"Quackers", A::Duck, rgb(0xFFFFFF), rgb(0x8E44AD), rgb(0xFF9F1A)},
        {"Billy", A::Goat, rgb(0xE9DCC4), rgb(0x6B8E23), rgb(0x5C4033)},
        {"Chestnut", A::Pony, rgb(0xA0522D), rgb(0xFF6FA8), rgb(0x2C2C2C)},
        {"Ribbit", A::Frog, rgb(0x4CD137), rgb(0xFBC531), rgb(0xC4F0A8)},
        {"Squeak", A::Mouse, rgb(0x9AA0A6), rgb(0xD63031), rgb(0xFFA3C4)},
        {"Pingu", A::Penguin, rgb(0x22313F), rgb(0xFF8C1A), rgb(0xFFFFFF)},
        {"Hoot", A::Owl, rgb(0x8B6B4A), rgb(0x2ECC71), rgb(0xF5E6C8)},
        {"Bamboo", A::Panda, rgb(0xFAFAFA), rgb(0x44BD32), rgb(0x1E1E1E)},
        {"Rex", A::Dino, rgb(0x9BE15D), rgb(0x795548), rgb(0xFF7F27), H::None, P::Belly},
        {"Sparkle", A::Unicorn, rgb(0xFFFFFF), rgb(0xB39DDB), rgb(0xFFC93C)},
        {"Rudolph", A::Deer, rgb(0xA66E3E), rgb(0xD91E18), rgb(0xF3E5C0), H::None, P::Spots},
        {"Leo", A::Lion, rgb(0xF4C152), rgb(0x2E64FE), rgb(0xB5651D)},
        {"Farmer Pig", A::Pig, rgb(0xFFC0CB), rgb(0x3867D6), rgb(0xF7D794), H::StrawHat},
        {"King Moo", A::Cow, rgb(0x303030), rgb(0x6C3483), rgb(0xFFD700), H::Crown, P::Spots},
        {"Party Sheep", A::Sheep, rgb(0xFFB6E1), rgb(0xFFE600), rgb(0x00CEC9), H::PartyHat},
        {"Cool Chick", A::Chick, rgb(0xFFFDF0), rgb(0x222222), rgb(0xE8243C), H::Cap},
        {"Magic Bunny", A::Bunny, rgb(0xFFFFFF), rgb(0x5F27CD), rgb(0x1B1B2F), H::TopHat},
        {"Viking Cat", A::Cat, rgb(0x7F8C8D), rgb(0x8B4513), rgb(0xD5D8DC), H::Viking, P::Stripes},
        {"Dapper Dog", A::Dog, rgb(0xF8F8F8), rgb(0x1B2A49), rgb(0x111111), H::TopHat, P::Spots},
        {"Arctic Fox", A::Fox, rgb(0xEEF5FF), rgb(0x00A8FF), rgb(0x9CC9F5)},
        {"Polar Bear", A::Bear, rgb(0xFDFEFE), rgb(0xE84118), rgb(0xAED6F1), H::Headphones},
        {"Golden Duck", A::Duck, rgb(0xFFCC33), rgb(0xFFFFFF), rgb(0xE67E22), H::Crown},
        {"Rocky Goat", A::Goat, rgb(0x5D6D7E), rgb(0xF39C12), rgb(0xF4F6F6), H::Flower},
        {"Zebra", A::Pony, rgb(0xFAFAFA), rgb(0x2ECC71), rgb(0x151515), H::Bow, P::Stripes},
        {"Frog Prince", A::Frog, rgb(0x6B8E23), rgb(0xC0392B), rgb(0xFFD700), H::Crown},
        {"Disco Mouse", A::Mouse, rgb(0x9B59B6), rgb(0xFFF200), rgb(0xFF00A8), H::Headphones},
        {"Emperor", A::Penguin, rgb(0x101018), rgb(0xFFC300), rgb(0xFFF3B0), H::Crown},
        {"Snowy Owl", A::Owl, rgb(0xFFFFFF), rgb(0x3742FA), rgb(0xFFDD59), H::None, P::Spots},
        {"Red Panda", A::Panda, rgb(0xC0392B), rgb(0x2D3436), rgb(0xFFF5E6), H::None, P::Stripes},
        {"Lava Rex", A::Dino, rgb(0xD63031), rgb(0x2D3436), rgb(0xFFD32A), H::Viking},
        {"Night Unicorn", A::Unicorn, rgb(0x3D1E6D), rgb(0xC0C0C0), rgb(0x48DBFB), H::Halo},
        {"Frost Deer", A::Deer, rgb(0xA9D6F5), rgb(0xFFFFFF), rgb(0x7F8FA6), H::Cap},
        {"Snow Lion", A::Lion, rgb(0xFFF8E7), rgb(0x8E44AD), rgb(0xFF9FF3), H::Crown},
        {"Black Sheep", A::Sheep, rgb(0x3B3B3B), rgb(0xE1B12C), rgb(0x111111), H::Flower},
        {"Angel Chick", A::Chick, rgb(0xFFE4EC), rgb(0xFFFFFF), rgb(0xFFD700), H::Halo},
        {"Space Bunny", A::Bunny, rgb(0x7EE8FA), rgb(0xB2BEC3), rgb(0x0A3D62), H::Headphones, P::Belly},
    };
}

// Meshes are process-wide; each skin's meshes are made once and reused by later scene builds.
struct SkinMeshes {
    MeshId model = 0;
    MeshId modelMid = 0;  // the simpler cut, for a leader small on screen
    // Taken from the full cut and used with both meshes, since eye positions depend on the head
    // anchor and not on the cut.
    std::vector<Eye> eyes;
};

// Every leader's eyes are copies of one small sphere, so all of them on the field are one draw.
// They keep a single cut: their own bounds are tiny and would always pick a simpler one, and
// twenty eyes cost next to nothing.
MeshId eyeMesh() {
    // The radius is 1, so an eye object's scale is directly the eye's radius.
    static const MeshId mesh =
        MeshLibrary::add(meshgen::sphere(1.0f, kFullDetail.eyeRings, kFullDetail.eyeSegments));
    return mesh;
}

const std::vector<SkinMeshes>& skinMeshes() {
    // Runs once, on the first call, and fills the list in catalogue order, so entry i belongs to
    // skin i.
    static const std::vector<SkinMeshes> meshes = [] {
        std::vector<SkinMeshes> out;
        for (const SkinDef& def : catalogue()) {
            // Both cuts go through the same steps in the same order, so they have matching parts
            // and sub-meshes and one material list serves either. The order of steps matters: the
            // animal sets the head anchor that addHat reads.
            auto build = [&](const Detail& detail) {
                ModelBuilder m(detail);
                buildAnimal(m, def.animal);
                addBackpack(m, def.animal);
                addHat(m, def.hat);
                addPattern(m, def.pattern);
                return m;
            };
            // Kept in a variable because it is used twice: its mesh is moved into the library
            // first, then its eyes into the entry. The mid build needs only its mesh, so its eyes
            // are dropped with the temporary.
            ModelBuilder full = build(kFullDetail);
            const MeshId model = MeshLibrary::add(std::move(full.mesh));
            out.push_back({model, MeshLibrary::add(std::move(build(kMidDetail).mesh)), std::move(full.eyes)});
        }
        return out;
    }();
    return meshes;
}

const Color kEyeColor{0.08f, 0.06f, 0.06f, 1};

// A pet's body at the full cut and the simpler ones that stand in for it when small.
struct BodyCuts {
    // Pets get a third cut that leaders lack, as a crowd puts many of them on screen at small
    // sizes.
    MeshId full = 0, mid = 0, far = 0;
};

struct PetMeshes {
    BodyCuts body;
    MeshId backpack = 0;
    MeshId shield = 0, shieldSimple = 0;
};

// A round little critter: body and head in sub-mesh 0, ears, paws and tail tuft in sub-mesh 1
// (the accent), black eyes in sub-mesh 2 that keeps its own material.
MeshId petBody(const Detail& detail) {
    // Slot(1) below means the accent here, not the backpack: a pet's pack is a separate object
    // with its own mesh. The material list in createPetTemplate matches this numbering of body,
    // accent, eyes.
    ModelBuilder m(detail);
    m.sphere(kBodySlot, {0, 0.26f, 0}, 0.25f, {1.0f, 0.9f, 1.1f});
    m.head(kBodySlot, {0, 0.52f, 0.1f}, 0.2f);
    m.pair({0.12f, 0, 0}, [&](Vec3 at, float side) {
        m.cone(Slot(1), m.headCenter + Vec3{at.x, 0.13f, -0.02f}, 0.07f, 0.14f, rot(0, 0, -side * 20));
    });
    for (float x : {0.12f, -0.12f})
        for (float z : {0.12f, -0.12f}) m.sphere(Slot(1), {x, 0.05f, z}, 0.07f, {1, 0.7f, 1.2f});
    m.sphere(Slot(1), {0, 0.32f, -0.28f}, 0.07f);
    m.sphere(Slot(1), m.headFront(-0.01f) + Vec3{0, -0.05f, 0}, 0.035f);
    // The eyes are merged into the body rather than made as objects, so a pet costs no extra
    // objects for them, and they get coarser together with the body.
    for (float side : {1.0f, -1.0f})
        meshgen::merge(m.mesh, meshgen::sphere(0.035f, detail.eyeRings, detail.eyeSegments), 2,
                       m.headCenter + Vec3{side * 0.08f, 0.04f, 0.18f});
    return MeshLibrary::add(std::move(m.mesh));
}

// The shield bubble drawn over every shielded pet; each pet starts a match with one.
MeshId shieldBubble(SphereCut cut) {
    // The sphere is lifted by 0.35 inside the mesh, so the object's origin can stay at the pet's
    // feet. It spans y -0.13 to 0.83 and so encloses the ear tips at about 0.78.
    return MeshLibrary::add(meshgen::sphere(0.48f, cut.rings, cut.segments, {0, 0.35f, 0}));
}

const PetMeshes& petMeshes() {
    static const PetMeshes meshes = [] {
        // Bag and flap share sub-mesh 0, so one backpack material colours both.
        MeshData pack;
        meshgen::merge(pack, meshgen::box({0.26f, 0.24f, 0.12f}), 0, {0, 0.32f, -0.3f});
        meshgen::merge(pack, meshgen::box({0.28f, 0.05f, 0.14f}), 0, {0, 0.46f, -0.3f});
        return PetMeshes{{petBody(kFullDetail), petBody(kMidDetail), petBody(kFarDetail)},
                         MeshLibrary::add(std::move(pack)),
                         shieldBubble(kShieldFull),
                         shieldBubble(kShieldSimple)};
    }();
    return meshes;
}

}  // namespace

const std::vector<SkinDef>& catalogue() {
    static const std::vector<SkinDef> list = makeCatalogue();
    return list;
}

// Returns one template per catalogue entry, in the same order, so a skin's index is also its index
// in this list. A template is a bare root with the drawn model below it; the meshes are shared,
// while objects and materials are made anew on each call.
std::vector<ObjectRef> createSkinTemplates(World& world) {
    std::vector<ObjectRef> out;
    const auto& defs = catalogue();
    const auto& meshes = skinMeshes();
    for (size_t i = 0; i < defs.size(); ++i) {
        const SkinDef& def = defs[i];
        GameObject& root = world.createTemplate("skin" + std::to_string(i) + " " + def.name);
        GameObject& cube = world.create("Cube", root.ref());
        auto& mr = cube.add<MeshRenderer>();
        mr.setMesh(meshes[i].model);
        // The simpler mesh replaces the full one below the given share of the view's height; the
        // eyes are separate objects and stay as they are.
        mr.lods = {{meshes[i].modelMid, kLeaderMidBelow}};
        mr.materials = {Material{def.body}, Material{def.backpack}, Material{def.accent}};
        // The waddle is on the child, so it moves the model and leaves the root's own transform to
        // whatever steers the leader.
        auto& waddle = cube.add<Animation>();
        waddle.kind = AnimationKind::Waddle;
        waddle.speed = 2.6f;
        waddle.amplitude = 0.07f;
        // Parented to the animated object, so the eyes follow the waddle instead of staying behind
        // in the air.
        GameObject& eyes = world.create("Eyes", cube.ref());
        for (const Eye& e : meshes[i].eyes) {
            GameObject& eye = world.create("Eye", eyes.ref());
            eye.setLocalPosition(e.at);
            eye.setLocalScale(Vec3::one() * e.radius);
            auto& er = eye.add<MeshRenderer>();
            er.setMesh(eyeMesh());
            er.materials = {Material{kEyeColor}};
            er.castShadow = false;
        }
        out.push_back(root.ref());
    }
    return out;
}

// Builds the one template that pets are copied from: the root carries physics and Minion, while
// body, backpack and shield are children that can be animated, recoloured or hidden separately.
// Layer, mass and collider size come from `settings`.
ObjectRef createPetTemplate(World& world, const PetSettings& settings) {
    const PetMeshes& meshes = petMeshes();
    const SkinDef& first = catalogue().front();
    GameObject& root = world.createTemplate("Pet");
    root.setLayer(settings.layer);
    auto& body = root.add<Rigidbody>();
    body.mass = settings.mass;
    // Physics can push a pet sideways but not up or down; the visible hop comes from the
    // children's animation, so the collider stays level.
    body.freezePositionY = true;
    auto& col = root.add<SphereCollider>();
    col.radius = settings.colliderRadius;
    col.center = {0, settings.centreHeight, 0};

    GameObject& bodyObj = world.create("body", root.ref());
    auto& br = bodyObj.add<MeshRenderer>();
    br.setMesh(meshes.body.full);
    // Listed from the larger limit to the smaller: mid below 0.09, far below 0.04.
    br.lods = {{meshes.body.mid, kPetMidBelow}, {meshes.body.far, kPetFarBelow}};
    // Body, accent, eyes, as petBody() numbers its sub-meshes; the leaders' order would put the
    // backpack colour on the ears and paws.
    br.materials = {Material{first.body}, Material{first.accent}, Material{kEyeColor}};
    auto& hop = bodyObj.add<Animation>();
    hop.kind = AnimationKind::Hop;
    hop.speed = 3.0f;
    hop.amplitude = 0.12f;
    // Only the first pets of a crowd animate; the crowd switches these on for them.
    hop.setEnabled(false);

    GameObject& packObj = world.create("backpack", root.ref());
    auto& pr = packObj.add<MeshRenderer>();
    pr.setMesh(meshes.backpack);
    pr.materials = {Material{first.backpack}};
    pr.castShadow = false;
    auto& packHop = packObj.add<Animation>();
    packHop.kind = AnimationKind::Hop;
    // Speed and amplitude are copied from the body's hop so the pack moves with it. The two are
    // separate animations, so they also have to be switched on together or the pack will drift
    // against the body.
    packHop.speed = hop.speed;
    packHop.amplitude = hop.amplitude;
    packHop.setEnabled(false);

    GameObject& shield = world.create("shieldEffect", root.ref());
    auto& sr = shield.add<MeshRenderer>();
    sr.setMesh(meshes.shield);
    sr.lods = {{meshes.shieldSimple, kShieldSimpleBelow}};
    sr.materials = {Material{Color{0.35f, 0.8f, 1.0f, 0.35f}, true}};
    sr.castShadow = false;
    auto& pulse = shield.add<Animation>();
    pulse.kind = AnimationKind::Pulse;
    pulse.speed = 1.5f;
    pulse.amplitude = 0.06f;
    // Hidden in the template; Minion holds the reference through which it can be shown.
    shield.setActive(false);

    // Added after the three children because it stores references to them. A new child that Minion
    // has to control needs a reference set here as well.
    auto& minion = root.add<Minion>();
    minion.body = bodyObj.ref();
    minion.backpack = packObj.ref();
    minion.shieldEffect = shield.ref();
    // Only pool pets run: SetHero switches the component on; the crowd's own template copy idles.
    minion.setEnabled(false);
    return root.ref();
}

}  // namespace hr::skins
