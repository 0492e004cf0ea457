#pragma once
// A body: the colliders on its object and on its children move with it. Overlapping bodies are
// pushed apart, each by a share of the overlap inversely proportional to its mass.
#include "platform/core/Component.h"

namespace hr {

class Rigidbody : public Behaviour<Rigidbody> {
public:
    float mass = 1.0f;
    // A kinematic body is moved only by its transform and is never pushed.
    bool isKinematic = false;

    void onAttach() override;
    void onDetach() override;
    void onActivityChanged(bool active) override;
    void onEnabledChanged() override;

    int physicsSlot = -1;  // engine-internal
};

}  // namespace hr
