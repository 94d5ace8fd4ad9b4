/*
 * Works out from the environment whether an X display would be used, tries one connection to it
 * and turns a failure into a message that names the display.
 */
#include "app/shell/DisplayCheck.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace quorvel {

std::string unreachableDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Only the first three characters count, so "xcb" followed by options is checked too.
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0) return {};
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An explicit "xcb" is checked even in a Wayland session.
    if ((!platform || !*platform) && wayland && *wayland) return {};
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return {};
    // The same connection the toolkit makes, made once and closed again.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const int error = xcb_connection_has_error(connection);
    // xcb_connect() returns an object on failure too, which must be released just the same.
    xcb_disconnect(connection);
    if (error == 0) return {};
    return std::string("the display \"") + display +
           "\" cannot be reached: is its X server running, and may this user use it (xauth)?";
}

}  // namespace quorvel
