#pragma once
// A frame while a screen of the platform (a full-screen ad) covers the game. A phone pauses the
// app under such a screen, so no game code runs and no game time passes, scaled or unscaled; only
// the service pumps run, with the real frame time, so the covering screen can count down and its
// notifications reach the game. Every driver asks this before ticking the world.
namespace hr {

class World;

// Runs the covered frame and returns true when the game is covered; returns false, doing
// nothing, when it is not (the driver then ticks the world as usual).
bool runCoveredFrame(World& world, float realSeconds);

}  // namespace hr
