#pragma once
// The first scene's controller: reports "firstScene" when created, waits (2.5 s on the very first
// launch, 1.5 s after) and then loads the menu, once.
#include "platform/core/Component.h"

namespace hr {

class FirstScene : public Behaviour<FirstScene> {
public:
    static constexpr float kFirstLaunchWait = 2.5f;  // s, while "firstStart" is still 0
    static constexpr float kLaterLaunchWait = 1.5f;  // s
    static constexpr float kLoadRequested = 9999.0f;

    float timer = 0;  // seconds left before the menu is loaded

    void Awake() override;
    void Update() override;
};

}  // namespace hr
