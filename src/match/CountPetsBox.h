#pragma once
// The floating pet-count box over a leader. The leader detaches it and carries it above itself;
// once that leader is gone (absorbed or caught) the box removes itself.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class CountPetsBox : public Behaviour<CountPetsBox> {
public:
    ObjectRef Main;  // the leader that carried the box when it was created

    void Awake() override;
    void Update() override;
};

}  // namespace hr
