#pragma once
// Opens an address outside the game: the platform's store application for a store page, the
// browser for anything else. The outcome is not reported back.
#include <string>

namespace hr {

class Browser {
public:
    virtual ~Browser() = default;
    virtual void openUrl(const std::string& url) = 0;
};

}  // namespace hr
