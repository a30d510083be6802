/*
 * Runs the Connect window on one global state, gConnect. ConnectWindowCreate builds the window
 * from its layout, loads texts and pictures, and lists the providers before it chooses the mode
 * pictures. Commands then pass through ConnectWindowProc to ConnectCommandRun, which lets
 * ConnectCommandDo decide and carries out the outcome through gConnectWindowCalls. That table has
 * to be filled before the window is created. An outcome that leads to another window closes this
 * one first, and WM_DESTROY releases what gConnect holds.
 */
#include "multiplayer/windows/connect_window.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "multiplayer/room/room_model.h"
#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/windows/connect_choice.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/net_mode.h"
#include "multiplayer/windows/window_parts.h"
#include "platform/win/accelerators.h"
#include "platform/win/controls/controls.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/gdi/dib_picture.h"
#include "w95_lib/text/line_fill.h"
#include "w95_lib/text/text_member.h"

using namespace plat;

ConnectWindowCalls gConnectWindowCalls;

namespace {

constexpr char kConnectClass[] = "Connect";
constexpr uint16_t kConnectBackground = 0;
constexpr uint16_t kConnectDescriptionPicture = 13;

// The buttons in layout order: the four modes, the description, OK, Cancel.
struct ConnectButtonSpec {
  int id;
  const char* caption;
  int32_t mode;   // -1: not a mode button
};
// The order matters: entry i takes layout rectangle i + 1, the first four entries must be the
// modes, and the index constants below name the other three. A change of order has to be made in
// all these places.
constexpr ConnectButtonSpec kConnectButtons[7] = {
    {kConnectCompany, "&Quorvane net", kNetModeCompanyLobby},
    {kConnectPeer, "&Peer to Peer", kNetModePeerToPeer},
    {kConnectFree, "&Free Internet Game Server", kNetModeFreeServer},
    {kConnectIpx, "Local Area Network (&IPX)", kNetModeLanIpx},
    {kConnectDescription, "", -1},
    {kConnectOk, "&OK", -1},
    {kConnectCancel, "&Cancel", -1},
};
constexpr int kConnectDescriptionIndex = 4, kConnectOkIndex = 5, kConnectCancelIndex = 6;
constexpr uint16_t kConnectOkPictures[2] = {15, 14};
constexpr uint16_t kConnectCancelPictures[2] = {17, 16};
// The UI-archive texts that describe modes 0-3.
constexpr uint32_t kConnectDescriptionMembers[4] = {340, 345, 344, 341};

// Each letter works with and without Alt. An accelerator's WM_COMMAND has 1 in its high word, not
// the double-click value 5, so a mode key only picks the mode and Enter or O must confirm it.
constexpr ACCEL kConnectAccelerators[] = {
    {FVIRTKEY, 'W', kConnectCompany},        {FVIRTKEY | FALT, 'W', kConnectCompany},
    {FVIRTKEY, 'P', kConnectPeer},           {FVIRTKEY | FALT, 'P', kConnectPeer},
    {FVIRTKEY, 'F', kConnectFree},           {FVIRTKEY | FALT, 'F', kConnectFree},
    {FVIRTKEY, 'I', kConnectIpx},            {FVIRTKEY | FALT, 'I', kConnectIpx},
    {FVIRTKEY, 'O', kConnectOk},             {FVIRTKEY | FALT, 'O', kConnectOk},
    {FVIRTKEY, 'C', kConnectCancel},         {FVIRTKEY | FALT, 'C', kConnectCancel},
    {FVIRTKEY, 'E', kConnectSoundOnly},      {FVIRTKEY | FALT, 'E', kConnectSoundOnly},
    {FVIRTKEY, 'M', kConnectNothingM},       {FVIRTKEY | FALT, 'M', kConnectNothingM},
    {FVIRTKEY, 'D', kConnectNothingD},       {FVIRTKEY | FALT, 'D', kConnectNothingD},
    {FVIRTKEY, VK_ESCAPE, kConnectCancel},   {FVIRTKEY, VK_RETURN, kConnectOk},
};

struct ConnectWindowState {
  HWND window = 0;
  std::array<SkinButton, 7> buttons;
  DibPicture background;
  std::array<std::string, 4> descriptions;
  HFONT font = nullptr;
  HFONT descriptionFont = nullptr;
  SkinDialogSave dialog;
  WNDPROC buttonProc = nullptr;
};
ConnectWindowState gConnect;

// ConnectCalls takes plain function pointers, so lambdas without captures forward to the window's
// own table. They look the entry up when called, so the table may be filled after this constant is
// built.
const ConnectCalls kConnectMachine{
    .localAddress = [](std::string* dotted) { return gConnectWindowCalls.localAddress(dotted); },
    .udpPortFree = [](const std::string& dotted, uint16_t port) {
      return gConnectWindowCalls.udpPortFree(dotted, port);
    },
};

// Alt keys reach the main window; a double click on a mode button goes on
// as OK (the button class itself reports only clicks).
LRESULT ConnectButtonProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) SkinPassToMainWindow(message, wParam, lParam);
  // Until the first SubclassWindow result is stored there is no earlier procedure to call, so such
  // messages go to DefWindowProc.
  const LRESULT result = gConnect.buttonProc ? CallWindowProc(gConnect.buttonProc, hwnd, message, wParam, lParam)
                                             : DefWindowProc(hwnd, message, wParam, lParam);
  if (message == WM_LBUTTONDBLCLK && gConnect.window != 0) {
    const int id = GetDlgCtrlID(hwnd);
    // The command is posted, not sent, because it may close the window and destroy this very
    // button. Posting lets the button's procedure return first.
    PostMessage(gConnect.window, WM_COMMAND, MAKEWPARAM(id, kConnectDoubleClick), 0);
  }
  return result;
}

