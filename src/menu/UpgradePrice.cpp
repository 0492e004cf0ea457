#include "menu/UpgradePrice.h"

#include "menu/MenuTables.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "presentation/Visuals.h"

namespace hr {

int64_t UpgradePrice::price() const { return menu::upgradePrice(world().store().getInt(prefsName)); }

void UpgradePrice::Start() { presentation::showText(gameObject().ref(), menu::priceText(price())); }

}  // namespace hr
