/*
 * Prices the stored level through the menu tables and shows the result, shrinking the text when
 * its estimated width exceeds maxWidth.
 */
#include "menu/UpgradePrice.h"

#include "menu/MenuTables.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Text.h"
#include "presentation/Visuals.h"

namespace hr {

int64_t UpgradePrice::price() const { return menu::upgradePrice(world().store().getInt(prefsName)); }

void UpgradePrice::Start() {
    const std::string text = menu::priceText(price());
    presentation::showText(gameObject().ref(), text);
    auto* label = gameObject().get<TextMesh>();
    if (!label || maxWidth <= 0) return;
    // Kept from the first sizing, so a repeated Start measures from full size instead of shrinking
    // an already shrunken label.
    if (fullSize_ <= 0) fullSize_ = label->characterSize;
    // Digits run about 0.6 of the line height wide.
    const float width = 0.6f * fullSize_ * float(text.size());
    label->characterSize = width > maxWidth ? fullSize_ * maxWidth / width : fullSize_;
}

}  // namespace hr
