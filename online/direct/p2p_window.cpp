/*
 * Lets a player host a game or join a peer directly by address. A join starts in P2PConnect, which
 * begins a TCP connect whose socket events return through P2PWindowProc; SendJoinRequest then asks
 * to join, and RoomMessages feeds the replies to a JoinWait until OpenRoom hands the socket to the
 * room window. Until the request goes out, a timer closes and reopens the connection. The state
 * sits in the one global gP2P, so there is one window at a time. The end of a message box is a
 * signal too: BoxEnded drops a join that has no room yet.
 */
#include "online/direct/p2p_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "game/shell/setup/setup_data.h"
#include "multiplayer/lists/join_connection.h"
#include "multiplayer/lists/join_request.h"
#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/room/net_outer_calls.h"
#include "multiplayer/room/room_receive.h"
#include "multiplayer/room/room_session.h"
#include "multiplayer/room/room_window.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/windows/net_mode.h"
#include "multiplayer/windows/net_settings.h"
#include "multiplayer/windows/window_parts.h"
#include "platform/cp949/cp949.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/controls/controls.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/timers.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/gdi/dib_picture.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/net/sock_services.h"
#include "w95_lib/net/tcp_server.h"
#include "w95_lib/net/udp_endpoint.h"
#include "w95_lib/text/line_fill.h"
#include "w95_lib/text/text_member.h"

using namespace plat;

P2PCalls gP2PCalls;

