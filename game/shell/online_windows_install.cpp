#include "game/shell/online_windows_install.h"

#include <cstring>
#include <span>
#include <string>

#include "game/media/sound_requests.h"
#include "game/shell/lobby_install.h"
#include "game/shell/main_window.h"
#include "game/shell/setup/setup_data.h"
#include "game/ui/side_interface.h"
#include "multiplayer/room/net_window_openers.h"
#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/windows/login_window.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/message_pump.h"
#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_strips.h"
#include "online/avatars/avatar_window.h"
#include "online/avatars/barter_window.h"
#include "online/community/community_kit.h"
#include "online/community/icon_table.h"
#include "online/community/memo_window.h"
#include "online/community/profile_window.h"
#include "online/community/rank_view.h"
#include "online/community/search_window.h"
#include "online/lobby/lobby_calls.h"
#include "online/lobby/lobby_window.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/sprites/palette_store.h"

namespace {

// A map or saved game loads the icon banks with the interface of the
// player's tribe; before the first game none has, so the first window that
// shows portraits or item icons has the same loader read them. Only the
// pixels stay: the palettes and tables it adds go back to the store at once,
// because the first map's interface load starts by cutting the store back to
// where the interface's palettes last began, and would take with them what
// the map loaded after them. Until then the windows' pictures take the
// interface archive's palettes of the first tribe, whose banks these are (no
// map has chosen another). Tried once: a failure has been reported by the
// loader.
void IconBanksBeforeAnyGame() {
  static bool tried = false;
  if (tried || gSideInterface.firstPalette != -1) return;
  tried = true;
  const int32_t mark = gPaletteStore.count;
  SideInterfaceLoad();
  PaletteStoreTruncate(mark);
  SideInterfaceReset();
}

std::span<const uint8_t> PortraitBank() {
  IconBanksBeforeAnyGame();
  return gIconBanks.units;
}

std::span<const uint8_t> ItemIconBank() {
  IconBanksBeforeAnyGame();
  return gIconBanks.items;
}

// The lobby's windows open over the lobby, so that closing them gives the
// lobby connection's target back to the lobby window.
void LobbyOpeners() {
  LobbyCalls& c = gLobbyCalls;
  c.iconGet = [](int32_t slot) { return &gIconTable.Get(slot); };
  c.openRankView = [] { ViewRankCreate(gLobbyWindow.window, gAppContext.instance, &gNetPlayState); };
  c.openMemo = [](uint32_t listMode) {
    gMemoListMode = listMode;
    MemoWindowCreate(gLobbyWindow.window, gAppContext.instance);
  };
  c.openSearch = [] { SearchWindowCreate(gLobbyWindow.window, gAppContext.instance); };
  c.openAvatar = [] { AvatarWindowCreate(gLobbyWindow.window, gAppContext.instance); };
  c.openBarter = [](const std::string& ownName, std::span<const uint8_t, 64> partner) {
    BarterWindowCreate(gLobbyWindow.window, gAppContext.instance, ownName,
                       {reinterpret_cast<const char*>(partner.data()), partner.size()});
  };
  c.openProfile = [](std::span<const uint8_t> reply, const std::string& name) {
    ProfileWindowCreate(gLobbyWindow.window, gAppContext.instance, &gNetPlayState, reply, name.c_str());
  };
}

void CommunityWays() {
  CommunityCalls& c = gCommunityCalls;
  c.playButtonSound = PlayButtonSound;
  c.fullScreen = [] { return !gAppContext.windowed; };
  c.setLobbyTarget = LobbyTargetSet;
  c.clearLoggedIn = LoginLoggedInClear;
  c.lobbyWindow = [] { return gLobbyWindow.window; };
  c.lobbyTarget = [] { return gLobbyTargetWindow.load(); };
  c.lobbyFocus = LobbyFocusChatInput;
  c.lobbyChatInput = [](const char* text) {
    const plat::HWND input = gLobbyWindow.chatInput;
    if (input == 0) return;
    const auto end = static_cast<plat::WPARAM>(std::strlen(text));
    plat::SetWindowText(input, text);
    plat::SendMessage(input, plat::EM_SETSEL, end, static_cast<plat::LPARAM>(end));
    plat::SetFocus(input);
  };
  c.lobbyClose = LobbyWindowClose;
  c.openLobby = [] { gNetWindowOpeners.Lobby(true); };
  c.openLogin = [] { gGameListCalls.openLogin(); };
  c.openConnect = [] { gNetWindowOpeners.Connect(); };
  c.lobbyId = [] { return static_cast<const char*>(gSetupData.loginName); };
  c.storeLobbyId = [](const char* id) { gLoginWindowCalls.storeLobbyId(id); };
  c.keepOwnId = LobbyKeepOwnId;
  c.localPlayerName = [] { return static_cast<const char*>(gSetupData.loginName); };
  c.setAvatar = [](std::span<const uint8_t> record) { AvatarInfoStore(record); };
  c.portraitStrip = PortraitBank;
  c.openBarter = [](plat::HWND parent, const char* localName, std::span<const uint8_t> partner) {
    return BarterWindowCreate(parent, gAppContext.instance, localName,
                              {reinterpret_cast<const char*>(partner.data()), partner.size()});
  };
  c.openWebAddress = [](const std::string& address) { gLobbyCalls.openWebPage(address); };
}

// The avatar and barter windows' portraits and item icons: the side's unit
// and item icon banks with their palettes, as the last interface load left
// them.
void AvatarStrips() {
  AvatarStripCalls& c = gAvatarStripCalls;
  c.portraitStrip = PortraitBank;
  c.iconStrip = ItemIconBank;
  c.portraitPalette = [] { return gSideInterface.palettes[0]; };
  c.iconPalette = [] { return gSideInterface.palettes[4]; };
}

}  // namespace

void OnlineWindowsInstall() {
  LobbyOpeners();
  CommunityWays();
  AvatarStrips();
}
