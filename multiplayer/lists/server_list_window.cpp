/*
 * Shows the server entries of gSetupData in an owner-drawn list and turns button, key and list
 * commands into changes of those entries. Each item carries its slot number as item data, because
 * freed slots leave gaps and an item's row then differs from its slot; drawing, deleting and
 * connecting go through that number. The handles and resources live in gServer, filled by
 * ServerListWindowCreate and released when WM_DESTROY arrives, so a failed creation and an
 * ordinary close share one cleanup.
 */
#include "multiplayer/lists/server_list_window.h"

#include <algorithm>

#include "game/shell/setup/setup_data.h"
#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/lists/server_list.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/windows/connect_choice.h"
#include "multiplayer/windows/window_parts.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/controls/controls.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "w95_lib/gdi/dib_picture.h"

using namespace plat;

namespace {

constexpr char kServerClass[] = "RUZE";
constexpr uint16_t kServerBackground = 238;
constexpr uint16_t kServerButtonPictures[4][2] = {{239, 240}, {241, 242}, {243, 244}, {245, 246}};
constexpr int32_t kAddressColumn = 256;

constexpr ACCEL kServerKeys[] = {
    {FVIRTKEY | FALT, 'A', kServerAdd},        {FVIRTKEY | FALT, 'D', kServerDelete},
    {FVIRTKEY | FALT, 'C', kServerConnect},    {FVIRTKEY | FALT, 'X', kServerCancel},
    {FVIRTKEY, VK_RETURN, kServerConnect},     {FVIRTKEY | FALT, 'N', kServerFocusName},
    {FVIRTKEY | FALT, 'I', kServerFocusAddress}, {FVIRTKEY, VK_TAB, kServerTab},
};

// One set serves the program, so one window is open at a time. page and pageStep keep their last
// values after the window is gone; the handles go back to 0.
struct ServerListState {
  HWND window = 0, list = 0, name = 0, address = 0;
  SkinScrollBar bar;
  SkinButton buttons[4];  // Add, Delete, Connect, Cancel
  DibPicture background;
  HFONT font = nullptr;
  int32_t pageStep = 1;
  ListPage page;
  ListKitAccelerators keys;
};
ServerListState gServer;

// Called whenever the number of items has changed, so that the bar and the page given by
// ServerListPage agree with the list.
void ServerRows() { gServer.page = ListKitPage(gServer.list, gServer.bar, gServer.pageStep, false); }

void ServerListSlot(uint32_t slot) {
  const LRESULT item = SendMessage(gServer.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(gSetupData.servers[slot].name));
  // The slot replaces whatever the add left as item data; without it the drawing and the commands
  // could not get from item to entry.
  SendMessage(gServer.list, LB_SETITEMDATA, static_cast<WPARAM>(item), slot);
  ServerRows();
}

int32_t ServerSelectedSlot() {
  const LRESULT item = SendMessage(gServer.list, LB_GETCURSEL, 0, 0);
  if (item < 0) return -1;
  return static_cast<int32_t>(SendMessage(gServer.list, LB_GETITEMDATA, static_cast<WPARAM>(item), 0));
}

void ServerConnect() {
  const int32_t slot = ServerSelectedSlot();
  if (slot < 0 || slot >= static_cast<int32_t>(kSetupServerEntries)) return;
  const SetupServerEntry& e = gSetupData.servers[slot];
  gServerName.assign(e.name, strnlen(e.name, sizeof e.name));
  gServerAddress.assign(e.address, strnlen(e.address, sizeof e.address));
  // The texts are already copied, and the login window opens only after this one has gone and put
  // its accelerators back.
  DestroyWindow(gServer.window);
  gGameListCalls.openLogin();
}

void ServerDrawItem(const DRAWITEMSTRUCT* item) {
  // A list box without items asks with itemID -1 for its focus to be drawn; there is no entry to
  // read then.
  if (item->itemID == static_cast<uint32_t>(-1)) return;
  const HDC dc = item->hDC;
  Rect r = item->rcItem;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const HBRUSH brush = CreateSolidBrush(selected ? kListSelected : RGB(0, 0, 0));
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  const uint32_t slot = static_cast<uint32_t>(item->itemData);
  // The row's background is already filled, so a slot out of range leaves an empty row.
  if (slot >= kSetupServerEntries) return;
  const SetupServerEntry& e = gSetupData.servers[slot];
  SetTextColor(dc, kListItemGrey);
  SetBkColor(dc, selected ? kListSelected : RGB(0, 0, 0));
  SetBkMode(dc, OPAQUE);
  const std::string name(e.name, strnlen(e.name, sizeof e.name));
  const std::string address(e.address, strnlen(e.address, sizeof e.address));
  const int32_t x = r.left + 2, y = r.top + 2;
  TextOutA(dc, x, y, name.c_str(), static_cast<int32_t>(name.size()));
  // With the row's left edge at 0 the name starts at 2 and the address at 258. The address comes
  // second and paints its own background, so it covers a name that runs under it.
  TextOutA(dc, x + kAddressColumn, y, address.c_str(), static_cast<int32_t>(address.size()));
}

void ServerCommand(uint16_t id, uint16_t notification) {
  switch (id) {
    case kServerAdd: {
      gGameListCalls.playButtonSound();
      const std::string name = GetWindowText(gServer.name).substr(0, kServerNameMax);
      const std::string address = GetWindowText(gServer.address).substr(0, kServerAddressMax);
      // An empty name would leave the filled entry marked as free, so both texts are required
      // first. When no entry is free the edits keep what was typed.
      if (!name.empty() && !address.empty() && ServerListAdd(name.c_str(), address.c_str())) {
        SetWindowText(gServer.name, "");
        SetWindowText(gServer.address, "");
      }
      return;
    }
    case kServerDelete:
      gGameListCalls.playButtonSound();
      ServerListDelete();
      return;
    case kServerConnect:
      gGameListCalls.playButtonSound();
      ServerConnect();
      return;
    case kServerCancel:
      gGameListCalls.playButtonSound();
      gGameListCalls.setupWrite();
      DestroyWindow(gServer.window);
      gGameListCalls.openConnect();
      return;
    case kServerListBox:
      // Moving the selection by key can scroll the list without the bar, so the bar is set to the
      // list's new top item.
      if (notification == LBN_DBLCLK) ServerConnect();
      else if (notification == LBN_SELCHANGE)
        gServer.bar.SetPosition(static_cast<int32_t>(SendMessage(gServer.list, LB_GETTOPINDEX, 0, 0)), true);
      return;
    case kServerFocusName: SetFocus(gServer.name); return;
    case kServerFocusAddress: SetFocus(gServer.address); return;
    case kServerTab: SetFocus(GetFocus() == gServer.name ? gServer.address : gServer.name); return;
    default: return;
  }
}

// Runs while WM_DESTROY is handled. The zeroed handles tell ServerListAdd that no list is there to
// fill and ServerListWindowCreate that no earlier window needs closing.
void ServerDestroyed() {
  gServer.keys.Restore();
  DibPictureFree(gServer.background);
  for (SkinButton& b : gServer.buttons) b.Destroy();
  gServer.bar.Delete(0);
  if (gServer.font != nullptr) DeleteObject(gServer.font);
  gServer.font = nullptr;
  gServer.window = gServer.list = gServer.name = gServer.address = 0;
}

}  // namespace

