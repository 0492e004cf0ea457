/*
 * Builds the match scene from generated meshes and components, with no scene data loaded from a
 * file. buildGameScene runs the make... helpers in a fixed order and hands their ObjectRefs on:
 * the joystick sprites go to the hero, one pet template goes to all leaders, and the camera,
 * boosts and leaders go to addMatchFlow, which comes last because it needs them all. Bed places
 * must exist before addFieldContent looks them up by name. Mesh ids are shared through meshes(),
 * and every random decal draws from the world's own generator.
 */
#include "scenes/GameScene.h"

#include <string>
#include <vector>

#include "arena/ArrowGUI.h"
#include "arena/Bot.h"
#include "arena/CameraMovement.h"
#include "arena/Controll.h"
#include "arena/Names.h"
#include "arena/SkinCollector.h"
#include "match/CountPetsBox.h"
#include "match/DestroyAfterTime.h"
#include "match/DestroyFar.h"
#include "match/GenerateEvnironment.h"
#include "match/GrassDirtScale.h"
#include "match/MainSystem.h"
#include "match/ParticlesBase.h"
#include "match/textCountPet.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Joystick.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "presentation/GoAwayCoordinate999.h"
#include "scenes/FieldContent.h"
#include "scenes/MatchScreens.h"
#include "scenes/SceneArt.h"
#include "scenes/ScreenCamera.h"
#include "scenes/Skins.h"
#include "state/SceneNames.h"

