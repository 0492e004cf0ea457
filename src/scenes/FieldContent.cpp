#include "scenes/FieldContent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "match/DestroyAfterTime.h"
#include "match/Farmer.h"
#include "match/Gradka.h"
#include "match/OnBoost.h"
#include "match/OnFood.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animation.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "state/SceneNames.h"

namespace hr {
namespace {

// ---------------------------------------------------------------- tunables

constexpr float kBedEdge = 2.8f;            // units: beds are square so a crop fits at any quarter turn
constexpr float kBedTop = 0.2f;             // units: height of the soil surface
constexpr float kRowSpacing = 0.85f;        // units between the three furrow ridges
constexpr float kFoodTriggerRadius = 0.4f;  // units
constexpr float kBoostTriggerRadius = 0.9f;
constexpr float kBoostHoverHeight = 0.9f;  // units above the spawn point
constexpr float kBoostBobHeight = 0.25f;   // units
constexpr float kBoostBobRate = 0.6f;      // bobs per second
constexpr float kBoostSpinRate = 0.35f;    // turns per second
constexpr float kBurstSeconds = 1.2f;      // pick-up effect lifetime
constexpr float kFarmerColliderRadius = 0.5f;
// Bodies of the match scene keep their collider centres at one height, so push-apart stays flat.
constexpr float kFarmerColliderHeight = 0.3f;
constexpr float kFarmerMass = 20.0f;         // heavy: pets bounce off, a farmer barely moves
constexpr float kFarmerShoutPitch = 0.7f;    // a deep voice
constexpr float kFarmerRingFraction = 0.7f;  // farmers stand this far out from the field centre
constexpr Vec2 kDefaultHalfSize{40, 40};

constexpr Color rgb(int hex) {
    return {float((hex >> 16) & 0xFF) / 255.0f, float((hex >> 8) & 0xFF) / 255.0f, float(hex & 0xFF) / 255.0f,
            1};
}

// Bed, sprout and crop colours.
constexpr Color kSoil = rgb(0x7A4B2A);
constexpr Color kRidge = rgb(0x8E5A33);
constexpr Color kPlank = rgb(0xB07A45);
constexpr Color kSprout = rgb(0x7CC451);
constexpr Color kCarrot = rgb(0xF07F1A);
constexpr Color kCarrotTop = rgb(0x4FA83A);
constexpr Color kCabbage = rgb(0xA6DB72);
constexpr Color kCabbageLeaf = rgb(0x5FA845);
constexpr Color kPumpkin = rgb(0xF28C28);
constexpr Color kPumpkinStem = rgb(0x6B4A2B);
constexpr Color kPumpkinLeaf = rgb(0x4F9A3A);

// Farmer colours.
constexpr Color kDenim = rgb(0x3B5BA5);
constexpr Color kShirt = rgb(0xC8372D);
constexpr Color kSkin = rgb(0xF1C27D);
constexpr Color kStraw = rgb(0xE8C15A);
constexpr Color kHatBand = rgb(0xB5462E);
constexpr Color kBoots = rgb(0x3A2A1E);
constexpr Color kWood = rgb(0x9C6B3C);
constexpr Color kSteel = rgb(0xB8BCC2);
constexpr Color kEyes = rgb(0x222222);

Material unlit(Color c) { return Material{c, true}; }

Quat rot(float x, float y, float z) { return Quat::euler(x, y, z); }

// Collects primitives into the sub-meshes of one model; each sub-mesh is one material.
struct ModelBuilder {
    MeshData mesh;
    void box(int slot, Vec3 at, Vec3 size, Quat q = Quat::identity()) {
        meshgen::merge(mesh, meshgen::box(size), slot, at, q);
    }
    void sphere(int slot, Vec3 at, float r, Vec3 scl = Vec3::one(), Quat q = Quat::identity()) {
        meshgen::merge(mesh, meshgen::sphere(r, 8, 12), slot, at, q, scl);
    }
    void cylinder(int slot, Vec3 at, float r, float h, Quat q = Quat::identity()) {
        meshgen::merge(mesh, meshgen::cylinder(r, h, 12), slot, at, q);
    }
    // Base at `base`, apex along the turned +y axis.
    void cone(int slot, Vec3 base, float r, float h, Quat q = Quat::identity(), Vec3 scl = Vec3::one()) {
        meshgen::merge(mesh, meshgen::cone(r, h, 12), slot, base, q, scl);
    }
    MeshId finish() {
        meshgen::computeBounds(mesh);
        return MeshLibrary::add(std::move(mesh));
    }
};

// ---------------------------------------------------------------- garden beds

enum BedSlot { kSoilSlot, kRidgeSlot, kPlankSlot, kSproutSlot };

// Sprouts sit between the crop positions so a grown bed still shows its rows.
void sprout(ModelBuilder& m, Vec3 at) {
    m.sphere(kSproutSlot, at + Vec3{0.06f, 0.06f, 0}, 0.07f, {1.4f, 0.4f, 0.8f}, rot(0, 0, 30));
    m.sphere(kSproutSlot, at + Vec3{-0.06f, 0.06f, 0}, 0.07f, {1.4f, 0.4f, 0.8f}, rot(0, 0, -30));
    m.cylinder(kSproutSlot, at + Vec3{0, 0.03f, 0}, 0.015f, 0.07f);
}

MeshId bedMesh() {
    static const MeshId id = [] {
        ModelBuilder m;
        const float h = kBedEdge * 0.5f;
        m.box(kSoilSlot, {0, kBedTop * 0.5f - 0.02f, 0}, {kBedEdge - 0.1f, kBedTop - 0.04f, kBedEdge - 0.1f});
        for (int i = -1; i <= 1; ++i) {
            m.box(kRidgeSlot, {0, kBedTop - 0.01f, i * kRowSpacing}, {kBedEdge - 0.35f, 0.08f, 0.42f});
            for (float x : {-1.05f, -0.4f, 0.4f, 1.05f}) sprout(m, {x, kBedTop + 0.03f, i * kRowSpacing});
        }
        // Wooden frame planks, a little higher than the soil.
        m.box(kPlankSlot, {0, kBedTop * 0.6f, h - 0.05f}, {kBedEdge, kBedTop * 1.2f, 0.1f});
        m.box(kPlankSlot, {0, kBedTop * 0.6f, -h + 0.05f}, {kBedEdge, kBedTop * 1.2f, 0.1f});
        m.box(kPlankSlot, {h - 0.05f, kBedTop * 0.6f, 0}, {0.1f, kBedTop * 1.2f, kBedEdge - 0.2f});
        m.box(kPlankSlot, {-h + 0.05f, kBedTop * 0.6f, 0}, {0.1f, kBedTop * 1.2f, kBedEdge - 0.2f});
        return m.finish();
    }();
    return id;
}

// The holder's own mesh is a flat marker that the bed switches off; it never shows in play.
MeshId holderMesh() {
    static const MeshId id = MeshLibrary::add(meshgen::plane(kBedEdge * 0.8f, kBedEdge * 0.8f));
    return id;
}

// ---------------------------------------------------------------- crops

enum CropSlot { kFruitSlot, kLeafSlot, kStemSlot };

MeshId carrotMesh() {
    static const MeshId id = [] {
        ModelBuilder m;
        // Root pointing into the soil, its fat shoulder above ground, a tuft of leaves on top.
        m.cone(kFruitSlot, {0, 0.42f, 0}, 0.2f, 0.56f, rot(180, 0, 0));
        m.sphere(kFruitSlot, {0, 0.41f, 0}, 0.2f, {1, 0.35f, 1});
        for (int k = 0; k < 4; ++k) m.cone(kLeafSlot, {0, 0.44f, 0}, 0.07f, 0.42f, rot(0, 90.0f * k, 24));
        return m.finish();
    }();
    return id;
}

MeshId cabbageMesh() {
    static const MeshId id = [] {
        ModelBuilder m;
        m.sphere(kFruitSlot, {0, 0.26f, 0}, 0.24f, {1, 0.9f, 1});
        for (int k = 0; k < 5; ++k) {
            Quat q = rot(0, 72.0f * k, 0);
            m.sphere(kLeafSlot, q * Vec3{0, 0.16f, 0.17f}, 0.2f, {1.0f, 0.35f, 0.8f}, q * rot(-35, 0, 0));
        }
        return m.finish();
    }();
    return id;
}

MeshId pumpkinMesh() {
    static const MeshId id = [] {
        ModelBuilder m;
        // Six lobes around the middle read as a ribbed pumpkin.
        for (int k = 0; k < 6; ++k) {
            Quat q = rot(0, 60.0f * k, 0);
            m.sphere(kFruitSlot, q * Vec3{0, 0.3f, 0.12f}, 0.26f, {0.75f, 0.9f, 0.75f});
        }
        m.cylinder(kStemSlot, {0, 0.58f, 0}, 0.045f, 0.16f, rot(0, 0, 12));
        m.sphere(kLeafSlot, {0.16f, 0.52f, 0.05f}, 0.13f, {1.2f, 0.25f, 0.8f}, rot(0, 30, -20));
        return m.finish();
    }();
    return id;
}

struct CropDef {
    const char* name;
    const char* item;
    MeshId (*mesh)();
    std::vector<Material> materials;
    std::vector<Vec3> spots;  // item positions on the bed, local
};

std::vector<CropDef> cropDefs() {
    std::vector<Vec3> carrots, cabbages, pumpkins;
    for (int row = -1; row <= 1; ++row)
        for (float x : {-0.75f, 0.0f, 0.75f}) carrots.push_back({x, kBedTop, row * kRowSpacing});
    for (int row : {-1, 1})
        for (float x : {-0.8f, 0.0f, 0.8f}) cabbages.push_back({x, kBedTop, row * kRowSpacing});
    for (float x : {-0.65f, 0.65f})
        for (float z : {-0.65f, 0.65f}) pumpkins.push_back({x, kBedTop, z});
    return {
        {"carrots", "carrot", carrotMesh, {Material{kCarrot}, Material{kCarrotTop}}, carrots},
        {"cabbages", "cabbage", cabbageMesh, {Material{kCabbage}, Material{kCabbageLeaf}}, cabbages},
        {"pumpkins",
         "pumpkin",
         pumpkinMesh,
         {Material{kPumpkin}, Material{kPumpkinLeaf}, Material{kPumpkinStem}},
         pumpkins},
    };
}

ObjectRef createCrop(World& world, const CropDef& def) {
    GameObject& root = world.createTemplate(def.name);
    int n = 0;
    for (const Vec3& spot : def.spots) {
        GameObject& item = world.create(std::string(def.item) + " (" + std::to_string(n) + ")", root.ref());
        item.setTag(std::string(tags::kFood));
        item.setLocalPosition(spot);
        // Neighbours lean differently so a row does not look stamped.
        item.setLocalRotation(rot(0, 47.0f * float(n), 0));
        auto& mesh = item.add<MeshRenderer>();
        mesh.setMesh(def.mesh());
        mesh.materials = def.materials;
        auto& trigger = item.add<SphereCollider>();
        trigger.isTrigger = true;
        trigger.radius = kFoodTriggerRadius;
        trigger.center = {0, 0.25f, 0};
        item.add<OnFood>();
        ++n;
    }
    return root.ref();
}

// ---------------------------------------------------------------- boosts

enum IconSlot { kRimSlot, kFaceSlot, kSymbolSlot };

struct BoostDef {
    const char* name;       // object name of the template
    const char* nameBoost;  // what it does
    Color face;
    Color symbol;
    void (*emblem)(ModelBuilder&, float z);  // draws the symbol on the face at depth z
};

// A glowing orb with a white belt and the emblem standing out on its front and back, so it reads
// as a boost from every side while it spins.
MeshId buildOrb(const BoostDef& def) {
    ModelBuilder m;
    m.sphere(kFaceSlot, {}, 0.42f);
    m.cylinder(kRimSlot, {}, 0.44f, 0.07f);
    def.emblem(m, 0.43f);
    def.emblem(m, -0.43f);
    return m.finish();
}

void boltEmblem(ModelBuilder& m, float z) {
    m.box(kSymbolSlot, {0.06f, 0.16f, z}, {0.14f, 0.38f, 0.1f}, rot(0, 0, -25));
    m.box(kSymbolSlot, {0, 0, z}, {0.3f, 0.1f, 0.1f}, rot(0, 0, 15));
    m.box(kSymbolSlot, {-0.06f, -0.17f, z}, {0.14f, 0.36f, 0.1f}, rot(0, 0, -25));
}

void shieldEmblem(ModelBuilder& m, float z) {
    m.box(kSymbolSlot, {0, 0.08f, z}, {0.44f, 0.24f, 0.1f});
    m.cone(kSymbolSlot, {0, -0.04f, z}, 0.22f, 0.3f, rot(180, 0, 0), {1, 1, 0.45f});
}

void crowdEmblem(ModelBuilder& m, float z) {
    const Vec3 flat{1, 1, 0.5f};
    m.sphere(kSymbolSlot, {0, 0.06f, z}, 0.13f, flat);
    m.sphere(kSymbolSlot, {0.21f, -0.05f, z}, 0.1f, flat);
    m.sphere(kSymbolSlot, {-0.21f, -0.05f, z}, 0.1f, flat);
    m.box(kSymbolSlot, {0, -0.2f, z}, {0.52f, 0.1f, 0.1f});
}

const std::vector<BoostDef>& boostDefs() {
    static const std::vector<BoostDef> defs{
        {"boostSpeed", "speedUp", rgb(0xFF7A00), rgb(0xFFE14D), boltEmblem},
        {"boostShield", "shield", rgb(0x2F8CFF), rgb(0xFFFFFF), shieldEmblem},
        {"boostCrowd", "crowd", rgb(0xFF4FA0), rgb(0xFFFFFF), crowdEmblem},
    };
    return defs;
}

// Meshes live for the whole run; each scene load reuses them.
MeshId orbMesh(size_t index) {
    static const std::vector<MeshId> ids = [] {
        std::vector<MeshId> out;
        for (const BoostDef& def : boostDefs()) out.push_back(buildOrb(def));
        return out;
    }();
    return ids[index];
}

MeshId glowRingMesh() {
    static const MeshId id = MeshLibrary::add(meshgen::cylinder(0.75f, 0.03f, 20));
    return id;
}

ObjectRef createPickupBurst(World& world, const BoostDef& def) {
    GameObject& burst = world.createTemplate(std::string(def.name) + "Burst");
    auto& particles = burst.add<ParticleEmitter>();
    particles.count = 24;
    particles.speed = 4.5f;
    particles.lifetime = 0.7f;
    particles.size = 0.2f;
    particles.upward = 0.4f;
    particles.color = def.face;
    particles.colorEnd = Color{def.symbol.r, def.symbol.g, def.symbol.b, 0};
    burst.add<DestroyAfterTime>().seconds = kBurstSeconds;
    return burst.ref();
}

ObjectRef createBoost(World& world, size_t index) {
    const BoostDef& def = boostDefs()[index];
    GameObject& root = world.createTemplate(def.name);
    auto& boost = root.add<OnBoost>();
    boost.nameBoost = def.nameBoost;
    boost.effect = createPickupBurst(world, def);
    auto& trigger = root.add<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = kBoostTriggerRadius;
    trigger.center = {0, kBoostHoverHeight, 0};
    root.add<AudioSource>().clip = "boost";

    GameObject& ring = world.create("glow", root.ref());
    ring.setLocalPosition({0, 0.03f, 0});
    auto& ringMesh = ring.add<MeshRenderer>();
    ringMesh.setMesh(glowRingMesh());
    ringMesh.materials = {unlit(Color{def.face.r, def.face.g, def.face.b, 0.6f})};
    ringMesh.castShadow = false;
    auto& pulse = ring.add<Animation>();
    pulse.kind = AnimationKind::Pulse;
    pulse.speed = 1.2f;
    pulse.amplitude = 0.12f;

    // Bob and spin on two objects: each animation owns one part of its object's pose.
    GameObject& hover = world.create("hover", root.ref());
    hover.setLocalPosition({0, kBoostHoverHeight, 0});
    auto& bob = hover.add<Animation>();
    bob.kind = AnimationKind::Hop;
    bob.speed = kBoostBobRate;
    bob.amplitude = kBoostBobHeight;

    GameObject& icon = world.create("icon", hover.ref());
    auto& iconMesh = icon.add<MeshRenderer>();
    iconMesh.setMesh(orbMesh(index));
    iconMesh.materials = {Material{Color::white()}, unlit(def.face), unlit(def.symbol)};
    auto& spin = icon.add<Animation>();
    spin.kind = AnimationKind::Spin;
    spin.speed = kBoostSpinRate;
    return root.ref();
}

// ---------------------------------------------------------------- farmers

enum FarmerSlot {
    kDenimSlot,
    kShirtSlot,
    kSkinSlot,
    kStrawSlot,
    kBandSlot,
    kBootSlot,
    kWoodSlot,
    kSteelSlot,
    kEyeSlot
};

MeshId farmerMesh() {
    static const MeshId id = [] {
        ModelBuilder m;
        // Boots and overall legs.
        for (float x : {0.14f, -0.14f}) {
            m.box(kBootSlot, {x, 0.07f, 0.04f}, {0.18f, 0.14f, 0.3f});
            m.cylinder(kDenimSlot, {x, 0.44f, 0}, 0.12f, 0.62f);
        }
        // Overalls body with its bib and straps over a red shirt.
        m.box(kDenimSlot, {0, 0.93f, 0}, {0.56f, 0.5f, 0.36f});
        m.box(kShirtSlot, {0, 1.33f, 0}, {0.6f, 0.34f, 0.36f});
        m.box(kDenimSlot, {0, 1.24f, 0.17f}, {0.34f, 0.28f, 0.05f});
        for (float x : {0.17f, -0.17f}) {
            m.box(kDenimSlot, {x, 1.38f, 0.18f}, {0.07f, 0.3f, 0.03f});
            m.box(kDenimSlot, {x, 1.38f, -0.18f}, {0.07f, 0.3f, 0.03f});
            m.sphere(kDenimSlot, {x * 0.8f, 1.22f, 0.2f}, 0.03f);
        }
        // Arms: the right one holds the pitchfork forward, the left hangs.
        m.cylinder(kShirtSlot, {0.38f, 1.2f, 0.1f}, 0.08f, 0.5f, rot(-35, 0, 10));
        m.sphere(kSkinSlot, {0.42f, 1.0f, 0.25f}, 0.08f);
        m.cylinder(kShirtSlot, {-0.38f, 1.15f, 0}, 0.08f, 0.5f, rot(0, 0, -10));
        m.sphere(kSkinSlot, {-0.42f, 0.88f, 0}, 0.08f);
        // Head, nose, eyes, moustache.
        m.sphere(kSkinSlot, {0, 1.72f, 0}, 0.22f);
        m.sphere(kSkinSlot, {0, 1.7f, 0.22f}, 0.05f);
        for (float x : {0.08f, -0.08f}) m.sphere(kEyeSlot, {x, 1.77f, 0.19f}, 0.03f);
        m.box(kWoodSlot, {0, 1.63f, 0.2f}, {0.18f, 0.04f, 0.04f});
        // Straw hat: wide brim, crown, red band.
        m.cylinder(kStrawSlot, {0, 1.87f, 0}, 0.42f, 0.04f);
        m.cylinder(kStrawSlot, {0, 1.98f, 0}, 0.2f, 0.2f);
        m.cylinder(kBandSlot, {0, 1.91f, 0}, 0.205f, 0.05f);
        // Pitchfork: handle, cross bar and three tines.
        m.cylinder(kWoodSlot, {0.44f, 1.1f, 0.3f}, 0.03f, 1.8f);
        m.box(kSteelSlot, {0.44f, 2.0f, 0.3f}, {0.3f, 0.04f, 0.04f});
        for (float x : {-0.13f, 0.0f, 0.13f}) m.cylinder(kSteelSlot, {0.44f + x, 2.16f, 0.3f}, 0.015f, 0.3f);
        return m.finish();
    }();
    return id;
}

// ---------------------------------------------------------------- layout

FieldArea chooseArea(World& world, const FieldContentSettings& settings) {
    if (settings.area) return *settings.area;
    bool any = false;
    Vec3 lo, hi;
    for (int k = 0; k < names::kBedPlaceCount; ++k) {
        GameObject* place = world.find(names::bedPlace(k)).get();
        if (!place) continue;
        Vec3 p = place->position();
        lo = any ? Vec3{std::min(lo.x, p.x), 0, std::min(lo.z, p.z)} : p;
        hi = any ? Vec3{std::max(hi.x, p.x), 0, std::max(hi.z, p.z)} : p;
        any = true;
    }
    if (!any) return FieldArea{{}, kDefaultHalfSize};
    return FieldArea{Vec3{(lo.x + hi.x) * 0.5f, 0, (lo.z + hi.z) * 0.5f},
                     Vec2{(hi.x - lo.x) * 0.5f + settings.margin, (hi.z - lo.z) * 0.5f + settings.margin}};
}

// Evenly spread points over the area: staggered rows with as many columns as the area's shape
// asks for, so no two land close together whatever the proportions, and the layout does not
// depend on the run's random numbers.
Vec3 spreadPoint(const FieldArea& area, int i, int count) {
    const float aspect = area.halfSize.x / std::max(area.halfSize.y, 1e-3f);
    const int columns = std::max(1, int(std::lround(std::sqrt(float(count) * aspect))));
    const int rows = (count + columns - 1) / columns;
    const int row = i / columns, column = i % columns;
    const float stagger = row % 2 == 0 ? -0.25f : 0.25f;
    float fx = (float(column) + 0.5f + stagger) / float(columns) * 2 - 1;
    float fz = (float(row) + 0.5f) / float(rows) * 2 - 1;
    return area.center + Vec3{fx * area.halfSize.x, 0, fz * area.halfSize.y};
}

// A 6 x 4 grid for beds whose place is missing.
Vec3 standInBedPosition(const FieldArea& area, int k) {
    constexpr int kColumns = 6, kRows = 4;
    float fx = (float(k % kColumns) + 0.5f) / kColumns * 2 - 1;
    float fz = (float(k / kColumns % kRows) + 0.5f) / kRows * 2 - 1;
    return area.center + Vec3{fx * area.halfSize.x * 0.8f, 0, fz * area.halfSize.y * 0.8f};
}

}  // namespace

namespace field {

std::vector<ObjectRef> createCropTemplates(World& world) {
    std::vector<ObjectRef> out;
    for (const CropDef& def : cropDefs()) out.push_back(createCrop(world, def));
    return out;
}

std::vector<ObjectRef> createBoostTemplates(World& world) {
    std::vector<ObjectRef> out;
    for (size_t i = 0; i < boostDefs().size(); ++i) out.push_back(createBoost(world, i));
    return out;
}

ObjectRef createBed(World& world, const std::string& name, const Vec3& position, const Quat& rotation,
                    const std::vector<ObjectRef>& crops, ObjectRef parent) {
    GameObject& bed = world.create(name, parent);
    bed.setPositionAndRotation(position, rotation);
    auto& soil = bed.add<MeshRenderer>();
    soil.setMesh(bedMesh());
    soil.materials = {Material{kSoil}, Material{kRidge}, Material{kPlank}, Material{kSprout}};
    soil.castShadow = false;
    GameObject& holder = world.create("grad", bed.ref());
    holder.add<MeshRenderer>().setMesh(holderMesh());
    bed.add<Gradka>().food = crops;
    return bed.ref();
}

ObjectRef createFarmer(World& world, const Vec3& position, const Quat& rotation, float speedRotate,
                       bool notTurnAtk, ObjectRef parent) {
    GameObject& o = world.create("Farmer", parent);
    o.setPositionAndRotation(position, rotation);
    auto& model = o.add<MeshRenderer>();
    model.setMesh(farmerMesh());
    model.materials = {Material{kDenim}, Material{kShirt},   Material{kSkin},
                       Material{kStraw}, Material{kHatBand}, Material{kBoots},
                       Material{kWood},  Material{kSteel},   Material{kEyes}};
    auto& body = o.add<Rigidbody>();
    body.mass = kFarmerMass;
    body.freezePositionY = true;
    auto& collider = o.add<SphereCollider>();
    collider.radius = kFarmerColliderRadius;
    collider.center = {0, kFarmerColliderHeight, 0};
    auto& shout = o.add<AudioSource>();
    shout.clip = names::voice(7);
    shout.pitch = kFarmerShoutPitch;
    auto& farmer = o.add<Farmer>();
    farmer.speedRotate = speedRotate;
    farmer.notTurnAtk = notTurnAtk;
    return o.ref();
}

}  // namespace field

FieldContent addFieldContent(World& world, const FieldContentSettings& settings) {
    FieldContent out;
    out.area = chooseArea(world, settings);
    out.crops = field::createCropTemplates(world);
    out.boosts = field::createBoostTemplates(world);

    ObjectRef beds = world.create("GardenBeds").ref();
    for (int k = 0; k < names::kBedPlaceCount; ++k) {
        GameObject* place = world.find(names::bedPlace(k)).get();
        if (!place) log::debug("FIELD: no bed place " + std::to_string(k) + "; its bed stands on the grid");
        Vec3 at = place ? place->position() : standInBedPosition(out.area, k);
        Quat facing = place ? place->rotation() : Quat::identity();
        out.beds.push_back(
            field::createBed(world, "gradka (" + std::to_string(k) + ")", at, facing, out.crops, beds));
    }

    ObjectRef points = world.create("BoostSpawnPoints").ref();
    for (int i = 0; i < settings.boostSpawnPoints; ++i) {
        GameObject& p =
            world.create(std::string(tags::kItemRespawn) + " (" + std::to_string(i) + ")", points);
        p.setTag(std::string(tags::kItemRespawn));
        p.setPosition(spreadPoint(out.area, i, settings.boostSpawnPoints));
        out.spawnPoints.push_back(p.ref());
    }

    // Farmers stand on a ring about the centre, facing inward; every third one creeps up silently
    // and they turn at different rates, so no two chases feel the same.
    ObjectRef farmers = world.create("Farmers").ref();
    constexpr float kTurnRates[] = {8, 6, 10};
    for (int i = 0; i < settings.farmers; ++i) {
        float a = 2 * kPi * (float(i) + 0.25f) / float(std::max(1, settings.farmers));
        Vec3 at =
            out.area.center + Vec3{std::sin(a) * out.area.halfSize.x, 0, std::cos(a) * out.area.halfSize.y} *
                                  kFarmerRingFraction;
        Quat facing = Quat::lookRotation(out.area.center - at);
        out.farmers.push_back(field::createFarmer(world, at, facing, kTurnRates[i % 3], i % 3 == 2, farmers));
    }
    return out;
}

}  // namespace hr
