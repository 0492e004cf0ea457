#pragma once
// Keeps a freshly shown button from taking clicks: the object is untagged when created and gets
// the "Button" tag back once more than 0.6 s of game time have passed; then the timer removes itself.
#include "platform/core/Component.h"

namespace hr {

class ButtonActiveTimer : public Behaviour<ButtonActiveTimer> {
public:
    float timer = 0;  // seconds since the object was created

    void Awake() override;
    void Update() override;
};

}  // namespace hr
