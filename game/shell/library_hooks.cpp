#include "game/shell/library_hooks.h"
#include "game/shell/room_install.h"
#include "game/shell/room_records_install.h"
#include "multiplayer/windows/login_window.h"
#include "game/render/game_blitters.h"
#include "world/terrain_edit/anim_cells.h"
#include <string>
#include "game/render/text_overlay.h"
#include "game/session/team_relay.h"
#include "w95_lib/display/display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/commands/commands_install.h"
#include "game/frontend/menu/front_end_calls.h"
#include "game/frontend/menu/menu_pages.h"
#include "game/session/session_calls.h"
#include "game/shell/front_end_handover.h"
#include "game/shell/game_thread.h"
#include "game/shell/launch/game_result.h"
#include "game/shell/launch/launch_line.h"
#include "game/shell/launch/launch_net_game.h"
#include "game/session/front_end_flow.h"
#include "multiplayer/room/net_outer_calls.h"
#include "platform/win/window_send.h"
#include "game/input/selection/selection_install.h"
#include "game/input/input_install.h"
#include "game/input/message_line_add.h"
#include "game/commands/transport/transport_game.h"
#include "game/replay/replay_install.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_tick_line.h"
#include "game/replay/replay_window_parts.h"
#include "game/replay/replay_windows.h"
#include "game/shell/front_end_handover.h"
#include "game/session/game_rules.h"
#include "game/render/building_draw.h"
#include "game/render/fog_tiles.h"
#include "game/render/frame_render.h"
#include "game/render/render_calls.h"
#include "game/render/render_screen.h"
#include "game/render/unit_draw.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/map_container_hooks.h"
#include "game/ui/panel/interface_draw.h"
#include "game/render/screen_setup.h"
#include "game/shell/boot_load.h"
#include "game/frontend/ingame/in_game_calls.h"
#include "game/frontend/ingame/in_game_install.h"
#include "game/frontend/ingame/in_game_pages.h"
#include "game/frontend/campaign/campaign_stage.h"
#include "game/frontend/results/result_screen.h"
#include "game/interface/layout_state.h"
#include "game/session/save_slot_scan.h"
#include "w95_lib/text/text_tables.h"
#include "game/shell/game_thread.h"
#include "game/shell/boot_services.h"
#include "scripting/ai/ai_producers.h"
#include "game/shell/launch/launch_net_game.h"
#include "game/shell/game_version.h"
#include "game/shell/interface_wiring.h"
#include "game/shell/lobby_socket_notify.h"
#include "game/shell/main_window.h"
#include "game/media/sound_requests.h"
#include "multiplayer/lists/game_lists_install.h"
#include "online/community/community_install.h"
#include "multiplayer/lists/lan_game_window.h"
#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/net_mode.h"
#include "game/shell/media_hooks.h"
#include "game/ui/ime_mode.h"
#include "game/ui/layout/interface_install.h"
#include "online/avatars/avatar_install.h"
#include "online/direct/p2p_install.h"
#include "online/direct/p2p_window.h"
#include "online/lobby/lobby_window.h"
#include "game/shell/setup/setup_data.h"
#include "game/shell/trigger_hooks.h"
#include "game/shell/lobby_install.h"
#include "game/shell/online_windows_install.h"
#include "game/shell/net_window_hooks.h"
#include "multiplayer/room/room_receive.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/archive/archive_fatal.h"
#include "w95_lib/text/text_tables.h"
#include "world/effects/effect_drawing.h"
#include "world/effects/magic_effect.h"
#include "world/effects/weapon_shots.h"
#include "world/map_objects/map_object_pool.h"
#include "world/map_objects/map_objects.h"
#include "world/rules/unit_levels.h"
#include "world/services/game_hooks.h"
#include "world/services/map_view.h"
#include "world/terrain_edit/map_decorations.h"
#include "world/types/type_loader_hooks.h"

void FenholdFatalArchiveReport(int captionLine) {
  if (captionLine >= 0) gAppContext.caption = gMessageLines.Line(static_cast<uint32_t>(captionLine));
  ArchiveFatalReport();
}