namespace hr {

namespace gamescene {
// The view direction is the offset negated, so a camera standing at kCameraOffset has the origin
// in the middle of its picture. The popup text and the leaders' badges take the same rotation,
// which keeps them parallel to the screen; changing the offset turns them along with the camera.
Quat cameraRotation() { return Quat::lookRotation(-kCameraOffset, Vec3::up()); }
}  // namespace gamescene

namespace {
using namespace gamescene;

// Takes 0xRRGGBB and scales each byte to 0..1; alpha is a separate argument and not part of the
// hex number. rgb(0x9ED8F5) gives 158/255, 216/255 and 245/255, about 0.62, 0.85 and 0.96.
constexpr Color rgb(int hex, float a = 1) {
    return {float((hex >> 16) & 0xFF) / 255.0f, float((hex >> 8) & 0xFF) / 255.0f, float(hex & 0xFF) / 255.0f,
            a};
}

// The badge colour below repeats these three channels and differs only in its alpha of 0.7, so
// change both together.
const Color kHeroColor{0.15f, 0.55f, 1.0f, 1.0f};
const Color kHeroBadgeColor{0.15f, 0.55f, 1.0f, 0.7f};
const Color kBotBadgeColor{0.3f, 0.3f, 0.3f, 0.7f};  // tinted by the bot's marker at its first frame

// ---------------------------------------------------------------- meshes (made once per run)

struct SceneMeshes {
    // Ids handed out by MeshLibrary; they stay 0 until meshes() fills them, so read them through
    // that function.
    MeshId lawn = 0, meadow = 0, fenceSide = 0;
    MeshId tree = 0, pine = 0, bush = 0, rock = 0, hayBale = 0, fencePiece = 0, pumpkin = 0;
    MeshId grassTuft = 0, dirtPatch = 0, flowerPatch = 0, shieldBubble = 0;
};

MeshData lawnStripes() {
    // Mowed stripes in two greens: sub-mesh 0 and 1 alternate across x.
    MeshData m;
    // An even count makes the two outermost stripes differ in colour. The materials in makeField
    // must stay two, in sub-mesh order.
    const int stripes = 12;
    const float width = 2 * kFieldHalf / float(stripes);
    for (int i = 0; i < stripes; ++i) {
        // The half step gives the middle of stripe i: the first centre lies half a width inside
        // -kFieldHalf and the last half a width inside +kFieldHalf, so the stripes fill the field
        // without a gap.
        float x = -kFieldHalf + width * (float(i) + 0.5f);
        meshgen::merge(m, meshgen::plane(width, 2 * kFieldHalf), i % 2, {x, 0, 0});
    }
    return m;
}

MeshData fenceSide() {
    // One side of the field fence along x, centred on the origin: posts in sub-mesh 0, rails in 1.
    MeshData m;
    const float length = 2 * kFieldHalf;
    // x grows by repeated float addition, so it may land slightly past kFieldHalf at the last
    // post; the extra 0.01 keeps that post.
    for (float x = -kFieldHalf; x <= kFieldHalf + 0.01f; x += kFencePostGap)
        meshgen::merge(m, meshgen::box({0.22f, kFenceHeight + 0.15f, 0.22f}), 0,
                       {x, (kFenceHeight + 0.15f) * 0.5f, 0});
    // The posts are 0.22 deep and end at z 0.11, while these rails span z 0.06 to 0.14. They bite
    // into the posts and stand 0.03 proud of them, so the faces never coincide.
    for (float h : {0.45f, 0.9f}) meshgen::merge(m, meshgen::box({length, 0.14f, 0.08f}), 1, {0, h, 0.1f});
    return m;
}

// Sub-mesh 0 is the trunk and 1 the crown, matching the {bark, leaves} order in makePieces. The
// big sphere reaches down to 2.3 - 1.1 = 1.2, below the trunk's top at 1.6, so no gap shows
// between them.
MeshData tree() {
    MeshData m;
    meshgen::merge(m, meshgen::cylinder(0.22f, 1.6f, 10), 0, {0, 0.8f, 0});
    meshgen::merge(m, meshgen::sphere(1.1f, 8, 12), 1, {0, 2.3f, 0});
    meshgen::merge(m, meshgen::sphere(0.75f, 8, 12), 1, {0.55f, 1.9f, 0.3f});
    meshgen::merge(m, meshgen::sphere(0.7f, 8, 12), 1, {-0.5f, 2.0f, -0.3f});
    return m;
}

MeshData pine() {
    MeshData m;
    meshgen::merge(m, meshgen::cylinder(0.18f, 1.0f, 8), 0, {0, 0.5f, 0});
    // Each tier is placed less than one cone height above the tier below (0.8 against 1.4, then
    // 0.7 against 1.2), so the cones overlap and hide the joints.
    meshgen::merge(m, meshgen::cone(1.1f, 1.4f, 10), 1, {0, 0.8f, 0});
    meshgen::merge(m, meshgen::cone(0.85f, 1.2f, 10), 1, {0, 1.6f, 0});
    meshgen::merge(m, meshgen::cone(0.6f, 1.0f, 10), 1, {0, 2.3f, 0});
    return m;
}

MeshData bush() {
    MeshData m;
    meshgen::merge(m, meshgen::sphere(0.6f, 7, 10), 0, {0, 0.45f, 0});
    meshgen::merge(m, meshgen::sphere(0.45f, 7, 10), 0, {0.5f, 0.35f, 0.1f});
    meshgen::merge(m, meshgen::sphere(0.42f, 7, 10), 0, {-0.45f, 0.32f, -0.1f});
    // These small spheres sit close to the surface of the big ones. The first centre is about 0.62
    // from the centre of the 0.6 sphere, so roughly half of it shows; moved much further in, it
    // would vanish.
    for (Vec3 p : {Vec3{0.2f, 0.95f, 0.3f}, Vec3{-0.3f, 0.75f, 0.35f}, Vec3{0.6f, 0.65f, -0.2f}})
        meshgen::merge(m, meshgen::sphere(0.08f, 5, 6), 1, p);
    return m;
}

MeshData rock() {
    MeshData m;
    // Flattened to 0.65 of its height, the 0.7 sphere is about 0.46 high on each side of its
    // centre at 0.3. It therefore sinks about 0.15 into the ground and shows no gap beneath.
    meshgen::merge(m, meshgen::sphere(0.7f, 6, 8), 0, {0, 0.3f, 0}, Quat::euler(10, 20, 0),
                   {1.2f, 0.65f, 1.0f});
    meshgen::merge(m, meshgen::sphere(0.4f, 6, 8), 1, {0.55f, 0.2f, 0.35f}, Quat::euler(0, 40, 15),
                   {1.1f, 0.7f, 0.9f});
    return m;
}

MeshData hayBale() {
    MeshData m;
    // A quarter turn about z lays the cylinder's axis along x. The centre height of 0.55 equals
    // the radius, so the bale rests on the ground, and the 0.57 bands stand out 0.02 around it.
    // The HayBale collider of 1.5 x 1.1 x 1.1 is this length and diameter.
    Quat side = Quat::euler(0, 0, 90);
    meshgen::merge(m, meshgen::cylinder(0.55f, 1.5f, 14), 0, {0, 0.55f, 0}, side);
    for (float x : {-0.4f, 0.4f})
        meshgen::merge(m, meshgen::cylinder(0.57f, 0.08f, 14), 1, {x, 0.55f, 0}, side);
    return m;
}

MeshData fencePiece() {
    MeshData m;
    for (float x : {-1.1f, 1.1f}) meshgen::merge(m, meshgen::box({0.2f, 1.2f, 0.2f}), 0, {x, 0.6f, 0});
    meshgen::merge(m, meshgen::box({2.5f, 0.14f, 0.08f}), 1, {0, 0.45f, 0.1f});
    // The 6 degree tilt gives a crooked top rail: over its half length of 1.25 each end moves
    // about 0.13 up or down.
    meshgen::merge(m, meshgen::box({2.5f, 0.14f, 0.08f}), 1, {0, 0.9f, 0.1f}, Quat::euler(0, 0, 6));
    return m;
}

MeshData pumpkin() {
    MeshData m;
    for (int i = 0; i < 5; ++i) {
        // Five lobes 72 degrees apart, pushed out 0.14 from the axis. With their radius of 0.32
        // they reach 0.46, which is why the Pumpkin collider in makePieces has a radius of 0.45.
        float a = 2 * kPi * float(i) / 5.0f;
        meshgen::merge(m, meshgen::sphere(0.32f, 7, 10), 0, {std::cos(a) * 0.14f, 0.32f, std::sin(a) * 0.14f},
                       Quat::identity(), {1.0f, 0.9f, 1.0f});
    }
    meshgen::merge(m, meshgen::cylinder(0.05f, 0.2f, 6), 1, {0, 0.68f, 0});
    return m;
}

MeshData grassTuft() {
    MeshData m;
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{0.12f, 0, 0.05f}, Vec3{-0.1f, 0, 0.08f}, Vec3{0.04f, 0, -0.12f}})
        meshgen::merge(m, meshgen::cone(0.06f, 0.35f, 5), 0, p, Quat::euler(p.z * 80, 0, -p.x * 80));
    return m;
}

