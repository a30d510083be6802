/*
 * Asks for the player's name and carries it on to the list of games. Creation builds one window
 * from an archive layout into a single shared record, and the window procedure passes commands,
 * drawing and destruction to helpers that work on that record. OK runs its checks in a fixed order
 * and closes the window only when they pass; if the list then cannot open, the name window is made
 * again. Destruction hands the accelerator keys back and frees the fonts and pictures, so a
 * half-built window is cleared the same way as a finished one.
 */
#include "multiplayer/lists/lan_name_window.h"

#include <cstring>

#include "game/shell/setup/setup_data.h"
#include "multiplayer/lists/lan_game_window.h"
#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/room/room_records.h"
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
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/gdi/dib_picture.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/text/text_member.h"

using namespace plat;

namespace {

constexpr char kLanBroadcast[] = "255.255.255.255";  // the default discovery address

constexpr char kNameClass[] = "IPX";
constexpr uint32_t kNoProviderText = 86, kNoConnectionText = 87, kListFailedText = 88, kEmptyNameText = 89;
constexpr uint16_t kNameBackground = 77, kInfoPicture = 78, kOkPictures[2] = {79, 80}, kCancelPictures[2] = {81, 82};

// Each key arrives as a WM_COMMAND with the identifier in its entry, so Escape and Alt+C take the
// same branch as a click on Cancel. Alt+N belongs to no button and only moves the focus to the
// name field.
constexpr ACCEL kNameKeys[] = {
    {FVIRTKEY | FALT, 'C', kLanNameCancel}, {FVIRTKEY | FALT, 'N', kLanNameFocus},
    {FVIRTKEY | FALT, 'O', kLanNameOk},     {FVIRTKEY, VK_ESCAPE, kLanNameCancel},
    {FVIRTKEY, VK_RETURN, kLanNameOk},
};

// Holds the state of one window at a time. The window handle is 0 while none exists, and creation
// relies on that to know whether an earlier one must go first.
struct LanNameState {
  HWND window = 0, edit = 0, info = 0;
  SkinButton ok, cancel;
  DibPicture background, infoPicture;
  std::string infoText;
  HFONT font = nullptr, infoFont = nullptr;
  ListKitAccelerators keys;
};
LanNameState gName;

// Each failed check shows its box over the still open window and returns, so the player can
// correct the cause and press OK again. Nothing is stored until all the checks have passed.
void NameOk() {
  gGameListCalls.playButtonSound();
  const HWND window = gName.window;
  if (!NetModeAvailable(kNetModeLanIpx)) {
    ListKitBox(window, WM_SKIN_SHOW_OK, MenuText(kNoProviderText), kListRed);
    return;
  }
  // The connection is made before the name is looked at, so an empty name is reported only once a
  // connection has been accepted.
  if (!LanConnectionInit(&gNetPlayState)) {
    ListKitBox(window, WM_SKIN_SHOW_OK, MenuText(kNoConnectionText), kListRed);
    return;
  }
  const std::string name(cp949::CutToBytes(GetWindowText(gName.edit), kLanNameMax - 1));
  if (name.empty()) {
    ListKitBox(window, WM_SKIN_SHOW_OK, MenuText(kEmptyNameText), kListText);
    SetFocus(gName.edit);
    return;
  }
  // The copy below brings no closing zero, so the field is cleared first. Without that, "Bob"
  // written over "Robert" would read "Bobert".
  std::memset(gSessionHeader.name, 0, sizeof gSessionHeader.name);
  std::memcpy(gSessionHeader.name, name.data(), name.size());
  std::memset(gSetupData.lanName, 0, sizeof gSetupData.lanName);
  std::memcpy(gSetupData.lanName, name.data(), name.size());
  // The setup block must already hold the new name when it is written, so this call stays below
  // the copy.
  gGameListCalls.setupWrite();
  // Destroying the window first runs NameDestroyed, which gives back the accelerator slots before
  // the next window is made. The name was copied out of the edit field earlier, since that control
  // goes too.
  DestroyWindow(window);
  if (IpxGameWindowCreate(gAppContext.mainWindow, 0, nullptr)) return;
  // Without a list, the player is destroyed and its identifier cleared before the name window
  // returns, so the next OK does not start with the old identifier.
  NetPlayDestroyPlayer(&gNetPlayState);
  gNetPlayState.localPlayer = 0;
  // The box belongs to the window just created, so its handle is read from gName; the local handle
  // names the destroyed one.
  if (IpxNameWindowCreate(gAppContext.mainWindow, 0, nullptr))
    ListKitBox(gName.window, WM_SKIN_SHOW_OK, MenuText(kListFailedText), kListText);
}

// The text is drawn over the picture with a transparent background, so the picture shows between
// the letters. It wraps inside an area 311 wide and 106 high, and DT_NOPREFIX keeps an ampersand
// as a plain character. The previous font is selected back because infoFont must not stay in the
// device context when it is deleted.
void DrawInfo(const DRAWITEMSTRUCT* item) {
  DibPictureDraw(gName.infoPicture, item->hDC, 0, 0);
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, RGB(255, 255, 255));
  const HGDIOBJ old = SelectObject(item->hDC, gName.infoFont);
  Rect r{15, 12, 326, 118};
  DrawTextA(item->hDC, gName.infoText.c_str(), -1, &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(item->hDC, old);
}

// Also runs for a window whose controls failed, before any keys or fonts were set up: Restore then
// returns at once and null fonts are skipped. Fonts are set to null after deletion so that a later
// pass cannot delete them twice.
void NameDestroyed() {
  gName.keys.Restore();
  gName.ok.Destroy();
  gName.cancel.Destroy();
  DibPictureFree(gName.background);
  DibPictureFree(gName.infoPicture);
  for (HFONT* f : {&gName.font, &gName.infoFont}) {
    if (*f != nullptr) DeleteObject(*f);
    *f = nullptr;
  }
  gName.window = gName.edit = gName.info = 0;
}

}  // namespace

