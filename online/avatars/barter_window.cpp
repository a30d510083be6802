/*
 * Shows the trade held in gBarter and turns clicks, timer ticks and lobby messages into calls on
 * it. BarterWindowCreate starts a new trade, builds the controls and, last, points the lobby's
 * messages here. BarterWindowProc then hands commands, ticks and replies to handlers, which change
 * gBarter and repaint the controls from it. Handles, pictures and the font sit in the single gBW,
 * so there is one barter window at a time. EndBarter and WM_SKIN_CANCEL move the lobby target away
 * before destroying the window, and WM_DESTROY releases what gBW holds.
 */
#include "online/avatars/barter_window.h"

#include <cstdio>
#include <string>

#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/notice_popup.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/window_parts.h"
#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_strips.h"
#include "online/avatars/avatar_window_kit.h"
#include "online/avatars/barter_state.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/controls/controls.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/timers.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/gdi/dib_picture.h"
#include "w95_lib/gdi/strip_picture.h"
#include "w95_lib/net/sock_services.h"
#include "w95_lib/text/line_fill.h"
#include "world/items/item_table.h"

using namespace plat;

namespace {

constexpr char kBarterClass[] = "Barter";
constexpr uint16_t kBarterBackground = 298, kBarterSlotSelected = 299, kBarterSlotNormal = 300;
// The button table loads 310 for the light as well, so it starts dark until ShowReady swaps the
// picture.
constexpr uint16_t kReadyDark = 310, kReadyLit = 309;
constexpr uint32_t kBarterItemNameLine = 248, kBarterItemTextLine = 249, kPartnerLine = 250, kPartnerTextLine = 251;
// Ten digits are enough for the largest 32-bit amount, 2147483647. The limit is set on the edit
// and applied again in GoldText.
constexpr size_t kGoldEditMax = 10;

// `item` is the button's rectangle in the layout, `id` the control id that comes back in
// WM_COMMAND and WM_DRAWITEM. The first row puts insert at rectangle 20, with picture 301 when up
// and 302 when pressed.
struct BarterButtonSpec {
  int item, id;
  const char* caption;
  uint16_t normal, pressed;
};
// The order matters: row i belongs to gBW.buttons[i]. The ready light has the same picture twice,
// so a click does not change its look.
constexpr BarterButtonSpec kBarterButtons[] = {
    {20, kBarterInsert, "insert", 301, 302}, {21, kBarterDeleteButton, "delete", 303, 304},
    {24, kBarterOk, "ok", 305, 306},         {25, kBarterCancel, "cancel", 307, 308},
    {26, kBarterReadyLight, "readyok", 310, 310}, {27, kBarterClose, "close", 311, 312},
};
constexpr size_t kBarterButtonCount = std::size(kBarterButtons);

// `window` is 0 while no barter is open. In `offers`, 0-3 are the own slots and 4-7 the partner's,
// the same numbering BarterSelectSlot takes.
struct BarterWindowState {
  HWND window = 0, returnWindow = 0, name = 0, gold = 0, goldEdit = 0, partnerGold = 0;
  SkinButton buttons[kBarterButtonCount];
  SkinButton itemPanel, partnerPanel, inventory[9], offers[2 * MAX_BARTER_SLOT];
  DibPicture background, selected, normal;
  IconStripPicture icons;
  int32_t iconFrames = 0;
  HFONT font = nullptr;
  ListKitAccelerators keys;
};
BarterWindowState gBW;

// An id outside the table yields the first button, insert, so callers must pass an id that
// kBarterButtons lists.
SkinButton& Button(int id) {
  for (size_t i = 0; i < kBarterButtonCount; ++i)
    if (kBarterButtons[i].id == id) return gBW.buttons[i];
  return gBW.buttons[0];
}

std::string GoldText() { return GetWindowText(gBW.goldEdit).substr(0, kGoldEditMax); }

void ShowGold() { SetWindowText(gBW.gold, std::to_string(gMyAvatarInfo.gold)); }

// The handle is 0 until the button is made, and Win32 takes a null handle in InvalidateRect to
// mean every window, hence the test.
void BarterRedraw(SkinButton& b) {
  if (b.GetHwnd() != 0) InvalidateRect(b.GetHwnd(), nullptr, false);
}

void RedrawAll() {
  for (SkinButton& b : gBW.inventory) BarterRedraw(b);
  for (SkinButton& b : gBW.offers) BarterRedraw(b);
  BarterRedraw(gBW.itemPanel);
}

// Both the normal and the pressed picture are replaced; otherwise the light would show the old
// state while held down.
void ShowReady() {
  const uint16_t image = gBarter.ready ? kReadyLit : kReadyDark;
  Button(kBarterReadyLight).LoadImages(image, image);
  BarterRedraw(Button(kBarterReadyLight));
}

void BarterPopup(HWND owner, const std::string& text) { NoticePopupShow(owner, 0, text.c_str(), kListText, false, 0, 0); }

// After an offer went out or was refused: the edit shows the last amount
// sent when the offer was refused.
void Offered(uint32_t line) {
  if (line != 0) {
    BarterPopup(gBW.window, MenuText(line));
    // In Win32, setting the text of a single-line edit raises EN_CHANGE, so this can run
    // BarterGoldEdited just as typing does. ShowReady therefore comes after it, to draw the
    // readiness that is left.
    SetWindowText(gBW.goldEdit, std::to_string(gBarter.lastSentGold));
  }
  ShowReady();
  RedrawAll();
}

// The reset comes first because it sets lastSentGold to 0, which the edit then shows. The own gold
// is written again since the replies that lead here can change it.
void ResetShown() {
  BarterReset();
  SetWindowText(gBW.goldEdit, std::to_string(gBarter.lastSentGold));
  ShowGold();
  ShowReady();
  RedrawAll();
}

// The lobby is pointed at the return window before this one is destroyed, so no lobby message is
// aimed at a dead handle. Focus is asked for only when the barter was opened from the lobby window
// itself.
void EndBarter() {
  const HWND back = gBW.returnWindow;
  gGameListCalls.setLobbyTarget(back);
  DestroyWindow(gBW.window);
  if (back != 0 && back == gGameListCalls.lobbyWindow()) gGameListCalls.lobbyFocus();
}

void BarterLobbyNotify(WPARAM wParam, LPARAM lParam) {
  if (WSAGETSELECTEVENT(lParam) == FD_CLOSE) return AvatarKitLobbyLost(gBW.window);
  const std::span<const uint8_t> waiting = LobbyLinkPeek();
  const LobbyCut cut = LobbyCutReceived(waiting);
  // Only the first whole packet is judged, even when more bytes are waiting. An incomplete one
  // gives a default reply of kind None and so takes the same path as a packet that is not the
  // barter's.
  const BarterReply r = cut.status == LobbyCut::kPacket ? BarterReceive(waiting.first(cut.size)) : BarterReply{};
  switch (r.kind) {
    case BarterReply::Reset: ResetShown(); return;
    case BarterReply::PartnerOffer:
      SetWindowText(gBW.partnerGold, std::to_string(gBarter.partnerGold));
      ShowReady();
      RedrawAll();
      return;
    case BarterReply::Ready: ShowReady(); return;
    case BarterReply::Ended: {
      const HWND lobby = gGameListCalls.lobbyWindow();
      // The lobby window owns the popup when there is one, because this window is destroyed next
      // and a Win32 window takes its owned windows with it.
      BarterPopup(lobby != 0 ? lobby : gBW.window, MenuText(r.line));
      EndBarter();
      return;
    }
    case BarterReply::Notice: {
      const HWND lobby = gGameListCalls.lobbyWindow();
      BarterPopup(lobby != 0 ? lobby : gBW.window, FillLine(MenuText(r.line), {r.name}));
      return;
    }
    case BarterReply::Ignored: return;
    case BarterReply::None:
      // The lobby window gets the message with its parameters unchanged and handles it as if it
      // had come there directly. Ignored replies, by contrast, stop here.
      if (const HWND lobby = gGameListCalls.lobbyWindow()) SendMessage(lobby, kListLobbyMessage, wParam, lParam);
      return;
  }
}

void BarterCommand(uint16_t id, uint16_t code) {
  uint32_t line = 0;
  // The gold edit is dealt with before the button sound, so typing is silent. Only EN_CHANGE
  // counts; its focus and other notifications do nothing.
  if (id == kBarterGoldEdit) {
    if (code == EN_CHANGE) {
      BarterGoldEdited();
      ShowReady();
    }
    return;
  }
  // The shown edits' own notifications are no commands.
  if (id == kBarterOwnName || id == kBarterOwnGold || id == kBarterPartnerGold) return;
  gGameListCalls.playButtonSound();
  switch (id) {
    case kBarterInsert:
      // False with `line` still 0 means that nothing was inserted, sent or refused, so nothing
      // needs redrawing. The call runs before `line` is tested, as || goes left to right.
      if (BarterInsert(GoldText(), line) || line != 0) Offered(line);
      return;
    case kBarterDeleteButton:
      if (BarterDelete(GoldText(), line) || line != 0) Offered(line);
      return;
    case kBarterOk: BarterSendReady(); return;
    // Cancel keeps the window open: it sends the current offer with the gold typed, and a refusal
    // shows its popup line through Offered.
    case kBarterCancel: Offered(BarterSendOffer(GoldText())); return;
    case kBarterClose:
      BarterSendClose();
      EndBarter();
      return;
    default: break;
  }
  // The slot is the distance from the first id: 10105 is inventory slot 2, and 10117 is offer slot
  // 5, the partner's second. Ids that match neither range, such as the panels, only cause the
  // repaint below.
  if (id >= kBarterInventoryFirst && id < kBarterInventoryFirst + MAX_INVENTORY_SLOT)
    BarterSelectInventorySlot(id - kBarterInventoryFirst);
  else if (id >= kBarterOfferFirst && id < kBarterOfferFirst + 2 * MAX_BARTER_SLOT)
    BarterSelectSlot(id - kBarterOfferFirst);
  RedrawAll();
}

// The icon of a real item whose frame the strip holds.
void DrawIcon(HDC dc, int32_t item, int32_t x, int32_t y) {
  const ItemRecord* r = ItemFind(item);
  if (r != nullptr) AvatarStripDraw(gBW.icons, gBW.iconFrames, dc, x, y, r->icon);
}

// The item panel changes its text and needs `fill` to wipe the old one. The partner panel passes
// false and draws its text over what is already there.
void DrawPanelText(const DRAWITEMSTRUCT* item, const std::string& first, const std::string& second, bool fill) {
  if (fill) FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  AvatarKitPanelText(item->hDC, item->rcItem, {first, second});
}

void BarterDrawItem(const DRAWITEMSTRUCT* item) {
  const HDC dc = item->hDC;
  const int id = static_cast<int>(item->CtlID);
  for (size_t i = 0; i < kBarterButtonCount; ++i)
    if (kBarterButtons[i].id == id) return gBW.buttons[i].Draw(item);
  if (id == kBarterItemPanel) {
    // With no item shown (a finished swap takes it away) the panel is
    // emptied, so it no longer describes an item that has gone.
    const ItemRecord* r = ItemFind(gBarter.shownItem);
    if (r == nullptr) {
      FillRect(dc, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      return;
    }
    DrawPanelText(item, FillLine(MenuText(kBarterItemNameLine), {r->name}), FillLine(MenuText(kBarterItemTextLine), {r->description}),
                  true);
    return;
  }
  if (id == kBarterPartnerPanel) {
    // Each text is bounded by its own 32 bytes, so a name that fills its half without a terminator
    // stops there and does not run into the second text.
    const std::string first(gBarter.partnerInfo, strnlen(gBarter.partnerInfo, 32));
    const std::string second(gBarter.partnerInfo + 32, strnlen(gBarter.partnerInfo + 32, 32));
    DrawPanelText(item, FillLine(MenuText(kPartnerLine), {first}), FillLine(MenuText(kPartnerTextLine), {second}),
                  false);
    return;
  }
  if (id >= kBarterOfferFirst && id < kBarterOfferFirst + MAX_BARTER_SLOT) {
    const int32_t s = id - kBarterOfferFirst;
    DibPictureDraw(s == gBarter.offerSlot ? gBW.selected : gBW.normal, dc, 0, 0);
    const int32_t offered = gBarter.own[s];
    // The own offer holds inventory slots, not items: with own[1] at 4, the second slot shows
    // whatever item inventory[4] holds. The range test also keeps out the -1 of an empty slot.
    if (offered >= 0 && offered < MAX_INVENTORY_SLOT) DrawIcon(dc, gMyAvatarInfo.inventory[offered], 1, 1);
    return;
  }
  if (id >= kBarterOfferFirst + MAX_BARTER_SLOT && id < kBarterOfferFirst + 2 * MAX_BARTER_SLOT) {
    // The partner's offer holds item numbers directly. Id 10118 gives 10118 - 10112 - 4 = 2, the
    // third partner slot; an item the table lacks is drawn as an empty slot.
    const int32_t partnerItem = gBarter.partner[id - kBarterOfferFirst - MAX_BARTER_SLOT];
    if (partnerItem > 0 && ItemFind(partnerItem) != nullptr) DrawIcon(dc, partnerItem, 1, 1);
    else DibPictureDraw(gBW.normal, dc, 0, 0);
    return;
  }
  if (id >= kBarterInventoryFirst && id < kBarterInventoryFirst + MAX_INVENTORY_SLOT) {
    const int32_t k = id - kBarterInventoryFirst;
    DibPictureDraw(k == gBarter.inventorySlot ? gBW.selected : gBW.normal, dc, 0, 0);
    // An offered item is left out here and shown in the offer slot instead, so it is seen in one
    // place at a time.
    if (gMyAvatarInfo.inventory[k] >= 1 && !BarterIsOffered(k)) DrawIcon(dc, gMyAvatarInfo.inventory[k], 1, 1);
  }
}

// Also runs for a window whose creation failed halfway, so each release must cope with a control
// or picture that was never made. The handles are zeroed last: KillTimer still needs the window,
// and 0 then tells BarterWindow and the next create that none is open.
void BarterDestroyed() {
  gBW.keys.Restore();
  KillTimer(gBW.window, kBarterTimer);
  for (SkinButton& b : gBW.buttons) b.Destroy();
  for (SkinButton& b : gBW.inventory) b.Destroy();
  for (SkinButton& b : gBW.offers) b.Destroy();
  gBW.itemPanel.Destroy();
  gBW.partnerPanel.Destroy();
  for (DibPicture* p : {&gBW.background, &gBW.selected, &gBW.normal}) DibPictureFree(*p);
  gBW.icons.Free();
  if (gBW.font != nullptr) DeleteObject(gBW.font);
  gBW.font = nullptr;
  gBW.window = gBW.name = gBW.gold = gBW.goldEdit = gBW.partnerGold = 0;
}

bool BarterButton(SkinButton& b, const char* caption, int id, const LayoutRect& r) {
  return AvatarKitButton(gBW.window, b, caption, id, r);
}

}  // namespace

HWND BarterWindow() { return gBW.window; }

LRESULT BarterWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (SkinMessageBoxRequest(hwnd, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_COMMAND: BarterCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case kListLobbyMessage: BarterLobbyNotify(wParam, lParam); return 0;
    case WM_TIMER:
      if (wParam == kBarterTimer) {
        uint32_t line = 0;
        if (BarterTick(GoldText(), line) || line != 0) Offered(line);
      }
      return 0;
    // This way out does not go back to the return window: the login is cleared and the connect
    // window opened once this one is gone.
    case WM_SKIN_CANCEL:
      gGameListCalls.setLobbyTarget(0);
      gGameListCalls.clearLoggedIn();
      DestroyWindow(hwnd);
      gGameListCalls.openConnect();
      return 0;
    case WM_PAINT: SkinPaintBackground(hwnd, gBW.background); return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item != nullptr) BarterDrawItem(item);
      return 1;
    }
    case WM_CTLCOLOREDIT: return ListKitColours(wParam, RGB(255, 255, 255), false, BLACK_BRUSH);
    // In Win32 disabled edits ask for their colours with this message, so the names and amounts
    // that are only shown come out yellow and the gold edit white.
    case WM_CTLCOLORSTATIC: return ListKitColours(wParam, RGB(255, 255, 0), false, BLACK_BRUSH);
    case WM_CTLCOLORBTN: return ListKitColours(wParam, kListText, false, NULL_BRUSH);
    case WM_DESTROY:
      if (hwnd == gBW.window) BarterDestroyed();
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool BarterWindowCreate(HWND returnWindow, uintptr_t, std::string_view ownName, std::span<const char> partnerInfo) {
  // An open barter must go first: its WM_DESTROY empties gBW and would otherwise wipe the handles
  // of the new window.
  if (gBW.window != 0) DestroyWindow(gBW.window);
  BarterBegin(ownName, partnerInfo);
  gBW.returnWindow = returnWindow;
  gBW.iconFrames = AvatarStripsSet(nullptr, gBW.icons).icons;
  LayoutTable layout;
  // 29 is the highest layout item used below, the partner panel. `at` dereferences the rectangle
  // without a test, so using a higher item means raising this number too.
  if (!ListKitLayout(layout, kBarterLayout, 29, kBarterClass)) return false;
  auto at = [&](int32_t i) { return *layout.GetRect(i); };
  gBW.window = ListKitWindow(kBarterClass, kBarterClass, BarterWindowProc, at(0), returnWindow);
  if (gBW.window == 0) return false;
  const HWND w = gBW.window;
  // Centred over the main window.
  Rect main{};
  if (gAppContext.mainWindow != 0 && GetWindowRect(gAppContext.mainWindow, &main)) {
    const LayoutRect f = at(0);
    // With a main window from 100 to 1124 and a barter 640 wide, the left edge is 100 + (1024 -
    // 640) / 2 = 292.
    MoveWindow(w, main.left + (main.right - main.left - f.width) / 2, main.top + (main.bottom - main.top - f.height) / 2,
               f.width, f.height, false);
  }
  gBW.name = ListKitChild(w, "edit", ES_LEFT | ES_AUTOHSCROLL | WS_DISABLED, at(1), kBarterOwnName);
  gBW.gold = ListKitChild(w, "edit", ES_LEFT | ES_AUTOHSCROLL | WS_DISABLED, at(2), kBarterOwnGold);
  gBW.goldEdit = ListKitChild(w, "edit", ES_LEFT | ES_AUTOHSCROLL | ES_NUMBER, at(22), kBarterGoldEdit);
  gBW.partnerGold = ListKitChild(w, "edit", ES_LEFT | ES_AUTOHSCROLL | WS_DISABLED, at(23), kBarterPartnerGold);
  bool made = gBW.name != 0 && gBW.gold != 0 && gBW.goldEdit != 0 && gBW.partnerGold != 0;
  made = made && BarterButton(gBW.itemPanel, "iteminfo", kBarterItemPanel, at(28)) &&
         BarterButton(gBW.partnerPanel, "iteminfo", kBarterPartnerPanel, at(29));
  // Every control's id is 10100 plus its layout item: the inventory takes items 3-11, the offers
  // 12-19. `made` stops the loops at the first failure, leaving a single cleanup below.
  for (int32_t k = 0; made && k < MAX_INVENTORY_SLOT; ++k)
    made = BarterButton(gBW.inventory[k], "inventory", kBarterInventoryFirst + k, at(3 + k));
  for (int32_t s = 0; made && s < 2 * MAX_BARTER_SLOT; ++s)
    made = BarterButton(gBW.offers[s], "barter", kBarterOfferFirst + s, at(12 + s));
  for (size_t i = 0; made && i < kBarterButtonCount; ++i) {
    const BarterButtonSpec& spec = kBarterButtons[i];
    made = BarterButton(gBW.buttons[i], spec.caption, spec.id, at(spec.item));
    if (made) gBW.buttons[i].LoadImages(spec.normal, spec.pressed);
  }
  if (!made) {
    std::fprintf(stderr, "fenhold: a control of the %s window cannot be made\n", kBarterClass);
    // WM_DESTROY runs BarterDestroyed, which releases the controls made so far.
    DestroyWindow(w);
    return false;
  }
  for (HWND control : {gBW.name, gBW.gold, gBW.goldEdit, gBW.partnerGold}) ListKitSubclass(control);
  // In Win32 this limits typing but not text set by the program.
  SendMessage(gBW.goldEdit, EM_LIMITTEXT, kGoldEditMax, 0);
  gBW.font = ListKitFont(-12);
  for (HWND control : {w, gBW.name, gBW.gold, gBW.itemPanel.GetHwnd(), gBW.partnerPanel.GetHwnd()})
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(gBW.font), 0);
  gBW.keys.Install(w, {});
  SkinLoadPicture(gBW.background, kBarterBackground);
  SkinLoadPicture(gBW.selected, kBarterSlotSelected);
  SkinLoadPicture(gBW.normal, kBarterSlotNormal);
  SetWindowText(gBW.name, gBarter.ownName);
  ShowGold();
  SetWindowText(gBW.goldEdit, "0");
  SetWindowText(gBW.partnerGold, "0");
  // The lobby target and the timer come only after all controls exist, since their handlers write
  // to them. A failure further up leaves the lobby's target as it was.
  gGameListCalls.setLobbyTarget(w);
  SetTimer(w, kBarterTimer, kBarterTimerMs, nullptr);
  InvalidateRect(w, nullptr, true);
  return true;
}
