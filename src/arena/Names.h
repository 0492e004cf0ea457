#pragma once
// Gives a bot leader its nickname when the object is created, then removes itself: four times in
// five an entry of the fixed list (empty entries included), else "Player" and a 4-5 digit number.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace hr {

class Names : public Behaviour<Names> {
public:
    void Awake() override;

    // The nickname list: one text, entries separated by ",", used without trimming.
    static std::string_view nicknameText();
    static const std::vector<std::string>& nicknames();
};

}  // namespace hr
