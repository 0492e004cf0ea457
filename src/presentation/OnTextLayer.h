#pragma once
// Gives a text mesh its draw order when it starts, so it draws above sprites of lower order.
// `Order` 0 means 600; any other value, negative ones too, is used as it is. The order goes to the
// object's mesh renderer, or to its text mesh (which is the mesh renderer of a text here); an
// object with neither is left alone.
#include "platform/core/Component.h"

namespace hr {

class OnTextLayer : public Behaviour<OnTextLayer> {
public:
    int Order = 0;

    void Start() override;
};

}  // namespace hr
