/*
 * Runs the window that lists the lobby's internet games and joins the chosen one. Two connections
 * report to it through window messages: LobbyNotify takes the lobby's replies and fills the list,
 * while HostNotify takes the host's events and puts room messages in the inbox that
 * JoinRoomMessages drains. A join runs from JoinPressed through the connection and SendJoinRequest
 * to the host's result and room description, after which JoinOpenRoom replaces this window with
 * the room. The state is kept in the single gJoin, so only one such window can exist at a time.
 */
#include "multiplayer/lists/join_game_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "multiplayer/lists/join_connection.h"
#include "multiplayer/lists/join_request.h"
#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/room/room_receive.h"
#include "multiplayer/room/room_window.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/net_mode.h"
#include "multiplayer/windows/window_parts.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/controls/controls.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/dc_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/timers.h"
#include "platform/win/window.h"
#include "w95_lib/gdi/dib_picture.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/net/tcp_server.h"
#include "w95_lib/text/line_fill.h"

using namespace plat;

namespace {

constexpr char kJoinClass[] = "Join Game";
constexpr uint16_t kJoinBackground = 119, kTypeBoxPicture = 128;
constexpr uint16_t kJoinButtonPictures[2][2] = {{121, 120}, {122, 123}};
constexpr uint32_t kTooFewPointsText = 1, kLobbyLostText = 5, kJoinNothingChosenText = 31, kJoinEmptyNameText = 32,
                   kConnectingText = 33, kNoConnectText = 34, kJoinNotSentText = 35, kJoinWaitingText = 36,
                   kNoAnswerText = 37, kNoGamesText = 38, kHostClosedText = 52, kNoEntryText = 53;
// The name of type k is text 109 + k, so type 2 uses text 111; text 126 is put before it in the
// type box.
constexpr uint32_t kAllTypesText = 127, kTypeText = 126, kFirstTypeName = 109;
// The icon of type 3 is 23. A map flag of 1 gives mark icon 15, and flag 0 draws no mark.
constexpr uint32_t kGameIconBase = 20, kMarkIconBase = 14;
constexpr int32_t kMarkShift = 34, kMarkRise = 3;

constexpr ACCEL kJoinKeys[] = {
    {FVIRTKEY | FALT, 'C', kJoinCancel},     {FVIRTKEY | FALT, 'J', kJoinButton},
    {FVIRTKEY | FALT, 'N', kJoinFocusName},  {FVIRTKEY | FALT, 'P', kJoinFocusPassword},
    {FVIRTKEY, VK_RETURN, kJoinButton},
};

// One instance serves every opening of the window. JoinDestroyed zeroes the handles and empties
// the games and the inbox, but the rest of `view`, the host socket included, stays until the next
// JoinGameWindowCreate; JoinOpenRoom relies on that socket staying open.
struct JoinGameState {
  HWND window = 0, name = 0, password = 0, list = 0, panel = 0;
  SkinScrollBar bar;
  SkinButton join, cancel;
  SkinComboBox typeBox;
  DibPicture background;
  HFONT font = nullptr;
  int32_t rows = 1;
  RoomInbox inbox;
  ListKitAccelerators keys;
  std::string joinPassword;
  JoinGameView view;
};
// The filter is kept for the whole run.
uint32_t gJoinFilter = 0;
JoinGameState gJoin;

void Send(const std::string& packet) { LobbyLinkSend(packet); }

// Called after a row is added or deleted, so that `view.page` keeps describing the present list.
void Page() { gJoin.view.page = ListKitPage(gJoin.list, gJoin.bar, gJoin.rows); }

// Row i of the list box must be game i of `view.games`, because choosing and drawing go by
// position. A game the filter refuses therefore gets no row either.
void Listed(const GameListing& listing) {
  if (!gJoin.view.games.Add(listing)) return;
  SendMessage(gJoin.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(listing.name.c_str()));
  Page();
}

void Closed(uint32_t id) {
  const int32_t place = gJoin.view.games.Remove(id);
  // A game the filter left out was never listed, so there is no row to delete.
  if (place < 0) return;
  SendMessage(gJoin.list, LB_DELETESTRING, static_cast<WPARAM>(place), 0);
  Page();
}

// Starts the list over, because games refused under the old filter were not kept and have to be
// asked for again. The panel goes back to its empty state, so a game chosen before can no longer
// be joined without choosing again.
void FilterChanged() {
  const LRESULT choice = SendMessage(gJoin.typeBox.GetHwnd(), CB_GETCURSEL, 0, 0);
  gJoin.view.info = 0;
  gJoin.bar.SetVisible(0);
  gJoin.view.page = ListPage{};
  gJoin.view.games.Clear();
  SendMessage(gJoin.list, LB_RESETCONTENT, 0, 0);
  // The position in the box is the filter value itself; a negative answer, meaning no selection,
  // counts as every type.
  gJoin.view.games.filter = choice > 0 ? static_cast<uint32_t>(choice) : 0;
  InvalidateRect(gJoin.panel, nullptr, true);
  Send(GameListRequestEntry(0));
}

void JoinChoose() {
  const LRESULT item = SendMessage(gJoin.list, LB_GETCURSEL, 0, 0);
  if (item < 0 || static_cast<size_t>(item) >= gJoin.view.games.Count()) return;
  const GameListing& g = gJoin.view.games.At(static_cast<size_t>(item));
  SetWindowText(gJoin.name, g.name);
  // A copy, so the panel and the join do not depend on the row staying in the list.
  gJoin.view.chosen = g.entry;
  gJoin.view.info = 1;
  InvalidateRect(gJoin.panel, nullptr, true);
  SetFocus(gJoin.password);
}

// A host address of a game entry as text and its port.
std::string AddressText(const uint8_t (&address)[16], uint16_t* port) {
  *port = static_cast<uint16_t>(address[2] << 8 | address[3]);
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", address[4], address[5], address[6], address[7]);
  return text;
}

// May be called without a connection. Clearing `connectPending` also keeps the timer and the next
// chance to write from acting on an attempt already given up.
void CloseHost() {
  if (gJoin.view.host != INVALID_SOCKET) TcpServerCloseClient(gJoin.view.host);
  gJoin.view.host = INVALID_SOCKET;
  gJoin.view.connectPending = false;
}

// Checks everything before it touches the connection, so a refused press leaves an earlier state
// as it was. After that it only starts the connection: the outcome arrives later as
// kListHostSocket messages.
void JoinPressed() {
  gGameListCalls.playButtonSound();
  const HWND window = gJoin.window;
  if (gJoin.view.info != 1) {
    ListKitBox(window, WM_SKIN_SHOW_OK, MenuText(kJoinNothingChosenText), kListText);
    return;
  }
  // Cut to 19 bytes even though the edit control accepts 20; the password is likewise cut to 9
  // although 10 can be typed.
  gJoin.view.gameName = GetWindowText(gJoin.name).substr(0, 19);
  if (gJoin.view.gameName.empty()) {
    ListKitBox(window, WM_SKIN_SHOW_OK, MenuText(kJoinEmptyNameText), kListText);
    return;
  }
  const std::string password = GetWindowText(gJoin.password).substr(0, 9);
  // The panel can still show a game whose row has gone, since Closed leaves `info` and `chosen`
  // alone. Without a selected row the join stops here.
  if (SendMessage(gJoin.list, LB_GETCURSEL, 0, 0) < 0) {
    ListKitBox(window, WM_SKIN_SHOW_OK, MenuText(kNoEntryText), kListText);
    return;
  }
  // The counters are those the lobby's replies put into the session header after this window asked
  // for them.
  if (!GameListCountersAllow(gJoin.view.chosen.map.gameType, gSessionHeader)) {
    ListKitBox(window, WM_SKIN_SHOW_OK, MenuText(kTooFewPointsText), kListText);
    return;
  }
  // Gives up any earlier attempt first. It has to come before `connectPending` is set, because it
  // clears that flag.
  CloseHost();
  gJoin.view.connectPending = true;
  gJoin.view.wait = JoinWait{};
  uint16_t port = 0;
  const std::string address = AddressText(gJoin.view.chosen.firstAddress, &port);
  SOCKET socket = INVALID_SOCKET;
  if (!TcpServerInit() || !TcpConnect(&socket, address.c_str(), port, window, kListHostSocket)) {
    gJoin.view.connectPending = false;
    ListKitBox(window, WM_SKIN_SHOW_OK, MenuText(kNoConnectText), kListText);
    return;
  }
  gJoin.view.host = socket;
  // Ties the wait to this socket, so that messages from another sender are not taken for the
  // host's.
  gJoin.view.wait.Begin(socket);
  gJoin.joinPassword = password;
  // Limits the time until the connection can be written. Once the request is out `connectPending`
  // is false and a tick does nothing.
  SetTimer(window, kJoinTimer, kJoinTimerMs, nullptr);
  ListKitBox(window, WM_SKIN_SHOW_CANCEL, FillLine(MenuText(kConnectingText), {gJoin.view.gameName}), kListText);
}

// Called at the first chance to write. The result is posted, so the next box is shown from the
// window procedure and not inside the socket event; `lParam` carries the number that the failure
// text shows.
void SendJoinRequest(SOCKET socket) {
  const int32_t sent =
      JoinRequestSend(static_cast<uint32_t>(gNetMode), socket, socket, gJoin.view.gameName, gJoin.joinPassword);
  PostMessage(gJoin.window, sent < 0 ? kListJoinNotSent : kListJoinSent, 0, sent);
}

// The host closed the connection or sent bytes no host sends.
void HostLost() {
  // JoinConnectionEvent has closed the socket already. The waiting box has to end before the one
  // with the reason is shown.
  KillTimer(gJoin.window, kJoinTimer);
  SkinMessageBoxEnd(0);
  ListKitBox(gJoin.window, WM_SKIN_SHOW_OK, MenuText(kHostClosedText), kListLinkRed);
}

void HostNotify(SOCKET socket, uint16_t event, uint16_t error) {
  static const JoinConnectionCalls calls{SendJoinRequest, HostLost};
  // The host and the flag are passed by reference, so what the handler changes is changed in
  // `gJoin.view`.
  JoinConnectionEvent({gJoin.view.host, gJoin.view.connectPending, gJoin.inbox, gJoin.window, kListTcpRoomMessage},
                      calls, socket, event, error);
}

// Feeds the queued messages to the wait in their order of arrival. A join result ends the time
// limit and the waiting box; the room description, which is a message of its own, is what leads on
// to the room.
void JoinRoomMessages() {
  for (const RoomPost& post : gJoin.inbox.Drain()) {
    JoinWait& wait = gJoin.view.wait;
    const JoinWait::Taken taken = wait.Take(post.sender, post.bytes);
    if (taken == JoinWait::kJoinResult) {
      KillTimer(gJoin.window, kJoinTimer);
      // After a refusal the connection is of no more use and networking is shut down in these
      // modes. After an acceptance it stays open, as the room goes on using it.
      if (wait.resultCode != ROOM_JOIN_ACCEPTED && gNetMode >= 0 && gNetMode <= 2) {
        TcpServerShutdown();
        gJoin.view.host = INVALID_SOCKET;
      }
      SkinMessageBoxEnd(0);
      const std::string text = JoinResultText(wait.resultCode, gSessionHeader.version, wait.hostVersion);
      if (!text.empty()) ListKitBox(gJoin.window, WM_SKIN_SHOW_OK, text, kListJoinRed);
    }
    if (taken == JoinWait::kRoomInfo) {
      SkinMessageBoxEnd(0);
      gNetPlayState.host = 0;
      // Posted, because JoinOpenRoom destroys the window and empties the inbox, which should not
      // happen inside this loop.
      PostMessage(gJoin.window, kListOpenRoom, 0, 0);
    }
  }
}

// Hands the join over to the room window. The enter request goes out first, then the lobby's
// messages are taken off this window before it is destroyed, and the room opens last.
void JoinOpenRoom() {
  Send(GameListRequestEnter(gJoin.view.chosen.id));
  gGameListCalls.setLobbyTarget(0);
  RoomWindowOpening opening;
  opening.mode = static_cast<uint32_t>(gNetMode);
  opening.host = false;
  // On the joining side the one socket stands for both ids. The room takes it over still open,
  // since destroying this window does not close it.
  opening.ownId = opening.hostId = gJoin.view.host;
  opening.version = gSessionHeader.version;
  opening.ownSlot = gJoin.view.wait.info.receiverSlot;
  opening.self = gSessionHeader;
  opening.players = gJoin.view.wait.players;
  opening.info = gJoin.view.wait.info;
  opening.map = gJoin.view.chosen.map;
  opening.heading = gJoin.view.gameName;
  DestroyWindow(gJoin.window);
  gGameListCalls.lobbyClose();
  gGameListCalls.openRoom(opening);
}

void LobbyNotify(WPARAM wParam, LPARAM lParam) {
  const uint16_t event = WSAGETSELECTEVENT(lParam);
  if (event == FD_CLOSE) {
    ListKitBox(gJoin.window, WM_SKIN_SHOW_OK, MenuText(kLobbyLostText), kListRed);
    LobbyLinkClose();
    gGameListCalls.clearLoggedIn();
    gGameListCalls.setLobbyTarget(0);
    DestroyWindow(gJoin.window);
    gGameListCalls.lobbyClose();
    gGameListCalls.openConnect();
    return;
  }
  const std::span<const uint8_t> waiting = LobbyLinkPeek();
  const LobbyCut cut = LobbyCutReceived(waiting);
  // Without a whole packet the reply stays at its default, kPassOn, so the notification goes on to
  // the lobby window.
  const GameListReply reply =
      cut.status == LobbyCut::kPacket ? GameListReplyRead(waiting.first(cut.size), gSessionHeader) : GameListReply{};
  switch (reply.kind) {
    case GameListReply::kListed:
      // A negative index marks the end of the list: nothing is added and nothing more is asked
      // for.
      if (reply.entryReply && reply.listing->index < 0) return;
      Listed(*reply.listing);
      // The list is fetched one entry at a time: the reply with index 4 asks for index 5. This
      // happens even when the filter refused the game, or the chain would stop there. A newly
      // opened game, reply 39, asks for nothing.
      if (reply.entryReply) Send(GameListRequestEntry(reply.listing->index + 1));
      return;
    case GameListReply::kClosed: Closed(reply.id); return;
    case GameListReply::kNotice: ListKitBox(gJoin.window, WM_SKIN_SHOW_OK, MenuText(reply.text), kListText); return;
    case GameListReply::kCounters:
    case GameListReply::kIgnored: return;
    case GameListReply::kPassOn:
      // Only the notification is forwarded, not the packet, so the lobby window has to fetch the
      // bytes itself.
      if (const HWND lobby = gGameListCalls.lobbyWindow()) SendMessage(lobby, kListLobbyMessage, wParam, lParam);
      return;
  }
}

void JoinDrawItem(const DRAWITEMSTRUCT* item) {
  // Also catches the item number -1 that an empty list box sends for its focus: unsigned, it is
  // larger than any count.
  if (item->itemID >= gJoin.view.games.Count()) return;
  const GameListing& g = gJoin.view.games.At(item->itemID);
  const HDC dc = item->hDC;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const COLORREF back = selected ? kListSelected : RGB(0, 0, 0);
  const HBRUSH brush = CreateSolidBrush(back);
  FillRect(dc, &item->rcItem, brush);
  DeleteObject(brush);
  ListKitDrawIcon(dc, kGameIconBase + g.entry.map.gameType, item->rcItem.left + 4, item->rcItem.top + 2);
  SetTextColor(dc, kListItemGrey);
  SetBkColor(dc, back);
  SetBkMode(dc, OPAQUE);
  TextOutA(dc, item->rcItem.left + 49, item->rcItem.top + 4, g.name.c_str(), static_cast<int32_t>(g.name.size()));
}

// Draws the chosen game, or a single centred line while none is chosen. The first line is built
// from left to right, each part starting where the one before it ended.
void JoinDrawPanel(const DRAWITEMSTRUCT* item) {
  const HDC dc = item->hDC;
  Rect r = item->rcItem;
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  if (gJoin.view.info != 1) {
    DrawTextA(dc, MenuText(kNoGamesText), -1, &r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    return;
  }
  const MapInfo& m = gJoin.view.chosen.map;
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  const int32_t y = r.top + 5;
  const char* label = MenuText(133);
  TextOutA(dc, r.left + 5, y, label, static_cast<int32_t>(std::strlen(label)));
  SIZE size;
  GetTextExtentPoint32A(dc, label, static_cast<int32_t>(std::strlen(label)), &size);
  int32_t x = r.left + 5 + size.cx;
  if (m.head.mapFlag != 0) {
    ListKitDrawIcon(dc, kMarkIconBase + m.head.mapFlag, x, y - kMarkRise);
    x += kMarkShift;
  }
  // A map called Dunes of 64 by 64 reads "Dunes (64x64)".
  const std::string title = FillLine("%s (%dx%d)", {ListFieldText(m.head.title), m.head.width, m.head.height});
  // The width left depends on the label and the mark before it, less a margin of 5 at the right
  // edge.
  const std::string shown = TextFittedWithEllipsis(dc, title, r.right - 5 - x);
  TextOutA(dc, x, y, shown.c_str(), static_cast<int32_t>(shown.size()));
  ListKitPanelLines(dc, r, m, y + metrics.tmHeight + 7);
}

void JoinCommand(uint16_t id, uint16_t notification) {
  switch (id) {
    case kJoinButton: JoinPressed(); return;
    case kJoinCancel:
      gGameListCalls.playButtonSound();
      KillTimer(gJoin.window, kJoinTimer);
      // Needed before DestroyWindow, because JoinDestroyed does not close the host's socket.
      CloseHost();
      // The lobby's messages go back to the lobby window before this one disappears.
      gGameListCalls.setLobbyTarget(gGameListCalls.lobbyWindow());
      DestroyWindow(gJoin.window);
      gGameListCalls.lobbyFocus();
      return;
    case kJoinFocusName: SetFocus(gJoin.name); return;
    case kJoinFocusPassword: SetFocus(gJoin.password); return;
    case kJoinList:
      // A double click is posted as a press of the Join button. The selection change comes first,
      // so the name and the chosen game are filled in by then.
      if (notification == LBN_SELCHANGE) JoinChoose();
      else if (notification == LBN_DBLCLK) PostMessage(gJoin.window, WM_COMMAND, kJoinButton, 0);
      return;
    case kJoinTypeBox:
      if (notification == CBN_SELCHANGE) FilterChanged();
      return;
    default: return;
  }
}

// Frees what JoinGameWindowCreate made and remembers the filter for the next opening. The host's
// socket is deliberately left alone, as the room may be about to use it; a path that gives up the
// join has to call CloseHost itself.
void JoinDestroyed() {
  RoomLockDelete();
  gJoinFilter = gJoin.view.games.filter;
  gJoin.view.games.Clear();
  gJoin.keys.Restore();
  KillTimer(gJoin.window, kJoinTimer);
  DibPictureFree(gJoin.background);
  gJoin.join.Destroy();
  gJoin.cancel.Destroy();
  gJoin.typeBox.Destroy();
  gJoin.bar.Delete(0);
  if (gJoin.font != nullptr) DeleteObject(gJoin.font);
  gJoin.font = nullptr;
  gJoin.inbox.Clear();
  // A zero `window` tells the next JoinGameWindowCreate that there is nothing to destroy.
  gJoin.window = gJoin.name = gJoin.password = gJoin.list = gJoin.panel = 0;
}

}  // namespace

const JoinGameView& JoinGameViewNow() { return gJoin.view; }
HWND JoinGameWindow() { return gJoin.window; }

LRESULT JoinGameWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (SkinMessageBoxRequest(hwnd, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_COMMAND: JoinCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case kListLobbyMessage: LobbyNotify(wParam, lParam); return 0;
    case kListHostSocket:
      HostNotify(static_cast<SOCKET>(wParam), WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
      return 0;
    case kListTcpRoomMessage: JoinRoomMessages(); return 0;
    case kListOpenRoom: JoinOpenRoom(); return 0;
    case kListJoinNotSent:
      ListKitBox(hwnd, WM_SKIN_SHOW_OK, FillLine(MenuText(kJoinNotSentText), {static_cast<int32_t>(lParam)}), kListRed);
      return 0;
    case kListJoinSent:
      ListKitBox(hwnd, WM_SKIN_SHOW_CANCEL, MenuText(kJoinWaitingText), kSkinWaitColour);
      return 0;
    case WM_TIMER:
      // Only a connection that has not yet sent its request times out here; waiting for the host's
      // answer has no limit of its own.
      if (wParam == kJoinTimer && gJoin.view.connectPending) {
        CloseHost();
        KillTimer(hwnd, kJoinTimer);
        SkinMessageBoxEnd(0);
        ListKitBox(hwnd, WM_SKIN_SHOW_OK, MenuText(kNoAnswerText), kListLinkRed);
      }
      return 0;
    case WM_SKIN_OK:
    case WM_SKIN_CANCEL:
      // The player gave up waiting: nothing more of this join may go out.
      KillTimer(hwnd, kJoinTimer);
      // This also runs for OK on a plain notice. A connection is kept only when the request is out
      // and the room description has arrived, because the posted kListOpenRoom will then need it.
      if (gJoin.view.connectPending || !gJoin.view.wait.roomArrived) CloseHost();
      return 0;
    case WM_PAINT:
      SkinPaintBackground(hwnd, gJoin.background, {&gJoin.bar});
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr) return 0;
      if (item->hwndItem == gJoin.list) JoinDrawItem(item);
      else if (item->hwndItem == gJoin.panel) JoinDrawPanel(item);
      else if (item->hwndItem == gJoin.join.GetHwnd()) gJoin.join.Draw(item);
      else if (item->hwndItem == gJoin.cancel.GetHwnd()) gJoin.cancel.Draw(item);
      else if (item->hwndItem == gJoin.typeBox.GetHwnd()) gJoin.typeBox.DrawItem(item);
      return 1;
    }
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
      return ListKitGameColours(message, wParam);
    case WM_DESTROY:
      // Destroying a window that is not the current one must not free the state in `gJoin`.
      if (hwnd == gJoin.window) JoinDestroyed();
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool JoinGameWindowCreate(HWND parent, uintptr_t, void*) {
  // Has to come before the view is reset: destroying the old window stores its filter in
  // `gJoinFilter`, which is read back just below.
  if (gJoin.window != 0) DestroyWindow(gJoin.window);
  gJoin.view = JoinGameView{};
  gJoin.view.games.filter = gJoinFilter;
  LayoutTable layout;
  if (!ListKitLayout(layout, kJoinGameLayout, 8, kJoinClass)) return false;
  // Rectangle 0 is the window itself and 1 to 8 are its controls.
  auto at = [&](int32_t i) { return *layout.GetRect(i); };
  const HWND window = ListKitWindow(kJoinClass, kJoinClass, JoinGameWindowProc, at(0), parent);
  if (window == 0) return false;
  gJoin.window = window;
  gJoin.name = ListKitChild(window, "edit", ES_LEFT | ES_AUTOHSCROLL, at(1), kJoinGameName);
  gJoin.password = ListKitChild(window, "edit", ES_LEFT | ES_AUTOHSCROLL | ES_PASSWORD, at(2), kJoinPassword);
  SendMessage(gJoin.name, EM_LIMITTEXT, 20, 0);
  SendMessage(gJoin.password, EM_LIMITTEXT, 10, 0);
  const LayoutRect listRect = at(3), barRect = at(4), joinRect = at(6), cancelRect = at(7), boxRect = at(8);
  // Without LBS_SORT a new string goes to the end, which keeps the rows in the order of
  // `view.games`.
  gJoin.list = ListKitChild(window, "listbox", LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                            listRect, kJoinList);
  gJoin.bar.Create(window, "", kJoinBar, 0, barRect.x, barRect.y, barRect.width, barRect.height);
  gJoin.panel = ListKitChild(window, "button", BS_OWNERDRAW | WS_DISABLED, at(5), kJoinPanel);
  const HWND join = gJoin.join.Create(window, "Join &Game", kJoinButton, joinRect.x, joinRect.y, joinRect.width,
                                      joinRect.height);
  const HWND cancel = gJoin.cancel.Create(window, "&Cancel", kJoinCancel, cancelRect.x, cancelRect.y,
                                          cancelRect.width, cancelRect.height);
  // The height given to a drop-down box includes its opened list, hence the extra 150.
  const HWND box = gJoin.typeBox.Create(window, "Show Game Type", kJoinTypeBox,
                                        WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL, boxRect.x,
                                        boxRect.y, boxRect.width, boxRect.height + 150);
  if (join == 0 || cancel == 0 || box == 0 || gJoin.name == 0 || gJoin.password == 0 || gJoin.list == 0 ||
      gJoin.panel == 0 || gJoin.bar.GetHwnd() == 0) {
    std::fprintf(stderr, "fenhold: a control of the %s window cannot be made\n", kJoinClass);
    return false;
  }
  for (HWND c : {gJoin.name, gJoin.password, gJoin.panel, join, cancel}) ListKitSubclass(c);
  ListKitSubclassBar(gJoin.bar, gJoin.list);
  ListKitSubclassCombo(gJoin.typeBox);
  // At least 1, as it is the divisor below. A list 200 high with items of 24 shows 8 full rows.
  const LRESULT itemHeight = std::max<LRESULT>(1, SendMessage(gJoin.list, LB_GETITEMHEIGHT, 0, 0));
  gJoin.rows = std::max<int32_t>(1, listRect.height / static_cast<int32_t>(itemHeight));
  gJoin.bar.SetPageStep(gJoin.rows);
  gJoin.bar.LoadImages(124, 0, 127, 0, 125, 126);
  gJoin.font = ListKitFont(-12);
  for (HWND w : {window, gJoin.name, gJoin.password, gJoin.list, gJoin.panel, box})
    SendMessage(w, WM_SETFONT, reinterpret_cast<WPARAM>(gJoin.font), 0);
  gJoin.keys.Install(window, kJoinKeys);
  gJoin.join.LoadImages(kJoinButtonPictures[0][0], kJoinButtonPictures[0][1]);
  gJoin.cancel.LoadImages(kJoinButtonPictures[1][0], kJoinButtonPictures[1][1]);
  gJoin.typeBox.LoadImages(kTypeBoxPicture, 0);
  SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(MenuText(kAllTypesText)));
  // Row 0 is the entry for every type, so type k lands in row k + 1, the value the filter uses for
  // it.
  for (uint32_t k = 0; k < ROOM_GAME_TYPES; ++k) {
    const std::string text = FillLine("%s %s", {MenuText(kTypeText), MenuText(kFirstTypeName + k)});
    SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  // CB_SETCURSEL sends no CBN_SELCHANGE, so FilterChanged does not run and entry 0 is asked for
  // only once, below.
  SendMessage(box, CB_SETCURSEL, gJoin.view.games.filter, 0);
  SkinLoadPicture(gJoin.background, kJoinBackground);
  RoomLockInit();
  // Set before the requests go out, so that their replies come to this window.
  gGameListCalls.setLobbyTarget(window);
  const std::string ownId = ListFieldText(gSessionHeader.name);
  Send(GameListRequestRankA(ownId));
  Send(GameListRequestRankB(ownId));
  Send(GameListRequestCounters());
  Send(GameListRequestEntry(0));
  return true;
}
