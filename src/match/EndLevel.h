#pragma once
// The end screen's tidy-up, once in its first frame: the player's ranking row "numHero" goes when
// the player's leader is gone (caught), and also when the row stands at 1.5 or higher.
#include "platform/core/Component.h"

namespace hr {

class EndLevel : public Behaviour<EndLevel> {
public:
    static constexpr float kHiddenRowHeight = 1.5f;

    void Start() override;
};

}  // namespace hr
