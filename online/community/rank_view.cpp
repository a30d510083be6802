/*
 * Runs the ranking window: its controls, its drawing and its talk with the lobby server. Commands
 * from buttons, tabs and accelerators become request packets; nothing on the list changes until a
 * page reply reaches RankReply, which replaces the stored page and has the list redrawn. The list
 * box itself holds just empty strings, and its lines are painted from that stored page. All of it
 * shares the single gRank, so one rank window exists at a time, and ViewRankCreate destroys an
 * earlier one before building the next.
 */
#include "online/community/rank_view.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdio>
#include <string>

#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/window_parts.h"
#include "online/community/community_kit.h"
#include "online/community/profile_window.h"
#include "online/community/rank_page.h"
#include "platform/net/winsock.h"
#include "platform/win/accelerators.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/controls/controls.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "w95_lib/gdi/dib_picture.h"

using namespace plat;

namespace {

constexpr char kRankClass[] = "ViewRank";
constexpr uint16_t kRankBackground = 208;
constexpr int32_t kRankLineHeight = 18;

constexpr ACCEL kRankAccelerators[] = {
    {FVIRTKEY | FALT, 'U', kRankUp},     {FVIRTKEY | FALT, 'D', kRankDown}, {FVIRTKEY | FALT, 'S', kRankSearch},
    {FVIRTKEY, VK_RETURN, kRankSearch}, {FVIRTKEY | FALT, 'C', kRankClose},
};

struct RankButtonSpec {
  int item, id;
  const char* caption;
  uint16_t normal, pressed;
};
// The order matters: gRank.buttons runs parallel to this table, and RankRedrawTabs counts on the
// three tabs being entries 5 to 7. `item` is the button's place in the window layout.
constexpr RankButtonSpec kRankButtons[8] = {
    {3, kRankUp, "&Up", 209, 210},          {4, kRankDown, "&Down", 211, 212},
    {5, kRankSearch, "&Search", 213, 214},  {6, kRankClose, "&Close", 215, 216},
    {7, kRankSite, "&Go To Rank Site", 217, 218}, {8, kRankTabFirst, "&Nomal TAB", 219, 220},
    {9, kRankTabFirst + 1, "&Avatar TAB", 221, 222}, {10, kRankTabFirst + 2, "&Guild TAB", 223, 224},
};

// Outlives the window: RankDestroyed releases the handles and pictures, while the page, ranking
// and clicked name stay until ViewRankCreate or a later action sets them again.
struct RankState {
  HWND window = 0, list = 0, edit = 0;
  uintptr_t instance = 0;
  std::array<SkinButton, 8> buttons;
  RankPage page;
  int32_t seltype = 0;
  std::string clicked;                 // the name of the line last double-clicked
  std::array<Rect, 5> columns{};       // left edge and width against the list
  DibPicture background;
  HFONT font = nullptr;
  SkinDialogSave dialog;
};
RankState gRank;

void RankSend(const std::string& packet) { LobbyLinkSend(packet); }

void RankRedrawTabs() {
  for (int i = 5; i < 8; ++i) InvalidateRect(gRank.buttons[static_cast<size_t>(i)].GetHwnd(), nullptr, true);
}

void RankDrawLine(const DRAWITEMSTRUCT* item) {
  // An owner-drawn list can ask for item -1 when it has no item to draw; the upper bound keeps the
  // index inside the page's rows.
  if (item->itemID == static_cast<uint32_t>(-1) || item->itemID >= static_cast<uint32_t>(kRankRows)) return;
  const HDC dc = item->hDC;
  Rect r = item->rcItem;
  // The lines blacken the whole list, the last one down to its bottom, so the
  // list fills no background of its own under them (see ViewRankProc).
  Rect fill = r;
  // Sixteen lines of 18 pixels cover 288; in a list 300 high the last line also blackens the 12
  // left over.
  if (item->itemID == static_cast<uint32_t>(kRankRows - 1)) {
    Rect client;
    GetClientRect(item->hwndItem, &client);
    fill.bottom = std::max(fill.bottom, client.bottom);
  }
  FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const int32_t line = static_cast<int32_t>(item->itemID);
  if (gRank.page.rows[static_cast<size_t>(line)].name[0] == '\0') return;   // a line without a player
  SetTextColor(dc, kCommunityListText);
  // The selected line's texts stand on the selection colour; the others on
  // the black just filled, so they are drawn without a background.
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  SetBkMode(dc, selected ? OPAQUE : TRANSPARENT);
  SetBkColor(dc, kCommunitySelected);
  const RankRowTextArray texts = RankRowTexts(gRank.page, line);
  for (size_t c = 0; c < texts.size(); ++c) {
    // `right` of a column holds its width, not an edge, so the cell's right side is left plus
    // width.
    Rect cell{r.left + gRank.columns[c].left, r.top, r.left + gRank.columns[c].left + gRank.columns[c].right, r.bottom};
    DrawTextA(dc, texts[c].data(), -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

void RankDrawItem(const DRAWITEMSTRUCT* item) {
  if (item->hwndItem == gRank.list) {
    RankDrawLine(item);
    return;
  }
  for (size_t i = 0; i < gRank.buttons.size(); ++i) {
    const SkinButton& b = gRank.buttons[i];
    if (item->hwndItem != b.GetHwnd()) continue;
    const int id = kRankButtons[i].id;
    // Tabs show their state by picture instead of being drawn as buttons: the chosen ranking's tab
    // gets the normal picture, the other two the pressed one. With seltype 1, button 7507 is the
    // normal one.
    if (id >= kRankTabFirst) DibPictureDraw(id - kRankTabFirst == gRank.seltype ? b.normal() : b.pressed(), item->hDC, 0, 0);
    else b.Draw(item);
  }
}

void RankListNotice(uint16_t notification) {
  // Focus goes straight back to the search edit, so typing still reaches it after a click on a
  // line.
  if (notification == LBN_SELCHANGE || notification == LBN_SETFOCUS) {
    SetFocus(gRank.edit);
    return;
  }
  // Lines of the guild ranking open no profile.
  if (notification != LBN_DBLCLK || gRank.seltype == kRankGuild) return;
  const LRESULT line = SendMessage(gRank.list, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL answers a negative value when no line is selected.
  if (line < 0 || line >= kRankRows) return;
  // Kept in gRank because the profile reply arrives later, and RankReply needs the name then to
  // open the window.
  gRank.clicked = RankRowName(gRank.page.rows[static_cast<size_t>(line)]);
  if (!gRank.clicked.empty()) RankSend(LobbyBuildName(kLobbyProfileAsk, gRank.clicked));
}

void RankCommand(HWND hwnd, uint16_t id, uint16_t notification) {
  // List and edit notices leave before the button sound, which would otherwise play on each
  // selection or keystroke.
  if (id == kRankList) {
    RankListNotice(notification);
    return;
  }
  if (id == kRankSearchEdit) return;   // the edit's own notices
  gCommunityCalls.playButtonSound();
  switch (id) {
    case kRankUp: RankSend(RankBuildPageRequest(RankUpFirst(gRank.page.first), gRank.seltype)); return;
    // Counts from the page last stored, not the one last asked for: pressed twice at `first` 16
    // before a reply, it asks for 32 both times. The new `first` is taken from the reply.
    case kRankDown: RankSend(RankBuildPageRequest(gRank.page.first + kRankRows, gRank.seltype)); return;
    case kRankSearch: RankSend(RankBuildSearch(CommunityEditText(gRank.edit, 30), gRank.seltype)); return;
    case kRankSite: RankSend(LobbyBuildEmpty(kLobbyRankSite)); return;
    case kRankTabFirst:
    case kRankTabFirst + 1:
    case kRankTabFirst + 2: RankListRequest(id - kRankTabFirst); return;
    case kRankClose: CommunityBackToLobby(hwnd); return;
    default: return;
  }
}

void RankReply(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const std::span<const uint8_t> packet = CommunityPacket();
  if (packet.empty()) return;
  // Chat packets are given 0 in place of their type, so they are not taken for one of the replies
  // below.
  switch (CommunityIsChat(packet) ? 0 : CommunityType(packet)) {
    case kLobbyRankPageReply:
      // A reply too short for a page leaves the page on show as it is.
      if (const std::optional<RankPage> page = RankReadPage(packet)) {
        gRank.page = *page;
        InvalidateRect(gRank.list, nullptr, false);   // every line blackens itself
      }
      return;
    case kLobbyRankSiteReply:
      if (const std::optional<std::string> address = CommunityWebAddress(packet, 13))
        gCommunityCalls.openWebAddress(*address);
      return;
    case kLobbyRankProfile:
    case kLobbyProfile:
      // The result is not looked at: while a profile window is already open, this reply has no
      // effect.
      ProfileWindowCreate(hwnd, gRank.instance, nullptr, packet, gRank.clicked.c_str());
      return;
    default:
      CommunityPassOn(wParam, lParam);
      return;
  }
}

// Runs from WM_DESTROY, for a normal close as well as a failed creation. The dialog is restored
// first because it needs gRank.window, and the handles are cleared last, which tells
// ViewRankCreate that no window is left.
void RankDestroyed() {
  gRank.dialog.Restore(gRank.window);
  DibPictureFree(gRank.background);
  for (SkinButton& b : gRank.buttons) b.Destroy();
  if (gRank.font != nullptr) DeleteObject(gRank.font);
  gRank.font = nullptr;
  gRank.window = gRank.list = gRank.edit = 0;
}

bool RankFail(const char* what) {
  std::fprintf(stderr, "fenhold: %s of the ViewRank window cannot be made\n", what);
  // Destroying the window sends WM_DESTROY at once, so RankDestroyed frees whatever was already
  // made.
  if (gRank.window != 0) DestroyWindow(gRank.window);
  return false;
}

}  // namespace

HWND ViewRankWindow() { return gRank.window; }
uint32_t RankFirst() { return gRank.page.first; }
int32_t RankSeltype() { return gRank.seltype; }

void RankListRequest(int32_t seltype) {
  assert(seltype >= 0 && seltype < RANK_LIST_REQUEST_TYPE_MAX);
  gRank.seltype = seltype;
  // Set before the reply comes, so Up and Down count from the start of the new ranking and not
  // from the old one's position. The old rows stay visible until then.
  gRank.page.first = 0;
  RankSend(RankBuildPageRequest(0, seltype));
  RankRedrawTabs();
}

LRESULT ViewRankProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  // The rank list's lines paint every pixel of it: its own fill would only be
  // painted over.
  if (message == WM_CTLCOLORLISTBOX && static_cast<HWND>(lParam) == gRank.list && gRank.list != 0)
    return ListKitColours(wParam, kCommunityWhite, true, NULL_BRUSH);
  LRESULT common = 0;
  if (CommunityCommonMessage(hwnd, message, wParam, lParam, CommunityColours{kCommunityWhite, kCommunityWhite, kCommunityWhite, kCommunityWhite, false}, &common)) return common;
  switch (message) {
    case WM_COMMAND:
      RankCommand(hwnd, LOWORD(wParam), HIWORD(wParam));
      return 0;
    case kCommunityLobbyMessage:
      CommunityLobbyNotice(hwnd, lParam, [&] { RankReply(hwnd, wParam, lParam); }, kCommunityRed, true);
      return 0;
    case WM_PAINT:
      SkinPaintBackground(hwnd, gRank.background);
      return 0;
    case WM_DRAWITEM:
      if (lParam != 0) RankDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return 1;
    case WM_DESTROY:
      // gRank.window is set only after SkinWindowOpen returns, so a window destroyed during its
      // own creation does not touch the shared state.
      if (hwnd == gRank.window) RankDestroyed();
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Order matters here: layout, window, controls, pictures and font, then the lobby target, and the
// first request last.
bool ViewRankCreate(HWND parent, uintptr_t instance, NetPlayState*) {
  // WM_DESTROY is handled inside this call, so gRank is released before it is filled again. If a
  // later step fails, no rank window remains.
  if (gRank.window != 0) DestroyWindow(gRank.window);
  LayoutTable layout;
  if (!ListKitLayout(layout, kRankLayout, 15, kRankClass)) return false;
  // Layout items: 0 the window, 1 the list, 2 the edit, 3 to 10 the buttons, 11 to 15 the columns.
  auto at = [&](int32_t i) { return *layout.GetRect(i); };
  const LayoutRect listRect = at(1);
  for (int c = 0; c < 5; ++c) {
    // Columns are laid out against the window but drawn inside the list: a column at x 100 with
    // the list at 40 starts at 60.
    const LayoutRect r = at(11 + c);
    gRank.columns[static_cast<size_t>(c)] = Rect{r.x - listRect.x, 0, r.width, 0};
  }
  gRank.instance = instance;
  gRank.window = SkinWindowOpen(kRankClass, ViewRankProc, parent, instance, at(0), gCommunityCalls.fullScreen());
  if (gRank.window == 0) return false;
  gRank.list = ListKitChild(gRank.window, "listbox", LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, listRect,
                            kRankList);
  gRank.edit = ListKitChild(gRank.window, "edit", ES_LEFT | ES_AUTOHSCROLL, at(2), kRankSearchEdit);
  if (gRank.list == 0 || gRank.edit == 0) return RankFail("the list");
  SendMessage(gRank.edit, EM_LIMITTEXT, 31, 0);
  for (size_t i = 0; i < gRank.buttons.size(); ++i) {
    const RankButtonSpec& s = kRankButtons[i];
    const LayoutRect r = at(s.item);
    if (gRank.buttons[i].Create(gRank.window, s.caption, s.id, r.x, r.y, r.width, r.height) == 0)
      return RankFail("a button");
    gRank.buttons[i].LoadImages(s.normal, s.pressed);
  }
  ListKitSubclass(gRank.edit);
  ListKitSubclass(gRank.list);
  for (SkinButton& b : gRank.buttons) ListKitSubclass(b.GetHwnd());
  gRank.font = SkinFont(-12);
  for (HWND w : {gRank.window, gRank.list, gRank.edit})
    SendMessage(w, WM_SETFONT, reinterpret_cast<WPARAM>(gRank.font), 0);
  gRank.dialog.Become(gRank.window, CreateAcceleratorTable(kRankAccelerators));
  SkinLoadPicture(gRank.background, kRankBackground);
  const char* id = gCommunityCalls.lobbyId.Or("");
  SetWindowText(gRank.edit, id != nullptr ? id : "");
  // Selects the whole prefilled id, so the first key typed replaces it.
  SendMessage(gRank.edit, EM_SETSEL, 0, -1);
  SetFocus(gRank.edit);
  // Done before the request at the end, so that its reply is directed to this window.
  gCommunityCalls.setLobbyTarget(gRank.window);
  // Clears rows left from an earlier opening, so the list stays black until the first page
  // arrives.
  gRank.page = RankPage{};
  SendMessage(gRank.list, LB_RESETCONTENT, 0, 0);
  SendMessage(gRank.list, LB_SETITEMHEIGHT, 0, kRankLineHeight);
  // The sixteen items exist so that the list box asks for sixteen lines to be drawn and can select
  // them; their text is never shown.
  for (int32_t line = 0; line < kRankRows; ++line) {
    SendMessage(gRank.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
    SendMessage(gRank.list, LB_SETITEMDATA, static_cast<WPARAM>(line), line);
  }
  gRank.seltype = 0;
  RankSend(RankBuildPageRequest(0, 0));
  return true;
}
