#pragma once
// Collects log lines instead of printing them, for as long as it lives.
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace hr::test {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<std::string>& debugLines() const { return debug_; }

private:
    std::vector<std::string> errors_;
    std::vector<std::string> debug_;
    log::Sink previous_;
};

}  // namespace hr::test
