/*
 * Remembers its parent at creation and destroys itself once that reference is empty.
 */
#include "match/CountPetsBox.h"

#include "platform/core/GameObject.h"

namespace hr {

void CountPetsBox::Awake() { Main = gameObject().parent(); }

void CountPetsBox::Update() {
    if (!Main) gameObject().destroy();
}

}  // namespace hr
