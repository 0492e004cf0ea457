#pragma once
// The object "ADS" with the ads controller, as the first scene holds it: it survives every scene
// load after that, and a copy that arrives later removes itself. The connectivity probe rides on
// it, so it runs for the whole run (a copy on its way out starts no probe).
//
// Settings of the controller, with their units.
namespace hr {

class World;
class GameObject;

namespace adsobject {
inline constexpr bool kShowBanner = true;  // a banner is loaded at start-up (shown in matches only)
// An interstitial may show only after a minute of game time since start-up or since the last
// rewarded video that paid out: a player who just watched a video is not shown another ad.
inline constexpr float kDelayAds = 60.0f;  // s of game time
// The page the connectivity probe fetches every 80 s of game time. Runs without an HTTP client
// (tests, the simulator, headless and screenshot runs) never send it.
inline constexpr const char* kProbeAddress = "http://example.com/";
}  // namespace adsobject

// Creates "ADS" with its controller in the world (the scene being built, when called from one).
GameObject& addAdsObject(World& world);

}  // namespace hr