MeshData dirtPatch() { return meshgen::cylinder(0.9f, 0.02f, 12); }

MeshData flowerPatch() {
    MeshData m;
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{0.25f, 0, 0.1f}, Vec3{-0.2f, 0, 0.2f}, Vec3{0.1f, 0, -0.25f}}) {
        meshgen::merge(m, meshgen::cylinder(0.015f, 0.25f, 4), 0, p + Vec3{0, 0.12f, 0});
        // The head's centre at 0.26 is just above the stem's top at 0.245, so the stem ends inside
        // the sphere.
        meshgen::merge(m, meshgen::sphere(0.07f, 4, 6), 1, p + Vec3{0, 0.26f, 0});
    }
    return m;
}

const SceneMeshes& meshes() {
    // The static runs this block at the first call only. Later scene builds in the same process
    // get the same ids back, so the library must keep these meshes across scene loads.
    static const SceneMeshes m = [] {
        SceneMeshes s;
        s.lawn = MeshLibrary::add(lawnStripes());
        s.meadow = MeshLibrary::add(meshgen::plane(420, 420));
        s.fenceSide = MeshLibrary::add(fenceSide());
        s.tree = MeshLibrary::add(tree());
        s.pine = MeshLibrary::add(pine());
        s.bush = MeshLibrary::add(bush());
        s.rock = MeshLibrary::add(rock());
        s.hayBale = MeshLibrary::add(hayBale());
        s.fencePiece = MeshLibrary::add(fencePiece());
        s.pumpkin = MeshLibrary::add(pumpkin());
        s.grassTuft = MeshLibrary::add(grassTuft());
        s.dirtPatch = MeshLibrary::add(dirtPatch());
        s.flowerPatch = MeshLibrary::add(flowerPatch());
        s.shieldBubble = MeshLibrary::add(meshgen::sphere(1.0f, 10, 16));
        return s;
    }();
    return m;
}

MeshRenderer& addMesh(GameObject& o, MeshId mesh, std::vector<Material> materials, bool shadow = true) {
    auto& r = o.add<MeshRenderer>();
    r.setMesh(mesh);
    // Materials pair with sub-meshes by position, so a list must follow the sub-mesh numbers used
    // in the mesh's builder. Ground pieces and the shield bubble pass shadow as false.
    r.materials = std::move(materials);
    r.castShadow = shadow;
    return r;
}

// ---------------------------------------------------------------- physics and cameras

void setUpPhysics(World& w) {
    PhysicsWorld& physics = w.physics();
    // The hero walks through its own crowd; its pets still push each other apart, block rivals
    // and are eaten by them.
    physics.setLayerCollision(kHeroLayer, layers::kHeroPets, false);
    // Switches off every pairing of the UI layer, itself included, so nothing on it can be pushed
    // or block a body. The 32 layers match the bits of the cameras' culling masks.
    for (int layer = 0; layer < 32; ++layer) physics.setLayerCollision(layers::kUi, layer, false);
    // Broad-phase cells a little wider than a pet: a packed crowd then holds a handful of pets per
    // cell instead of a dozen, which keeps the pair search linear in the crowd's size.
    physics.setCellSize(kPhysicsCell);
}

ObjectRef makeMainCamera(World& w) {
    GameObject& cam = w.create(std::string(names::kMainCamera));
    cam.setTag(std::string(tags::kMainCamera));
    cam.setPositionAndRotation(kCameraOffset, cameraRotation());
    auto& c = cam.add<Camera>();
    c.fieldOfView = kCameraFieldOfView;
    // The exact complement of the screen camera's mask: of these two cameras, exactly one draws
    // any given layer. An object meant for the screen must be put on the UI layer or it shows up
    // in the world view.
    c.cullingMask = ~(1u << layers::kUi);
    c.clearColor = rgb(0x9ED8F5);
    c.farClip = 300;
    cam.add<CameraMovement>().speed = kCameraFollowRate;
    // Food eaten anywhere crunches from the camera.
    cam.add<AudioSource>().clip = "eat";
    return cam.ref();
}

void makeScreenCamera(World& w) {
    GameObject& cam = w.create("Joystick Camera");
    cam.setLayer(layers::kUi);
    auto& c = cam.add<Camera>();
    c.orthographic = true;
    c.depth = 1;
    c.cullingMask = 1u << layers::kUi;
    // Keeps the colours already drawn and clears only the depth, so the controls lie over the
    // field and no world geometry can hide them.
    c.clearDepthOnly = true;
    // The same plane on which makeJoystick places its sprites; the two must agree.
    cam.add<ScreenCamera>().planeZ = kScreenPlaneZ;
}

struct JoystickParts {
    ObjectRef base, stick;
};

