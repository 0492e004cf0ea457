#pragma once
// Every sound of the game, synthesised at start-up by clip name (no sound files): "cheer", "ouch",
// "defeat", "music" (a seamless loop), "voice1" to "voice11", "click", "eat", "boost", "absorb".
#include <string>
#include <string_view>
#include <vector>

namespace hr {

struct AudioClip {
    std::vector<float> samples;  // mono, -1 to 1
    int sampleRate = 44100;
};

const std::vector<std::string>& synthClipNames();
// The clip of that name; empty samples for an unknown name.
AudioClip synthesizeClip(std::string_view name, int sampleRate);

}  // namespace hr
