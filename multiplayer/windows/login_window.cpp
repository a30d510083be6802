/*
 * Runs the login window and joins it to the lobby and update connections. LoginWindowCreate builds
 * the controls, connects if the session is not yet greeted and shows a connecting box. Socket
 * messages then reach LoginWindowProc, which passes lobby packets to the LoginSession and update
 * bytes to the UpdateDownload; the session acts back on the window through LoginWindowView. All
 * state sits in gLogin, where a window of 0 means that no login is open. The session outlives the
 * window, so a greeted connection and its notice serve the next one.
 */
#include "multiplayer/windows/login_window.h"

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "multiplayer/net/lobby_update.h"
#include "multiplayer/room/room_model.h"
#include "multiplayer/room/room_session.h"
#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/windows/connect_choice.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/login_links.h"
#include "multiplayer/windows/login_session.h"
#include "multiplayer/windows/net_mode.h"
#include "multiplayer/windows/net_settings.h"
#include "multiplayer/windows/update_download.h"
#include "multiplayer/windows/window_parts.h"
#include "platform/net/winsock.h"
#include "platform/win/accelerators.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/controls/controls.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/run_program.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/gdi/dib_picture.h"
#include "w95_lib/text/line_fill.h"
#include "w95_lib/net/sock_services.h"

using namespace plat;

LoginWindowCalls gLoginWindowCalls;

