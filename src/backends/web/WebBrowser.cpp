#include "backends/web/WebBrowser.h"

#include <emscripten/emscripten.h>

// NOLINTNEXTLINE: the page's side.
EM_JS(void, herd_js_open_url, (const char* url), { HerdWeb.openUrl(UTF8ToString(url)); });

namespace hr {

void WebBrowser::openUrl(const std::string& url) { herd_js_open_url(url.c_str()); }

}  // namespace hr