JoystickParts makeJoystick(World& w) {
    auto screenSprite = [&](const char* name, SpriteId sprite, float size, Color color,
                            int order) -> GameObject& {
        GameObject& o = w.create(name);
        o.setLayer(layers::kUi);
        // A starting place on the screen plane only; the Joystick component below receives both
        // sprites and the radius to work with.
        o.setPosition({0, 0, kScreenPlaneZ});
        auto& s = o.add<SpriteRenderer>();
        s.sprite = sprite;
        s.size = {size, size};
        s.color = color;
        s.sortingOrder = order;
        return o;
    };
    // This reference is still used after two more create calls, so World::create must not move
    // objects that exist already. Other helpers here rely on the same rule.
    GameObject& base =
        screenSprite("JoystickBase", art::ringSprite(), kJoystickBaseSize, {1, 1, 1, 0.55f}, 10);
    // Sorting order 11 against the base's 10 draws the stick over the ring, as both lie on the
    // same z.
    GameObject& stick = screenSprite("Stick", art::discSprite(), kJoystickStickSize, {1, 1, 1, 0.85f}, 11);
    GameObject& pad = w.create("Joystick");
    pad.setLayer(layers::kUi);
    auto& j = pad.add<Joystick>();
    j.base = base.ref();
    j.stick = stick.ref();
    j.radius = kJoystickRadius;
    return {base.ref(), stick.ref()};
}

// ---------------------------------------------------------------- effects, sounds, popup

ObjectRef makeBurstTemplate(World& w, const char* name, int count, Color color, Color colorEnd, float speed,
                            float lifetime, float upward) {
    // A template rather than a live object, so nothing bursts until a copy is made.
    GameObject& fx = w.createTemplate(name);
    auto& e = fx.add<ParticleEmitter>();
    e.count = count;
    e.color = color;
    e.colorEnd = colorEnd;
    e.speed = speed;
    e.lifetime = lifetime;
    e.upward = upward;
    // Counted from the emitter's lifetime, with 0.2 seconds to spare so the last particles can
    // fade first: petDeathFx with 0.5 goes after 0.7 seconds.
    fx.add<DestroyAfterTime>().seconds = lifetime + 0.2f;
    return fx.ref();
}

// A shared one-shot effect: parked far away, moved to each use and re-armed there.
ObjectRef makeSharedEffect(World& w, std::string_view name, std::vector<ParticleEmitter> bursts) {
    GameObject& fx = w.create(std::string(name));
    fx.setPosition({999, 999, 999});
    fx.add<GoAwayCoordinate999>();
    int k = 0;
    for (ParticleEmitter& b : bursts) {
        // Bursts are children of the effect, so moving the parent carries them all. They are
        // numbered from 0, the first being the effect's name followed by "Burst0".
        GameObject& child = w.create(std::string(name) + "Burst" + std::to_string(k++), fx.ref());
        auto& e = child.add<ParticleEmitter>(b);
        // Without this the bursts would go off at the parking place when the scene starts.
        e.playOnStart = false;
    }
    return fx.ref();
}

ParticleEmitter burst(int count, Color color, Color colorEnd, float speed, float lifetime, float upward,
                      float size) {
    // Fields not set here keep the emitter's defaults. Unlike makeBurstTemplate, this sets the
    // size as well.
    ParticleEmitter e;
    e.count = count;
    e.color = color;
    e.colorEnd = colorEnd;
    e.speed = speed;
    e.lifetime = lifetime;
    e.upward = upward;
    e.size = size;
    return e;
}

void makeMainSystem(World& w) {
    ObjectRef petDeath =
        makeBurstTemplate(w, "petDeathFx", 10, {1, 1, 1, 0.9f}, {0.8f, 0.8f, 0.8f, 0}, 2.5f, 0.5f, 0.3f);
    ObjectRef petReturn =
        makeBurstTemplate(w, "petReturnFx", 8, rgb(0xFFF27A), {1, 1, 0.6f, 0}, 2.0f, 0.45f, 0.8f);
    ObjectRef confetti =
        makeBurstTemplate(w, "confettiFx", 24, rgb(0xFF5FA2), {0.4f, 0.8f, 1, 0}, 4.5f, 0.9f, 0.5f);
    ObjectRef orphanPoof =
        makeBurstTemplate(w, "orphanPoofFx", 14, rgb(0xBFC4C9), {0.6f, 0.6f, 0.65f, 0}, 2.2f, 0.7f, 0.6f);

    GameObject& ms = w.create(std::string(names::kMainSystem));
    auto& system = ms.add<MainSystem>();
    system.Boots = {art::speedIconSprite()};
    // Both effect lists are positional: petDeath is 0 and petReturn 1 here, confetti is 0 and
    // orphanPoof 1 in the spawner. Code that picks by index depends on this order, so append new
    // entries at the end.
    system.Effects = {petDeath, petReturn};
    auto& spawner = ms.add<ParticlesBase>();
    spawner.particles = {confetti, orphanPoof};
}

void makeSharedEffects(World& w) {
    // The returned refs are dropped, which leaves the object's name as the way to find it later.
    makeSharedEffect(w, names::kKillEffect,
                     {burst(16, rgb(0xFF4D4D), {1, 0.6f, 0.2f, 0}, 5.0f, 0.5f, 0.4f, 0.3f),
                      burst(8, rgb(0xFFE14D), {1, 1, 1, 0}, 3.0f, 0.6f, 0.9f, 0.2f)});
    makeSharedEffect(w, names::kNewPetEffect,
                     {burst(10, rgb(0x7CFF8A), {1, 1, 1, 0}, 2.5f, 0.5f, 0.8f, 0.18f)});
}

