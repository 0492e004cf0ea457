#pragma once
// The match scene "game": a fenced farm field, the hero and nine bot leaders with their pet pools,
// the shared effects and sounds, the scenery generators around and inside the field, the main
// camera following the hero and a screen-space camera with the joystick.
//
// Tunable values sit here, named, with their units, so the simulator, the benchmark set-up and the
// tests read the same numbers the scene uses.
#include "platform/core/Math.h"

namespace hr {

class World;

namespace gamescene {

// ---- field
inline constexpr float kFieldHalf = 42.0f;    // units: the fence runs along x = ±42 and z = ±42
inline constexpr float kFenceHeight = 1.1f;   // units
inline constexpr float kFenceDepth = 1.0f;    // units: thickness of the fence's colliders
inline constexpr float kFencePostGap = 3.0f;  // units between fence posts

// ---- crowds
// A leader runs 6 units/s: it crosses the portrait view (about 15 units wide at the hero) in 2.5 s,
// fast enough to feel like a chase, slow enough to steer a 300-pet crowd around a hay bale. Pets
// trail at a distance of 0.5 / 0.2 = 2.5 units whatever the speed (they run at half speed and are
// pulled by 0.2 x speed per second).
inline constexpr float kLeaderSpeed = 6.0f;  // units/s before upgrades
// Pools: crowds of 300 and more stay fully visible. The hero's pool is larger because the player's
// crowd is the one on screen all the time; a bot only shows its pets while it is near the hero.
// 400 + 9 x 320 = 3280 pet objects are made at the first frame and reused all match long.
inline constexpr int kHeroMaxMinions = 401;   // pool of 400 pets
inline constexpr int kBotMaxMinions = 321;    // pool of 320 pets per bot
inline constexpr int kBotCount = 9;           // "0Bot" .. "8Bot"
inline constexpr float kLeaderMass = 4.0f;    // against 0.1 per pet: pets give way, leaders barely
inline constexpr float kLeaderRadius = 0.5f;  // units
inline constexpr float kPetRadius = 0.28f;    // units
inline constexpr float kPhysicsCell = 1.0f;   // units: edge of one broad-phase cell
// Every body's collider centre sits at this height, so push-apart stays in the ground plane.
inline constexpr float kBodyCentreHeight = 0.3f;  // units
inline constexpr int kHeroLayer = 8;              // the hero's own layer; its pets are on layer 9

// ---- camera
// Follow rate 5 per second: at 6 units/s the camera trails the hero by 1.2 units (1.8 with a speed
// boost), so turns feel immediate without the picture jerking at every joystick flick.
inline constexpr float kCameraFollowRate = 5.0f;     // 1/s
inline constexpr Vec3 kCameraOffset{0, 18, -15.5f};  // units above and behind the hero
inline constexpr float kCameraFieldOfView = 60.0f;   // degrees, vertical
inline constexpr float kMarkerDistance = 2.0f;       // units in front of the camera for bot markers
inline constexpr float kMarkerSize = 1.1f;           // units: the arrow circles at half of this

// ---- screen space
inline constexpr float kScreenPlaneZ = -10000.0f;   // world z of the pixel plane the UI camera sees
inline constexpr float kJoystickRadius = 90.0f;     // pixels
inline constexpr float kJoystickBaseSize = 200.0f;  // pixels
inline constexpr float kJoystickStickSize = 96.0f;  // pixels

// ---- places
// Leader spawn points, spread over the whole field in a pinwheel about the centre (each point's
// mirror through the centre is a point too). Any two are at least kSpawnSpacing apart, more than
// the 24 within which a bot wakes near the hero, so every rival starts asleep and two leaders
// running straight at each other need over 2 s to meet. Each point keeps kSpawnFarmerClearance
// from every farmer's post and kSpawnFenceClearance inside the fence.
inline constexpr int kSpawnPointCount = 12;
inline constexpr Vec3 kSpawnPoints[kSpawnPointCount] = {
    {-36, 0, -17}, {-36, 0, 36}, {-29, 0, 10}, {-17, 0, -36}, {-10, 0, -10}, {-10, 0, 29},
    {10, 0, -29},  {10, 0, 10},  {17, 0, 36},  {29, 0, -10},  {36, 0, -36},  {36, 0, 17},
};
inline constexpr float kSpawnSpacing = 26.0f;          // units: the closest two points are 26.9 apart
inline constexpr float kSpawnFarmerClearance = 13.0f;  // units: the closest farmer stands 13.4 away
inline constexpr float kSpawnFenceClearance = 6.0f;    // units
inline constexpr float kBedGridHalfX = 32.5f;          // units: 6 columns of bed places
inline constexpr float kBedGridHalfZ = 30.0f;          // units: 4 rows
// Boost points and farmers keep this far inside the fence.
inline constexpr float kFieldContentInset = 3.0f;  // units

// ---- scenery
inline constexpr float kGeneratorTick = 0.7f;  // s between a generator's ticks
// Generators sit 2 units under the ground, so pieces (raised by 2) land on it.
inline constexpr float kGeneratorDepth = -2.0f;          // units
inline constexpr Vec3 kGeneratorArea{3.2f, 3.0f, 3.2f};  // units: the trigger box
inline constexpr float kOuterRing1 = 49.0f;              // units from the centre: first tree line
inline constexpr float kOuterRing2 = 57.0f;              // units: second tree line
inline constexpr float kOuterSpacing = 8.0f;             // units between generators along a ring side
inline constexpr int kDecalCount = 160;                  // grass tufts, dirt and flower patches

// ---- popups
inline constexpr float kPopupRiseSpeed = 1.6f;  // units/s
inline constexpr float kPopupTextSize = 0.7f;   // units, line height

// The camera's fixed rotation: looking down along the follow offset onto the hero.
Quat cameraRotation();

}  // namespace gamescene

// Builds the match scene into `world` (registered as "game").
void buildGameScene(World& world);

}  // namespace hr
