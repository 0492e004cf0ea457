#pragma once
// The profile values a fresh install starts with, written in the order the menu's first visit
// writes them. The menu adds its own one-visit layout changes around this.
namespace hr {

class KeyValueStore;
class Random;

// Writes the first-start values; the nickname is "Player" and a number drawn from 1321 to 7542.
void writeFirstStartProfile(KeyValueStore& store, Random& random);

// Runs writeFirstStartProfile when "firstStart" is still 0; returns whether it did.
bool ensureFirstStartProfile(KeyValueStore& store, Random& random);

}  // namespace hr
