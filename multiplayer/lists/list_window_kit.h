// What the game list windows share: their calls into the rest of the game,
// the pop-up placed over the main window, the control subclass that passes
// Alt keys to the main window and drives a skinned scroll bar beside its
// list, the colours, the accelerator table swapped in while a window is
// open, and texts fitted to a width.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/interface/narrow_table.h"
#include "multiplayer/lists/list_paging.h"
#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_scroll_bar.h"
#include "platform/win/accelerators.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/win_types.h"
#include "platform/records/table_entries.h"

struct DibPicture;
struct MapInfo;
struct RoomWindowOpening;

struct GameListCalls {
  NarrowEntry<void()> playButtonSound;
  NarrowEntry<bool()> fullScreen;
  NarrowEntry<const DibPicture*(uint32_t icon)> iconGet;  // the icon table's picture, or none
  NarrowEntry<std::string()> userName;                    // the system's name of the user
  NarrowEntry<bool()> setupWrite;                         // the setup file, with the block as it is
  NarrowEntry<void()> openConnect;
  NarrowEntry<void()> openLogin;                          // with the server name and address set
  NarrowEntry<void()> openCreateGame;
  NarrowEntry<bool(const RoomWindowOpening& opening)> openRoom;
  // The lobby window: the one that hears lobby traffic when the Join Game
  // window does not, its focus, its closing.
  NarrowEntry<plat::HWND()> lobbyWindow;
  NarrowEntry<void(plat::HWND window)> setLobbyTarget;
  NarrowEntry<void()> lobbyFocus;
  NarrowEntry<void()> lobbyClose;
  NarrowEntry<void()> clearLoggedIn;
};
TABLE_ENTRIES(GameListCalls, playButtonSound, fullScreen, iconGet, userName, setupWrite, openConnect, openLogin, openCreateGame, openRoom, lobbyWindow, setLobbyTarget, lobbyFocus, lobbyClose, clearLoggedIn)
extern GameListCalls gGameListCalls;

// Window messages of the list windows.
inline constexpr uint32_t kListLobbyMessage = plat::WM_USER + 101;   // 1125
inline constexpr uint32_t kListLanRoomMessage = plat::WM_USER + 265; // 1289
inline constexpr uint32_t kListTcpRoomMessage = plat::WM_USER + 266; // 1290
inline constexpr uint32_t kListOpenRoom = plat::WM_USER + 267;       // 1291
inline constexpr uint32_t kListJoinNotSent = plat::WM_USER + 268;    // 1292
inline constexpr uint32_t kListJoinSent = plat::WM_USER + 269;       // 1293
inline constexpr uint32_t kListHostSocket = plat::WM_USER + 271;     // 1295

inline constexpr plat::COLORREF kListRed = 0x0A0AFA, kListJoinRed = 0x1414FF, kListLinkRed = 0x1414FA;
inline constexpr plat::COLORREF kListText = 0xFAFAFA, kListItemGrey = 0xC8C8C8, kListSelected = 0xFF0000;

// Reads the layout `member` with at least `items` items after the frame;
// false (and a message naming the member) otherwise.
bool ListKitLayout(LayoutTable& layout, uint32_t member, int32_t items, const char* caption);
// The window: registered with `proc`, at the main window's position, a
// borderless pop-up at full screen and overlapped otherwise.
plat::HWND ListKitWindow(const char* className, const char* caption, plat::WNDPROC proc, const LayoutRect& frame,
                         plat::HWND parent);
plat::HWND ListKitChild(plat::HWND parent, const char* className, uint32_t style, const LayoutRect& r, int id);
// Subclasses a control: Alt keys go to the main window first.
void ListKitSubclass(plat::HWND control);
// Subclasses the bar beside `list`: the bar paints itself, and a move by the
// mouse sets the list's top item to its position.
void ListKitSubclassBar(SkinScrollBar& bar, plat::HWND list);
// Subclasses a skinned combo box: it paints its closed box first.
void ListKitSubclassCombo(SkinComboBox& box);
// Applies a page to the list and its bar.
ListPage ListKitPage(plat::HWND list, SkinScrollBar& bar, int32_t rows, bool keepTop = true);
// The game lists' colours: near-white on black, the list transparent.
plat::LRESULT ListKitGameColours(uint32_t message, plat::WPARAM dc);
plat::HFONT ListKitFont(int32_t height);
// WM_CTLCOLOR*: `text` on black, the stock brush `brush`.
plat::LRESULT ListKitColours(plat::WPARAM dc, plat::COLORREF text, bool transparent, int brush);
// `text` cut on a character boundary with "..." when wider than `width`.
// Draws icon `icon` of the icon table at (x, y), when there is one.
void ListKitDrawIcon(plat::HDC dc, uint32_t icon, int32_t x, int32_t y);
// The description lines of a game's panel, each 7 pixels below the one
// before, from `y`, inset 5 pixels: host, game type, screen size, creation
// time; each a label and a value, cut with "..." to the width. Returns the
// y below the last line.
int32_t ListKitPanelLines(plat::HDC dc, const plat::Rect& panel, const MapInfo& map, int32_t y);
// Opens a list window's skinned box with the message, as every network window
// does, over `window`: `kind` one of WM_SKIN_SHOW_*.
void ListKitBox(plat::HWND window, uint32_t kind, const std::string& text, plat::COLORREF colour);

// The main window's accelerator table while a list window is open.
class ListKitAccelerators {
 public:
  void Install(plat::HWND window, std::span<const plat::ACCEL> table);
  void Restore();

 private:
  plat::HWND window_ = 0, savedWindow_ = 0;
  plat::HACCEL table_ = 0, savedTable_ = 0;
};
