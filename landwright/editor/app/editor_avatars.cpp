/*
 * Connects the avatar block to new-map clearing, map loading and saving, and the scenario page,
 * which edits gAvatarBlock itself, then clears it once to start empty.
 */
#include "landwright/editor/app/editor_avatars.h"

#include <cstdint>

#include "game/session/map_member_owner.h"
#include "landwright/editor/app/editor_calls.h"
#include "landwright/scenario/scenario_pages.h"
#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_member_owner.h"

void EditorAvatarsInstall() {
  gLandwrightCalls.avatarBlockClear = AvatarBlockClear;
  gMapMemberOwners.avatars = &AvatarMemberOwner();
  gScenarioPageMakers.avatarBlock = [] { return reinterpret_cast<uint8_t*>(&gAvatarBlock); };
  AvatarBlockClear();
}
