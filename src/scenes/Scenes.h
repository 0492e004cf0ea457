#pragma once
// Registers every scene of the game with a world.
namespace hr {
class World;
void registerScenes(World& world);
}  // namespace hr