namespace {

constexpr char kLoginClass[] = "Light";
constexpr uint32_t kLoginLobbyMessage = WM_USER + 101;
constexpr uint16_t kLoginBackground = 90;

// The buttons in layout order (items 4-8).
struct LoginButtonSpec {
  int id;
  const char* caption;
  uint16_t normal, pressed;
};
// The order counts: entry i is placed at layout item i + 4, and kLoginServerPictureIndex points at
// the last entry. That one has the same picture for both looks, so pressing it changes nothing on
// screen.
constexpr LoginButtonSpec kLoginButtons[5] = {
    {kLoginNewAccount, "New &Account", 91, 92}, {kLoginChangePassword, "C&hange Password", 93, 94},
    {kLoginOk, "&OK", 95, 96},                  {kLoginCancel, "&Cancel", 97, 98},
    {kLoginServerPicture, "&RUDIRU", 99, 99},
};
constexpr int kLoginServerPictureIndex = 4;

// The Alt letters repeat the marked letters of the captions (A, H, O, C); N and P move to the ID
// and password edits. Change both tables together.
constexpr ACCEL kLoginAccelerators[] = {
    {FVIRTKEY | FALT, 'A', kLoginNewAccount}, {FVIRTKEY | FALT, 'C', kLoginCancel},
    {FVIRTKEY | FALT, 'H', kLoginChangePassword}, {FVIRTKEY | FALT, 'N', kLoginFocusId},
    {FVIRTKEY | FALT, 'O', kLoginOk},          {FVIRTKEY | FALT, 'P', kLoginFocusPassword},
    {FVIRTKEY, VK_ESCAPE, kLoginCancel},       {FVIRTKEY, VK_RETURN, kLoginOk},
    {FVIRTKEY, VK_TAB, kLoginTab},             {FVIRTKEY | FSHIFT, VK_TAB, kLoginBackTab},
};

// The view the login's exchange acts through: the window's boxes and edits,
// the lobby connection and the rest of the game.
class LoginWindowView final : public LoginView {
 public:
  void Send(std::string packet) override { LobbyLinkSend(packet); }
  int ShowBox(uint32_t text, const uint8_t colour[3], LoginBoxButtons buttons, std::string_view arg) override;
  void ShowServerText(std::string_view text) override;
  void EndBox(int result) override { SkinMessageBoxEnd(result); }
  void SetNotice(std::string_view notice) override;
  void LoggedIn(std::string_view id) override;
  void Back() override;
  void CloseConnection() override { LobbyLinkClose(); }
  bool StartUpdate(std::string_view address) override;
  // The address in the order is not passed on; LoginRunUpdateProgram takes the one the session
  // kept from the update check.
  void RunUpdate(std::string_view) override { gLoginWindowCalls.runUpdate(); }
  void SetAvatar(std::span<const uint8_t> record) override { gLoginWindowCalls.setAvatar(record); }
  bool GuildMarkLoaded(uint32_t guild) override { return gLoginWindowCalls.markLoaded(guild); }
  uint32_t GuildMarkValue(uint32_t guild) override { return gLoginWindowCalls.markValue(guild); }
  void GuildMarkFree(uint32_t guild) override { gLoginWindowCalls.markFree(guild); }
  void GuildMarkStore(uint32_t guild, uint32_t value, std::span<const uint8_t> bmp) override {
    gLoginWindowCalls.markStore(guild, value, bmp);
  }
};

// The state of the one login window. LoginDestroyed clears the handles and drawing objects, while
// session, download and steps stay until something replaces or drops them.
struct LoginWindowState {
  HWND window = 0;
  HWND edits[3] = {};   // ID, password, notice
  std::array<SkinButton, 5> buttons;
  DibPicture background;
  HFONT font = nullptr;
  SkinDialogSave dialog;
  // The procedures the edits and buttons had before they were subclassed; LoginControlProc hands
  // messages on to them. One of each is enough, as controls of one class share their procedure.
  WNDPROC editProc = nullptr;
  WNDPROC buttonProc = nullptr;
  uint8_t lobbyStarted = 0, updateStarted = 0;
  LoginWindowView view;
  std::optional<LoginSession> session;   // kept across windows: the greeted flag and the notice
  std::unique_ptr<UpdateDownload> download;
  std::vector<UpdateStep> steps;
};
LoginWindowState gLogin;

// Makes the session on first use, so the game version is read once, at that moment, and kept for
// the run.
LoginSession& Session() {
  if (!gLogin.session) gLogin.session.emplace(gLogin.view, gLoginWindowCalls.gameVersion());
  return *gLogin.session;
}

// The arrays hold red, green, blue, while a COLORREF has red in its lowest byte: {250, 10, 10}
// becomes 0x0A0AFA.
COLORREF LoginColour(const uint8_t colour[3]) { return RGB(colour[0], colour[1], colour[2]); }

// Shows a menu text in the box its buttons call for and gives back that box's result. With an
// empty arg the text is shown as it stands, without filling.
intptr_t LoginBox(uint32_t text, COLORREF colour, LoginBoxButtons buttons, std::string_view arg) {
  const std::string shown = arg.empty() ? std::string(MenuText(text)) : FillLine(MenuText(text), {arg});
  // A box may be wanted when the login window is already gone; the main window owns it then.
  const HWND owner = gLogin.window != 0 ? gLogin.window : gAppContext.mainWindow;
  switch (buttons) {
    case kLoginBoxText: return SkinMessageBoxShowText(owner, shown.c_str(), colour);
    case kLoginBoxOk: return SkinMessageBoxShowOk(owner, shown.c_str(), colour);
    case kLoginBoxCancel: return SkinMessageBoxShowCancel(owner, shown.c_str(), colour);
    case kLoginBoxOkCancel: return SkinMessageBoxShowOkCancel(owner, shown.c_str(), colour);
  }
  return 0;
}

int LoginWindowView::ShowBox(uint32_t text, const uint8_t colour[3], LoginBoxButtons buttons, std::string_view arg) {
  return static_cast<int>(LoginBox(text, LoginColour(colour), buttons, arg));
}

void LoginWindowView::ShowServerText(std::string_view text) {
  const std::string shown(text);
  SkinMessageBoxShowOk(gLogin.window, shown.c_str(), kSkinErrorColour);
}

void LoginWindowView::SetNotice(std::string_view notice) {
  // Without a window the text is not lost: the session keeps it, and LoginWindowCreate puts it
  // into the new edit.
  if (gLogin.edits[2] != 0) SetWindowText(gLogin.edits[2], std::string(notice).c_str());
}

std::string LoginEditText(int index, size_t max) { return GetWindowText(gLogin.edits[index]).substr(0, max); }

// DestroyWindow sends WM_DESTROY before it returns, so LoginDestroyed has cleared the handles by
// then and a second call does nothing.
void LoginClose() {
  if (gLogin.window != 0) DestroyWindow(gLogin.window);
}

void LoginWindowView::LoggedIn(std::string_view) {
  gLoginWindowCalls.setLobbyTarget(0);
  // The ID must be read before LoginClose, which takes the edits away.
  const std::string id = LoginEditText(0, kLoginIdMax);
  gLoginWindowCalls.storeLobbyId(id.c_str());
  LoginClose();
  gLoginWindowCalls.openLobby();
}

// Both connections given up, the download dropped.
void LoginGiveUp() {
  gLoginWindowCalls.setLobbyTarget(0);
  LobbyLinkClose();
  gUpdateConnection.Close();
  gLogin.download.reset();
  if (gLogin.session) gLogin.session->loggedIn = false;
}

void LoginWindowView::Back() {
  // The server's own words (68) or the lost connection leave the login: what
  // follows (a posted Cancel) finds no window.
  if (gLogin.window == 0) return;
  gLoginWindowCalls.setLobbyTarget(0);
  LoginWindowBack();
}

// Starts a fresh download in place of an earlier one. True means only that connecting has begun;
// the request goes out at FD_CONNECT.
bool LoginWindowView::StartUpdate(std::string_view address) {
  // Connect wants a string that ends in NUL, which a view does not promise.
  const std::string host(address);
  gLogin.download = std::make_unique<UpdateDownload>(gNetSettings.updateDownload, gNetSettings.updateProgram,
                                                     UpdateKeyFromHex(gNetSettings.updateKey));
  // Steps left from an earlier download must not be shown as news of this one.
  gLogin.steps.clear();
  return gUpdateConnection.Connect(gLogin.window, kLoginUpdateMessage, host.c_str(), gNetSettings.updatePort,
                                   &gLogin.updateStarted);
}

// Alt keys reach the main window; then the control's own procedure runs.
LRESULT LoginControlProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) SkinPassToMainWindow(message, wParam, lParam);
  bool button = false;
  // Edits and buttons share this procedure, so the handle decides which former one to call; what
  // matches no button is taken for an edit.
  for (const SkinButton& b : gLogin.buttons) button = button || hwnd == b.GetHwnd();
  const WNDPROC proc = button ? gLogin.buttonProc : gLogin.editProc;
  // The former procedure is stored only after SubclassWindow returns, so a message that comes in
  // between may find none.
  return proc ? CallWindowProc(proc, hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

void LoginOk(HWND hwnd) {
  if (Session().markDownloading) {
    // The login waits for the last guild mark.
    PostMessage(hwnd, WM_COMMAND, kLoginOk, 0);
    return;
  }
  gLoginWindowCalls.playButtonSound();
  const std::string id = LoginEditText(0, kLoginIdMax);
  // Kept before the server has answered, so an ID that is refused is kept as well.
  gLoginWindowCalls.keepOwnId(id.c_str());
  Session().Ok(id, LoginEditText(1, kLoginPasswordMax));
}

// Leaves for the account or password window with what was typed. Neither connection is closed and
// loggedIn stays as it is, so a login window opened later can go on with the same connection.
void LoginHandOver(bool account) {
  // Both are copied before LoginClose destroys the edits.
  const std::string id = LoginEditText(0, kLoginIdMax), password = LoginEditText(1, kLoginPasswordMax);
  gLoginWindowCalls.setLobbyTarget(0);
  LoginClose();
  if (account) gLoginWindowCalls.openAccount(id.c_str(), password.c_str());
  else gLoginWindowCalls.openPassword(id.c_str(), password.c_str());
}

void LoginCommand(HWND hwnd, uint16_t id) {
  switch (id) {
    case kLoginOk: LoginOk(hwnd); return;
    case kLoginCancel:
      gLoginWindowCalls.playButtonSound();
      // Give up first: the window that LoginWindowBack opens then finds the connections closed and
      // the session not greeted.
      LoginGiveUp();
      LoginWindowBack();
      return;
    case kLoginNewAccount: LoginHandOver(true); return;
    case kLoginChangePassword: LoginHandOver(false); return;
    case kLoginFocusId: SetFocus(gLogin.edits[0]); return;
    case kLoginFocusPassword: SetFocus(gLogin.edits[1]); return;
    case kLoginTab:
    // With two edits to type in, forward and backward come to the same: from the ID to the
    // password, and from anywhere else to the ID.
    case kLoginBackTab: SetFocus(GetFocus() == gLogin.edits[0] ? gLogin.edits[1] : gLogin.edits[0]); return;
    default: return;
  }
}

void LoginLobbyEvent(uint32_t event) {
  LoginSession& session = Session();
  switch (event) {
    case FD_CONNECT: {
      sockaddr_in local{};
      std::string own;
      // When the local address cannot be had, own stays empty and is still stored and passed on.
      if (SockGetLocalName(gLobbyConnection.GetSocket(), &local)) own = inet_ntoa(local.sin_addr);
      gRoomNetSettings.ownAddress = own;
      session.Connected(gLoginWindowCalls.country(),
                        gLoginWindowCalls.udpPortFree(own, gNetSettings.udpPort), gNetSettings.udpPort);
      return;
    }
    case FD_CLOSE:
      // LoginSession::Closed makes the same check, but here it also keeps the lobby target and the
      // connected flag untouched.
      if (session.serverClosing) return;
      gLoginWindowCalls.setLobbyTarget(0);
      LoginLinkClosed(session);
      return;
    case FD_READ: {
      // Only looks at the buffer: at most the first whole packet is handled per event, and nothing
      // is received or consumed here. The packet is a view into that buffer.
      const std::span<const uint8_t> waiting = LobbyLinkPeek();
      const LobbyCut cut = LobbyCutReceived(waiting);
      if (cut.status == LobbyCut::kPacket) LoginLinkPacket(session, waiting.first(cut.size));
      return;
    }
    default: return;
  }
}

// Shows the player what the last bytes brought: progress, a failure, or the question whether to
// run the finished program.
void LoginUpdateSteps(HWND hwnd) {
  std::vector<UpdateStep> steps;
  // The boxes below wait for an answer while messages go on arriving, and another read may add to
  // gLogin.steps. Looping over a vector of its own keeps this loop valid.
  steps.swap(gLogin.steps);
  for (const UpdateStep& step : steps) {
    switch (step.kind) {
      // LoginLinkUpdateReadable has already sent it.
      case UpdateStep::kAcknowledge: break;
      case UpdateStep::kPercent: {
        const std::string text = FillLine(MenuText(kUpdateTextPercent), {step.value});
        SkinMessageBoxSetText(text.c_str());
        break;
      }
      case UpdateStep::kFailed:
        // For a failure, the step's value is the number of the menu text to show.
        LoginBox(step.value, kSkinErrorColour, kLoginBoxOk, {});
        break;
      case UpdateStep::kReady:
        // Ends the downloading box before the question is asked.
        SkinMessageBoxEnd(0);
        if (LoginBox(kLoginTextRunUpdate, kSkinInfoColour, kLoginBoxOkCancel, {}) == kLoginBoxCancelled) {
          gLoginWindowCalls.setLobbyTarget(0);
          // Posted, not called, so the window is closed by a later message and not in the middle
          // of this loop.
          PostMessage(hwnd, WM_SKIN_CANCEL, 0, 0);
        } else {
          gLoginWindowCalls.runUpdate();
        }
        break;
    }
  }
}

void LoginUpdateEvent(HWND hwnd, uint32_t event) {
  // LoginGiveUp drops the download; socket messages still in the queue after that find nothing to
  // act on.
  if (!gLogin.download) return;
  switch (event) {
    case FD_CONNECT: {
      const std::string request = LobbyUpdateRequest();
      gUpdateConnection.Send(request.data(), static_cast<int32_t>(request.size()));
      return;
    }
    case FD_READ:
      if (!LoginLinkUpdateReadable(*gLogin.download, gLogin.steps)) {
        LoginBox(17, kSkinInfoColour, kLoginBoxOk, {});
        return;
      }
      LoginUpdateSteps(hwnd);
      return;
    case FD_CLOSE:
      // A close after the download has finished is expected; one before it means the transfer was
      // cut off.
      if (gLogin.download->Finished()) return;
      LoginLinkUpdateClosed(*gLogin.download);
      LoginBox(kUpdateTextLost, kSkinErrorColour, kLoginBoxOk, {});
      return;
    default: return;
  }
}

void LoginDestroyed() {
  // Needs the window's handle, so it comes before the handles are cleared.
  gLogin.dialog.Restore(gLogin.window);
  DibPictureFree(gLogin.background);
  for (SkinButton& b : gLogin.buttons) b.Destroy();
  if (gLogin.font != nullptr) DeleteObject(gLogin.font);
  gLogin.font = nullptr;
  // The zeros are what the rest of the code tests: LoginClose, Back and SetNotice do nothing
  // without a window, and LoginBox turns to the main window.
  gLogin.window = 0;
  for (HWND& edit : gLogin.edits) edit = 0;
}

}  // namespace

