/*
 * Replaces a text once, in Awake: the device language selects a field, withLineBreaks converts its
 * markers, and the result goes to the text component that `canvass` selects. If the device, the
 * translation or the component is missing, the text stays as it was.
 */
#include "presentation/translateLanguages.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Text.h"

namespace hr {

const std::string* translateLanguages::forLanguage(std::string_view language) const {
    // Codes must match exactly: "RU" or "ru-RU" gives null. The returned pointer refers to a
    // member, so it is valid only while this object lives.
    if (language == "ru") return &rus;
    if (language == "ar") return &Oman;
    if (language == "fr") return &France;
    if (language == "vi") return &Vietnam;
    if (language == "pt") return &Brazil;
    return nullptr;
}

std::string translateLanguages::withLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The bounds test keeps a lone backslash at the end as an ordinary character.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i] == '*' ? '\n' : text[i];
        }
    }
    return out;
}

void translateLanguages::Awake() {
    const Device* device = world().services().device;
    if (!device) return;
    const std::string* chosen = forLanguage(device->systemLanguage());
    if (!chosen || chosen->empty()) return;
    const std::string text = withLineBreaks(*chosen);
    GameObject& self = gameObject();
    TextRenderer* target = nullptr;
    if (canvass)
        target = self.get<CanvasText>();
    else
        target = self.get<TextMesh>();
    if (target) target->text = text;
}

}  // namespace hr
