/*
 * Runs the window that lists local-network sessions, shows the chosen one's description and joins
 * it. A timer drives it through the join state in the view: idle ticks refresh the list, an asked
 * join is carried out on the next tick, and a waiting join opens the room once the host's room
 * description has come. Host messages enter through the receive function, pass through the inbox
 * and are handled in the window procedure. Listing uses its own session object, while the join and
 * the room use the global one.
 */
#include "multiplayer/lists/lan_game_window.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "multiplayer/lists/game_list.h"
#include "multiplayer/lists/join_request.h"
#include "multiplayer/lists/lan_name_window.h"
#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/room/room_receive.h"
#include "multiplayer/room/room_window.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/windows/net_mode.h"
#include "multiplayer/windows/window_parts.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/controls/controls.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/dc_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/styles.h"
#include "platform/win/timers.h"
#include "platform/win/window.h"
#include "w95_lib/gdi/dib_picture.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/text/line_fill.h"

using namespace plat;

namespace {

constexpr char kLanClass[] = "IPX Game";
constexpr uint16_t kLanBackground = 162;
constexpr uint16_t kLanButtonPictures[3][2] = {{163, 164}, {165, 166}, {167, 168}};
constexpr uint32_t kNothingChosenText = 31, kJoiningText = 33, kNotSentText = 35, kWaitingText = 36,
                   kRefusedText = 42, kPasswordRefusedText = 51, kPasswordNeededText = 71;
constexpr uint32_t kPanelClosedText = 39, kPanelForeignText = 40, kPanelVersionText = 41, kPanelNoneText = 100;
constexpr uint32_t kJoinSize = 394;  // the part of the session header a joining player carries

constexpr ACCEL kLanKeys[] = {
    {FVIRTKEY | FALT, 'C', kLanCancel},     {FVIRTKEY | FALT, 'G', kLanCreate},
    {FVIRTKEY | FALT, 'J', kLanJoin},       {FVIRTKEY | FALT, 'N', kLanFocusName},
    {FVIRTKEY | FALT, 'P', kLanFocusPassword},
};

// The state of the one window of this kind. Destroyed() resets the handles, the inbox and the
// listed sessions, but leaves view and roomName as they are; IpxGameWindowCreate starts a fresh
// view.
struct LanGameState {
  std::atomic<HWND> window{0};
  HWND name = 0, password = 0, list = 0, panel = 0;
  SkinScrollBar bar;
  SkinButton buttons[3];  // Create Game, Join Game, Cancel
  DibPicture background;
  HFONT font = nullptr;
  int32_t rows = 1;
  bool busy = false;
  std::vector<NetSessionNode> shown;  // the listed sessions, by item data
  NetSessionNode chosen;              // the session being joined
  std::string roomName, joinPassword;
  bool passwordGiven = false;
  NetPlayState listState;             // the list's own session object
  RoomInbox inbox;
  ListKitAccelerators keys;
  LanGameView view;
};
LanGameState gLan;

void DefaultEnumerate(NetPlayState* state) { NetPlayEnumSessions(nullptr, state); }

// Joins the session for a moment without creating a player, reads the data attached to the host's
// player (its id is in dwUser4) and closes again. The first GetPlayerData call passes no buffer
// and asks only for the size. Data of another size than MapInfo counts as not read, so out is
// never written past its end.
bool DefaultReadHostData(const DPSESSIONDESC2& desc, MapInfo& out) {
  const std::shared_ptr<DirectPlay> dp = NetPlayObject(&gLan.listState);
  if (!dp) return false;
  DPSESSIONDESC2 open;
  open.guidInstance = desc.guidInstance;
  open.dwFlags = LanOpenFlags(desc.dwFlags, false);
  if (dp->Open(open, DPOPEN_JOIN) != DP_OK) return false;
  uint32_t size = 0;
  dp->GetPlayerData(desc.dwUser4, nullptr, &size, 0);
  const bool read = size == sizeof(MapInfo) && dp->GetPlayerData(desc.dwUser4, &out, &size, 0) == DP_OK &&
                    size == sizeof(MapInfo);
  dp->Close();
  return read;
}

bool ListConnectionInit() {
  if (LanConnectionInit(&gLan.listState)) return true;
  return false;
}

int32_t SelectedItem() { return static_cast<int32_t>(SendMessage(gLan.list, LB_GETCURSEL, 0, 0)); }

// The pointer leads into gLan.shown and is good only until ListSessions refills it; Join copies
// the node for that reason. If the list box has no data for the item, LB_ERR becomes a huge index
// and fails the range check.
const NetSessionNode* SelectedNode() {
  const int32_t item = SelectedItem();
  if (item < 0) return nullptr;
  const auto index = static_cast<size_t>(SendMessage(gLan.list, LB_GETITEMDATA, static_cast<WPARAM>(item), 0));
  return index < gLan.shown.size() ? &gLan.shown[index] : nullptr;
}

// Rebuilds the list while keeping the player's place. The selection is remembered by session GUID,
// not by row, since rows shift as sessions come and go. If that session is still listed, its row
// is selected again and the panel keeps its description; otherwise the panel falls back to
// kLanInfoNone.
void ListSessions() {
  // While this is set, an idle timer tick does not start a second listing inside this one.
  gLan.busy = true;
  const NetSessionNode* selected = SelectedNode();
  // Taken as a copy, because selected points into gLan.shown, which is cleared below.
  const GUID remembered = selected != nullptr ? selected->desc.guidInstance : GUID();
  const int32_t top = static_cast<int32_t>(SendMessage(gLan.list, LB_GETTOPINDEX, 0, 0));
  const uint32_t keptInfo = gLan.view.info;
  SendMessage(gLan.list, LB_RESETCONTENT, 0, 0);
  gLan.view.info = kLanInfoNone;
  if (gLanSessionService.enumerate) gLanSessionService.enumerate(&gLan.listState);
  const LanRows rows = LanRowsFrom(gNetSessionList, remembered);
  gLan.shown.clear();
  // Whole nodes are copied, so drawing and choosing do not depend on what later happens to
  // gNetSessionList.
  for (const NetSessionNode* node : rows.rows) gLan.shown.push_back(*node);
  for (size_t i = 0; i < gLan.shown.size(); ++i) {
    const LRESULT item = SendMessage(gLan.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(gLan.shown[i].name.c_str()));
    // The item data is the index into gLan.shown; SelectedNode and DrawItem find their session
    // through it.
    SendMessage(gLan.list, LB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(i));
  }
  SendMessage(gLan.list, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, top)), 0);
  gLan.view.page = ListKitPage(gLan.list, gLan.bar, gLan.rows);
  if (rows.selected >= 0) {
    // LB_SETCURSEL sends no LBN_SELCHANGE, so Choose does not run and the host is not asked again
    // on each refresh. That is why the description state is put back by hand. The bar position is
    // capped at its maximum: row 12 with a maximum of 9 gives 9.
    SendMessage(gLan.list, LB_SETCURSEL, static_cast<WPARAM>(rows.selected), 0);
    gLan.bar.SetPosition(std::min(rows.selected, gLan.bar.maximum()), true);
    gLan.view.info = keptInfo;
  }
  InvalidateRect(gLan.list, nullptr, true);
  InvalidateRect(gLan.panel, nullptr, true);
  gLan.busy = false;
}

