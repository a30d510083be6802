// The layouts of the Create Game window (356) and the game room (367) in the
// UI archive, as layout texts by member number.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace content {

std::map<uint32_t, std::string> RoomWindowLayouts();

}  // namespace content