void ConnectClose() {
  // DestroyWindow delivers WM_DESTROY before it returns, so by then ConnectDestroyed has run and
  // gConnect.window is 0. A second call does nothing.
  if (gConnect.window != 0) DestroyWindow(gConnect.window);
}

void ConnectRedrawModes() {
  for (int i = 0; i < 4; ++i) InvalidateRect(gConnect.buttons[i].GetHwnd(), nullptr, false);
  // The description follows gNetMode too, so it has to be redrawn together with the mode buttons.
  InvalidateRect(gConnect.buttons[kConnectDescriptionIndex].GetHwnd(), nullptr, false);
}

// A mode button shows its chosen picture while its mode is the current one.
void ConnectDrawMode(int index, const DRAWITEMSTRUCT* item) {
  const SkinButton& b = gConnect.buttons[index];
  const bool chosen = kConnectButtons[index].mode == gNetMode;
  // The "pressed" picture stands here for a mode that is not chosen; whether the mouse holds the
  // button down plays no part.
  DibPictureDraw(chosen ? b.normal() : b.pressed(), item->hDC, 0, 0);
}

void ConnectDrawDescription(const DRAWITEMSTRUCT* item) {
  DibPictureDraw(gConnect.buttons[kConnectDescriptionIndex].normal(), item->hDC, 0, 0);
  // The texts are indexed by mode value, not by button position. A mode outside the four gets the
  // picture alone, and this check also keeps the index within the array.
  if (gNetMode < 0 || gNetMode > kNetModeLanIpx) return;
  const HGDIOBJ old = SelectObject(item->hDC, gConnect.descriptionFont);
  SetTextColor(item->hDC, RGB(255, 255, 255));
  SetBkMode(item->hDC, TRANSPARENT);
  Rect r{15, 12, 400, 150};
  DrawTextA(item->hDC, gConnect.descriptions[static_cast<size_t>(gNetMode)].c_str(), -1, &r, DT_WORDBREAK);
  // The context belongs to the sender of the message, so its old font goes back. It also keeps
  // descriptionFont from staying selected when it is deleted later.
  SelectObject(item->hDC, old);
}