namespace {

constexpr char kP2PClass[] = "P2P";
constexpr uint16_t kP2PBackground = 83;
constexpr uint16_t kCancelPictures[2] = {84, 85}, kHostPictures[2] = {86, 87}, kJoinPictures[2] = {88, 89};
constexpr uint32_t kConnectingText = 33, kNoConnectText = 34, kJoinNotSentText = 35, kJoinWaitingText = 36,
                   kHostClosedText = 52, kNoAddressText = 90, kRetryFailedText = 91, kEmptyAddressText = 92;
constexpr COLORREF kWaitColour = 0x0AFAFA;
// The launch ended by the player or a failure: a draw for network reasons.
constexpr uint32_t kLaunchResult = 2, kLaunchReason = 4;
constexpr size_t kShownNameMax = 19;

// Tab is a command here too, so it reaches Command instead of moving from control to control.
// Escape does the same as Alt+C.
constexpr ACCEL kP2PKeys[] = {
    {FVIRTKEY | FALT, 'H', kP2PHost},   {FVIRTKEY | FALT, 'J', kP2PJoin}, {FVIRTKEY | FALT, 'C', kP2PCancel},
    {FVIRTKEY, VK_ESCAPE, kP2PCancel}, {FVIRTKEY, VK_TAB, kP2PTab},
};

// The handles are 0 while no window stands. The view is not cleared with them but at the next
// P2PWindowCreate, so P2PViewNow still tells about the last join after the window has gone.
struct P2PState {
  HWND window = 0, name = 0, own = 0, address = 0, info = 0;
  SkinButton cancel, host, join;
  DibPicture background;
  std::string infoText;
  HFONT font = nullptr, infoFont = nullptr;
  RoomInbox inbox;
  ListKitAccelerators keys;
  P2PView view;
};
P2PState gP2P;

// `max` counts bytes, not characters: in code page 949 a Hangul syllable takes two.
std::string EditText(HWND edit, size_t max) { return std::string(cp949::CutToBytes(GetWindowText(edit), max)); }

// Clears the whole field first, so nothing of a longer old value stays behind, and copies at most
// size - 1 bytes, so the text stays terminated. A 20-byte field keeps 19 bytes. A size of 0 would
// wrap round and must not be passed.
void StoreField(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// The name and (for a join) the address go into the setup file and the
// player's own record.
void KeepName(bool withAddress) {
  const std::string name = EditText(gP2P.name, kP2PNameMax - 1);
  StoreField(gSetupData.directName, sizeof gSetupData.directName, name);
  // Hosting leaves the address of the last join in the setup data.
  if (withAddress)
    StoreField(gSetupData.directAddress, sizeof gSetupData.directAddress, EditText(gP2P.address, kP2PAddressMax - 1));
  // Writes the setup only after the fields above are filled; a later change would miss the file.
  gGameListCalls.setupWrite();
  StoreField(gSessionHeader.name, sizeof gSessionHeader.name, name);
  gP2P.view.name = name;
}

void StopRetry() {
  if (gP2P.window != 0) KillTimer(gP2P.window, kP2PRetryTimer);
  gP2P.view.retrying = false;
}

// May be called with no connection open. Marking the handle invalid keeps a second call from
// closing the same socket again.
void CloseHost() {
  if (gP2P.view.host != INVALID_SOCKET) TcpServerCloseClient(gP2P.view.host);
  gP2P.view.host = INVALID_SOCKET;
}

// True means only that the connect has begun; its outcome comes later as a kListHostSocket
// message. Address and port are read from the view, so P2PConnect must set them first, and Retry
// uses the same ones again.
bool ConnectHost() {
  SOCKET socket = INVALID_SOCKET;
  if (!TcpServerInit() ||
      !TcpConnect(&socket, gP2P.view.address.c_str(), gP2P.view.port, gP2P.window, kListHostSocket))
    return false;
  gP2P.view.host = socket;
  gP2P.view.wait.Begin(socket);
  return true;
}

// The connection could not be tried again: the waiting box ends.
void Retry() {
  // KillTimer does not remove a WM_TIMER already in the queue, so one can still arrive after the
  // join was given up.
  if (!gP2P.view.connecting) return;
  CloseHost();
  if (ConnectHost()) return;
  StopRetry();
  gP2P.view.connecting = false;
  SkinMessageBoxEnd(0);
  ListKitBox(gP2P.window, WM_SKIN_SHOW_OK, MenuText(kRetryFailedText), kListLinkRed);
}

// The host closed the connection or sent bytes no host sends.
void HostLost() {
  // The socket and the connecting flag are left as they are: BoxEnded clears both when the player
  // answers the box below.
  StopRetry();
  SkinMessageBoxEnd(0);
  ListKitBox(gP2P.window, WM_SKIN_SHOW_OK, MenuText(kHostClosedText), kListLinkRed);
}

void SendJoinRequest(SOCKET socket) {
  // The connection stands, and another retry would close it under the request.
  StopRetry();
  // The room's UDP endpoint opens on the address this connection left from.
  sockaddr_in local{};
  if (SockGetLocalName(socket, &local)) gRoomNetSettings.ownAddress = inet_ntoa(local.sin_addr);
  // launchPassword is called without a check, so it must be set whenever the game can be launched
  // from the command line. Other joins send an empty password.
  const std::string password = gNetOuterCalls.LaunchedFromCommandLine() ? gP2PCalls.launchPassword() : std::string();
  const int32_t sent = JoinRequestSend(static_cast<uint32_t>(gNetMode), socket, socket, gP2P.view.name, password);
  // The negative result travels in lParam, and the window procedure puts it into the message text.
  if (sent < 0) PostMessage(gP2P.window, kListJoinNotSent, 0, sent);
}

void JoinResult(const JoinWait& wait) {
  StopRetry();
  // After a refusal the TCP side is shut down as a whole. The handle is then just forgotten, as
  // CloseHost would pass it to a service that has already stopped.
  if (wait.resultCode != ROOM_JOIN_ACCEPTED && gNetMode >= 0 && gNetMode <= 2) {
    TcpServerShutdown();
    gP2P.view.host = INVALID_SOCKET;
  }
  SkinMessageBoxEnd(0);
  const std::string text = JoinResultText(wait.resultCode, gSessionHeader.version, wait.hostVersion);
  if (!text.empty()) ListKitBox(gP2P.window, WM_SKIN_SHOW_OK, text, kListJoinRed);
}

void RoomMessages() {
  // Takes everything gathered so far, so one message can deal with several packets.
  for (const RoomPost& post : gP2P.inbox.Drain()) {
    JoinWait& wait = gP2P.view.wait;
    const JoinWait::Taken taken = wait.Take(post.sender, post.bytes);
    if (taken == JoinWait::kNothing) continue;
    // Set before the box is ended below: BoxEnded leaves the socket open only when joined is true.
    if (taken == JoinWait::kRoomInfo) gP2P.view.joined = true;
    if (taken == JoinWait::kJoinResult) JoinResult(wait);
    if (gP2P.view.joined) {
      SkinMessageBoxEnd(0);
      // Posted, not called: OpenRoom destroys the window, which clears the inbox, and this loop is
      // still running.
      PostMessage(gP2P.window, kListOpenRoom, 0, 0);
      gNetPlayState.host = 0;
    }
  }
}

void OpenRoom() {
  // Each reply taken after the room information posts another request to open. The first one
  // destroys the window, so a later call has to stop here.
  if (gP2P.window == 0) return;
  RoomWindowOpening opening;
  opening.mode = static_cast<uint32_t>(gNetMode);
  opening.host = false;
  // A joining player has just the one connection, so its socket serves as both ids.
  opening.ownId = opening.hostId = gP2P.view.host;
  opening.version = gSessionHeader.version;
  opening.ownSlot = gP2P.view.wait.info.receiverSlot;
  opening.self = gSessionHeader;
  opening.info = gP2P.view.wait.info;
  opening.map = gP2P.view.wait.map;
  opening.players = gP2P.view.wait.players;
  opening.heading = gP2P.view.address;
  StopRetry();
  gP2P.view.host = INVALID_SOCKET;  // the room holds the connection now
  DestroyWindow(gP2P.window);
  gGameListCalls.openRoom(opening);
}

void HostPressed() {
  gGameListCalls.playButtonSound();
  // Reads the name from the edit control, so it has to run before the window is destroyed.
  KeepName(false);
  DestroyWindow(gP2P.window);
  gGameListCalls.openCreateGame();
}

void JoinPressed() {
  gGameListCalls.playButtonSound();
  // Name and address are saved before the checks, so an empty address or a failed connect still
  // leaves them in the setup.
  KeepName(true);
  const std::string address = EditText(gP2P.address, kP2PAddressMax - 1);
  if (address.empty()) {
    ListKitBox(gP2P.window, WM_SKIN_SHOW_OK, MenuText(kEmptyAddressText), kListText);
    return;
  }
  // Negative only when the connect could not even begin. Later failures are left to the retry
  // timer.
  if (P2PConnect(address, address, gNetSettings.roomPort) < 0)
    ListKitBox(gP2P.window, WM_SKIN_SHOW_OK, MenuText(kNoConnectText), kListRed);
}

void CancelPressed() {
  gGameListCalls.playButtonSound();
  UdpShutdown();
  DestroyWindow(gP2P.window);
  gGameListCalls.openConnect();
}

void Command(uint16_t id) {
  switch (id) {
    case kP2PHost: HostPressed(); return;
    case kP2PJoin: JoinPressed(); return;
    case kP2PCancel: CancelPressed(); return;
    // Tab goes to the name field whichever control has the focus.
    case kP2PInfo:
    case kP2PTab: SetFocus(gP2P.name); return;
    default: return;
  }
}

// A box ended (the connecting box's Cancel among them): nothing more of
// this join may go out, and a launch that came for it ends.
void BoxEnded() {
  StopRetry();
  // The room is about to open and will take over the socket, so it must stay open.
  if (gP2P.view.joined) return;
  gP2P.view.connecting = false;
  CloseHost();
  // Runs at the end of any box, error boxes included: in a launched game the player's OK writes
  // the result and returns to the game.
  if (gP2P.window != 0 && gNetOuterCalls.LaunchedFromCommandLine()) {
    gNetOuterCalls.WriteGameResult(kLaunchResult, kLaunchReason);
    gNetOuterCalls.ResumeGameFromLaunch();
  }
}

// The rectangle counts from the control's own corner. DT_NOPREFIX draws an & in the text as it is
// instead of underlining the next letter.
void DrawInfo(const DRAWITEMSTRUCT* item) {
  Rect r{2, 12, 396, 135};
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, RGB(255, 255, 255));
  DrawTextA(item->hDC, gP2P.infoText.c_str(), -1, &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// Also runs for a window whose controls could not all be made, so the fonts may still be null. The
// handles are zeroed last because StopRetry needs the window to stop its timer.
void Destroyed() {
  RoomLockDelete();
  gP2P.keys.Restore();
  StopRetry();
  DibPictureFree(gP2P.background);
  gP2P.cancel.Destroy();
  gP2P.host.Destroy();
  gP2P.join.Destroy();
  for (HFONT* f : {&gP2P.font, &gP2P.infoFont}) {
    if (*f != nullptr) DeleteObject(*f);
    *f = nullptr;
  }
  gP2P.infoText.clear();
  gP2P.inbox.Clear();
  gP2P.window = gP2P.name = gP2P.own = gP2P.address = gP2P.info = 0;
}

}  // namespace

const P2PView& P2PViewNow() { return gP2P.view; }
HWND P2PWindow() { return gP2P.window; }

// Splits off a port at the last colon. With port 6000 given, "peer:7000" becomes "peer" and 7000.
// "peer:", "peer:0", "peer:70000" and "peer:x" come back whole with 6000.
std::pair<std::string, uint16_t> P2PAddressPort(const std::string& address, uint16_t port) {
  const size_t colon = address.rfind(':');
  if (colon == std::string::npos) return {address, port};
  const std::string digits = address.substr(colon + 1);
  // Digits only, five at most: std::stoul can then neither throw for bad text nor for a value too
  // large.
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
    return {address, port};
  const unsigned long named = std::stoul(digits);
  if (named == 0 || named > 65535) return {address, port};
  return {address.substr(0, colon), static_cast<uint16_t>(named)};
}

// `boxText` is only shown in the box; `address` is what gets connected to, and a port in it
// overrides `port`. On a negative return no timer runs and no box was shown, so the caller has to
// report it.
int32_t P2PConnect(const std::string& boxText, const std::string& address, uint16_t port) {
  gP2P.view.connecting = true;
  gP2P.view.joined = false;
  gP2P.view.wait = JoinWait{};
  std::tie(gP2P.view.address, gP2P.view.port) = P2PAddressPort(address, port);
  // Drops the connection of an earlier join before ConnectHost overwrites its handle.
  CloseHost();
  if (!ConnectHost()) {
    gP2P.view.connecting = false;
    return static_cast<int32_t>(kP2PConnectFailed);
  }
  SetTimer(gP2P.window, kP2PRetryTimer, kP2PRetryMs, nullptr);
  gP2P.view.retrying = true;
  ListKitBox(gP2P.window, WM_SKIN_SHOW_CANCEL, FillLine(MenuText(kConnectingText), {boxText}), kListText);
  return 0;
}

// A failed connect is given up; the retry timer tries again.
void P2PSocketEvent(SOCKET socket, uint16_t event, uint16_t error) {
  static const JoinConnectionCalls calls{SendJoinRequest, HostLost};
  // The window and message given here bring the received bytes back to RoomMessages.
  JoinConnectionEvent({gP2P.view.host, gP2P.view.connecting, gP2P.inbox, gP2P.window, kListTcpRoomMessage}, calls,
                      socket, event, error);
}

LRESULT P2PWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  // Comes first, so a message it handles does not reach the cases below.
  if (SkinMessageBoxRequest(hwnd, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_COMMAND: Command(LOWORD(wParam)); return 0;
    case kListHostSocket:
      P2PSocketEvent(static_cast<SOCKET>(wParam), WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
      return 0;
    case kListTcpRoomMessage: RoomMessages(); return 0;
    case kListOpenRoom: OpenRoom(); return 0;
    case kListJoinNotSent:
      ListKitBox(hwnd, WM_SKIN_SHOW_OK, FillLine(MenuText(kJoinNotSentText), {static_cast<int32_t>(lParam)}), kListRed);
      return 0;
    case kListJoinSent: ListKitBox(hwnd, WM_SKIN_SHOW_CANCEL, MenuText(kJoinWaitingText), kWaitColour); return 0;
    case WM_TIMER:
      if (wParam == kP2PRetryTimer) Retry();
      return 0;
    case WM_SKIN_OK:
    case WM_SKIN_CANCEL: BoxEnded(); return 0;
    case WM_PAINT: SkinPaintBackground(hwnd, gP2P.background); return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr) return 0;
      if (item->hwndItem == gP2P.info) DrawInfo(item);
      else if (item->hwndItem == gP2P.cancel.GetHwnd()) gP2P.cancel.Draw(item);
      else if (item->hwndItem == gP2P.host.GetHwnd()) gP2P.host.Draw(item);
      else if (item->hwndItem == gP2P.join.GetHwnd()) gP2P.join.Draw(item);
      return 1;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: return ListKitColours(wParam, RGB(255, 255, 255), false, BLACK_BRUSH);
    case WM_CTLCOLORBTN: return ListKitColours(wParam, RGB(255, 255, 255), true, NULL_BRUSH);
    case WM_DESTROY:
      // Only the current window may clear the shared state. While ListKitWindow is still at work,
      // gP2P.window is 0 and this does nothing.
      if (hwnd == gP2P.window) Destroyed();
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool P2PWindowCreate(HWND parent, uintptr_t, void*) {
  // The old window goes before the view is reset, because destroying it still writes to the view.
  if (gP2P.window != 0) DestroyWindow(gP2P.window);
  gP2P.view = P2PView{};
  LayoutTable layout;
  if (!ListKitLayout(layout, kP2PLayout, 7, kP2PClass)) return false;
  // Rectangle 0 is the window itself, 1 to 7 are its controls.
  auto at = [&](int32_t i) { return *layout.GetRect(i); };
  gP2P.window = ListKitWindow(kP2PClass, kP2PClass, P2PWindowProc, at(0), parent);
  if (gP2P.window == 0) return false;
  const HWND w = gP2P.window;
  gP2P.name = ListKitChild(w, "edit", ES_LEFT | ES_AUTOHSCROLL, at(1), kP2PName);
  gP2P.own = ListKitChild(w, "edit", ES_LEFT | ES_AUTOHSCROLL | ES_READONLY, at(2), kP2POwnAddress);
  gP2P.address = ListKitChild(w, "edit", ES_LEFT | ES_AUTOHSCROLL, at(3), kP2PAddress);
  gP2P.info = ListKitChild(w, "button", BS_OWNERDRAW | WS_DISABLED, at(4), kP2PInfo);
  const LayoutRect c = at(5), h = at(6), j = at(7);
  const HWND cancel = gP2P.cancel.Create(w, "&Cancel", kP2PCancel, c.x, c.y, c.width, c.height);
  const HWND host = gP2P.host.Create(w, "&Host", kP2PHost, h.x, h.y, h.width, h.height);
  const HWND join = gP2P.join.Create(w, "&Join", kP2PJoin, j.x, j.y, j.width, j.height);
  // All seven are checked together; destroying the window then cleans up those that were made.
  if (gP2P.name == 0 || gP2P.own == 0 || gP2P.address == 0 || gP2P.info == 0 || cancel == 0 || host == 0 ||
      join == 0) {
    std::fprintf(stderr, "fenhold: a control of the %s window cannot be made\n", kP2PClass);
    DestroyWindow(w);
    return false;
  }
  for (HWND control : {gP2P.name, gP2P.own, gP2P.address, gP2P.info, cancel, host, join}) ListKitSubclass(control);
  SendMessage(gP2P.name, EM_LIMITTEXT, kShownNameMax, 0);
  SendMessage(gP2P.own, EM_LIMITTEXT, kP2PAddressMax, 0);
  SendMessage(gP2P.address, EM_LIMITTEXT, kP2PAddressMax, 0);
  gP2P.font = ListKitFont(-12);
  gP2P.infoFont = ListKitFont(-11);
  for (HWND control : {w, gP2P.name, gP2P.own, gP2P.address})
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(gP2P.font), 0);
  SendMessage(gP2P.info, WM_SETFONT, reinterpret_cast<WPARAM>(gP2P.infoFont), 0);
  gP2P.keys.Install(w, kP2PKeys);
  gP2P.cancel.LoadImages(kCancelPictures[0], kCancelPictures[1]);
  gP2P.host.LoadImages(kHostPictures[0], kHostPictures[1]);
  gP2P.join.LoadImages(kJoinPictures[0], kJoinPictures[1]);
  SkinLoadPicture(gP2P.background, kP2PBackground);
  ArchiveReader reader;
  const std::unique_ptr<uint8_t[]> text = LoadTextMember(reader, content::kUiArchive, kP2PInfoText);
  gP2P.infoText = text ? MemberText(text) : "";

  // strnlen stops at the end of the field, so a name that fills it without a terminator is not
  // read past. An empty one gives way to the user name.
  std::string name(gSetupData.directName, strnlen(gSetupData.directName, sizeof gSetupData.directName));
  if (name.empty()) name = gGameListCalls.userName();
  name = std::string(cp949::CutToBytes(name, kShownNameMax));
  SetWindowText(gP2P.name, name);
  // Selects the whole name, so typing replaces it.
  SendMessage(gP2P.name, EM_SETSEL, 0, -1);
  RoomLockInit();

  std::string hostName, own;
  if (!SockGetLocalHost(&hostName, &own)) {
    const std::string message = FillLine(MenuText(kNoAddressText), {WSAGetLastError()});
    ListKitBox(w, WM_SKIN_SHOW_OK, message, kListText);
    DestroyWindow(w);
    gGameListCalls.openConnect();
    // True although the window is gone: the Connect window is already open, and on false the
    // opener in P2PInstall would open it a second time.
    return true;
  }
  SetWindowText(gP2P.own, own);
  SetWindowText(gP2P.address,
                std::string(gSetupData.directAddress, strnlen(gSetupData.directAddress, sizeof gSetupData.directAddress)));
  InvalidateRect(w, nullptr, true);
  SetFocus(gP2P.name);
  return true;
}

int32_t P2PLaunchJoin(const char* address, const char* shown, const char* name) {
  if (gP2P.window == 0 && !P2PWindowCreate(gAppContext.mainWindow, 0, nullptr)) return kP2PNoWindow;
  // A successful create can still leave no window, when this machine's own address could not be
  // found.
  if (gP2P.window == 0) return kP2PNoWindow;
  if (name != nullptr && *name != '\0') SetWindowText(gP2P.name, std::string(cp949::CutToBytes(name, kShownNameMax)));
  // The name goes into the view, where SendJoinRequest reads it, but not into the setup file as
  // KeepName would do.
  gP2P.view.name = EditText(gP2P.name, kShownNameMax);
  // Null pointers become empty strings here, since a std::string cannot be made from null.
  return P2PConnect(shown != nullptr ? shown : "", address != nullptr ? address : "", gNetSettings.roomPort);
}
