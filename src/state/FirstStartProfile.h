#pragma once
// The profile values a fresh install starts with, written in the order the menu's first visit
// writes them, all in one store update: either every value is kept or none is. The menu adds its
// own one-visit layout changes around this.
namespace hr {

class KeyValueStore;
class Random;

// Writes the first-start values; the nickname is "Player" and a number drawn from 1321 to 7542.
// Returns whether the store kept them.
bool writeFirstStartProfile(KeyValueStore& store, Random& random);

// Runs writeFirstStartProfile when "firstStart" is still 0; returns whether it did and the values
// were kept.
bool ensureFirstStartProfile(KeyValueStore& store, Random& random);

}  // namespace hr
