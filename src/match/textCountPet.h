#pragma once
// The floating popup text ("+1", "+10") over eaten food and absorbed crowds. The scene keeps one
// object named "textCountPet" as the original; callers copy it and send the copy "startText".
// A started popup lives 1.3 s: it rises, turns orange and fades out over its last second, then
// removes itself.
#include <string>

#include "platform/core/Component.h"

namespace hr {

class textCountPet : public Behaviour<textCountPet> {
public:
    float timer = 0;      // seconds of life left
    bool textGo = false;  // a text was started
    float riseSpeed = 0;  // scene: world units per second the popup climbs while it lives

    static constexpr float kLifetime = 1.3f;   // seconds
    static constexpr float kFadeStart = 1.0f;  // seconds of life left when the fade begins

    static void messages(MessageTable<textCountPet>& t) { t.on("startText", &textCountPet::startText); }

    void startText(const std::string& t);
    void Update() override;
};

}  // namespace hr
