#pragma once
// The window's page opener: hands an http or https address to the desktop's own opener through
// SDL (which starts it directly, never through a shell). Anything else is refused with one line.
#include <string>

#include "platform/services/Browser.h"

namespace hr {

class SdlBrowser final : public Browser {
public:
    void openUrl(const std::string& url) override;
};

}  // namespace hr