HWND ServerListWindow() { return gServer.window; }
ListPage ServerListPage() { return gServer.page; }

bool ServerListAdd(const char* name, const char* address) {
  const int32_t slot = ServerSlotPut(gSetupData, name != nullptr ? name : "", address != nullptr ? address : "");
  if (slot < 0) return false;
  // Without a window the entry is still stored; the next ServerListWindowCreate lists it.
  if (gServer.list != 0) ServerListSlot(static_cast<uint32_t>(slot));
  return true;
}

void ServerListDelete() {
  const LRESULT item = SendMessage(gServer.list, LB_GETCURSEL, 0, 0);
  if (item < 0) return;
  // The slot is read before the item goes, since its item data goes with it.
  ServerSlotFree(gSetupData, static_cast<uint32_t>(SendMessage(gServer.list, LB_GETITEMDATA, static_cast<WPARAM>(item), 0)));
  SendMessage(gServer.list, LB_DELETESTRING, static_cast<WPARAM>(item), 0);
  ServerRows();
}

LRESULT ServerListWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (SkinMessageBoxRequest(hwnd, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_COMMAND:
      ServerCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_PAINT:
      SkinPaintBackground(hwnd, gServer.background, {&gServer.bar});
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr) return 0;
      if (item->hwndItem == gServer.list) ServerDrawItem(item);
      for (SkinButton& b : gServer.buttons)
        if (item->hwndItem == b.GetHwnd()) b.Draw(item);
      return 1;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
      return ListKitColours(wParam, RGB(255, 255, 255), false, BLACK_BRUSH);
    case WM_CTLCOLORBTN:
      return ListKitColours(wParam, RGB(255, 255, 255), true, NULL_BRUSH);
    case WM_DESTROY:
      if (hwnd == gServer.window) ServerDestroyed();
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool ServerListWindowCreate(HWND parent, uintptr_t, void*) {
  // DestroyWindow handles WM_DESTROY before it returns, so gServer is clear before the new handles
  // go in.
  if (gServer.window != 0) DestroyWindow(gServer.window);
  LayoutTable layout;
  if (!ListKitLayout(layout, kServerListLayout, 8, kServerClass)) return false;
  // GetRect's result is used unchecked because the layout has been found to hold the frame and 8
  // items: 0 the frame, 1 the list, 2 the bar, 3 and 4 the edits, 5 to 8 the buttons.
  auto at = [&](int32_t i) { return *layout.GetRect(i); };
  gServer.window = ListKitWindow(kServerClass, kServerClass, ServerListWindowProc, at(0), parent);
  if (gServer.window == 0) return false;
  const LayoutRect listRect = at(1), barRect = at(2);
  gServer.list = ListKitChild(gServer.window, "listbox", LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT,
                              listRect, kServerListBox);
  const HWND bar = gServer.bar.Create(gServer.window, "", kServerBar, 0, barRect.x, barRect.y, barRect.width,
                                      barRect.height);
  gServer.name = ListKitChild(gServer.window, "edit", ES_LEFT | ES_AUTOHSCROLL, at(3), kServerNameEdit);
  gServer.address = ListKitChild(gServer.window, "edit", ES_LEFT | ES_AUTOHSCROLL, at(4), kServerAddressEdit);
  SendMessage(gServer.name, EM_LIMITTEXT, 48, 0);
  SendMessage(gServer.address, EM_LIMITTEXT, 80, 0);
  constexpr const char* kCaptions[4] = {"&Add", "&Delete", "&Connect", "&Cancel"};
  constexpr int kIds[4] = {kServerAdd, kServerDelete, kServerConnect, kServerCancel};
  bool made = gServer.list != 0 && bar != 0 && gServer.name != 0 && gServer.address != 0;
  for (int i = 0; i < 4; ++i) {
    const LayoutRect r = at(5 + i);
    // made stands last so that each button is created even after an earlier failure.
    made = gServer.buttons[i].Create(gServer.window, kCaptions[i], kIds[i], r.x, r.y, r.width, r.height) != 0 && made;
  }
  if (!made) {
    std::fprintf(stderr, "fenhold: a control of the %s window cannot be made\n", kServerClass);
    DestroyWindow(gServer.window);
    return false;
  }
  for (HWND c : {gServer.list, gServer.name, gServer.address}) ListKitSubclass(c);
  for (SkinButton& b : gServer.buttons) ListKitSubclass(b.GetHwnd());
  ListKitSubclassBar(gServer.bar, gServer.list);
  // Both lower limits matter: the first keeps the division from 0, the second keeps a page of at
  // least one row. A list 200 high with items of 16 gives 12 whole rows.
  const LRESULT itemHeight = std::max<LRESULT>(1, SendMessage(gServer.list, LB_GETITEMHEIGHT, 0, 0));
  gServer.pageStep = std::max<int32_t>(1, listRect.height / static_cast<int32_t>(itemHeight));
  gServer.bar.SetPageStep(gServer.pageStep);
  gServer.bar.LoadImages(247, 0, 250, 0, 248, 249);
  gServer.font = ListKitFont(-12);
  for (HWND w : {gServer.window, gServer.list, gServer.name, gServer.address})
    SendMessage(w, WM_SETFONT, reinterpret_cast<WPARAM>(gServer.font), 0);
  for (int i = 0; i < 4; ++i) gServer.buttons[i].LoadImages(kServerButtonPictures[i][0], kServerButtonPictures[i][1]);
  SkinLoadPicture(gServer.background, kServerBackground);
  gServer.keys.Install(gServer.window, kServerKeys);
  for (uint32_t slot : ServerSlotsUsed(gSetupData)) ServerListSlot(slot);
  // ServerListSlot does this after each item, but an empty setup block adds none, and the bar
  // still has to be set.
  ServerRows();
  SetFocus(gServer.name);
  return true;
}
