// The room's join request from a joining window, before any room is open:
// sent on the mode's carrier (the local-network session, or the joiner's TCP
// connection to the host) with the player's own record.
#pragma once

#include <cstdint>
#include <string_view>

// 0 or more when sent, negative when not.
int32_t JoinRequestSend(uint32_t mode, uint32_t ownId, uint32_t hostId, std::string_view name,
                        std::string_view password);
