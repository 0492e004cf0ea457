#pragma once
// The first scene, the start scene of both programs: a title picture shown while `FirstScene`
// reports the start and waits before loading the menu. It also creates the objects that live
// through every scene load.
namespace hr {

class World;

// Creates what survives every scene load, once per run: the analytics logger (which starts the
// social SDK as it starts) and, beside it, the other run-long services of the game. Every way
// into the game calls this before its first scene (the first scene itself, and the programs'
// testing paths that open another scene at once), so events are reported whichever scene comes
// first. Objects that exist already are not made twice.
void addLongLivedObjects(World& world);

// Builds the first scene into `world` (registered as "first").
void buildFirstScene(World& world);

}  // namespace hr