HWND LoginWindow() { return gLogin.window; }
// Does not create a session just to ask: before the first login the answer is false.
bool LoginLoggedIn() { return gLogin.session && gLogin.session->loggedIn; }
void LoginLoggedInClear() {
  if (gLogin.session) gLogin.session->loggedIn = false;
}
// The reference stays valid, as the session is never replaced, but its text changes with the next
// update check that offers an update.
const std::string& LoginUpdateAddress() { return Session().updateAddress; }

// The window is closed before the next screen opens: the server list in free server mode, the
// connect screen otherwise.
void LoginWindowBack() {
  LoginClose();
  if (gNetMode == kNetModeFreeServer) gLoginWindowCalls.openServerList();
  else gLoginWindowCalls.openConnect();
}

// Starts nothing by itself: UpdateRunVerified gets the program's path, the key from the same
// setting StartUpdate uses, and RunProgram as a callback.
bool LoginRunUpdateProgram(uint32_t gameVersion) {
  return UpdateRunVerified(gNetSettings.updateProgram, UpdateKeyFromHex(gNetSettings.updateKey),
                           LoginUpdateAddress(), gameVersion,
                           [](const std::vector<std::string>& argv) { return RunProgram(argv); });
}

LRESULT LoginWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  // The skin's message box has first claim on a message; what it takes goes no further.
  if (SkinMessageBoxRequest(hwnd, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_COMMAND:
      LoginCommand(hwnd, LOWORD(wParam));
      return 0;
    case kLoginLobbyMessage:
      // Winsock puts the FD_ event into the low word of lParam.
      LoginLobbyEvent(LOWORD(static_cast<uintptr_t>(lParam)));
      return 0;
    case kLoginUpdateMessage:
      LoginUpdateEvent(hwnd, LOWORD(static_cast<uintptr_t>(lParam)));
      return 0;
    case WM_SKIN_CANCEL:
      // A posted cancel can arrive after its window has been replaced; it must not close the new
      // one.
      if (hwnd != gLogin.window) return 0;
      LoginGiveUp();
      LoginWindowBack();
      return 0;
    case WM_PAINT:
      SkinPaintBackground(hwnd, gLogin.background);
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr) return 0;
      for (const SkinButton& b : gLogin.buttons)
        if (item->hwndItem == b.GetHwnd()) b.Draw(item);
      return 1;
    }
    case WM_CTLCOLOREDIT: return SkinControlColours(wParam, 0xFFFFFF, BLACK_BRUSH);
    case WM_CTLCOLORBTN: return SkinControlColours(wParam, kSkinInfoColour, NULL_BRUSH);
    case WM_CTLCOLORSTATIC: return SkinControlColours(wParam, 0x00FFFF, BLACK_BRUSH);
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      SkinPassToMainWindow(message, wParam, lParam);
      return 0;
    case WM_DESTROY:
      // Only the current window may clear the shared state.
      if (hwnd == gLogin.window) LoginDestroyed();
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Builds the window, connects when needed and may wait in the connecting box before it returns.
// True means the window was built, not that it is still open: a cancel in that box can have closed
// it.
bool LoginWindowCreate(HWND parent, uintptr_t instance) {
  LoginClose();
  LoginSession& session = Session();
  // The session comes from the window before. A markDownloading left set would make OK post itself
  // again and again, and a serverClosing left set would hide a lost connection.
  session.markDownloading = false;
  session.serverClosing = false;
  LayoutTable layout;
  // Nine items are used: 0 is the window, 1-3 the edits and 4-8 the buttons. The check also covers
  // at(), which does not test what GetRect returns.
  if (!layout.LoadFromArchive(kUiArchive, kLoginLayout) || layout.Count() < 9) {
    std::fprintf(stderr, "fenhold: %s member %u: no layout of 8 controls for the login window\n", kUiArchive,
                 kLoginLayout);
    return false;
  }
  auto at = [&](int32_t i) { return *layout.GetRect(i); };
  gLogin.window = SkinWindowOpen(kLoginClass, LoginWindowProc, parent, instance, at(0), gLoginWindowCalls.fullScreen());
  if (gLogin.window == 0) return false;
  constexpr int kEditIds[3] = {kLoginIdEdit, kLoginPasswordEdit, kLoginNoticeEdit};
  constexpr uint32_t kEditStyles[3] = {ES_LEFT | ES_AUTOHSCROLL, ES_LEFT | ES_AUTOHSCROLL | ES_PASSWORD,
                                       ES_LEFT | ES_MULTILINE | ES_READONLY};
  constexpr uint32_t kEditLimits[3] = {kLoginIdMax, kLoginPasswordMax, 0};
  for (int i = 0; i < 3; ++i) {
    const LayoutRect r = at(i + 1);
    gLogin.edits[i] = CreateWindowEx(0, "edit", "", WS_CHILD | WS_VISIBLE | kEditStyles[i], r.x, r.y, r.width,
                                     r.height, gLogin.window, kEditIds[i], instance, nullptr);
    if (gLogin.edits[i] == 0) {
      std::fprintf(stderr, "fenhold: edit %d of the login window cannot be made\n", kEditIds[i]);
      return false;
    }
    // The notice has no limit of its own: it is read-only, and the session has already cut its
    // text.
    if (kEditLimits[i] != 0) SendMessage(gLogin.edits[i], EM_LIMITTEXT, kEditLimits[i], 0);
    gLogin.editProc = SubclassWindow(gLogin.edits[i], LoginControlProc);
  }
  for (int i = 0; i < 5; ++i) {
    const LayoutRect r = at(i + 4);
    const LoginButtonSpec& spec = kLoginButtons[i];
    const HWND button = gLogin.buttons[i].Create(gLogin.window, spec.caption, spec.id, r.x, r.y, r.width, r.height);
    if (button == 0) {
      std::fprintf(stderr, "fenhold: button %d of the login window cannot be made\n", spec.id);
      return false;
    }
    gLogin.buttons[i].LoadImages(spec.normal, spec.pressed);
    gLogin.buttonProc = SubclassWindow(button, LoginControlProc);
  }
  // The server's picture belongs to free server mode; elsewhere the button exists but stays
  // hidden.
  if (gNetMode != kNetModeFreeServer) ShowWindow(gLogin.buttons[kLoginServerPictureIndex].GetHwnd(), SW_HIDE);
  gLogin.font = SkinFont(-12);
  for (HWND w : {gLogin.window, gLogin.edits[2]}) SendMessage(w, WM_SETFONT, reinterpret_cast<WPARAM>(gLogin.font), 0);
  gLogin.dialog.Become(gLogin.window, CreateAcceleratorTable(kLoginAccelerators));
  SkinLoadPicture(gLogin.background, kLoginBackground);

  gLobbyConnection.ResetCounters();
  // Set before connecting, so the target is in place when the first lobby event comes.
  gLoginWindowCalls.setLobbyTarget(gLogin.window);
  const char* lobbyId = gLoginWindowCalls.lobbyId.Or("");
  SetWindowText(gLogin.edits[0], lobbyId != nullptr ? lobbyId : "");
  // On a connection already greeted no new notice need come, so the kept one is shown.
  SetWindowText(gLogin.edits[2], session.notice.c_str());
  // A greeted session, as after LoginHandOver, keeps its connection and skips both connecting and
  // the box.
  if (!session.loggedIn) {
    // The room asks this server's address service for the public address.
    gRoomNetSettings.lobbyAddress = gServerAddress;
    // The lobby's socket messages go to the main window, as the connection can outlive this one;
    // the update connection reports to the login window.
    if (!gLobbyConnection.Connect(gAppContext.mainWindow, kLoginLobbyMessage, gServerAddress.c_str(),
                                  gNetSettings.lobbyPort, &gLogin.lobbyStarted)) {
      LoginBox(kLoginTextCannotConnect, kSkinErrorColour, kLoginBoxOk, {});
    }
    // Shown until the server's notice arrives or the player cancels. A notice
    // that came before the box could open has nothing to end: the box is then
    // not opened at all.
    gLoginWindowCalls.connectingBoxOpens();
    // Looked at again here, since both the greeting and a cancel can have happened since the
    // connection was started.
    if (gLogin.window != 0 && !session.loggedIn)
      LoginBox(kLoginTextConnecting, kSkinInfoColour, kLoginBoxCancel, gServerName);
  }
  // After the box: the player types the password first.
  if (gLogin.edits[1] != 0) SetFocus(gLogin.edits[1]);
  return true;
}