void makePopupTemplate(World& w) {
    // Kept under the ground; copies are placed over the pet or leader that gained.
    GameObject& popup = w.create(std::string(names::kTextCountPet));
    // This is a live object and not a template, so it would be visible if it stood on the field;
    // hence the depth of 100 below it.
    popup.setPositionAndRotation({0, -100, 0}, cameraRotation());
    auto& label = popup.add<TextMesh>();
    label.text = "+1";
    label.color = rgb(0xFFE45C);
    label.characterSize = kPopupTextSize;
    popup.add<textCountPet>().riseSpeed = kPopupRiseSpeed;
}

void makeSounds(World& w) {
    auto sound = [&](std::string_view name, const std::string& clip, bool loop = false,
                     bool playNow = false) {
        GameObject& o = w.create(std::string(name));
        auto& s = o.add<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        s.playOnAwake = playNow;
        // Returned as a pointer so that a caller can adjust the source further, as the music line
        // does with its volume.
        return &s;
    };
    sound(names::kWohoo, "cheer");
    sound(names::kOuch, "ouch");
    sound(names::kDefeatSound, "defeat");
    sound(names::kMusic, "music", true, true)->volume = 0.6f;
    // Voices count from 1 up to and including kVoiceCount, for object names and clips alike:
    // voice(1) plays "voice1".
    for (int k = 1; k <= names::kVoiceCount; ++k) sound(names::voice(k), "voice" + std::to_string(k));
}

// ---------------------------------------------------------------- field

void makeField(World& w) {
    const SceneMeshes& m = meshes();
    GameObject& meadow = w.create("Meadow");
    // Slightly below the lawn: two planes at the same height would flicker where they overlap.
    meadow.setPosition({0, -0.03f, 0});
    addMesh(meadow, m.meadow, {Material{rgb(0x6DBE45)}}, false);
    GameObject& lawn = w.create("Lawn");
    addMesh(lawn, m.lawn, {Material{rgb(0x8FD65A)}, Material{rgb(0x84CC50)}}, false);

    const Material post{rgb(0xB07A4A)}, rail{rgb(0xD9A066)};
    struct Side {
        Vec3 position;
        float yaw;
    };
    // Half the fence depth beyond the field, so the inner face of each collider lies exactly on
    // kFieldHalf and the whole field stays walkable.
    const float edge = kFieldHalf + kFenceDepth * 0.5f;
    // Each yaw turns the mesh's +z side, where the rails are, away from the field. The collider is
    // set in the same local axes and turns with it.
    const Side sides[4] = {{{0, 0, edge}, 0}, {{0, 0, -edge}, 180}, {{edge, 0, 0}, 90}, {{-edge, 0, 0}, 270}};
    int k = 0;
    for (const Side& s : sides) {
        GameObject& fence = w.create("Fence (" + std::to_string(k++) + ")");
        fence.setPositionAndRotation(s.position, Quat::euler(0, s.yaw, 0));
        addMesh(fence, m.fenceSide, {post, rail});
        auto& box = fence.add<BoxCollider>();
        // One fence depth longer at each end, so a box reaches kFieldHalf + kFenceDepth, the outer
        // face of its neighbours. The boxes overlap at the corners and leave no gap to slip
        // through.
        box.size = {2 * kFieldHalf + 2 * kFenceDepth, kFenceHeight, kFenceDepth};
        box.center = {0, kFenceHeight * 0.5f, 0};
    }
}

void makePlaces(World& w) {
    for (int k = 0; k < kSpawnPointCount; ++k) {
        GameObject& p = w.create("spawnPoint (" + std::to_string(k) + ")");
        p.setTag(std::string(tags::kRespawn));
        p.setPosition(kSpawnPoints[k]);
    }
    // Bed places: 6 columns by 4 rows; the garden beds stand on them.
    for (int k = 0; k < names::kBedPlaceCount; ++k) {
        // Counts along a row first: k = 8 is column 2, row 1. The divisors 5 and 3 below are
        // columns and rows less one, so the outer places land on the grid's edges; k = 8 gets x =
        // -0.2 kBedGridHalfX and z = -kBedGridHalfZ / 3. Change them together with the grid.
        int col = k % 6, row = k / 6;
        float x = -kBedGridHalfX + float(col) * (2 * kBedGridHalfX / 5);
        float z = -kBedGridHalfZ + float(row) * (2 * kBedGridHalfZ / 3);
        w.create(names::bedPlace(k)).setPosition({x, 0, z});
    }
}

// ---------------------------------------------------------------- scenery

struct PieceSpec {
    const char* name;
    MeshId mesh;
    std::vector<Material> materials;
    bool box;   // box collider, else sphere
    Vec3 size;  // box edges, or (radius, centre height, 0) for a sphere
};

ObjectRef makePiece(World& w, const PieceSpec& def) {
    GameObject& piece = w.createTemplate(def.name);
    addMesh(piece, def.mesh, def.materials);
    if (def.box) {
        auto& box = piece.add<BoxCollider>();
        box.size = def.size;
        // Raised by half its height so the box stands on the ground: the Tree's 2.5 high box has
        // its centre at 1.25. That box is only 0.6 wide, so it blocks at the trunk and not across
        // the crown.
        box.center = {0, def.size.y * 0.5f, 0};
    } else {
        auto& sphere = piece.add<SphereCollider>();
        sphere.radius = def.size.x;
        // Both sphere pieces pass kBodyCentreHeight, the centre height that leaders and pets use
        // too. Equal heights make the push between two spheres purely horizontal.
        sphere.center = {0, def.size.y, 0};
    }
    piece.add<DestroyFar>();
    return piece.ref();
}

