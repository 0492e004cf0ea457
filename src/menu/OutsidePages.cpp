/*
 * Opens an address only if it passes the web address check and the platform offers a browser; each
 * refusal logs its own line and returns false.
 */
#include "menu/OutsidePages.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/WebAddress.h"

namespace hr::menu {

bool openOutsidePage(World& world, std::string_view address) {
    if (!isWebAddress(address)) {
        // Cut to 80 characters, so an overlong address cannot flood the log.
        log::error("MENU: not an http or https address, not opened: " + std::string(address.substr(0, 80)));
        return false;
    }
    Browser* browser = world.services().browser;
    if (!browser) {
        log::debug("MENU: no page opener on this platform for " + std::string(address));
        return false;
    }
    browser->openUrl(std::string(address));
    return true;
}

}  // namespace hr::menu