// Fills the name field and the description from the selected session. The map is replaced only
// when one was really read; the other states leave the old map in the view, and info decides what
// the panel draws.
void Choose() {
  const NetSessionNode* node = SelectedNode();
  if (node == nullptr) return;
  SetWindowText(gLan.name, node->name);
  const LanInfoRead read = LanInfoOf(node->desc, gSessionHeader.version, gLanSessionService.readHostData);
  gLan.view.info = read.state;
  gLan.view.otherVersion = read.version;
  if (read.state == kLanInfoRead) gLan.view.map = read.map;
  InvalidateRect(gLan.panel, nullptr, true);
  SetFocus(gLan.password);
}

// Only checks and records the join; JoinOnTimer carries it out on the next tick, after the
// "joining" box has been put up. A session can be joined when its description was read, or when it
// is closed and a password was typed. The name field must not be empty, but it serves as the
// room's heading: the session joined is the selected one, whatever the name says.
void Join() {
  gGameListCalls.playButtonSound();
  const HWND window = gLan.window;
  const NetSessionNode* node = SelectedNode();
  const bool allowed = gLan.view.info == kLanInfoRead || (gLan.view.info == kLanInfoClosed && node != nullptr);
  if (!allowed || node == nullptr) {
    ListKitBox(window, WM_SKIN_SHOW_OK, MenuText(kNothingChosenText), kListText);
    return;
  }
  gLan.chosen = *node;
  // The cuts at 19 and 9 characters match the EM_LIMITTEXT values of the two fields. SetWindowText
  // is not bound by that limit, so a longer session name can stand in the field.
  gLan.roomName = GetWindowText(gLan.name).substr(0, 19);
  if (gLan.roomName.empty()) {
    ListKitBox(window, WM_SKIN_SHOW_OK, MenuText(kNothingChosenText), kListText);
    return;
  }
  gLan.joinPassword = GetWindowText(gLan.password).substr(0, 9);
  gLan.passwordGiven = !gLan.joinPassword.empty();
  if (!gLan.passwordGiven && gLan.view.info == kLanInfoClosed) {
    ListKitBox(window, WM_SKIN_SHOW_OK, MenuText(kPasswordNeededText), kListText);
    return;
  }
  // Set before the box appears, so that cancelling it finds kLanJoinAsked and returns to idle.
  gLan.view.join = kLanJoinAsked;
  ListKitBox(window, WM_SKIN_SHOW_CANCEL, FillLine(MenuText(kJoiningText), {gLan.chosen.name}), kListText);
}

