// fenhold's install fills every entry of every table of calls the game's
// modules reach each other through; the few left unset stand in the list
// below with the reason.
#include <gtest/gtest.h>

#include <cstring>

#include "game/commands/issue_calls.h"
#include "game/commands/transport/transport_game.h"
#include "game/commands/transport_calls.h"
#include "game/frontend/ingame/in_game_calls.h"
#include "game/frontend/menu/front_end_calls.h"
#include "game/frontend/results/result_screen.h"
#include "game/input/issuer_calls.h"
#include "game/input/layout_calls.h"
#include "game/input/outside_calls.h"
#include "game/input/panel_calls.h"
#include "game/input/selection/input_calls.h"
#include "game/input/selection/issuer_calls.h"
#include "game/input/selection/layout_calls.h"
#include "game/input/selection/panel_calls.h"
#include "game/input/selection/unbuilt_calls.h"
#include "game/input/selection_calls.h"
#include "game/media/map_media.h"
#include "game/media/music_control.h"
#include "game/render/editor_mode.h"
#include "game/render/render_calls.h"
#include "game/render/text_overlay.h"
#include "game/render/status_overlay.h"
#include "game/replay/replay_outside.h"
#include "game/replay/replay_sound.h"
#include "game/replay/replay_window_parts.h"
#include "game/session/game_type_calls.h"
#include "game/session/map_container_hooks.h"
#include "game/session/session_calls.h"
#include "game/shell/boot_services.h"
#include "game/shell/engine.h"
#include "game/shell/launch/game_result.h"
#include "game/shell/launch/launch_net_game.h"
#include "game/shell/library_hooks.h"
#include "game/shell/lobby_socket_notify.h"
#include "game/shell/main_window.h"
#include "game/ui/layout/issuer_calls.h"
#include "game/ui/panel/panel_calls.h"
#include "game/ui/side_interface.h"
#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/room/net_outer_calls.h"
#include "multiplayer/room/net_window_openers.h"
#include "multiplayer/room/room_window_calls.h"
#include "multiplayer/windows/connect_window.h"
#include "multiplayer/windows/login_window.h"
#include "multiplayer/windows/net_menu.h"
#include "multiplayer/windows/password_window.h"
#include "online/avatars/avatar_game.h"
#include "online/avatars/avatar_strips.h"
#include "online/community/community_kit.h"
#include "online/direct/p2p_window.h"
#include "online/lobby/lobby_calls.h"
#include "scripting/ai/ai_hooks.h"
#include "scripting/trigger_pass/trigger_services.h"
#include "testsupport/unset_entries.h"
#include "w95_lib/app/lib_hooks.h"
#include "world/buildings/avatar_units.h"
#include "world/combat/combat_hooks.h"
#include "world/items/item_rules.h"
#include "world/services/game_hooks.h"
#include "world/types/type_loader_hooks.h"
#include "world/upgrades/upgrade_research.h"