bool LanConnectionInit(NetPlayState* state) {
  for (const NetProviderNode& p : gNetProviderList) {
    if (!(p.serviceProvider == DPSPGUID_IPX)) continue;
    // The network settings may name where the list asks for games (a
    // network without broadcast); else the connection as it was listed.
    const std::vector<uint8_t> connection =
        gNetSettings.lanDiscoveryPort == 0
            ? p.connection
            : MakeConnectionAddress(p.serviceProvider,
                                    gNetSettings.lanDiscoveryAddress.empty() ? kLanBroadcast
                                                                             : gNetSettings.lanDiscoveryAddress.c_str(),
                                    gNetSettings.lanDiscoveryPort);
    // A refusal does not end the search; the loop goes on to the next IPX entry.
    if (NetPlayInitConnection(connection.data(), static_cast<uint32_t>(connection.size()), state) == DP_OK)
      return true;
  }
  return false;
}

HWND IpxNameWindow() { return gName.window; }

LRESULT IpxNameWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  // Requests that the message box code takes end here and do not reach the switch.
  if (SkinMessageBoxRequest(hwnd, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kLanNameOk: NameOk(); return 0;
        case kLanNameCancel:
          gGameListCalls.playButtonSound();
          DestroyWindow(hwnd);
          gGameListCalls.openConnect();
          return 0;
        case kLanNameFocus: SetFocus(gName.edit); return 0;
        default: return 0;
      }
    case WM_PAINT:
      SkinPaintBackground(hwnd, gName.background);
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr) return 0;
      if (item->hwndItem == gName.info) DrawInfo(item);
      else if (item->hwndItem == gName.ok.GetHwnd()) gName.ok.Draw(item);
      else if (item->hwndItem == gName.cancel.GetHwnd()) gName.cancel.Draw(item);
      // A nonzero answer tells the system that the item has been drawn.
      return 1;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return ListKitColours(wParam, kListText, false, BLACK_BRUSH);
    case WM_CTLCOLORBTN:
      return ListKitColours(wParam, kListText, false, BLACK_BRUSH);
    case WM_DESTROY:
      // Only the recorded window may clear the shared state. The handle is recorded after
      // ListKitWindow returns, so a window destroyed while still being created clears nothing.
      if (hwnd == gName.window) NameDestroyed();
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool IpxNameWindowCreate(HWND parent, uintptr_t, void*) {
  // Destroying an earlier window empties gName through WM_DESTROY, so this must happen before any
  // field is filled below.
  if (gName.window != 0) DestroyWindow(gName.window);
  LayoutTable layout;
  // Entry 0 is the window and entries 1 to 4 are its controls. The check for more than 4 entries
  // covers the indexes that the lambda dereferences without a test.
  if (!ListKitLayout(layout, kLanNameLayout, 4, kNameClass)) return false;
  auto at = [&](int32_t i) { return *layout.GetRect(i); };
  gName.window = ListKitWindow(kNameClass, kNameClass, IpxNameWindowProc, at(0), parent);
  if (gName.window == 0) return false;
  gName.edit = ListKitChild(gName.window, "edit", ES_LEFT | ES_AUTOHSCROLL, at(1), kLanNameEdit);
  gName.info = ListKitChild(gName.window, "button", BS_OWNERDRAW | WS_DISABLED, at(2), kLanNameInfo);
  const LayoutRect okRect = at(3), cancelRect = at(4);
  const HWND ok = gName.ok.Create(gName.window, "&OK", kLanNameOk, okRect.x, okRect.y, okRect.width, okRect.height);
  const HWND cancel = gName.cancel.Create(gName.window, "&Cancel", kLanNameCancel, cancelRect.x, cancelRect.y,
                                          cancelRect.width, cancelRect.height);
  if (gName.edit == 0 || gName.info == 0 || ok == 0 || cancel == 0) {
    std::fprintf(stderr, "fenhold: a control of the %s window cannot be made\n", kNameClass);
    // WM_DESTROY runs inside this call and resets gName, so a false result leaves no window
    // recorded.
    DestroyWindow(gName.window);
    return false;
  }
  for (HWND c : {gName.edit, gName.info, ok, cancel}) ListKitSubclass(c);
  SendMessage(gName.edit, EM_LIMITTEXT, kLanNameMax, 0);
  gName.font = ListKitFont(-12);
  gName.infoFont = ListKitFont(-11);
  SendMessage(gName.window, WM_SETFONT, reinterpret_cast<WPARAM>(gName.font), 0);
  SendMessage(gName.edit, WM_SETFONT, reinterpret_cast<WPARAM>(gName.font), 0);
  SendMessage(gName.info, WM_SETFONT, reinterpret_cast<WPARAM>(gName.infoFont), 0);
  // The keys are taken only after the controls exist, so a failed creation leaves the previous
  // window's accelerators in place.
  gName.keys.Install(gName.window, kNameKeys);
  gName.ok.LoadImages(kOkPictures[0], kOkPictures[1]);
  gName.cancel.LoadImages(kCancelPictures[0], kCancelPictures[1]);
  SkinLoadPicture(gName.background, kNameBackground);
  SkinLoadPicture(gName.infoPicture, kInfoPicture);
  ArchiveReader reader;
  const std::unique_ptr<uint8_t[]> text = LoadTextMember(reader, kUiArchive, kLanNameInfoText);
  // If the text member cannot be loaded, the panel shows its picture alone and the window still
  // opens.
  gName.infoText = text ? MemberText(text) : "";

  // The length is bounded by the field, because a name that fills it has no closing zero. An empty
  // field falls back to the system's user name.
  std::string proposed(gSetupData.lanName, strnlen(gSetupData.lanName, sizeof gSetupData.lanName));
  if (proposed.empty()) proposed = gGameListCalls.userName();
  proposed = std::string(cp949::CutToBytes(proposed, kLanNameMax));
  SetWindowText(gName.edit, proposed);
  // Selects the whole proposal, so the first key typed replaces it.
  SendMessage(gName.edit, EM_SETSEL, 0, -1);
  SetFocus(gName.edit);
  return true;
}
