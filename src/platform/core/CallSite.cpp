#include "platform/core/CallSite.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#if HERDRUSH_HAVE_BACKTRACE
#include <backtrace.h>
#include <cxxabi.h>
#endif

namespace hr {
namespace {

std::string hex(uintptr_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// The binary that holds the address and the offset in it, which addr2line turns into a line.
std::string describeByModule(uintptr_t pc) {
#if defined(__EMSCRIPTEN__)
    return hex(pc);
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(pc), &info) == 0 || !info.dli_fname) return hex(pc);
    // dli_sname is left out: an executable exports few symbols, so the nearest one is often not
    // the function at all.
    return std::string(info.dli_fname) + "+" + hex(pc - reinterpret_cast<uintptr_t>(info.dli_fbase));
#endif
}

#if HERDRUSH_HAVE_BACKTRACE
std::string demangle(const char* symbol) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(symbol);
}

// A binary without debug information is not an error worth a line of its own.
void ignoreError(void*, const char*, int) {}

backtrace_state* state() {
    static backtrace_state* s = backtrace_create_state(nullptr, /*threaded=*/1, ignoreError, nullptr);
    return s;
}

int takeLine(void* data, uintptr_t, const char* file, int line, const char* function) {
    if (!file) return 0;
    auto& out = *static_cast<std::string*>(data);
    out = std::string(file) + ":" + std::to_string(line);
    if (function) out += " (" + demangle(function) + ")";
    return 1;  // the innermost frame is the call itself, inlined or not
}

void takeSymbol(void* data, uintptr_t pc, const char* symbol, uintptr_t start, uintptr_t) {
    if (!symbol) return;
    *static_cast<std::string*>(data) = demangle(symbol) + "+" + hex(pc - start);
}
#endif

}  // namespace

std::string describeCallSite(const void* returnAddress) {
    if (!returnAddress) return "a place this build cannot name";
    // The return address is the instruction after the call, which may already belong to the
    // next line; one byte back is inside the call.
    const uintptr_t pc = reinterpret_cast<uintptr_t>(returnAddress) - 1;
#if HERDRUSH_HAVE_BACKTRACE
    if (backtrace_state* s = state()) {
        std::string out;
        backtrace_pcinfo(s, pc, takeLine, ignoreError, &out);
        if (!out.empty()) return out;
        std::string symbol;
        backtrace_syminfo(s, pc, takeSymbol, ignoreError, &symbol);
        out = describeByModule(pc);
        if (!symbol.empty()) out += " in " + symbol;
        return out;
    }
#endif
    return describeByModule(pc);
}

}  // namespace hr
