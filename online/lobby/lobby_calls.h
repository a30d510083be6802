// What the lobby, its chat and the Change Lobby window ask of the rest of
// the game: sounds, the window that hears the lobby connection, the windows
// of other parts that open over the lobby, the icon table, the player's own
// name and the state of the play port. Each entry counts its calls; the
// program fills them at start-up and tests with fakes. Window thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/interface/narrow_table.h"
#include "platform/win/win_types.h"
#include "platform/records/table_entries.h"

struct DibPicture;

struct LobbyCalls {
  NarrowEntry<void()> playButtonSound;
  NarrowEntry<bool()> fullScreen;
  // The window that receives the lobby connection's packets (0: none).
  NarrowEntry<void(plat::HWND window)> setSocketWindow;
  // The local endpoint for play is shut (Quit, a lost connection).
  NarrowEntry<void()> udpShutdown;
  // The login's greeted flag is cleared: the next login connects anew.
  NarrowEntry<void()> clearLoggedIn;
  NarrowEntry<uint32_t()> gameVersion;
  // The user's own lobby name and whether the play port failed to open.
  NarrowEntry<std::string()> localPlayerName;
  NarrowEntry<bool()> playPortFailed;
  // The milliseconds clock of the chat's flood limit.
  NarrowEntry<uint32_t()> timerNow;
  // The icon table's picture of a slot (the table answers its own empty
  // icon for a slot out of range).
  NarrowEntry<const DibPicture*(int32_t slot)> iconGet;
  // The windows that open from the lobby, built by other parts.
  NarrowEntry<void()> openConnect;
  NarrowEntry<void()> openCreateGame;
  NarrowEntry<void()> openJoinGame;
  NarrowEntry<void()> openAvatar;
  NarrowEntry<void()> openRankView;
  NarrowEntry<void(uint32_t listMode)> openMemo;
  NarrowEntry<void()> openSearch;
  // The profile window over the lobby with the whole reply and the name
  // the profile was asked for.
  NarrowEntry<void(std::span<const uint8_t> reply, const std::string& name)> openProfile;
  // The barter window with the own name and the 64 bytes of partner info.
  NarrowEntry<void(const std::string& ownName, std::span<const uint8_t, 64> partner)> openBarter;
  // A web address handed to the user's browser, without a shell.
  NarrowEntry<void(const std::string& address)> openWebPage;
};
TABLE_ENTRIES(LobbyCalls, playButtonSound, fullScreen, setSocketWindow, udpShutdown, clearLoggedIn, gameVersion, localPlayerName, playPortFailed, timerNow, iconGet, openConnect, openCreateGame, openJoinGame, openAvatar, openRankView, openMemo, openSearch, openProfile, openBarter, openWebPage)
extern LobbyCalls gLobbyCalls;
