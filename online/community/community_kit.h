// What the account, rank view, profile, memo and search windows share: their
// calls into the rest of the game, the packet at the head of the lobby
// connection, the hand-over of what a window does not handle to the lobby
// window, the way back to the lobby, the loss of the connection, the UI
// texts, the spin lists' subclass, and the year of the clock.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/interface/narrow_table.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/win_types.h"

#include "w95_lib/gdi/strip_picture.h"
#include "platform/records/table_entries.h"

class SpinList;
class TextList;

struct CommunityCalls {
  NarrowEntry<void()> playButtonSound;
  NarrowEntry<bool()> fullScreen;
  NarrowEntry<void(plat::HWND window)> setLobbyTarget;   // the window that hears the lobby connection (0 none)
  NarrowEntry<void()> clearLoggedIn;                     // the login's greeted flag
  // The lobby window: its handle, its chat input focused, a text put into
  // the chat input (caret at its end, focused), its closing.
  NarrowEntry<plat::HWND()> lobbyWindow;
  NarrowEntry<plat::HWND()> lobbyTarget;   // the window that hears the lobby connection now
  NarrowEntry<void()> lobbyFocus;
  NarrowEntry<void(const char* text)> lobbyChatInput;
  NarrowEntry<void()> lobbyClose;
  NarrowEntry<void()> openLobby;
  NarrowEntry<void()> openLogin;
  NarrowEntry<void()> openConnect;
  // The setup data's remembered login ID, and storing it with the setup file.
  NarrowEntry<const char*()> lobbyId;
  NarrowEntry<void(const char* id)> storeLobbyId;
  // The local player's name (the lobby windows' own ID), read and set.
  NarrowEntry<const char*()> localPlayerName;
  NarrowEntry<void(const char* id)> keepOwnId;
  // The player's avatar record of reply 89 (1012 bytes), to the avatar data's
  // one reader.
  NarrowEntry<void(std::span<const uint8_t> record)> setAvatar;
  // The side's unit portrait strip: frames of 38 x 38 8-bit pixels, one per
  // unit type, 38-byte rows top-down.
  NarrowEntry<std::span<const uint8_t>()> portraitStrip;
  // A checked web address opened in the browser, without a shell.
  NarrowEntry<void(const std::string& address)> openWebAddress;
  // The barter window over `parent` with a partner's 64-byte information.
  NarrowEntry<bool(plat::HWND parent, const char* localName, std::span<const uint8_t> partner)> openBarter;
  // The calendar year now, local or universal; unset: the system clock's.
  NarrowEntry<int32_t(bool utc)> year;
};
TABLE_ENTRIES(CommunityCalls, playButtonSound, fullScreen, setLobbyTarget, clearLoggedIn, lobbyWindow, lobbyTarget, lobbyFocus, lobbyChatInput, lobbyClose, openLobby, openLogin, openConnect, lobbyId, storeLobbyId, localPlayerName, keepOwnId, setAvatar, portraitStrip, openWebAddress, openBarter, year)
extern CommunityCalls gCommunityCalls;

inline constexpr uint32_t kCommunityLobbyMessage = plat::WM_USER + 101;   // 1125
inline constexpr plat::COLORREF kCommunityYellow = 0x00FFFF;
inline constexpr plat::COLORREF kCommunityWhite = 0xFFFFFF;
inline constexpr plat::COLORREF kCommunityNearWhite = 0xFAFAFA;
inline constexpr plat::COLORREF kCommunityListText = 0xC8C8C8;
inline constexpr plat::COLORREF kCommunitySelected = 0xFF0000;   // blue
inline constexpr plat::COLORREF kCommunityRed = 0x0A0AFA;

// The side's unit portraits drawn by unit type from the portrait strip.
class CommunityPortraits {
 public:
  static constexpr int32_t kFrame = 38;
  // Over the strip the game gives now; false (nothing drawn) without one.
  bool Set();
  void Free();
  // Frame `type` at (x, y); nothing for a type past the strip's frames.
  void Draw(plat::HDC dc, int32_t type, int32_t x, int32_t y) const;

 private:
  StripPicture strip_;
  int32_t frames_ = 0;
};

void CommunityConnectionLost(plat::HWND window, plat::COLORREF colour, bool lobby);

// The colours of a window's controls, light text on black (WM_CTLCOLOR*):
// edits, read-only edits and statics, buttons (no brush), list boxes.
struct CommunityColours {
  plat::COLORREF edit = 0xFFFFFF, statics = 0x00FFFF, button = 0xFAFAFA, list = 0xFAFAFA;
  bool listTransparent = true;
};
// What every community window answers alike: the skinned box requests, the
// controls' colours, Alt keys passed to the main window, the owner-drawn
// lists' measuring. True, with `*result` set, when `message` was one of them.
bool CommunityCommonMessage(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam,
                            const CommunityColours& colours, plat::LRESULT* result);
// The lobby notification: `read` for a readable packet; a closed connection
// ends the window (and with `lobby` the lobby) with menu text 5 in `lost`.
template <typename Read>
void CommunityLobbyNotice(plat::HWND hwnd, plat::LPARAM lParam, Read read, plat::COLORREF lost, bool lobby) {
  const uint32_t event = static_cast<uint32_t>(lParam) & 0xFFFF;
  if (event == 1) read();
  else if (event == 0x20) CommunityConnectionLost(hwnd, lost, lobby);
}

// The whole packet at the head of the lobby connection's buffer; empty when
// none is complete.
std::span<const uint8_t> CommunityPacket();
// The packet's first word is 0: a chat line.
bool CommunityIsChat(std::span<const uint8_t> packet);
uint32_t CommunityType(std::span<const uint8_t> packet);
// The notification handed on unchanged to the lobby window, when there is one.
void CommunityPassOn(plat::WPARAM wParam, plat::LPARAM lParam);
// Closing a window opened over the lobby: the lobby hears the connection
// again, the window goes, the lobby's chat input takes the focus.
void CommunityBackToLobby(plat::HWND window);
// The connection lost under `window`: menu text 5 in `colour`, the
// connection closed, the window (and with `lobby` the lobby window) closed,
// the Connect window opened.
void CommunityConnectionLost(plat::HWND window, plat::COLORREF colour, bool lobby);
// The Cancel of a skinned box: the online session ends, back to Connect.
void CommunitySessionEnd(plat::HWND window, bool lobby);
// UI text entry `member` read as a text list; false (with a message) when
// it cannot be read.
bool CommunityUiTexts(TextList& list, uint32_t member);
// The host of `spin` subclassed: Alt keys to the main window, the rest to
// the spin list.
void CommunitySubclassSpin(SpinList& spin);
// The calendar year, local or universal, now (the year entry, else the clock).
int32_t CommunityLocalYear();
int32_t CommunityUtcYear();
// An edit's text, at most `max` bytes.
std::string CommunityEditText(plat::HWND edit, size_t max);
// Blackens an owner-drawn list line and draws `text` in it, grey on blue when
// selected, else on black: centred, or at (left + 9, top + 3).
void CommunityDrawLine(const plat::DRAWITEMSTRUCT* item, const std::string& text, bool centred);
