#pragma once
// Opens an address in a new tab of the browser the game runs in (store pages included: a phone's
// browser hands those to its store application).
#include <string>

#include "platform/services/Browser.h"

namespace hr {

class WebBrowser final : public Browser {
public:
    void openUrl(const std::string& url) override;
};

}  // namespace hr
