#pragma once
#include "platform/core/Math.h"

namespace hr {

// A flat-colour material lit by one light from above. Copied by value: a renderer's materials are
// its own.
struct Material {
    Color color = Color::white();
    bool unlit = false;  // full colour with no shading (effects, UI)
    constexpr bool operator==(const Material&) const = default;
};

}  // namespace hr
