#pragma once
// The final-place label on the end screen. In its first frame it reads the player's ranking row
// ("numHero": its local height is the place), writes "1st" to "6th" or "-" to its own text,
// reports that the place was shown and removes itself.
#include <string>

#include "platform/core/Component.h"

namespace hr {

class YourPlace : public Behaviour<YourPlace> {
public:
    std::string ss;  // the label being built

    void Start() override;
    // The label for a row height: "1st" at 0 down to "6th" at -2.5; "-" for anything else.
    static std::string placeLabel(float rowHeight);
};

}  // namespace hr