namespace {

// Checks the wiring that InstallLibraryHooks leaves in the global tables of calls. One test
// gathers the tables into a list, hands it to testsupport::EntryProblems together with the map of
// entries that are meant to stay unset, and turns each string that comes back into a failure. The
// other test calls through one installed entry and looks in the global message slots for the bytes
// it passed. Both work on process-wide state and run the install themselves first, so neither
// needs the other to have run before it.
std::vector<testsupport::NamedTable> FenholdTables() {
  // The list is kept by hand: a table left out of it is not checked, so a new table of calls needs
  // an entry here too. The keys of kFenholdUnset are spelled as table name, dot, field name, for
  // example gCommunityCalls.year, so renaming a table or a field means changing its key as well.
  return {
      NAMED_TABLE(gLibHooks),          NAMED_TABLE(gWorldGameHooks),      NAMED_TABLE(gCombatHooks),
      NAMED_TABLE(gItemHooks),         NAMED_TABLE(gTypeLoaderHooks),     NAMED_TABLE(gUpgradeHooks),
      NAMED_TABLE(gAvatarHooks),       NAMED_TABLE(gAiHooks),             NAMED_TABLE(gTriggerServices),
      NAMED_TABLE(gSessionCalls),      NAMED_TABLE(gMapContainerHooks),   NAMED_TABLE(gGameTypeCalls),
      NAMED_TABLE(gCommandTransport),  NAMED_TABLE(gTransportLater),      NAMED_TABLE(gIssueCalls),
      NAMED_TABLE(gInGameCalls),       NAMED_TABLE(gFrontEndCalls),       NAMED_TABLE(gResultCalls),
      NAMED_TABLE(gInputOutsideCalls), NAMED_TABLE(gInputLayoutCalls),    NAMED_TABLE(gInputSelectionCalls),
      NAMED_TABLE(gInputPanelCalls),   NAMED_TABLE(gInputIssuerCalls),    NAMED_TABLE(gSelectionInputCalls),
      NAMED_TABLE(gSelectionIssuerCalls), NAMED_TABLE(gSelectionLayoutCalls), NAMED_TABLE(gSelectionPanelCalls),
      NAMED_TABLE(gSelectionUnbuiltCalls), NAMED_TABLE(gMapMediaCalls),   NAMED_TABLE(gMusicController),
      NAMED_TABLE(gRenderEditorCalls), NAMED_TABLE(gRenderFrameCalls),    NAMED_TABLE(gStatusOverlayCalls),
      NAMED_TABLE(gReplayOutside),     NAMED_TABLE(gReplaySound),         NAMED_TABLE(gReplayWindowCalls),
      NAMED_TABLE(gBootServices),      NAMED_TABLE(gEngineNetCalls),      NAMED_TABLE(gLaunchRoomCalls),
      NAMED_TABLE(gLaunchNetCalls),    NAMED_TABLE(gLobbySocketHooks),    NAMED_TABLE(gMainWindowHooks),
      NAMED_TABLE(gLayoutIssuerCalls), NAMED_TABLE(gPanelLayoutCalls),    NAMED_TABLE(gPanelSelectionCalls),
      NAMED_TABLE(gPanelReplayCalls),  NAMED_TABLE(gSideInterfaceCalls),  NAMED_TABLE(gGameListCalls),
      NAMED_TABLE(gNetOuterCalls),     NAMED_TABLE(gNetWindowOpeners),    NAMED_TABLE(gRoomWindowCalls),
      NAMED_TABLE(gConnectWindowCalls), NAMED_TABLE(gLoginWindowCalls),   NAMED_TABLE(gNetMenuCalls),
      NAMED_TABLE(gPasswordWindowCalls), NAMED_TABLE(gAvatarCalls),       NAMED_TABLE(gAvatarStripCalls),
      NAMED_TABLE(gCommunityCalls),    NAMED_TABLE(gP2PCalls),            NAMED_TABLE(gLobbyCalls),
  };
}

// The entries fenhold leaves unset, each with its reason.
const std::map<std::string, std::string> kFenholdUnset = {
    {"gCommunityCalls.year", "unset reads the system clock, which the game uses; tests fix the year"},
    {"gLaunchNetCalls.box", "unset shows the skin's own box, which the game uses; tests answer it at once"},
    {"gLaunchNetCalls.localAddress", "unset asks the socket service, which the game uses"},
    {"gLoginWindowCalls.connectingBoxOpens", "a point where tests hold the login; the game does nothing there"},
    {"gMapContainerHooks.fileTimeNow", "unset stamps saves with the system clock; the runners fix the time"},
    {"gMapContainerHooks.tilesetStage", "unset loads the tile-set archive, as the game does; runners have none"},
    {"gMapContainerHooks.tilesetCommit", "goes with tilesetStage"},
    {"gRenderEditorCalls.addMapLabel", "the map editor's labels; the game never draws in the editor's mode"},
    {"gTypeLoaderHooks.bootProgressStep", "set by the boot as it loads the unit types, for its progress bar"},
    {"gRenderFrameCalls.present", "unset presents through the library, as the game does; the runners' pictures replace it"},
    {"gWorldGameHooks.unitSoundHookA", "the dying summoned unit's sound is an empty step: nothing to call"},
    {"gWorldGameHooks.unitSpriteGroupFirst", "unset takes the world's table of first frames, the game's own"},
};

// Nothing passed to the check says which function belongs in which entry, so an entry wired to the
// wrong function is not what this test looks for. The next test covers that for one entry by
// following the call to its effect.
TEST(FenholdInstall, EveryEntryIsSet) {
  // The install has to run before the tables are examined, since the entries it fills are the
  // subject of the check.
  InstallLibraryHooks();
  // ADD_FAILURE does not stop the test, so one run reports the whole list: three problems give
  // three failures, each with its own text. With no problems the body never runs and the test
  // passes.
  for (const std::string& problem : testsupport::EntryProblems(FenholdTables(), kFenholdUnset))
    ADD_FAILURE() << problem;
}

// The lobby's chat and its lost-connection line reach the game's own message
// lines, as the newest of them.
TEST(FenholdInstall, TheLobbysLinesReachTheGamesMessageLines) {
  // Fills gLobbySocketHooks, whose MessageLineAdd entry is called below. Calling through the
  // table, not the message-line function directly, is what makes this a test of the wiring.
  InstallLibraryHooks();
  // The slots are global and may hold lines from earlier use. Zeroing them means that the active
  // flag and the bytes found below can only come from the call under test.
  std::memset(gMessageLineSlots, 0, sizeof gMessageLineSlots);
  // The line is raw bytes with zeros inside it, not one C string. The first zero is the eighth of
  // its 15 bytes, so code that stopped at a zero would lose the second half.
  const uint8_t line[] = {10, 20, 30, 4, 'm', 'i', 'n', 0, 250, 10, 10, 3, 'h', 'i', 0};
  // The length goes along explicitly because the embedded zeros rule out finding it from the data;
  // here it is 15.
  gLobbySocketHooks.MessageLineAdd(line, sizeof line);
  // The newest line is expected in the last slot, at index MESSAGE_LINE_SLOTS - 1, even though all
  // the slots were empty before the add.
  const MessageLineSlot& newest = gMessageLineSlots[MESSAGE_LINE_SLOTS - 1];
  EXPECT_EQ(newest.active, 1u);
  // Compares all 15 bytes, embedded zeros included, where a string comparison would stop at the
  // eighth. Whatever follows them in the slot is not checked.
  EXPECT_EQ(0, std::memcmp(newest.data, line, sizeof line));
}

}  // namespace
