#include "multiplayer/room/room_program.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "multiplayer/room/create_game_face.h"
#include "multiplayer/room/create_game_window.h"
#include "multiplayer/room/net_outer_calls.h"
#include "multiplayer/room/room_carrier.h"
#include "multiplayer/room/room_lan_host.h"
#include "multiplayer/room/room_reachability.h"
#include "multiplayer/room/room_choice_controls.h"
#include "multiplayer/room/room_screen_controls.h"
#include "multiplayer/room/room_session.h"
#include "multiplayer/room/room_window.h"
#include "multiplayer/room/room_window_face.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/windows/window_parts.h"
#include "platform/clock/clock.h"
#include "platform/net/winsock.h"
#include "platform/win/accelerators.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/controls/controls.h"
#include "platform/win/cursor.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/timers.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/net/tcp_server.h"
#include "w95_lib/net/udp_endpoint.h"

using namespace plat;

namespace {

constexpr char kRoomClass[] = "RoomWindow";
constexpr char kCreateGameClass[] = "CreateGameWindow";
constexpr uintptr_t kCountdownTimer = 1, kDeliverTimer = 2, kHandshakeTimer = 3;
constexpr uint32_t kCountdownMs = 1000, kDeliverMs = 50;
// A box waits for the window's own turn, so that it never runs inside the
// handling of the message that asked for it.
constexpr uint32_t kShowBox = WM_USER + 300;
// The lobby connection's notifications to the window that reads its traffic.
constexpr uint32_t kLobbySocketMessage = WM_USER + 101;
constexpr COLORREF kSkinColourDefault = 0xFAFAFA;

// The room's carrier, bound to the room each time one opens; sends before
// that fail.
class ProgramCarrier final : public RoomCarrier {
 public:
  int32_t Send(uint32_t to, uint32_t flags, const uint8_t* data, uint32_t size) override {
    return inner ? inner->Send(to, flags, data, size) : -1;
  }
  void CloseConnections() override {
    if (inner) inner->CloseConnections();
  }
  std::unique_ptr<RoomSessionCarrier> inner;
};

// One box asked of a window: its kind, colour and text.
struct PendingBox {
  enum Kind { kNone, kOk, kCancel, kOkCancel } kind = kNone;
  COLORREF colour = kSkinColourDefault;
  std::string text;
};

struct ProgramRoom {
  ProgramCarrier carrier;
  std::unique_ptr<RoomSession> session;
  std::unique_ptr<RoomReachability> reach;
  RoomEndpointUdp udp{gUdpEndpoint, UdpPeerAddresses};
  HWND roomWindow = 0, createWindow = 0;
  RoomWindowFace roomFace;
  CreateGameFace createFace;
  RoomChatControls chat;
  RoomSlotBoxes slotBoxes;
  RoomChoiceControls choices;
  CreateGameControls createControls;
  SkinDialogSave createKeys;  // the main window's keys while Create Game is open
  PendingBox box;
  PendingBox okBoxOpen;  // an OK box over the room while it shows
  // The OK box the room showed or was about to show when its window closed,
  // for the window the player goes back to; its text lives until the next.
  PendingBox leftBox;
  bool countdownBoxOpen = false;
  // Rooms set up so far, and how many of them there were when the Create
  // Game window last opened: a room is the window's when it came later.
  uint32_t roomsMade = 0, roomsAtCreateGame = 0;
  uint32_t createGameOpens = 0;
};
ProgramRoom gProgram;

HWND MakeWindow(const char* className, WNDPROC proc, const std::vector<LayoutRect>& layout) {
  RegisterStandardControls();  // the edits and lists of both windows
  WNDCLASS wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hInstance = gAppContext.instance;
  wc.lpszClassName = className;
  RegisterClass(wc);  // a second registration changes nothing
  Rect owner{};
  if (gAppContext.mainWindow != 0) GetWindowRect(gAppContext.mainWindow, &owner);
  const int32_t width = layout.empty() ? 800 : layout[0].width, height = layout.empty() ? 600 : layout[0].height;
  return CreateWindowEx(WS_EX_TOPMOST, className, className, WS_POPUP | WS_VISIBLE, owner.left, owner.top, width,
                        height, gAppContext.mainWindow, 0, gAppContext.instance, nullptr);
}

// The window a box of the room goes over: the room's, else the Create Game
// window's, else the main window.
HWND BoxOwner() {
  if (gProgram.roomWindow != 0) return gProgram.roomWindow;
  if (gProgram.createWindow != 0) return gProgram.createWindow;
  return gAppContext.mainWindow;
}

void AskBox(PendingBox::Kind kind, uint32_t colour, const std::string& text) {
  gProgram.box = {kind, colour, text};
  PostMessage(BoxOwner(), kShowBox, 0, 0);
}

// Runs the box asked last; its answer goes to the room.
void ShowBox(HWND owner) {
  const PendingBox box = std::exchange(gProgram.box, PendingBox{});
  switch (box.kind) {
    case PendingBox::kNone:
      return;
    case PendingBox::kOk:
      gProgram.okBoxOpen = box;
      SkinMessageBoxShowOk(owner, box.text.c_str(), box.colour);
      gProgram.okBoxOpen = {};
      return;
    case PendingBox::kOkCancel: {
      const intptr_t answer = SkinMessageBoxShowOkCancel(owner, box.text.c_str(), box.colour);
      if (RoomWindow* room = RoomWindowCurrent()) room->SlotRemoveAnswered(answer == 1);
      return;
    }
    case PendingBox::kCancel: {
      gProgram.countdownBoxOpen = true;
      const intptr_t answer = SkinMessageBoxShowCancel(owner, box.text.c_str(), box.colour);
      gProgram.countdownBoxOpen = false;
      if (answer == 2)
        if (RoomWindow* room = RoomWindowCurrent()) room->CountdownCancelPressed();
      return;
    }
  }
}

// The countdown's box: shown once, its text rewritten while it is open.
void CountdownBox(uint32_t colour, const std::string& text) {
  if (gProgram.countdownBoxOpen) {
    SkinMessageBoxSetText(text.c_str());
    return;
  }
  if (gProgram.roomWindow != 0) SetTimer(gProgram.roomWindow, kCountdownTimer, kCountdownMs, nullptr);
  AskBox(PendingBox::kCancel, colour, text);
}

// The window's face, then its child controls over it (a parent's paint
// covers its children).
void Repaint(HWND window) {
  if (window == 0) return;
  InvalidateRect(window, nullptr, false);
  for (HWND child = GetWindow(window, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT))
    InvalidateRect(child, nullptr, false);
}

// The room's window after a change: its boxes as the rows say, then all of it.
void RoomRefresh(HWND window) {
  if (RoomWindow* room = RoomWindowCurrent()) {
    gProgram.slotBoxes.Sync(*room);
    gProgram.choices.Sync(*room);
  }
  Repaint(window);
}

// --- the handshake of the internet modes ---------------------------------------

void HandshakeRun(bool running) {
  if (!gProgram.reach || gProgram.roomWindow == 0) return;
  if (running) {
    gProgram.reach->Start();
    SetTimer(gProgram.roomWindow, kHandshakeTimer, ROOM_HANDSHAKE_PERIOD_MS, nullptr);
  } else {
    gProgram.reach->Stop();
    KillTimer(gProgram.roomWindow, kHandshakeTimer);
  }
}

// On the host, the start block once every player reached every other. The
// last report may come between ticks (message 39 after the host's own
// round), which ends the handshake's timer with it.
void HandshakeCompleteCheck() {
  RoomWindow* room = RoomWindowCurrent();
  if (room != nullptr && gProgram.reach && gProgram.reach->complete) room->HandshakeComplete();
}

// One tick: requests and probes.
void HandshakeTick() {
  if (!gProgram.reach || !gProgram.reach->running) return;
  gProgram.reach->Step();
  HandshakeCompleteCheck();
}

// --- the room's window ---------------------------------------------------------

void RoomClicked(RoomWindow& room, int32_t x, int32_t y) {
  const RoomWindowSpot spot = RoomWindowHit(room, gProgram.roomFace, x, y);
  switch (spot.kind) {
    case RoomWindowSpot::kStart:
      room.StartPressed();
      break;
    case RoomWindowSpot::kCancel:
      room.CancelPressed();
      break;
    case RoomWindowSpot::kHeading:
      room.HeadingClicked(spot.index);
      break;
    case RoomWindowSpot::kNone:
      break;
  }
}

// What both windows answer alike: a box asked of them, the Alt keys the
// main window's accelerators take, and the rest as every window does.
LRESULT ScreenDefault(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      // White text on black in the edits and lists.
      const HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, RGB(255, 255, 255));
      SetBkColor(dc, RGB(0, 0, 0));
      return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
    }
    case kShowBox:
      ShowBox(hwnd);
      return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      SkinPassToMainWindow(message, wParam, lParam);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// A window's paint: `paint` draws the face on the lent device context.
