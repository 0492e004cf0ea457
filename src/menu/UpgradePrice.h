#pragma once
// The price label "T_COST" of an upgrade button: shows 1200 × 2^(level − 1) for the level stored
// under `prefsName`, when created and whenever the menu sends it "Start" after a purchase.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace hr {

class UpgradePrice : public Behaviour<UpgradePrice> {
public:
    // The message that re-runs the label's set-up.
    static constexpr const char* kSetUpMessage = "Start";

    std::string prefsName;  // "skill1" to "skill4"
    // World units the price may run across; a longer price is set smaller to fit. 0: no limit.
    float maxWidth = 0;

    void Start() override;
    // The price of the next level, in 64 bits.
    int64_t price() const;

    static void messages(MessageTable<UpgradePrice>& t) { t.on(kSetUpMessage, &UpgradePrice::setUp); }

private:
    void setUp() { Start(); }
    float fullSize_ = 0;  // the label's own character size, taken at the first set-up
};

}  // namespace hr