void ConnectCommandRun(HWND hwnd, uint16_t id, uint16_t notification) {
  const ConnectOutcome out = ConnectCommandDo(id, notification, kConnectMachine);
  // The sound comes first because several of the outcomes below destroy the window.
  if (out.sound) gConnectWindowCalls.playButtonSound();
  switch (out.kind) {
    case ConnectOutcome::kNothing: return;
    case ConnectOutcome::kRedraw: ConnectRedrawModes(); return;
    case ConnectOutcome::kPortTaken: {
      // The port number is filled into the menu text, and the local string keeps the result alive
      // while the box is open. Afterwards the window is still there with its mode unchanged, so
      // the player can choose again.
      const std::string text = FillLine(MenuText(kConnectTextPortTaken), {out.port});
      SkinMessageBoxShowOk(hwnd, text.c_str(), kSkinInfoColour);
      return;
    }
    case ConnectOutcome::kCancelled:
      gConnectWindowCalls.frontEndResult(2);
      gConnectWindowCalls.sockCleanup();
      ConnectClose();
      gConnectWindowCalls.netMenuClose();
      return;
    // From here on hwnd is a destroyed window. This case and the next three may only call the
    // opener and return.
    case ConnectOutcome::kOpenLogin: ConnectClose(); gConnectWindowCalls.openLogin(); return;
    case ConnectOutcome::kOpenPeer: ConnectClose(); gConnectWindowCalls.openPeer(); return;
    case ConnectOutcome::kOpenServerList: ConnectClose(); gConnectWindowCalls.openServerList(); return;
    case ConnectOutcome::kOpenLanName: ConnectClose(); gConnectWindowCalls.openLanName(); return;
  }
}

void ConnectDestroyed() {
  // Restore needs the window handle, so it runs before the handle is cleared at the end.
  gConnect.dialog.Restore(gConnect.window);
  DibPictureFree(gConnect.background);
  for (std::string& d : gConnect.descriptions) d.clear();
  // WM_DESTROY reaches a parent while its children still exist, so the buttons can be taken down
  // here, ahead of the fonts deleted below.
  for (SkinButton& b : gConnect.buttons) b.Destroy();
  for (HFONT* f : {&gConnect.font, &gConnect.descriptionFont}) {
    if (*f != nullptr) DeleteObject(*f);
    *f = nullptr;
  }
  gConnect.window = 0;
}

std::string ConnectDescription(uint32_t member) {
  ArchiveReader reader;
  // A text that cannot be loaded becomes an empty string, so its mode shows no description but the
  // window still opens. The returned string is a copy, since the loaded buffer is freed on return.
  const std::unique_ptr<uint8_t[]> text = LoadTextMember(reader, kUiArchive, member);
  return text ? std::string(MemberText(text)) : std::string();
}

}  // namespace

HWND ConnectWindow() { return gConnect.window; }