// Carries out the join that Join() recorded. The state is kLanJoinDone during the work, which
// OnTimer and the box buttons both ignore, so a tick or click arriving meanwhile cannot start or
// undo anything. If no session is known after the enumeration, the state goes back to
// kLanJoinAsked and the next tick tries again, with the box still up.
void JoinOnTimer() {
  gLan.keys.Restore();
  gLan.view.join = kLanJoinDone;
  if (gLanSessionService.enumerate) gLanSessionService.enumerate(&gNetPlayState);
  if (gNetSessionList.empty()) {
    gLan.view.join = kLanJoinAsked;
    return;
  }
  const HRESULT joined = NetPlayJoinSession(&gLan.chosen, gLan.passwordGiven ? gLan.joinPassword.c_str() : nullptr,
                                            gSessionHeader.name, &gSessionHeader, kJoinSize, 0, &gNetPlayState);
  SkinMessageBoxEnd(0);
  const HWND window = gLan.window;
  if (joined != DP_OK) {
    gLan.view.join = kLanJoinIdle;
    gLan.keys.Install(window, kLanKeys);
    // DirectPlay's error code is not looked at: any failure on a closed session is reported as a
    // refused password, and on others as a general refusal.
    ListKitBox(window, WM_SKIN_SHOW_OK,
               MenuText(gLan.view.info == kLanInfoClosed ? kPasswordRefusedText : kRefusedText), kListJoinRed);
    return;
  }
  // The wait must begin before the request is sent, since Take drops messages while hostId is
  // still 0. The host's player id in dwUser4 is both the address of the request and the sender
  // expected in the answers.
  gLan.view.wait.Begin(gLan.chosen.desc.dwUser4);
  gLan.view.join = kLanJoinWaiting;
  gNetPlayRoute = kNetRouteLanList;
  const int32_t sent = JoinRequestSend(kNetModeLanIpx, gNetPlayState.localPlayer, gLan.chosen.desc.dwUser4,
                                       ListFieldText(gSessionHeader.name), gLan.joinPassword);
  if (sent < 0)
    PostMessage(window, kListJoinNotSent, 0, sent);
  else
    PostMessage(window, kListJoinSent, 0, 0);
}