void InstallLibraryHooks() {
  gLibHooks.ScreenSetupForMode = ScreenSetupForMode;
  gLibHooks.FatalArchiveReport = FenholdFatalArchiveReport;
  gLibHooks.RoomReceive = RoomReceive;
  // The game lists: their openers, the local-network list's consumer and
  // their calls into the shell.
  GameListsInstall();
  gGameListCalls.playButtonSound = PlayButtonSound;
  gGameListCalls.setLobbyTarget = LobbyTargetSet;
  gGameListCalls.fullScreen = [] { return !gAppContext.windowed; };
  gGameListCalls.clearLoggedIn = LoginLoggedInClear;
  // The room session's calls into the launch, the result file and the front end.
  gNetOuterCalls.LaunchedFromCommandLine = [] { return gLaunchFields.launch != 0; };
  gNetOuterCalls.ResumeGameFromLaunch = ResumeGameFromLaunch;
  gNetOuterCalls.WriteGameResult = WriteGameResult;
  gNetOuterCalls.FrontEndResult = [](int32_t result) { gFrontEndResult = result; };
  gNetOuterCalls.LobbyTargetClear = [] { gLobbyTargetWindow = 0; };
  gNetOuterCalls.LobbyTargetSet = LobbyTargetSet;
  gNetOuterCalls.LobbyWindow = [] { return gLobbyWindow.window; };
  gNetOuterCalls.PeerWindow = [] { return static_cast<uint32_t>(P2PWindow()); };
  gNetOuterCalls.LanListWindow = [] { return static_cast<uint32_t>(IpxGameWindow()); };
  gNetOuterCalls.LobbyWindowClose = LobbyWindowClose;
  gNetOuterCalls.LobbyHead = [] { return gLobbySocketHooks.Peek(); };
  gNetOuterCalls.LobbyClose = [] { gLobbySocketHooks.Close(); };
  // The unit loaders read and flip the setup's sprite-set word and save the
  // setup after a flip.
  gTypeLoaderHooks.spriteSetWord = SetupSpriteSetWord();
  gTypeLoaderHooks.setupDataWrite = SetupDataWrite;
  // The rules that change what every machine shares, as every program that
  // plays a game plugs them in; then the triggers' calls into the screen.
  GameRulesInstall();
  TriggerHooksInstall();
  // The world's fog layer shades its cells through the renderer.
  gWorldGameHooks.drawFogTileShade = DrawFogTileShade;
  // The world's effects draw through the renderer's blits, and its notices
  // show as the centred announcement.
  gWorldGameHooks.blitRleTeam = BlitRleTeamOf;
  gWorldGameHooks.blitRleBlend = BlitRleBlendAt;
  gWorldGameHooks.announceMessageLine = [](int32_t line) {
    if (line >= 0) AnnounceText(gMessageLines.Line(static_cast<uint32_t>(line)));
  };
  gWorldGameHooks.announceNameLine = [](const char* name, int32_t line) {
    if (line < 0) return;
    const char* text = gMessageLines.Line(static_cast<uint32_t>(line));
    AnnounceText((std::string(name ? name : "") + (text ? text : "")).c_str());
  };
  // A map load clears the animated cells of the last map.
  gMapContainerHooks.animatedCellsClear = AnimCellsClear;
  // The frame's unit passes and the drawers of units and remembered buildings.
  gRenderFrameCalls.drawUnits = DrawUnits;
  gRenderFrameCalls.drawDyingUnits = DrawDyingUnits;
  gRenderFrameCalls.drawUnitRecord = DrawUnitRecord;
  gRenderFrameCalls.drawRememberedBuilding = DrawRememberedBuilding;
  // The world's effects, decorations and items lying on the map.
  gRenderFrameCalls.drawEffects = DrawEffects;
  gRenderFrameCalls.drawEffect = [](const DrawRecord& r) { DrawEffect(r.object, r.x, r.y); };
  gRenderFrameCalls.drawMapDecorations = [] {
    DrawMapDecorations(gViewX, gViewY, RenderScreenWidth(), RenderScreenHeight());
  };
  gRenderFrameCalls.mapObject = [](uint32_t object, MapObjectView& out) {
    if (!MapObjectIsActive(object)) return false;
    const MapObject& o = MapObjectAt(object);
    out = {o.item, o.x, o.y, o.next};
    return true;
  };
  // The interface pass, the drag box and the tooltip of every frame.
  PanelInstallRenderCalls();
  // Sounds, music and the map's media.
  InstallMediaHooks();
  // The pause state and banner of the frame, and the unit name table the
  // world's trained units name themselves through.
  CommandsInstall();
  // The game screen's layout, minimap and tribe pictures; the input method
  // read at boot and told of compositions by the main window.
  InterfaceInstall([] { return gMainPalette; });
  gBootServices.imeGetNativeMode = ImeGetNativeMode;
  gMainWindowHooks.ImeComposition = ImeComposition;
  // The selection the world's rules change, the order marker of the frame,
  // and what a map load clears of the interface.
  SelectionInstall();
  // The game's input: the pointer contexts, the input step, chat and message lines.
  GameInputInstall();
  // The interface modules joined to one another and to the issuers.
  InterfaceWiringInstall();
  // The in-game transport, the game types and the base relay.
  TransportInstall();
  gBootServices.aiBuildProducerIndex = AiBuildProducerIndex;
  // A launch by another program hosts or joins from the main window.
  gMainWindowHooks.LaunchNetGame = LaunchNetGame;
  // Every game's recording, replay playback and the replay panel's state.
  ReplayInstall([] { return gGameVersion.load(std::memory_order_acquire); });
  gMainWindowHooks.ReplayListOpen = ReplayListWindowOpen;
  gMainWindowHooks.ReplaySaveOpen = ReplaySaveWindowOpen;
  gReplayWindowCalls.frontEndIdle = [] { gFrontEndBusy.store(0, std::memory_order_release); };
  // With FEN_TICK_LOG naming a file, every tick of every game appends its tick
  // line there (tick, synchronisation sum, shared checksum), as the replay
  // runner prints them: machines of one network game can be compared.
  if (const char* log = std::getenv("FEN_TICK_LOG"); log != nullptr && *log != '\0') {
    static std::FILE* tickLog = std::fopen(log, "a");
    if (tickLog == nullptr) std::fprintf(stderr, "fenhold: FEN_TICK_LOG %s: cannot be opened\n", log);
    else
      gSessionCalls.recordViewport = [] {
        RecordViewport();
        std::fprintf(tickLog, "%s\n", ReplayTickLine().c_str());
        std::fflush(tickLog);
      };
  }
  // The in-game pages, result screen, statistics overlay and campaign stages.
  InGamePagesInstall();
  gInGameCalls.abortProgram = [] { GameThreadAbort(); };
  // The front end's hand-overs to the windows and its way out.
  gFrontEndCalls.handOver = [](uint32_t message, intptr_t lParam) { FrontEndHandOver(message, lParam); };
  gFrontEndCalls.resumeGame = [](uint32_t message) {
    gFrontEndBusy.store(0, std::memory_order_release);
    plat::SendMessageA(gAppContext.mainWindow, message, 0, 1);
  };
  gFrontEndCalls.leaveProgram = GameThreadAbort;
  gFrontEndCalls.gameVersion = [] { return gGameVersion.load(std::memory_order_acquire); };
  gFrontEndCalls.writeGameResult = [](uint32_t result, uint32_t reason) { WriteGameResult(result, reason); };
  gFrontEndCalls.imeNonNative = ImeAlphanumeric;
  gSessionCalls.outcomePage = [](uint32_t result) { OutcomePage(result); };
  gSessionCalls.replayEndPage = [] { ReplayEndPage(); };
  // The game loop's drawn frames, its counted steps, the game's display
  // mode and the player whose buildings keep the local side.
  gSessionCalls.renderFrame = RenderFrame;
  gSessionCalls.tickRateCount = FpsCountStep;
  gSessionCalls.displaySetMode = [](int32_t width, int32_t height) {
    DisplaySetMode(gAppContext.mainWindow, width, height, 16);
  };
  gSessionCalls.observedPlayer = [] { return RelayObservedPlayer(PlayerSlotsLocalSeat()); };
  // The players' room records behind chat, the game types and the result file.
  RoomRecordsInstall();
  // The front end's pages and the in-game pages call on one another.
  gFrontEndCalls.messagePage = [](uint32_t line) { MessagePage(gMessageLines.Line(line)); };
  gFrontEndCalls.stageStart = StageStart;
  gFrontEndCalls.inGamePagesReset = InGamePagesCloseAll;
  gFrontEndCalls.dropOut = TransportDropOut;
  gInGameCalls.loadGamePage = [] { return LoadGamePage({kInGameLoadMember + 10 * gLocalTribe, true}) ? 1 : 0; };
  gInGameCalls.pageLoadFailed = [](uint32_t) { PageLoadFailed(); };
  gInGameCalls.saveSlotScan = [](InGameSaveSlots& slots) {
    const SaveSlotList found = SaveSlotScan();
    for (int32_t s = 0; s < kInGameSaveSlots && s < SAVE_SLOT_COUNT; ++s) {
      slots[s].file = SaveSlotPath(s);
      slots[s].title = found[s].title;
      slots[s].status = found[s].state;
    }
  };
  gResultCalls.replaySavePage = [] { ReplaySavePage(); };
  gResultCalls.continuePage = [] { ContinuePage(); };
  // The lobby connection the main window's notification handler reads, and
  // the network mode it, the game end and the transport read.
  gLobbySocketHooks.Receive = LobbyLinkReceive;
  gLobbySocketHooks.Peek = LobbyLinkPeek;
  gLobbySocketHooks.Consume = LobbyLinkConsume;
  gLobbySocketHooks.Flush = LobbyLinkFlush;
  gLobbySocketHooks.IsOpen = LobbyLinkIsOpen;
  gLobbySocketHooks.Close = LobbyLinkClose;
  gLobbySocketHooks.MarkDisconnected = LobbyLinkMarkDisconnected;
  gLobbySocketHooks.NetMode = [] { return static_cast<uint32_t>(gNetMode); };
  gLobbySocketHooks.MessageLineAdd = [](const uint8_t* data, uint32_t length) { MessageLineAdd(data, length); };
  gSessionCalls.netMode = [] { return gNetMode; };
  // A map loaded for a network game keeps the local player the room chose.
  gMapContainerHooks.multiplayerGame = [] { return gMultiplayer.load(std::memory_order_acquire) != 0; };
  // The game room: its session, windows and calls into the game.
  RoomInstall();
  // The network menus, the Connect, login and Change Password windows, and
  // the update program.
  NetWindowHooksInstall();
  // The account window and the icon table behind the network windows.
  CommunityNetCallsInstall();
  // The avatars: the world's training entry, copy-back and drops, the game
  // start, the game kinds, the "AVATAR" member, the room and the login windows.
  AvatarsInstall();
  // The direct connection window, also for a launch that joins an address.
  P2PInstall();
  gLaunchNetCalls.joinGame = [](const char* address, const char* shown) {
    // The player joins under the launch's ID, as a launch that hosts does.
    const std::string id(gLaunchFields.id, strnlen(gLaunchFields.id, sizeof gLaunchFields.id));
    const int32_t joined = P2PLaunchJoin(address, shown, id.c_str());
    return joined == kP2PNoWindow ? kLaunchJoinNoWindow : joined;
  };
  gP2PCalls.launchPassword = [] {
    return std::string(gLaunchFields.password, strnlen(gLaunchFields.password, sizeof gLaunchFields.password));
  };
  // The lobby, its chat and Change Lobby, and the way back to them.
  LobbyInstall();
  // The lobby's and the community windows' ways to each other.
  OnlineWindowsInstall();
}
