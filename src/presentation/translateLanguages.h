#pragma once
// Shows a text object in the device's language: up to five translations of the object's text, one
// of which replaces the text when the object is created, for a device in Russian, Arabic, French,
// Vietnamese or Portuguese. Any other language, or an empty translation, keeps the scene's text.
// In a translation "*" and a backslash followed by "n" both mark a line break.
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace hr {

class translateLanguages : public Behaviour<translateLanguages> {
public:
    std::string rus;
    std::string Oman;
    std::string France;
    std::string Vietnam;
    std::string Brazil;
    bool canvass = false;  // true: the object's canvas text; false: its text mesh

    void Awake() override;

    // The field for a language code ("ru", "ar", "fr", "vi", "pt"), or null for any other.
    const std::string* forLanguage(std::string_view language) const;
    // The text with every backslash-n pair, then every "*", turned into a line break.
    static std::string withLineBreaks(std::string_view text);
};

}  // namespace hr