// A normal join goes from kLanJoinIdle through kLanJoinAsked, kLanJoinDone and kLanJoinWaiting
// back to kLanJoinDone, when the room opens. Done falls to the default case and does nothing.
void OnTimer() {
  switch (gLan.view.join) {
    case kLanJoinIdle:
      if (!gLan.busy) ListSessions();
      return;
    case kLanJoinAsked:
      JoinOnTimer();
      return;
    case kLanJoinWaiting:
      // The room description is what lets the player in; an accepting join result alone does not
      // open the room.
      if (!gLan.view.wait.roomArrived) return;
      SkinMessageBoxEnd(0);
      gLan.view.join = kLanJoinDone;
      // The timer stops before the posted message opens the room, so no further tick comes
      // between.
      KillTimer(gLan.window, kLanTimer);
      PostMessage(gLan.window, kListOpenRoom, 0, 0);
      return;
    default:
      return;
  }
}

// Empties the whole inbox at once, so later notices for the same posts may find nothing, which is
// harmless. Take stores each message, and only a join result needs action here. Code 10 has no
// text and closes the waiting box quietly. Code 5 shows menu text 47; the state is still
// kLanJoinWaiting, so closing that box leads to LeaveJoinedSession.
void RoomMessages() {
  for (const RoomPost& post : gLan.inbox.Drain()) {
    JoinWait& wait = gLan.view.wait;
    if (wait.Take(post.sender, post.bytes) != JoinWait::kJoinResult) continue;
    SkinMessageBoxEnd(0);
    const std::string text = JoinResultText(wait.resultCode, gSessionHeader.version, wait.hostVersion);
    if (!text.empty()) ListKitBox(gLan.window, WM_SKIN_SHOW_OK, text, kListJoinRed);
  }
}

// Undoes a join the host refused or the player gave up. The player is destroyed while the session
// is still open, and only then is the session closed. Idle is set after the list's connection has
// been set up again, so the next tick can list sessions.
void LeaveJoinedSession() {
  gNetPlayRoute = kNetRouteNone;
  NetPlayDestroyPlayer(&gNetPlayState);
  gNetPlayState.localPlayer = 0;
  NetPlayClose(&gNetPlayState);
  gLan.view.info = kLanInfoNone;
  gLan.busy = false;
  ListConnectionInit();
  gLan.view.join = kLanJoinIdle;
  gLan.keys.Install(gLan.window, kLanKeys);
}

// Gathers all the room needs, then replaces this window with it. The opening is filled first
// because the room starts after DestroyWindow has run Destroyed(). A map sent by the host during
// the wait is preferred to the one read when the session was chosen.
void OpenRoom() {
  RoomWindowOpening opening;
  opening.mode = kNetModeLanIpx;
  opening.host = false;
  opening.ownId = gNetPlayState.localPlayer;
  opening.hostId = gLan.view.wait.hostId;
  opening.version = gSessionHeader.version;
  opening.ownSlot = gLan.view.wait.info.receiverSlot;
  opening.self = gSessionHeader;
  opening.players = gLan.view.wait.players;
  opening.info = gLan.view.wait.info;
  opening.map = gLan.view.wait.mapArrived ? gLan.view.wait.map : gLan.view.map;
  opening.heading = gLan.roomName;
  DestroyWindow(gLan.window);
  gNetPlayRoute = kNetRouteRoom;
  gGameListCalls.openRoom(opening);
}

