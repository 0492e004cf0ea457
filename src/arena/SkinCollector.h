#pragma once
// Holder of the ordered skin list. A skin's index here is its number everywhere: the profile keys
// "curSkin", "showSkin" and "skin" + index.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class SkinCollector : public Behaviour<SkinCollector> {
public:
    std::vector<ObjectRef> skins;  // skin model templates; never empty in a scene
};

}  // namespace hr