struct PieceSets {
    std::vector<ObjectRef> inner;  // obstacles on the field: hay bales first
    std::vector<ObjectRef> outer;  // the tree lines around it: round trees first
};

PieceSets makePieces(World& w) {
    const SceneMeshes& m = meshes();
    const Material bark{rgb(0x8A5A34)}, leaves{rgb(0x3E9E3A)}, pineGreen{rgb(0x2F7D4F)};
    ObjectRef treeT = makePiece(w, {"Tree", m.tree, {bark, leaves}, true, {0.6f, 2.5f, 0.6f}});
    ObjectRef pineT = makePiece(w, {"PineTree", m.pine, {bark, pineGreen}, true, {0.6f, 2.5f, 0.6f}});
    ObjectRef bushT = makePiece(w, {"Bush",
                                    m.bush,
                                    {Material{rgb(0x4FAF3F)}, Material{rgb(0xFF6B81)}},
                                    false,
                                    {0.8f, kBodyCentreHeight, 0}});
    ObjectRef rockT = makePiece(
        w, {"Rock", m.rock, {Material{rgb(0x9AA0A6)}, Material{rgb(0x7E858C)}}, true, {1.6f, 0.8f, 1.4f}});
    ObjectRef hayT = makePiece(
        w,
        {"HayBale", m.hayBale, {Material{rgb(0xE8C25A)}, Material{rgb(0xC99A2E)}}, true, {1.5f, 1.1f, 1.1f}});
    ObjectRef fenceT = makePiece(w, {"FencePiece",
                                     m.fencePiece,
                                     {Material{rgb(0xB07A4A)}, Material{rgb(0xD9A066)}},
                                     true,
                                     {2.4f, 1.2f, 0.35f}});
    ObjectRef pumpkinT = makePiece(w, {"Pumpkin",
                                       m.pumpkin,
                                       {Material{rgb(0xF28C28)}, Material{rgb(0x4E7D2B)}},
                                       false,
                                       {0.45f, kBodyCentreHeight, 0}});
    // Bush, rock and hay bale stand in both sets as the same templates, so a change to one of them
    // shows inside and outside the fence.
    return {{hayT, rockT, bushT, fenceT, pumpkinT}, {treeT, pineT, bushT, rockT, hayT}};
}

void makeGenerator(World& w, Vec3 ground, const std::vector<ObjectRef>& pieces, bool miniEnv) {
    GameObject& g = w.create("generator");
    g.setPosition({ground.x, kGeneratorDepth, ground.z});
    // A kinematic body: triggers report only where a body is involved, and the pieces are static.
    g.add<Rigidbody>().isKinematic = true;
    auto& area = g.add<BoxCollider>();
    area.isTrigger = true;
    area.size = kGeneratorArea;
    // Cancels the generator's own depth: in world space the box runs from -0.5 to kGeneratorArea.y
    // - 0.5 whatever kGeneratorDepth is. The half unit below ground makes sure it takes in bodies
    // standing on the field.
    area.center = {0, -kGeneratorDepth + kGeneratorArea.y * 0.5f - 0.5f, 0};
    auto& gen = g.add<GenerateEvnironment>();
    gen.Objects = pieces;
    gen.miniEnv = miniEnv;
    gen.timerGenerate = kGeneratorTick;
}

void makeGenerators(World& w) {
    PieceSets sets = makePieces(w);
    // Inside: between the bed rows and columns, leaving the centre free.
    int k = 0;
    for (float x : {-26.0f, -13.0f, 0.0f, 13.0f, 26.0f})
        for (float z : {-20.0f, 0.0f, 20.0f}) {
            // Skipped before k is counted, so the alternation below carries on unbroken: 15 places
            // less the centre give 14 generators, 7 of them with miniEnv set. At x = 0, z = -20 is
            // k = 6 and gets false, z = 20 is k = 7 and gets true.
            if (x == 0 && z == 0) continue;
            makeGenerator(w, {x, 0, z}, sets.inner, (k++ % 2) == 1);
        }
    // Outside: two staggered tree lines along the four sides of the fence.
    for (float ring : {kOuterRing1, kOuterRing2}) {
        // Shifts the second line by half a spacing so its places fall between those of the first.
        // The exact float comparison holds because ring is a copy of that same constant.
        float offset = ring == kOuterRing1 ? 0.0f : kOuterSpacing * 0.5f;
        // Each t places one generator per side, a quarter turn apart. With no offset, t = -ring
        // yields all four corners once; the loop stops short of t = +ring, which would fill them
        // again. With a ring of 40 and a spacing of 10, t runs from -40 to 30, giving 8 steps and
        // 32 generators.
        for (float t = -ring + offset; t < ring - 0.01f; t += kOuterSpacing) {
            makeGenerator(w, {t, 0, ring}, sets.outer, false);
            makeGenerator(w, {ring, 0, -t}, sets.outer, false);
            makeGenerator(w, {-t, 0, -ring}, sets.outer, false);
            makeGenerator(w, {-ring, 0, t}, sets.outer, false);
        }
    }
}