void DrawItem(const DRAWITEMSTRUCT* item) {
  // Windows sends an itemID of -1 for an empty list box that needs its focus drawn; there is no
  // row to paint.
  if (item->itemID == static_cast<uint32_t>(-1)) return;
  const HDC dc = item->hDC;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const COLORREF back = selected ? kListSelected : RGB(0, 0, 0);
  const HBRUSH brush = CreateSolidBrush(back);
  FillRect(dc, &item->rcItem, brush);
  DeleteObject(brush);
  ListKitDrawIcon(dc, 0, item->rcItem.left + 4, item->rcItem.top + 2);
  const size_t index = static_cast<size_t>(item->itemData);
  if (index >= gLan.shown.size()) return;
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkColor(dc, back);
  SetBkMode(dc, OPAQUE);
  const std::string& name = gLan.shown[index].name;
  TextOutA(dc, item->rcItem.left + 49, item->rcItem.top + 4, name.c_str(), static_cast<int32_t>(name.size()));
}

void DrawPanel(const DRAWITEMSTRUCT* item) {
  const HDC dc = item->hDC;
  FillRect(dc, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  Rect r = item->rcItem;
  switch (gLan.view.info) {
    case kLanInfoRead: {
      TEXTMETRICA metrics;
      GetTextMetricsA(dc, &metrics);
      // The width less 10 leaves 5 pixels free on either side, as the text starts 5 pixels in.
      const std::string title = TextFittedWithEllipsis(dc, MenuText(133) + ListFieldText(gLan.view.map.head.title), r.width() - 10);
      TextOutA(dc, r.left + 5, r.top + 12, title.c_str(), static_cast<int32_t>(title.size()));
      // The lines start 7 pixels below the title: with a text height of 15 that is 12 + 15 + 7 =
      // 34 pixels from the panel's top.
      ListKitPanelLines(dc, r, gLan.view.map, r.top + 12 + metrics.tmHeight + 7);
      return;
    }
    case kLanInfoClosed: {
      // The three line breaks move the text down three lines, so this call must go without
      // DT_SINGLELINE.
      const std::string text = std::string("\n\n\n") + MenuText(kPanelClosedText);
      DrawTextA(dc, text.c_str(), -1, &r, DT_CENTER | DT_NOPREFIX);
      return;
    }
    case kLanInfoForeign:
      DrawTextA(dc, MenuText(kPanelForeignText), -1, &r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
      return;
    case kLanInfoVersion: {
      const uint32_t v = gLan.view.otherVersion;
      // The high and low 16 bits are shown as two numbers: 0x00010002 gives 1 and 2.
      const std::string text = FillLine(MenuText(kPanelVersionText), {v >> 16, v & 0xFFFF});
      DrawTextA(dc, text.c_str(), -1, &r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
      return;
    }
    default:
      DrawTextA(dc, MenuText(kPanelNoneText), -1, &r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
      return;
  }
}

void Command(uint16_t id, uint16_t notification) {
  switch (id) {
    case kLanJoin: Join(); return;
    case kLanCreate:
      gGameListCalls.playButtonSound();
      DestroyWindow(gLan.window);
      gGameListCalls.openCreateGame();
      return;
    case kLanCancel:
      gGameListCalls.playButtonSound();
      SendMessage(gLan.list, LB_RESETCONTENT, 0, 0);
      DestroyWindow(gLan.window);
      gGameListCalls.openConnect();
      return;
    case kLanFocusName: SetFocus(gLan.name); return;
    case kLanFocusPassword: SetFocus(gLan.password); return;
    case kLanList:
      if (notification == LBN_SELCHANGE) Choose();
      else if (notification == LBN_DBLCLK) PostMessage(gLan.window, WM_COMMAND, kLanJoin, 0);
      return;
    default: return;
  }
}

// Runs from WM_DESTROY, also when IpxGameWindowCreate gives up halfway, so it must cope with parts
// that were not made yet, such as the font. Clearing gLan.window makes IpxGameReceive drop
// whatever still arrives. The view is left alone, so LanGameViewNow still shows the last state.
void Destroyed() {
  RoomLockDelete();
  gLan.keys.Restore();
  KillTimer(gLan.window, kLanTimer);
  NetPlayRelease(&gLan.listState);
  DibPictureFree(gLan.background);
  for (SkinButton& b : gLan.buttons) b.Destroy();
  gLan.bar.Delete(0);
  if (gLan.font != nullptr) DeleteObject(gLan.font);
  gLan.font = nullptr;
  gLan.window = 0;
  gLan.name = gLan.password = gLan.list = gLan.panel = 0;
  gLan.inbox.Clear();
  gLan.shown.clear();
}

}  // namespace

// Listing and reading a host's description go through these two functions, so they can be replaced
// without touching the window. With enumerate empty, the rows come from what gNetSessionList
// already holds.
LanSessionService gLanSessionService{DefaultEnumerate, DefaultReadHostData};

const LanGameView& LanGameViewNow() { return gLan.view; }
HWND IpxGameWindow() { return gLan.window; }

// Takes one DirectPlay message and leaves the handling to the window procedure. System messages,
// messages under 4 bytes and kinds other than 2 are dropped, as is everything while no window
// exists. The bytes are copied into the post, so the caller's buffer is not needed after the
// return.
void IpxGameReceive(NetPlayState*, const uint8_t* message, uint32_t size, uint32_t from, uint32_t) {
  const HWND window = gLan.window;
  if (window == 0 || from == DPID_SYSMSG || message == nullptr || size < 4) return;
  uint32_t kind;
  std::memcpy(&kind, message, 4);
  if (kind != 2) return;
  gLan.inbox.Post(RoomPost{kListLanRoomMessage, from, std::vector<uint8_t>(message, message + size)});
  PostMessage(window, kListLanRoomMessage, 0, 0);
}

LRESULT IpxGameWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  // The message box code sees each message first, and what it handles goes no further.
  if (SkinMessageBoxRequest(hwnd, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_COMMAND: Command(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_TIMER:
      if (wParam == kLanTimer) OnTimer();
      return 0;
    case kListLanRoomMessage: RoomMessages(); return 0;
    case kListOpenRoom: OpenRoom(); return 0;
    case kListJoinNotSent:
      ListKitBox(hwnd, WM_SKIN_SHOW_OK, FillLine(MenuText(kNotSentText), {static_cast<int32_t>(lParam)}), kListJoinRed);
      return 0;
    case kListJoinSent:
      ListKitBox(hwnd, WM_SKIN_SHOW_CANCEL, MenuText(kWaitingText), kSkinWaitColour);
      return 0;
    case WM_SKIN_OK:
    case WM_SKIN_CANCEL:
      // What closing a box means depends on the join state. Before the join is carried out it is
      // enough to return to idle; once the session has been joined it must be left properly. In
      // the other states the box was only a notice.
      if (gLan.view.join == kLanJoinAsked) gLan.view.join = kLanJoinIdle;
      else if (gLan.view.join == kLanJoinWaiting) LeaveJoinedSession();
      return 0;
    case WM_PAINT:
      SkinPaintBackground(hwnd, gLan.background, {&gLan.bar});
      return 0;
    case WM_MEASUREITEM: return 1;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr) return 0;
      if (item->hwndItem == gLan.list) DrawItem(item);
      else if (item->hwndItem == gLan.panel) DrawPanel(item);
      for (SkinButton& b : gLan.buttons)
        if (item->hwndItem == b.GetHwnd()) b.Draw(item);
      return 1;
    }
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
      return ListKitGameColours(message, wParam);
    case WM_DESTROY:
      // The check keeps the destruction of a window that never became the current one from
      // clearing the state.
      if (hwnd == gLan.window) Destroyed();
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Builds the window, connects both session objects, lists once and only then starts the timer. An
// earlier window is destroyed first, as there is one shared state. Layout rectangle 0 is the
// window, 1 to 5 are name, password, list, bar and panel, and 6 to 8 are the buttons. After a
// failure nothing is left on the screen and false is returned.
bool IpxGameWindowCreate(HWND parent, uintptr_t, void*) {
  if (gLan.window != 0) DestroyWindow(gLan.window);
  gLan.view = LanGameView{};
  gLan.busy = false;
  LayoutTable layout;
  if (!ListKitLayout(layout, kLanGameLayout, 8, kLanClass)) return false;
  auto at = [&](int32_t i) { return *layout.GetRect(i); };
  const HWND window = ListKitWindow(kLanClass, kLanClass, IpxGameWindowProc, at(0), parent);
  if (window == 0) return false;
  // Set before the children are made, so that a failure below reaches Destroyed() through
  // WM_DESTROY.
  gLan.window = window;
  gLan.name = ListKitChild(window, "edit", ES_LEFT | ES_AUTOHSCROLL, at(1), kLanGameName);
  gLan.password = ListKitChild(window, "edit", ES_LEFT | ES_AUTOHSCROLL | ES_PASSWORD, at(2), kLanPassword);
  SendMessage(gLan.name, EM_LIMITTEXT, 19, 0);
  SendMessage(gLan.password, EM_LIMITTEXT, 9, 0);
  const LayoutRect listRect = at(3), barRect = at(4);
  gLan.list = ListKitChild(window, "listbox", LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                           listRect, kLanList);
  gLan.bar.Create(window, "", kLanBar, 0, barRect.x, barRect.y, barRect.width, barRect.height);
  gLan.panel = ListKitChild(window, "button", BS_OWNERDRAW | WS_DISABLED, at(5), kLanPanel);
  constexpr const char* kCaptions[3] = {"Create &Game", "&Join Game", "&Cancel"};
  constexpr int kIds[3] = {kLanCreate, kLanJoin, kLanCancel};
  bool made = true;
  for (int i = 0; i < 3; ++i) {
    const LayoutRect r = at(6 + i);
    // Create stands to the left of made, so all three buttons are attempted even after one fails.
    made = gLan.buttons[i].Create(window, kCaptions[i], kIds[i], r.x, r.y, r.width, r.height) != 0 && made;
  }
  if (!made || gLan.name == 0 || gLan.password == 0 || gLan.list == 0 || gLan.panel == 0 || gLan.bar.GetHwnd() == 0) {
    std::fprintf(stderr, "fenhold: a control of the %s window cannot be made\n", kLanClass);
    DestroyWindow(window);   // no half-made list stays behind the name window
    return false;
  }
  for (HWND c : {gLan.name, gLan.password, gLan.panel}) ListKitSubclass(c);
  for (SkinButton& b : gLan.buttons) ListKitSubclass(b.GetHwnd());
  ListKitSubclassBar(gLan.bar, gLan.list);
  // At least 1, so an error value or a height of 0 cannot spoil the division. A list 200 pixels
  // high with rows of 38 shows 5 whole rows, which is also the bar's page step.
  const LRESULT itemHeight = std::max<LRESULT>(1, SendMessage(gLan.list, LB_GETITEMHEIGHT, 0, 0));
  gLan.rows = std::max<int32_t>(1, listRect.height / static_cast<int32_t>(itemHeight));
  gLan.bar.SetPageStep(gLan.rows);
  gLan.bar.LoadImages(169, 0, 170, 0, 171, 172);
  gLan.font = ListKitFont(-12);
  for (HWND w : {window, gLan.panel, gLan.list}) SendMessage(w, WM_SETFONT, reinterpret_cast<WPARAM>(gLan.font), 0);
  SendMessage(gLan.list, LB_RESETCONTENT, 0, 0);
  gLan.keys.Install(window, kLanKeys);
  for (int i = 0; i < 3; ++i) gLan.buttons[i].LoadImages(kLanButtonPictures[i][0], kLanButtonPictures[i][1]);
  if (!ListConnectionInit() || !LanConnectionInit(&gNetPlayState)) {
    std::fprintf(stderr, "fenhold: the %s window: no local-network connection takes the session objects\n", kLanClass);
    DestroyWindow(window);
    return false;
  }
  SkinLoadPicture(gLan.background, kLanBackground);
  RoomLockInit();
  // The first listing is done directly, so the player need not wait a timer interval for it.
  ListSessions();
  SetTimer(window, kLanTimer, kLanTimerMs, nullptr);
  return true;
}
