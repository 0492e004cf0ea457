#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace hr::detail {

void assertFailed(const char* condition, const char* message, const char* file, int line) {
    // Straight to stderr, not through the log: a test may have replaced the log's sink, and this
    // line must survive the abort that follows.
    std::fprintf(stderr, "ASSERT: %s:%d: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace hr::detail
