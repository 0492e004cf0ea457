#pragma once
// Marks the extra-time offer screen; the match controller drives the offer, so it has no behaviour.
#include "platform/core/Component.h"

namespace hr {

class ExtraTime : public Behaviour<ExtraTime> {};

}  // namespace hr
