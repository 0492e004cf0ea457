#pragma once
// Engine invariants. HR_ASSERT(cond, "message") stops the program with the file, line, condition
// and message when `cond` is false. The checks are on in debug builds, and in optimised builds
// configured with HERDRUSH_DEBUG_CHECKS; otherwise they cost nothing and `cond` is not evaluated.
// Use it only where a failure can mean nothing but a programming fault: for a missing optional
// object the game's convention is to do less, not to stop.

#if !defined(NDEBUG) || (defined(HERDRUSH_DEBUG_CHECKS) && HERDRUSH_DEBUG_CHECKS)
#define HR_DEBUG_CHECKS 1
#else
#define HR_DEBUG_CHECKS 0
#endif

namespace hr::detail {
[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace hr::detail

#if HR_DEBUG_CHECKS
#define HR_ASSERT(cond, message)                    \
    (static_cast<bool>(cond) ? static_cast<void>(0) \
                             : ::hr::detail::assertFailed(#cond, message, __FILE__, __LINE__))
#else
// Unevaluated, so the condition's names still count as used and nothing runs.
#define HR_ASSERT(cond, message) static_cast<void>(sizeof(static_cast<bool>(cond)))
#endif
