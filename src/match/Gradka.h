#pragma once
// A garden bed. It grows a random crop when it comes into view and drops the crop again once it
// has been out of view for more than 10 s without a break, so the beds the player sees are always
// stocked while the far ones cost nothing. A bed seen again within 10 s keeps what is left of its
// crop, eaten or not.
//
// Needs a visible mesh of its own (its visibility drives it), at least one child (the last one is
// the crop holder) and at least three crop templates in `food`.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class Gradka : public Behaviour<Gradka> {
public:
    std::vector<ObjectRef> food;  // scene: crop templates; elements 0, 1 and 2 are used
    ObjectRef grad;               // crop holder: the bed's last child at creation
    bool cleared = true;          // holds no crop; grows one the next time it comes into view
    bool startTimer = false;      // the out-of-view timer runs
    float timer = 0;              // seconds out of view while not cleared

    static constexpr int kCropChoices = 3;
    static constexpr float kKeepSeconds = 10.0f;  // out of view longer than this drops the crop

    void Awake() override;
    void Update() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    void growCrop();
    void clearCrop();
};

}  // namespace hr
