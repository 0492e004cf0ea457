/*
 * Checks the address before SDL gets it, and logs a refusal or a failed open, since the caller
 * gets no result.
 */
#include "backends/sdl/SdlBrowser.h"

#include <SDL2/SDL.h>

#include "platform/core/Log.h"
#include "platform/services/WebAddress.h"

namespace hr {

void SdlBrowser::openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        log::error("BROWSER: not an http or https address, not opened");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0)
        log::error(std::string("BROWSER: could not open the page: ") + SDL_GetError());
}

}  // namespace hr
