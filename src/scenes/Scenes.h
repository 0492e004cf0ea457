#pragma once
// Registers every scene of the game with a world, after the built-in images they look up by name.
// The programs and the tests that drive the shipped scenes all go through here.
namespace hr {
class World;
void registerScenes(World& world);
}  // namespace hr
