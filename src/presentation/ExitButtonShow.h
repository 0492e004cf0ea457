#pragma once
// Shows its object only after `timer` seconds of game time: it starts 999 units off along its own
// right axis and moves back to where it was when the time is up, then the component removes itself.
#include "platform/core/Component.h"

namespace hr {

class ExitButtonShow : public Behaviour<ExitButtonShow> {
public:
    float timer = 0;  // seconds before the object is shown

    void Start() override;
    void Update() override;
};

}  // namespace hr
