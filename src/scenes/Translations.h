#pragma once
// The translations of the texts the scenes show, in the five languages the game speaks besides
// its own. Scenes give each text object its translations as they build it.
#include <string_view>

namespace hr {

class GameObject;

// Adds a translateLanguages component with the translations of `text` to the object, when the
// table has them; objects whose text the table does not know (numbers, names) get none.
void addTranslations(GameObject& textObject, std::string_view text, bool canvas = false);

struct Translation {
    std::string_view english, rus, Oman, France, Vietnam, Brazil;
};
// The table: the scene's text first, then Russian, Arabic, French, Vietnamese, Portuguese.
const Translation* findTranslation(std::string_view text);

}  // namespace hr
