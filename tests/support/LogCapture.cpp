/*
 * Swaps the log's sink for one that fills two lists, then puts the previous sink back; nested
 * captures must end in reverse order.
 */
#include "support/LogCapture.h"

#include <utility>

namespace hr::test {

LogCapture::LogCapture() {
    previous_ = log::setSink([this](log::Level level, std::string_view line) {
        (level == log::Level::Error ? errors_ : debug_).emplace_back(line);
    });
}

LogCapture::~LogCapture() { log::setSink(std::move(previous_)); }

}  // namespace hr::test
