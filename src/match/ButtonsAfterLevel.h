#pragma once
// A stand-alone handler for the after-match buttons: while the pointer is held on one, the
// matching request goes to the ads controller in every frame ("b_getit" extra time,
// "b_receivex2" double gold); "b_toMainMenu" returns to the menu.
#include "platform/core/Component.h"

namespace hr {

class ButtonsAfterLevel : public Behaviour<ButtonsAfterLevel> {
public:
    void Update() override;
};

}  // namespace hr
