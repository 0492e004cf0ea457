/*
 * Turns the height of the player's ranking row into a place label, once, in Start.
 */
#include "match/YourPlace.h"

#include <array>

#include "match/MatchNames.h"
#include "match/MatchReports.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "presentation/Visuals.h"
#include "state/SceneNames.h"

namespace hr {

std::string YourPlace::placeLabel(float rowHeight) {
    struct Place {
        float height;
        const char* label;
    };
    // Exact heights: the board only ever places rows at these values.
    static constexpr std::array<Place, 6> kPlaces{
        {{0.0f, "1st"}, {-0.5f, "2nd"}, {-1.0f, "3rd"}, {-1.5f, "4th"}, {-2.0f, "5th"}, {-2.5f, "6th"}}};
    // Multiples of 0.5 are exact in a float, so == is reliable here; a row at -3.0, the seventh
    // place, gets "-".
    for (const Place& p : kPlaces)
        if (rowHeight == p.height) return p.label;
    return "-";
}

void YourPlace::Start() {
    World& w = world();
    const GameObject* row = w.find(match::kHeroRow).get();
    // Stays "-" when the row is gone or the hero is out of play.
    ss = "-";
    if (row && match::heroInPlay(w)) ss = placeLabel(row->localPosition().y);
    match::reportPlaceShown();
    presentation::showText(objectRef(), ss);
    destroySelf();
}

}  // namespace hr
