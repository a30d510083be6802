// What the room's session reaches outside its module: the lobby connection,
// the game's launch and result file, the front end, and the room window's
// own parts built beside it. Each entry counts its calls; one not yet filled
// does nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

struct NetOuterCalls {
  // The lobby connection (modes 0 and 2).
  NarrowEntry<bool(std::span<const uint8_t> packet)> LobbySend;  // a framed request: 33, 42
  NarrowEntry<std::span<const uint8_t>()> LobbyHead;  // the framed packet at the head of its buffer
  NarrowEntry<void()> LobbyClose;
  NarrowEntry<void()> LobbyLoginClear;    // the login no longer counts as logged in
  NarrowEntry<void()> LobbyTargetClear;   // no window waits for lobby traffic
  NarrowEntry<void(uint32_t window)> LobbyTargetSet;  // `window` reads the lobby traffic
  NarrowEntry<uint32_t()> LobbyWindow;    // the lobby window (0 when closed)
  NarrowEntry<void()> LobbyWindowClose;
  NarrowEntry<std::string()> CountryName; // the user's country in English, from the system locale
  // The avatar block, cleared when a room opens.
  NarrowEntry<void()> AvatarBlockClear;
  // A game launched by another program.
  NarrowEntry<bool()> LaunchedFromCommandLine;
  NarrowEntry<void()> ResumeGameFromLaunch;
  NarrowEntry<bool(uint32_t result, uint32_t reason)> WriteGameResult;
  // The front end's result when it closes (2: back to the menus).
  NarrowEntry<void(int32_t result)> FrontEndResult;
  // The room window: destroyed; a joiner's partial map download deleted.
  NarrowEntry<void()> RoomWindowDestroy;
  NarrowEntry<void()> MapDownloadDiscard;
  // The message that a room was showing, or about to show, when its window
  // closed: shown over `window`, the one the player is back in.
  NarrowEntry<void(uint32_t window)> RoomLeftBoxShow;
  // The windows a room of the other modes goes back to (0 when closed): the
  // direct connection window and the local-network game list.
  NarrowEntry<uint32_t()> PeerWindow;
  NarrowEntry<uint32_t()> LanListWindow;
};
TABLE_ENTRIES(NetOuterCalls, LobbySend, LobbyHead, LobbyClose, LobbyLoginClear, LobbyTargetClear, LobbyTargetSet, LobbyWindow, LobbyWindowClose, CountryName, AvatarBlockClear, LaunchedFromCommandLine, ResumeGameFromLaunch, WriteGameResult, FrontEndResult, RoomWindowDestroy, MapDownloadDiscard, RoomLeftBoxShow, PeerWindow, LanListWindow)
extern NetOuterCalls gNetOuterCalls;
