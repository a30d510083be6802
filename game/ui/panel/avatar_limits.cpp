/*
 * Connects the command transport to the panel's avatar tests; slots of 0 or below answer false
 * before the cast to unsigned.
 */
#include "game/ui/panel/avatar_limits.h"

#include "game/commands/transport_calls.h"
#include "game/ui/panel/panel_buttons.h"

void AvatarLimitsInstall() {
  gCommandTransport.avatarUnitPresent = [](uint32_t p, int32_t slot) {
    return slot > 0 && AvatarUnitPresent(p, static_cast<uint32_t>(slot));
  };
  gCommandTransport.avatarUnitInProduction = [](uint32_t p, int32_t slot) {
    return slot > 0 && AvatarUnitInProduction(p, static_cast<uint32_t>(slot));
  };
}