LRESULT ConnectWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  // Message box requests are tried before everything else; one that is handled never reaches the
  // switch.
  if (SkinMessageBoxRequest(hwnd, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_COMMAND:
      // The low word is the control or accelerator id and the high word the notification, which is
      // how the posted double click is recognised.
      ConnectCommandRun(hwnd, LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_PAINT:
      SkinPaintBackground(hwnd, gConnect.background);
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr) return 0;
      // The item is matched by its window handle. Mode buttons and the description have their own
      // drawing because they depend on gNetMode; OK and Cancel use the skin button's.
      for (int i = 0; i < 7; ++i) {
        if (item->hwndItem != gConnect.buttons[i].GetHwnd()) continue;
        if (kConnectButtons[i].mode >= 0) ConnectDrawMode(i, item);
        else if (i == kConnectDescriptionIndex) ConnectDrawDescription(item);
        else gConnect.buttons[i].Draw(item);
      }
      return 1;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
      // For these messages wParam is the control's device context and the result is the brush for
      // its background. The null brush paints nothing, so the picture behind stays visible.
      return SkinControlColours(wParam, kSkinInfoColour, NULL_BRUSH);
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      SkinPassToMainWindow(message, wParam, lParam);
      return 0;
    case WM_DESTROY:
      // gConnect.window is assigned only after SkinWindowOpen returns. A window destroyed before
      // that does not match, and nothing is released on its behalf.
      if (hwnd == gConnect.window) ConnectDestroyed();
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool ConnectWindowCreate(HWND parent, uintptr_t instance) {
  // There is only one gConnect, so an open window must release its resources before they are
  // loaded anew.
  ConnectClose();
  gConnectWindowCalls.loadIcons();
  // The settings are loaded and the mode is settled before any button can be drawn from gNetMode.
  ConnectOpen();
  LayoutTable layout;
  // Eight rectangles are needed: number 0 for the window and 1 to 7 for the controls. The check
  // comes before the window is made, so a bad layout leaves nothing to undo.
  if (!layout.LoadFromArchive(kUiArchive, kConnectLayout) || layout.Count() < 8) {
    std::fprintf(stderr, "fenhold: %s member %u: no layout of 7 controls for the Connect window\n", kUiArchive,
                 kConnectLayout);
    return false;
  }
  gConnect.window = SkinWindowOpen(kConnectClass, ConnectWindowProc, parent, instance, *layout.GetRect(0),
                                   gConnectWindowCalls.fullScreen());
  if (gConnect.window == 0) return false;
  for (int i = 0; i < 4; ++i) gConnect.descriptions[i] = ConnectDescription(kConnectDescriptionMembers[i]);
  for (int i = 0; i < 7; ++i) {
    const LayoutRect r = *layout.GetRect(i + 1);
    const HWND button = gConnect.buttons[i].Create(gConnect.window, kConnectButtons[i].caption, kConnectButtons[i].id,
                                                   r.x, r.y, r.width, r.height);
    if (button == 0) {
      std::fprintf(stderr, "fenhold: button %d of the Connect window cannot be made\n", kConnectButtons[i].id);
      return false;
    }
    // One field serves all seven buttons and is overwritten on each pass. This holds only while
    // they all had the same procedure before; a button of another class would need a field of its
    // own.
    gConnect.buttonProc = SubclassWindow(button, ConnectButtonProc);
  }
  // The description is a button only so that it can be owner-drawn. Disabled, it takes no clicks
  // and no focus.
  EnableWindow(gConnect.buttons[kConnectDescriptionIndex].GetHwnd(), false);
  gConnect.font = SkinFont(-12);
  gConnect.descriptionFont = SkinFont(-11);
  SendMessage(gConnect.window, WM_SETFONT, reinterpret_cast<WPARAM>(gConnect.font), 0);
  SendMessage(gConnect.buttons[kConnectDescriptionIndex].GetHwnd(), WM_SETFONT,
              reinterpret_cast<WPARAM>(gConnect.descriptionFont), 0);
  gConnect.dialog.Become(gConnect.window, CreateAcceleratorTable(kConnectAccelerators));
  // Member 0 is a picture here, not the kit's "no picture".
  DibPictureFree(gConnect.background);
  DibPictureLoadArchiveEntry(gConnect.background, kUiArchive, kConnectBackground);
  gConnect.buttons[kConnectDescriptionIndex].LoadImages(kConnectDescriptionPicture, 0);
  gConnect.buttons[kConnectOkIndex].LoadImages(kConnectOkPictures[0], kConnectOkPictures[1]);
  gConnect.buttons[kConnectCancelIndex].LoadImages(kConnectCancelPictures[0], kConnectCancelPictures[1]);

  if (!gConnectWindowCalls.listProviders()) {
    // The call returns only when the box is answered, so the mode pictures below are loaded after
    // that. Creation then goes on and still succeeds.
    SkinMessageBoxShowOk(gConnect.window, MenuText(kConnectTextNoSessions), kSkinInfoColour);
  }
  // The modem and serial slots are emptied after the listing, because the listing fills the
  // provider slots and would undo an earlier reset.
  gNetProviders[kNetModeModem] = NetGuid{};
  gNetProviders[kNetModeSerial] = NetGuid{};
  for (int i = 0; i < 4; ++i) {
    const ConnectModeImages images = ConnectImagesOf(kConnectButtons[i].mode);
    if (NetModeAvailable(kConnectButtons[i].mode)) {
      gConnect.buttons[i].LoadImages(images.chosen, images.other);
    } else {
      // An unavailable mode gets the same picture twice, so ConnectDrawMode need not ask about
      // availability. For IPX that is 6 and 6, against 4 and 5 when it is available.
      gConnect.buttons[i].LoadImages(images.unavailable, images.unavailable);
    }
  }
  // The pictures were loaded after the buttons became windows, so a redraw is asked for to replace
  // what may have been painted without them.
  ConnectRedrawModes();
  gLobbyConnection.ResetCounters();
  gConnectWindowCalls.setLobbyTarget(0);
  SessionHeaderInit(gConnectWindowCalls.gameVersion());
  return true;
}
