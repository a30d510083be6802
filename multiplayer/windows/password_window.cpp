/*
 * Runs the Change Password dialog over the lobby connection, which it uses but does not open.
 * Creation builds the controls, points the connection's socket messages at this window and then
 * asks for the notice. OK checks the fields and sends the change, and the answer comes back later
 * as a socket message that leads to a message box, a new notice, the avatar or the lobby.
 * Everything works on the single gState, so one window exists at a time. Each way out to another
 * window detaches the lobby target before this one is destroyed.
 */
#include "multiplayer/windows/password_window.h"

#include <cstdio>
#include <string>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/login_session.h"
#include "multiplayer/windows/password_change.h"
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
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/gdi/dib_picture.h"
#include "w95_lib/members/content_members.h"

using namespace plat;

PasswordWindowCalls gPasswordWindowCalls;

namespace {

constexpr char kClassName[] = "ChangePassword";
constexpr uint32_t kLobbySocketMessage = WM_USER + 101;
constexpr uint16_t kBackgroundPicture = 203;
constexpr uint16_t kOkPictures[2] = {205, 204};
constexpr uint16_t kCancelPictures[2] = {207, 206};
constexpr COLORREF kEditText = 0xFFFFFF;
constexpr COLORREF kButtonText = 0xFAFAFA;
constexpr COLORREF kStaticText = 0x00FFFF;

// The keys produce the same command IDs as the two buttons, so both take one path through the
// window procedure; Tab has a command of its own.
constexpr ACCEL kAccelerators[] = {
    {FVIRTKEY | FALT, 'C', kPasswordCancel}, {FVIRTKEY | FALT, 'O', kPasswordOk},
    {FVIRTKEY, VK_ESCAPE, kPasswordCancel},  {FVIRTKEY, VK_RETURN, kPasswordOk},
    {FVIRTKEY, VK_TAB, kPasswordTab},
};

// The edits in the order Tab walks them.
constexpr int kTabOrder[4] = {kPasswordIdEdit, kPasswordCurrentEdit, kPasswordNewEdit, kPasswordConfirmEdit};

struct PasswordWindowState {
  HWND window = 0;
  // The index is used by number in EditText's callers, Tab and the creation tables, so a change of
  // order must be made in all of them.
  HWND edits[5] = {};   // ID, current, new, confirmation, notice
  SkinButton ok;
  SkinButton cancel;
  DibPicture background;
  HFONT font = nullptr;
  SkinDialogSave dialog;
  WNDPROC editProc = nullptr;
  WNDPROC buttonProc = nullptr;
};
PasswordWindowState gState;

// Alt keys reach the main window (its menu keys); then the control's own
// procedure runs.
LRESULT ControlProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) SkinPassToMainWindow(message, wParam, lParam);
  const bool button = hwnd == gState.ok.GetHwnd() || hwnd == gState.cancel.GetHwnd();
  const WNDPROC proc = button ? gState.buttonProc : gState.editProc;
  // The saved procedure is still null while the first control of its kind is being subclassed; a
  // message that arrives then gets the default handling.
  return proc ? CallWindowProc(proc, hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

// An edit's text, at most `max` bytes (the edits' own limits).
std::string EditText(int index, size_t max) { return GetWindowText(gState.edits[index]).substr(0, max); }

// DestroyWindow sends WM_DESTROY before it returns, so Destroyed has already cleared gState when
// the caller opens the next window. With no window open this does nothing.
void Close() {
  if (gState.window != 0) DestroyWindow(gState.window);
}

// Closes the window after the lobby connection is gone (or the window is
// told to go back): the Connect window opens again.
void BackToConnect(bool closeConnection) {
  // The target goes first, so that closing the link has no window to notify. The link is closed
  // here after FD_CLOSE but left alone for WM_SKIN_CANCEL.
  gPasswordWindowCalls.setLobbyTarget(0);
  if (closeConnection) LobbyLinkClose();
  gPasswordWindowCalls.clearLoggedIn();
  Close();
  gPasswordWindowCalls.openConnect();
}

void Ok(HWND hwnd) {
  gPasswordWindowCalls.playButtonSound();
  const std::string id = EditText(0, kLoginIdMax);
  // Kept before the check, so the ID is passed on even when the fields are then refused.
  gPasswordWindowCalls.keepOwnId(id.c_str());
  const size_t max = kLoginPasswordMax;
  const std::string current = EditText(1, max), next = EditText(2, max), confirmation = EditText(3, max);
  if (const uint32_t refused = PasswordChangeCheck(id, current, next, confirmation); refused != 0) {
    SkinMessageBoxShowOk(hwnd, MenuText(refused), kSkinInfoColour);
    return;
  }
  // The window stays open after sending; Reply closes it once the server reports success, and a
  // refusal leaves the fields as they are for another try.
  LobbyLinkSend(LobbyBuildChangePassword(id, current, next));
}

void Reply(HWND hwnd) {
  const std::span<const uint8_t> waiting = LobbyLinkPeek();
  // The stream may deliver a packet in pieces, so anything but a whole one is left for a later
  // call. One call handles at most one packet.
  const LobbyCut cut = LobbyCutReceived(waiting);
  if (cut.status != LobbyCut::kPacket) return;
  const PasswordChangeReply reply = PasswordChangeRead(waiting.first(cut.size));
  switch (reply.kind) {
    case PasswordChangeReply::kRefused:
      SkinMessageBoxShowOk(hwnd, MenuText(reply.text), kSkinErrorColour);
      return;
    case PasswordChangeReply::kDone: {
      gPasswordWindowCalls.setLobbyTarget(0);
      // Read before Close, which destroys the edit and zeroes its handle.
      const std::string id = EditText(0, kLoginIdMax);
      gPasswordWindowCalls.storeLobbyId(id.c_str());
      Close();
      gPasswordWindowCalls.openLobby();
      return;
    }
    case PasswordChangeReply::kNotice: {
      // The notice is a view that may have been cut at its maximum length, so it need not end in a
      // zero; the copy supplies the one SetWindowText needs.
      const std::string notice(reply.notice);
      SetWindowText(gState.edits[4], notice.c_str());
      return;
    }
    case PasswordChangeReply::kAvatar:
      gPasswordWindowCalls.setAvatar(reply.avatar);
      return;
    case PasswordChangeReply::kIgnored:
      return;
  }
}

void Tab() {
  const HWND focus = GetFocus();
  // This default stands when the focus is on a button or the notice. From the confirmation, i is 3
  // and (3 + 1) % 4 is 0, which wraps to the ID.
  int next = kTabOrder[0];
  for (int i = 0; i < 4; ++i) {
    if (focus == gState.edits[i]) next = kTabOrder[(i + 1) % 4];
  }
  SetFocus(GetDlgItem(gState.window, next));
}

// Restore needs the window handle, so it runs before the handle is zeroed. The saved control
// procedures stay set, because child windows are destroyed after their parent's WM_DESTROY and
// still pass through ControlProc. gState is reused by the next creation, so the font pointer and
// the handles must not keep old values.
void Destroyed() {
  gState.dialog.Restore(gState.window);
  DibPictureFree(gState.background);
  gState.ok.Destroy();
  gState.cancel.Destroy();
  if (gState.font != nullptr) DeleteObject(gState.font);
  gState.font = nullptr;
  gState.window = 0;
  for (HWND& edit : gState.edits) edit = 0;
}

}  // namespace

