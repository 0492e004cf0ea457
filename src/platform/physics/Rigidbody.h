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
    // A body that walks on the ground keeps its height: pushes move it across the ground only, so
    // a packed crowd spreads out instead of piling up into the air and down through the field.
    bool freezePositionY = false;

    void onAttach() override;
    void onDetach() override;
    void onActivityChanged(bool active) override;
    void onEnabledChanged() override;

    int physicsSlot = -1;  // engine-internal
};

}  // namespace hr
