/*
 * Passes each event line to the page's script.
 */
#include "backends/web/WebEventLog.h"

#include <emscripten/emscripten.h>

#include <string>

// NOLINTNEXTLINE: the page's side (src/backends/web/herdrush_page.js).
EM_JS(void, herd_js_log_event, (const char* line), { HerdWeb.logEvent(UTF8ToString(line)); });

namespace hr::webeventlog {

void append(std::string_view line) {
    // A string_view need not end in a zero, which UTF8ToString looks for, hence the copy.
    const std::string text(line);
    herd_js_log_event(text.c_str());
}

}  // namespace hr::webeventlog
