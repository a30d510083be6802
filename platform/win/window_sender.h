// The window system's sender for the library's send interface: a send through
// plat::SendMessageA (platform/win/window_send.h) becomes plat::SendMessage.
// WindowSystemInit installs it and WindowSystemShutdown puts back what was
// there before.
#pragma once

#include "platform/win/window_send.h"

namespace plat {

WindowSender& WindowSystemSender();

}  // namespace plat