HWND ChangePasswordWindow() { return gState.window; }

LRESULT ChangePasswordWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  // The message box code sees each message first, and one that it takes goes no further.
  if (SkinMessageBoxRequest(hwnd, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kPasswordOk: Ok(hwnd); return 0;
        case kPasswordCancel:
          gPasswordWindowCalls.playButtonSound();
          // Only the target is detached; the link stays open while the login window takes over.
          gPasswordWindowCalls.setLobbyTarget(0);
          Close();
          gPasswordWindowCalls.openLogin();
          return 0;
        case kPasswordTab: Tab(); return 0;
        // Edits also report changes and focus through WM_COMMAND under their own IDs; those end
        // here.
        default: return 0;
      }
    case kLobbySocketMessage:
      // The low word of lParam carries the socket event; events other than read and close are
      // ignored.
      if (LOWORD(static_cast<uintptr_t>(lParam)) == FD_READ) {
        Reply(hwnd);
      } else if (LOWORD(static_cast<uintptr_t>(lParam)) == FD_CLOSE) {
        SkinMessageBoxShowOk(hwnd, MenuText(kLoginTextLost), kSkinErrorColour);
        BackToConnect(true);
      }
      return 0;
    case WM_SKIN_CANCEL:
      BackToConnect(false);
      return 0;
    case WM_PAINT:
      SkinPaintBackground(hwnd, gState.background);
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr) return 0;
      if (item->hwndItem == gState.ok.GetHwnd()) gState.ok.Draw(item);
      if (item->hwndItem == gState.cancel.GetHwnd()) gState.cancel.Draw(item);
      return 1;
    }
    case WM_CTLCOLOREDIT: return SkinControlColours(wParam, kEditText, BLACK_BRUSH);
    case WM_CTLCOLORBTN: return SkinControlColours(wParam, kButtonText, NULL_BRUSH);
    // A read-only edit asks for its colours with this message and not WM_CTLCOLOREDIT, so the
    // notice is drawn in the static colour.
    case WM_CTLCOLORSTATIC: return SkinControlColours(wParam, kStaticText, BLACK_BRUSH);
    case WM_DESTROY:
      // The handle is stored only after SkinWindowOpen returns, so a window destroyed during its
      // own creation has nothing to release here.
      if (hwnd == gState.window) Destroyed();
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool ChangePasswordWindowCreate(HWND parent, uintptr_t instance, const char* id, const char* password) {
  // gState has room for one window, so an open one is torn down before its fields are filled
  // again.
  Close();
  LayoutTable layout;
  // Entry 0 places the window, 1 to 5 the edits, 6 OK and 7 Cancel. The count of 8 is what allows
  // the lambda below to dereference without a check.
  if (!layout.LoadFromArchive(kUiArchive, kPasswordLayout) || layout.Count() < 8) {
    std::fprintf(stderr, "fenhold: %s member %u: no layout of 7 controls for the ChangePassword window\n",
                 kUiArchive, kPasswordLayout);
    return false;
  }
  auto at = [&](int32_t i) { return *layout.GetRect(i); };
  gState.window = SkinWindowOpen(kClassName, ChangePasswordWindowProc, parent, instance, at(0),
                                 gPasswordWindowCalls.fullScreen());
  if (gState.window == 0) return false;
  constexpr uint32_t kEditStyles[5] = {
      ES_LEFT | ES_AUTOHSCROLL, ES_LEFT | ES_AUTOHSCROLL | ES_PASSWORD, ES_LEFT | ES_AUTOHSCROLL | ES_PASSWORD,
      ES_LEFT | ES_AUTOHSCROLL | ES_PASSWORD, ES_LEFT | ES_MULTILINE | ES_READONLY};
  constexpr int kEditIds[5] = {kPasswordIdEdit, kPasswordCurrentEdit, kPasswordNewEdit, kPasswordConfirmEdit,
                               kPasswordNoticeEdit};
  constexpr uint32_t kEditLimits[5] = {kLoginIdMax, kLoginPasswordMax, kLoginPasswordMax, kLoginPasswordMax, 0};
  for (int i = 0; i < 5; ++i) {
    const LayoutRect r = at(i + 1);
    gState.edits[i] = CreateWindowEx(0, "edit", "", WS_CHILD | WS_VISIBLE | kEditStyles[i], r.x, r.y, r.width,
                                     r.height, gState.window, kEditIds[i], instance, nullptr);
    // The limit holds for typing but not for text put in by SetWindowText, so EditText cuts again
    // on reading. The 0 for the notice means that no limit is sent.
    if (kEditLimits[i] != 0) SendMessage(gState.edits[i], EM_LIMITTEXT, kEditLimits[i], 0);
  }
  const LayoutRect okRect = at(6), cancelRect = at(7);
  const HWND ok = gState.ok.Create(gState.window, "&OK", kPasswordOk, okRect.x, okRect.y, okRect.width, okRect.height);
  const HWND cancel = gState.cancel.Create(gState.window, "&Cancel", kPasswordCancel, cancelRect.x, cancelRect.y,
                                           cancelRect.width, cancelRect.height);
  if (ok == 0 || cancel == 0) {
    std::fprintf(stderr, "fenhold: a button of the ChangePassword window cannot be made\n");
    Close();
    return false;
  }
  // All the edits share one window class and so one original procedure; a single variable serves
  // them, and likewise for the buttons.
  for (HWND edit : gState.edits) gState.editProc = SubclassWindow(edit, ControlProc);
  for (HWND button : {ok, cancel}) gState.buttonProc = SubclassWindow(button, ControlProc);

  gState.font = SkinFont(-12);
  for (HWND w : {gState.window, gState.edits[4]}) SendMessage(w, WM_SETFONT, reinterpret_cast<WPARAM>(gState.font), 0);

  gState.dialog.Become(gState.window, CreateAcceleratorTable(kAccelerators));
  gState.ok.LoadImages(kOkPictures[0], kOkPictures[1]);
  gState.cancel.LoadImages(kCancelPictures[0], kCancelPictures[1]);
  SkinLoadPicture(gState.background, kBackgroundPicture);
  ShowWindow(gState.edits[4], SW_SHOW);
  // The ID and the current password are filled in below from the caller's values, so typing starts
  // at the new password.
  SetFocus(gState.edits[2]);

  SetWindowText(gState.edits[0], id != nullptr ? id : "");
  SetWindowText(gState.edits[1], password != nullptr ? password : "");
  // Set before the request is sent, so that the answer finds this window listening.
  gPasswordWindowCalls.setLobbyTarget(gState.window);
  LobbyLinkSend(LobbyBuildEmpty(kLobbyPasswordNoticeAsk));
  return true;
}