void makeDecals(World& w) {
    const SceneMeshes& m = meshes();
    Random& rnd = w.random();
    // Goes 14 units past the field's edge, so the ground outside the fence is decorated too.
    const float reach = kFieldHalf + 14.0f;
    for (int i = 0; i < kDecalCount; ++i) {
        // Of every four decals two are grass (0 and 3), one is dirt (1) and one is flowers (2).
        // Flowers alternate in colour through i % 8: white at 2, yellow at 6, white again at 10.
        int kind = i % 4;
        // Two draws per decal from the world's shared generator, so changing kDecalCount also
        // shifts whatever draws from it later in the build.
        float x = rnd.range(-reach, reach), z = rnd.range(-reach, reach);
        GameObject& d = w.create(kind == 1 ? "dirtPatch" : kind == 2 ? "flowerPatch" : "grassTuft");
        d.setPosition({x, 0, z});
        if (kind == 1)
            addMesh(d, m.dirtPatch, {Material{rgb(0xB8905E)}}, false);
        else if (kind == 2)
            addMesh(d, m.flowerPatch,
                    {Material{rgb(0x3E8E2F)}, Material{i % 8 == 2 ? rgb(0xFFFFFF) : rgb(0xFFD23F)}}, false);
        else
            addMesh(d, m.grassTuft, {Material{rgb(0x5DAF3A)}}, false);
        d.add<GrassDirtScale>();
    }
}

// ---------------------------------------------------------------- leaders

struct BadgeParts {
    ObjectRef box, scoreBox, text, textName;
};

// The floating count badge over a leader, facing the camera: background, count, name, a stripe
// in the crowd colour, the speed-boost icon and the shield bubble around the leader.
BadgeParts makeBadge(World& w, GameObject& leader, Color tint) {
    const Quat facing = cameraRotation();
    GameObject& box = w.create("countPetsBox", leader.ref());
    box.setLocalPosition({0, 2, 0});
    // The leader has no rotation of its own while the scene is built, so this local rotation is
    // also the world one.
    box.setLocalRotation(facing);
    auto& bg = box.add<SpriteRenderer>();
    bg.sprite = art::badgeSprite();
    bg.size = {1.7f, 0.85f};
    bg.color = tint;
    // The leader detaches the badge at its first frame; this removes it, with the count, the name
    // and the shield bubble, once that leader is absorbed or caught.
    box.add<CountPetsBox>();

    GameObject& text = w.create("text", box.ref());
    // Local +z points along the view, so a small negative z brings the texts, stripe and icon in
    // front of the background and keeps them from flickering against it.
    text.setLocalPosition({0, 0, -0.02f});
    auto& count = text.add<TextMesh>();
    count.characterSize = 0.62f;

    GameObject& name = w.create("textName", box.ref());
    name.setLocalPosition({0, 0.78f, -0.02f});
    auto& label = name.add<TextMesh>();
    label.characterSize = 0.48f;

    GameObject& stripe = w.create("score_box", box.ref());
    stripe.setLocalPosition({0, -0.5f, -0.01f});
    auto& bar = stripe.add<SpriteRenderer>();
    bar.sprite = art::stripeSprite();
    bar.size = {1.6f, 0.16f};
    bar.color = tint;

    GameObject& icon = w.create("boostIco", box.ref());
    icon.setLocalPosition({1.2f, 0, -0.02f});
    auto& iconImage = icon.add<SpriteRenderer>();
    // Only size and colour are prepared; no sprite is set here, so whatever shows the icon has to
    // supply one.
    iconImage.size = {0.55f, 0.55f};
    iconImage.color = rgb(0xFFE14D);

    // The bubble hangs 1.7 units below the badge in world space, around the leader's body.
    GameObject& shield = w.create("shieldEffect", box.ref());
    // The conjugate undoes the badge's own rotation, so the offset points straight down in the
    // world and not along the tilted badge. With the badge at height 2 the bubble's centre is 0.3
    // above the leader's origin.
    shield.setLocalPosition(facing.conjugate() * Vec3{0, -1.7f, 0});
    addMesh(shield, meshes().shieldBubble, {Material{Color{0.4f, 0.85f, 1.0f, 0.3f}, true}}, false);
    auto& pulse = shield.add<Animation>();
    pulse.kind = AnimationKind::Pulse;
    pulse.speed = 1.2f;
    pulse.amplitude = 0.05f;
    // All four members have the same type, so the compiler cannot catch a swap: the order must
    // follow BadgeParts, with the stripe second.
    return {box.ref(), stripe.ref(), text.ref(), name.ref()};
}

void addLeaderBody(GameObject& o) {
    auto& body = o.add<Rigidbody>();
    body.mass = kLeaderMass;
    // Pushing in a dense crowd can then neither lift a leader nor press it into the ground.
    body.freezePositionY = true;
    auto& col = o.add<SphereCollider>();
    col.radius = kLeaderRadius;
    col.center = {0, kBodyCentreHeight, 0};
}

