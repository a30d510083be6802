#include "online/avatars/avatar_install.h"

#include <cstring>

#include "game/session/game_type_calls.h"
#include "game/ui/panel/panel_calls.h"
#include "game/session/map_container_hooks.h"
#include "game/session/room_settings.h"
#include "game/session/session_calls.h"
#include "multiplayer/room/net_outer_calls.h"
#include "multiplayer/room/room_window_calls.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/login_window.h"
#include "multiplayer/windows/password_window.h"
#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_game.h"
#include "online/avatars/avatar_member_owner.h"
#include "world/buildings/avatar_rules.h"
#include "world/buildings/avatar_units.h"
#include "world/services/game_hooks.h"

namespace {

// A network game starts: the room's avatars of the eight slots become the
// block's player records, which the backup keeps for the game kind's set-up.
void AvatarGameStart() {
  static_assert(sizeof gRoomSettings.avatarItems[0] == sizeof gAvatarBlock.records[0].avatars);
  for (int s = 0; s < MAX_AVATAR_SLOT; ++s)
    std::memcpy(gAvatarBlock.records[s].avatars, gRoomSettings.avatarItems[s], sizeof gRoomSettings.avatarItems[s]);
  AvatarBlockBackup();
}

void KeepAvatarRecord(std::span<const uint8_t> record) { AvatarInfoStore(record); }

}  // namespace

void AvatarsInstall() {
  gAvatarHooks.entry = AvatarBlockEntry;
  gWorldGameHooks.avatarUpdateFromUnit = AvatarUpdateFromUnit;
  gWorldGameHooks.avatarPickDropItem = AvatarPickDropItem;
  gSessionCalls.avatarBackup = AvatarGameStart;
  gGameTypeCalls.avatarBlockRestore = AvatarBlockRestore;
  // A loaded map or saved game puts the avatar halls into the builders'
  // lists, or takes them out, by the header's avatar-game flag.
  gMapContainerHooks.avatarProductionSetup = AvatarProductionSetup;
  gMapMemberOwners.avatars = &AvatarMemberOwner();
  gPanelReplayCalls.avatarCaption = AvatarItemCaption;

  gAvatarCalls.lobbySend = LobbyLinkSend;
  gAvatarCalls.lobbyConnected = [] { return gLobbyConnection.connected; };
  gAvatarCalls.replayPlaying = [] { return gSessionCalls.replayPlaying != nullptr && gSessionCalls.replayPlaying(); };

  gNetOuterCalls.AvatarBlockClear = AvatarBlockClear;
  gRoomWindowCalls.ownAvatarRecord = [] { return reinterpret_cast<const uint8_t*>(&gMyAvatarInfo); };
  gRoomWindowCalls.avatarGrowthNeeded = [](uint32_t row) { return AvatarGrowthThreshold(static_cast<int32_t>(row)); };
  gLoginWindowCalls.setAvatar = KeepAvatarRecord;
  gPasswordWindowCalls.setAvatar = KeepAvatarRecord;
}
