#pragma once
// The page opener of the headless runs: opens nothing and keeps the addresses it was handed, in
// order, for the tests and the simulator to read.
#include <string>
#include <vector>

#include "platform/services/Browser.h"

namespace hr {

class RecordingBrowser final : public Browser {
public:
    void openUrl(const std::string& url) override { opened_.push_back(url); }
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace hr
