#pragma once
// The menu scene "menu": seven screens side by side (play x = 0, shop 100, upgrades 200, skins
// 300, calendar 400, achievements 500, info 600) before one fixed camera that jumps between them,
// and "GUI" on the camera with the menu controller, the gold bar, the bottom panel with its tabs,
// the crowd-bonus offer "rewardCrowdUp" and the rating panel "8.RateGame".
//
// Tunable values sit here, named, with their units, so tests read the numbers the scene uses.
#include "menu/MenuNames.h"

namespace hr {

class World;

namespace menuscene {

// One world unit is 200 pixels on a 540 x 960 phone screen: the layout is 2.7 units wide and
// 4.8 high on the screen plane, which stands this far in front of the camera.
inline constexpr float kHalfHeight = 2.4f;                 // world units, screen plane centre to top edge
inline constexpr float kHalfWidth = 1.35f;                 // world units kept in view on each side
inline constexpr float kFieldOfView = 60.0f;               // degrees, vertical, on a 9:16 screen
inline constexpr float kTanHalfFieldOfView = 0.57735027f;  // tan(30 degrees)
inline constexpr float kPlaneDistance = kHalfHeight / kTanHalfFieldOfView;
inline constexpr float kPlaneZ = menu::kCameraZ + kPlaneDistance;  // world z of the screens

// The skin stands: the worn skin stands a little behind the screen plane, the browsed one nearer
// the camera so the smaller model still fills the middle of the skins screen. The meadow lies
// behind both.
inline constexpr float kStandDepth = 0.9f;      // world units behind the screen plane
inline constexpr float kMeadowDepth = 3.0f;     // world units behind the screen plane
inline constexpr float kBrowseDistance = 2.6f;  // world units from the camera
inline constexpr float kSkinTurn = 200.0f;      // degrees about y: the face turned to the camera

}  // namespace menuscene

// Builds the menu scene into `world` (registered as "menu").
void buildMenuScene(World& world);

}  // namespace hr