Controll& addCrowd(GameObject& o, bool bot, ObjectRef petTemplate, const BadgeParts& badge) {
    // Shared by hero and bots, which differ here only in the bot flag and the crowd limit. The
    // badge must be made first, since its parts are wired in below.
    auto& c = o.add<Controll>();
    c.bot = bot;
    c.maxMinions = bot ? kBotMaxMinions : kHeroMaxMinions;
    c.minionPrabaf = petTemplate;
    c.speed = kLeaderSpeed;
    c.countPetsBox = badge.box;
    c.score_box = badge.scoreBox;
    c.text = badge.text;
    c.textName = badge.textName;
    return c;
}

ObjectRef makeHero(World& w, ObjectRef petTemplate, const JoystickParts& joystick) {
    GameObject& hero = w.create(std::string(names::kHero));
    hero.setTag(std::string(tags::kMainMinion));
    // setUpPhysics exempts exactly this layer from collisions with the hero's pets; on another
    // layer the hero would be blocked by its own crowd.
    hero.setLayer(kHeroLayer);
    addLeaderBody(hero);
    hero.add<AudioSource>().clip = "absorb";
    BadgeParts badge = makeBadge(w, hero, kHeroBadgeColor);
    Controll& c = addCrowd(hero, false, petTemplate, badge);
    c.JoystickBase = joystick.base;
    c.Stick = joystick.stick;
    c.colorPlayer = kHeroColor;
    return hero.ref();
}

ObjectRef makeMarkerTemplate(World& w) {
    GameObject& root = w.createTemplate("Arrow");
    GameObject& pointer = w.create("arrow", root.ref());
    // Held at a distance from the root, so turning the root swings the pointer round it in a
    // circle. The image hangs under the pointer and follows, while "metka" stays at the root's
    // centre.
    pointer.setLocalPosition({0, 0, kMarkerDistance});
    GameObject& image = w.create("arrowImage", pointer.ref());
    auto& sprite = image.add<SpriteRenderer>();
    sprite.sprite = art::markerArrowSprite();
    sprite.size = {kMarkerSize, kMarkerSize};
    sprite.sortingOrder = 20;
    GameObject& metka = w.create("metka", root.ref());
    auto& gui = pointer.add<ArrowGUI>();
    gui.metka = metka.ref();
    gui.sprite = image.ref();
    return root.ref();
}

std::vector<ObjectRef> makeBots(World& w, ObjectRef petTemplate) {
    std::vector<ObjectRef> bots;
    ObjectRef marker = makeMarkerTemplate(w);
    // With more than ten bots the names would go on as "10Bot", whose first digit is no longer the
    // rank.
    for (int k = 0; k < kBotCount; ++k) {
        // The leading digit is the bot's rank.
        GameObject& bot = w.create(std::to_string(k) + "Bot");
        // Placed on a far circle; each takes a spawn point at creation when one is left.
        float a = 2 * kPi * float(k) / float(kBotCount);
        // Evenly spaced on a circle of radius 20, starting at +z: bot 0 stands at (0, 0, 20), and
        // a bot a quarter of the way round at (20, 0, 0).
        bot.setPosition({std::sin(a) * 20.0f, 0, std::cos(a) * 20.0f});
        addLeaderBody(bot);
        BadgeParts badge = makeBadge(w, bot, kBotBadgeColor);
        addCrowd(bot, true, petTemplate, badge);
        bot.add<Bot>().Arrow = marker;
        bot.add<Names>();
        bots.push_back(bot.ref());
    }
    return bots;
}

}  // namespace

void buildGameScene(World& w) {
    setUpPhysics(w);
    ObjectRef camera = makeMainCamera(w);
    makeScreenCamera(w);
    JoystickParts joystick = makeJoystick(w);
    makeMainSystem(w);
    makeSharedEffects(w);
    makePopupTemplate(w);
    makeSounds(w);
    GameObject& collector = w.create(std::string(names::kSkinCollector));
    collector.add<SkinCollector>().skins = skins::createSkinTemplates(w);
    makeField(w);
    makePlaces(w);
    makeGenerators(w);
    makeDecals(w);

    skins::PetSettings pet;
    pet.colliderRadius = kPetRadius;
    pet.centreHeight = kBodyCentreHeight;
    // One template serves the hero and all bots, so its collider settings apply to every crowd.
    ObjectRef petTemplate = skins::createPetTemplate(w, pet);
    // Garden beds on the bed places, boost spawn points and pick-ups, farmers.
    FieldContentSettings field;
    // Set explicitly so that the spawn points and farmers spread over the field less an inset from
    // the fence; left unset, the area would follow the bed places' bounds instead.
    field.area = FieldArea{{0, 0, 0}, {kFieldHalf - kFieldContentInset, kFieldHalf - kFieldContentInset}};
    FieldContent content = addFieldContent(w, field);

    MatchFlowParts flow;
    flow.camera = camera;
    flow.boostTemplates = content.boosts;
    // The hero goes in first, so it is leader 0 and the bots follow in order of rank, bot k at
    // index k + 1.
    flow.leaders.push_back(makeHero(w, petTemplate, joystick));
    for (ObjectRef bot : makeBots(w, petTemplate)) flow.leaders.push_back(bot);
    // The clock, ranking board, tutorial and the half-time, extra-time and end screens.
    addMatchFlow(w, flow);
}

}  // namespace hr