template <typename Paint>
void PaintFace(HWND hwnd, Paint paint) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  paint(dc);
  EndPaint(hwnd, &ps);
}

LRESULT RoomScreenProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  RoomWindow* room = RoomWindowCurrent();
  switch (message) {
    case WM_PAINT:
      PaintFace(hwnd, [](HDC dc) {
        if (RoomWindow* shown = RoomWindowLast()) RoomWindowPaint(dc, *shown, gProgram.roomFace);
      });
      return 0;
    case WM_LBUTTONDOWN:
      if (room != nullptr) RoomClicked(*room, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      if (gProgram.roomWindow == hwnd) RoomRefresh(hwnd);  // a started game took the window away
      return 0;
    case WM_TIMER:
      if (wParam == kCountdownTimer && room != nullptr) room->OnTimer();
      if (wParam == kHandshakeTimer) HandshakeTick();
      if (wParam == kDeliverTimer) {
        if (gRoomSession != nullptr) gRoomSession->Deliver();
        if (RoomWindow* open = RoomWindowCurrent()) open->OnDownloadWatch();
        if (gProgram.roomWindow == hwnd) RoomRefresh(hwnd);
      }
      return 0;
    case WM_DRAWITEM:
      if (gProgram.chat.DrawItem(lParam) || gProgram.slotBoxes.DrawItem(lParam) || gProgram.choices.DrawItem(lParam))
        return 1;
      return ScreenDefault(hwnd, message, wParam, lParam);
    case WM_COMMAND:
      if (room != nullptr && (gProgram.slotBoxes.Command(wParam, *room) || gProgram.choices.Command(wParam, *room))) {
        // Only after the choice: a box closing reports "chosen" before it
        // tells what, and the rows must not put back the old entry between.
        if (HIWORD(wParam) == CBN_SELCHANGE && gProgram.roomWindow == hwnd) RoomRefresh(hwnd);
        return 0;
      }
      // The chat edit's line (Enter), once seated.
      if (LOWORD(wParam) == ROOM_CHAT_SEND && room != nullptr && room->Model().seated) {
        const std::string text = gProgram.chat.TakeInput();
        if (!text.empty()) room->ChatSend(text);
      }
      return 0;
    case kLobbySocketMessage:
      RoomLobbyNotify(WSAGETSELECTEVENT(lParam));
      return 0;
    case ROOM_WM_LISTEN:
      RoomListenNotify(static_cast<SOCKET>(wParam), WSAGETSELECTEVENT(lParam));
      return 0;
    case ROOM_WM_TCP:
      RoomTcpNotify(static_cast<SOCKET>(wParam), WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
      return 0;
    default:
      return ScreenDefault(hwnd, message, wParam, lParam);
  }
}

// The room's window, made when its session is set up.
bool RoomScreenMake() {
  if (gProgram.roomWindow != 0) return true;
  if (!RoomWindowFaceLoad(gProgram.roomFace)) return false;
  gProgram.roomWindow = MakeWindow(kRoomClass, RoomScreenProc, gProgram.roomFace.layout);
  if (gProgram.roomWindow == 0) return false;
  if (!gProgram.chat.Make(gProgram.roomWindow, gProgram.roomFace.layout) || !gProgram.slotBoxes.Make(gProgram.roomWindow) ||
      !gProgram.choices.Make(gProgram.roomWindow, gProgram.roomFace.layout)) {
    std::fprintf(stderr, "fenhold: the room's chat controls, slot boxes or choice boxes cannot be made\n");
    RoomScreenDestroy();
    return false;
  }
  if (RoomWindow* room = RoomWindowCurrent()) {
    gProgram.slotBoxes.Sync(*room);
    gProgram.choices.Sync(*room);
  }
  SetTimer(gProgram.roomWindow, kDeliverTimer, kDeliverMs, nullptr);
  // In the lobby modes the room reads the lobby's traffic: its chat lines and
  // the answer to leaving.
  if (RoomWindow* room = RoomWindowCurrent(); room != nullptr && RoomModeLobby(room->Model().mode))
    gNetOuterCalls.LobbyTargetSet(gProgram.roomWindow);
  return true;
}

// --- the room's session ------------------------------------------------------------

void SessionSetup() {
  RoomWindow* room = RoomWindowCurrent();
  if (room == nullptr) return;
  RoomScreenMake();
  ++gProgram.roomsMade;
  RoomModel& model = room->Model();
  gProgram.carrier.inner = std::make_unique<RoomSessionCarrier>(gTcpServer, &gNetPlayState, model);
  gProgram.session = std::make_unique<RoomSession>(RoomSessionParts{
      model, gTcpServer, &gNetPlayState, gUdpEndpoint, gProgram.udp, gRoomInbox, gRoomSeated, gProgram.roomWindow});
  gRoomSession = gProgram.session.get();
  gProgram.reach = std::make_unique<RoomReachability>(model, gProgram.udp);
  gRoomInbox.Clear();
  RoomLockInit();
  if (model.mode == ROOM_MODE_LOCAL) {
    model.seated = gRoomSeated = true;
    return;
  }
  gRoomSession->Setup(gRoomNetSettings, gSessionHeader);
}

bool HostLanSession(const std::string& name, const std::string& password, const MapInfo& map) {
  return RoomLanHost(gNetPlayState, name, password, map, gSessionHeader) == DP_OK;
}

// --- the Create Game window --------------------------------------------------------

void CreateGameClicked(CreateGameWindow& w, uint32_t message, int32_t x, int32_t y) {
  const CreateGameSpot spot = CreateGameHit(gProgram.createFace, x, y);
  switch (spot.kind) {
    case CreateGameSpot::kListLine:
      if (spot.index >= static_cast<int32_t>(w.Items().size())) break;
      w.Select(spot.index);
      if (message == WM_LBUTTONDBLCLK) w.OpenSelected();
      break;
    case CreateGameSpot::kCreate:
      w.Create();
      break;
    case CreateGameSpot::kCancel:
      w.Cancel();
      break;
    case CreateGameSpot::kNone:
      break;
  }
}

// The lobby's traffic while Create Game waits for it (the lobby modes): the
// create result and the counters are its own, the rest is the lobby window's.
// A game the lobby accepted opens the room, which reads the traffic from then
// on; the lobby window closes behind it.
void CreateGameLobbyNotify(CreateGameWindow* w, WPARAM wParam, LPARAM lParam) {
  const HWND lobby = gNetOuterCalls.LobbyWindow();
  if (WSAGETSELECTEVENT(lParam) == FD_READ && w != nullptr && w->OnLobbyReply(gNetOuterCalls.LobbyHead())) {
    if (CreateGameWindowCurrent() == nullptr) {
      CreateGameScreenDestroy();
      gNetOuterCalls.LobbyWindowClose();
    }
    return;
  }
  // A lost connection ends the window; the lobby window says so and goes
  // back to Connect.
  if (WSAGETSELECTEVENT(lParam) == FD_CLOSE) CreateGameScreenDestroy();
  if (lobby != 0) SendMessage(lobby, kLobbySocketMessage, wParam, lParam);
}

// Create Game's keys while it is open: Alt and a control's letter gives the
// control the focus or presses the button; Enter does what a double click on
// the map list does; Alt+S gives the map list the focus, where the arrows
// move through it. The screen-size box stays hidden and takes no focus, so
// Alt+R leaves the focus where it is.
constexpr uint16_t kCreateGameCancel = 2, kCreateGameCreate = 6012, kCreateGameScreenSize = 6003,
                   kCreateGameMapList = 6005, kCreateGameListDefault = 1;
constexpr ACCEL kCreateGameKeys[] = {
    {FVIRTKEY | FALT, 'C', kCreateGameCancel},
    {FVIRTKEY | FALT, 'G', kCreateGameCreate},
    {FVIRTKEY | FALT, 'N', CREATE_GAME_NAME_EDIT},
    {FVIRTKEY | FALT, 'P', CREATE_GAME_PASSWORD_EDIT},
    {FVIRTKEY | FALT, 'R', kCreateGameScreenSize},
    {FVIRTKEY | FALT, 'S', kCreateGameMapList},
    {FVIRTKEY | FALT, 'T', CREATE_GAME_TYPE_BOX},
    {FVIRTKEY, VK_RETURN, kCreateGameListDefault},
};

// A key of the table (a command without a control, marked 1); the map list
// is drawn on the window itself, so its focus is the window's.
void CreateGameKey(HWND hwnd, CreateGameWindow& w, uint16_t id) {
  switch (id) {
    case kCreateGameCancel: w.Cancel(); break;
    case kCreateGameCreate: w.Create(); break;
    case kCreateGameListDefault: w.OpenSelected(); break;
    case kCreateGameMapList: SetFocus(hwnd); return;
    default:
      if (const HWND control = GetDlgItem(hwnd, id); control != 0 && IsWindowVisible(control)) SetFocus(control);
      return;
  }
  // Create and Cancel close the window; the room opens in its place.
  if (CreateGameWindowCurrent() == nullptr)
    CreateGameScreenDestroy();
  else
    Repaint(hwnd);
}

// A key on the map list: the line it moves to is selected; false for keys
// the list does not take.
bool CreateGameListKey(CreateGameWindow& w, uint32_t key) {
  const auto count = static_cast<int32_t>(w.Items().size());
  if (count == 0) return false;
  const int32_t at = w.Selected();
  int32_t to;
  switch (key) {
    case VK_UP: to = std::max(at - 1, 0); break;
    case VK_DOWN: to = std::min(at + 1, count - 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    default: return false;
  }
  if (to != at) w.Select(to);
  return true;
}

LRESULT CreateGameScreenProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  CreateGameWindow* w = CreateGameWindowCurrent();
  switch (message) {
    case kLobbySocketMessage:
      CreateGameLobbyNotify(w, wParam, lParam);
      return 0;
    case WM_PAINT:
      PaintFace(hwnd, [w](HDC dc) {
        if (w != nullptr) CreateGamePaint(dc, *w, gProgram.createFace);
      });
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (w != nullptr) CreateGameClicked(*w, message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      // Create and Cancel close the window; the room opens in its place.
      if (CreateGameWindowCurrent() == nullptr)
        CreateGameScreenDestroy();
      else
        Repaint(hwnd);
      return 0;
    case WM_KEYDOWN:
      // The map list (drawn on the window itself) has the window's focus:
      // the arrows, Home and End move its selection as a list box's do.
      if (w != nullptr && GetFocus() == hwnd && CreateGameListKey(*w, static_cast<uint32_t>(wParam))) {
        Repaint(hwnd);
        return 0;
      }
      return ScreenDefault(hwnd, message, wParam, lParam);
    case WM_COMMAND:
      if (w != nullptr && lParam == 0 && HIWORD(wParam) == 1)
        CreateGameKey(hwnd, *w, LOWORD(wParam));
      else if (w != nullptr)
        gProgram.createControls.Command(wParam, lParam, *w);
      return 0;
    case WM_DRAWITEM:
      if (gProgram.createControls.DrawItem(lParam)) return 1;
      return ScreenDefault(hwnd, message, wParam, lParam);
    default:
      return ScreenDefault(hwnd, message, wParam, lParam);
  }
}

}  // namespace

bool CreateGameScreenOpen(uint32_t mode) {
  CreateGameScreenDestroy();
  if (!CreateGameFaceLoad(gProgram.createFace)) return false;
  gProgram.roomsAtCreateGame = gProgram.roomsMade;
  ++gProgram.createGameOpens;
  CreateGameWindowOpen(mode, std::string(gSessionHeader.name, strnlen(gSessionHeader.name, sizeof gSessionHeader.name)));
  gProgram.createWindow = MakeWindow(kCreateGameClass, CreateGameScreenProc, gProgram.createFace.layout);
  if (gProgram.createWindow == 0) return false;
  if (!gProgram.createControls.Make(gProgram.createWindow, gProgram.createFace.layout, *CreateGameWindowCurrent())) {
    std::fprintf(stderr, "fenhold: the Create Game window's edits or game type box cannot be made\n");
    CreateGameScreenDestroy();
    return false;
  }
  gProgram.createKeys.Become(gProgram.createWindow, CreateAcceleratorTable(kCreateGameKeys));
  if (RoomModeLobby(mode)) gNetOuterCalls.LobbyTargetSet(gProgram.createWindow);
  return true;
}

void CreateGameScreenDestroy() {
  if (gProgram.createWindow == 0) return;
  gProgram.createKeys.Restore(gProgram.createWindow);
  gProgram.createControls.Destroy();
  DestroyWindow(std::exchange(gProgram.createWindow, HWND{0}));
  CreateGameFaceFree(gProgram.createFace);
}

HWND CreateGameScreen() { return gProgram.createWindow; }

uint32_t CreateGameScreenOpens() { return gProgram.createGameOpens; }

bool CreateGameScreenStarted() {
  const RoomWindow* room = RoomWindowLast();
  return room != nullptr && room->Started() && gProgram.roomsMade > gProgram.roomsAtCreateGame;
}

HWND RoomScreen() { return gProgram.roomWindow; }

const RoomChatControls& RoomScreenChat() { return gProgram.chat; }

Point CreateGameScreenPoint(CreateGameSpot spot) {
  if (gProgram.createWindow == 0) return {-1, -1};
  return CreateGameSpotPoint(gProgram.createFace, spot);
}

Point RoomScreenPoint(RoomWindowSpot spot) {
  RoomWindow* room = RoomWindowCurrent();
  if (gProgram.roomWindow == 0 || room == nullptr) return {-1, -1};
  return RoomWindowSpotPoint(*room, gProgram.roomFace, spot);
}

void RoomScreenDestroy() {
  if (gProgram.roomWindow == 0) return;
  // Only this room's box goes on to the window the player is back in: one
  // that an earlier room kept but had no window to show over is dropped.
  gProgram.leftBox.kind = PendingBox::kNone;
  if (gProgram.box.kind == PendingBox::kOk) {
    gProgram.leftBox = std::exchange(gProgram.box, PendingBox{});
  } else if (gProgram.okBoxOpen.kind == PendingBox::kOk) {
    gProgram.leftBox = gProgram.okBoxOpen;
  }
  const HWND window = std::exchange(gProgram.roomWindow, HWND{0});
  gProgram.chat.Destroy();
  gProgram.slotBoxes.Destroy();
  gProgram.choices.Destroy();
  KillTimer(window, kCountdownTimer);
  KillTimer(window, kDeliverTimer);
  KillTimer(window, kHandshakeTimer);
  DestroyWindow(window);
  RoomWindowFaceFree(gProgram.roomFace);
  gRoomSession = nullptr;
  gRoomSeated = false;
  RoomLockDelete();
}

void RoomProgramInstall() {
  RoomWindowCalls& c = gRoomWindowCalls;
  c.box = [](uint32_t colour, const std::string& text) { AskBox(PendingBox::kOk, colour, text); };
  c.okCancelBox = [](uint32_t colour, const std::string& text) { AskBox(PendingBox::kOkCancel, colour, text); };
  c.cancelBox = CountdownBox;
  c.cancelBoxEnable = [](bool enabled) {
    if (gSkinMessageBox.window != 0) EnableWindow(GetDlgItem(gSkinMessageBox.window, kSkinBoxCancelButton), enabled);
  };
  c.cancelBoxEnd = [] {
    if (gProgram.roomWindow != 0) KillTimer(gProgram.roomWindow, kCountdownTimer);
    if (gProgram.countdownBoxOpen) SkinMessageBoxEnd(0);
  };
  c.carrier = [] { return static_cast<RoomCarrier*>(&gProgram.carrier); };
  c.sessionSetup = SessionSetup;
  c.sessionClose = [] {
    if (gRoomSession != nullptr) gRoomSession->Close();
  };
  c.leave = [](uint32_t reason) { RoomLeave(reason); };
  c.closeToJoiners = [] { return gRoomSession == nullptr || gRoomSession->CloseToJoiners() >= 0; };
  c.openToJoiners = [] {
    if (gRoomSession != nullptr) gRoomSession->OpenToJoiners();
  };
  c.closeConnections = [] { gProgram.carrier.CloseConnections(); };
  c.seatRequest = [](uint32_t) {
    if (gRoomSession != nullptr) gRoomSession->pendingSeatRequest = true;
  };
  c.statsRequest = [](uint32_t slot) {
    RoomWindow* room = RoomWindowCurrent();
    if (gRoomSession == nullptr || room == nullptr || slot >= ROOM_SLOT_COUNT) return false;
    const RoomModel& m = room->Model();
    const auto name = [](const PlayerRecord& r) { return std::string(r.name, strnlen(r.name, sizeof r.name)); };
    gRoomSession->StatsRequest(name(m.self), name(m.players[slot].record));
    return true;
  };
  c.handshakeStart = [] {
    RoomWindow* room = RoomWindowCurrent();
    if (room == nullptr || !RoomSendAddressBook(room->Model())) return false;
    HandshakeRun(true);
    return true;
  };
  c.handshakeRun = HandshakeRun;
  c.handshakeProbe = [](uint32_t from) {
    if (gProgram.reach) gProgram.reach->Probe(from);
  };
  c.handshakeDone = [](uint32_t slot) {
    if (!gProgram.reach) return;
    gProgram.reach->Done(slot);
    HandshakeCompleteCheck();
  };
  c.tcpServerInit = [] { return TcpServerInit(gTcpServer); };
  c.hostSession = HostLanSession;
  c.chunkCaps = [] {
    DPCAPS caps;
    const std::shared_ptr<DirectPlay> dp = NetPlayObject(&gNetPlayState);
    return dp && dp->GetCaps(&caps, 0) == DP_OK ? caps.dwMaxBufferSize : 0u;
  };
  c.netPlayRoute = [](uint32_t route) { gNetPlayRoute.store(route, std::memory_order_release); };
  c.roomPort = [] { return static_cast<uint16_t>(gRoomNetSettings.roomPort); };
  c.timeMs = [] { return ActiveClock().Now(); };
  c.timeSeconds = [] { return static_cast<uint32_t>(std::time(nullptr)); };
  c.chatListAddLine = [](std::span<const uint8_t> line) { gProgram.chat.AddLine(line); };
  c.chatSend = [](const std::string& text, const std::string& name, uint32_t nameColour, uint32_t textColour) {
    if (gRoomSession == nullptr) return;
    gRoomSession->ChatSend(text, 0, name, nameColour, textColour);
    gRoomSession->Deliver();  // the own copy shows at once
  };
  gNetOuterCalls.RoomWindowDestroy = RoomScreenDestroy;
  gNetOuterCalls.RoomLeftBoxShow = [](uint32_t window) {
    PendingBox& left = gProgram.leftBox;
    if (left.kind != PendingBox::kOk || window == 0) return;
    left.kind = PendingBox::kNone;  // shown once; the text stays for the box to read
    PostMessage(static_cast<HWND>(window), WM_SKIN_SHOW_OK, reinterpret_cast<WPARAM>(left.text.c_str()), left.colour);
  };
  gNetOuterCalls.MapDownloadDiscard = [] {
    if (RoomWindow* room = RoomWindowLast()) room->Download().Leave();
  };
}
