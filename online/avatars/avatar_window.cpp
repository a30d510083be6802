/*
 * Runs an owner-drawn shop window whose controls and pictures sit in one global, gAW, while the
 * selection sits in gAvatarShop and the player's data in gMyAvatarInfo. A click reaches
 * AvatarCommand, which calls the shop functions and then the Select functions; these set the text
 * fields and mark controls for repainting. The painting comes later, when WM_DRAWITEM leads to
 * AvatarDrawItem, which reads the same globals again, so state must be changed before or together
 * with the redraw request. Lobby traffic enters through AvatarLobbyNotify and ends in the same
 * Select and Fill functions. AvatarWindowCreate builds everything and AvatarDestroyed releases it.
 */
#include "online/avatars/avatar_window.h"

#include <cstdio>
#include <string>

#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/notice_popup.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/skin/skin_scroll_bar.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/window_parts.h"
#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_catalogue.h"
#include "online/avatars/avatar_game.h"
#include "online/avatars/avatar_shop.h"
#include "online/avatars/avatar_strips.h"
#include "online/avatars/avatar_window_kit.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/controls/controls.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "w95_lib/gdi/dib_picture.h"
#include "w95_lib/gdi/strip_picture.h"
#include "w95_lib/net/sock_services.h"
#include "w95_lib/text/line_fill.h"
#include "world/items/item_table.h"
#include "world/types/unit_types.h"

using namespace plat;

namespace {

constexpr char kAvatarClass[] = "Avatar";
constexpr uint16_t kAvatarBackground = 273, kAvatarSlotSelected = 274, kAvatarSlotNormal = 275, kTabImage = 294;
constexpr uint32_t kExperienceLine = 227, kStatLine = 228, kAvatarItemNameLine = 232,
                   kKindLine = 260, kUseLine = 253, kPriceLine = 235, kOfferPriceLine = 237, kItemPriceLine = 239,
                   kLevelLine = 240;
// Pixel heights. A list entry holds three text lines, 14 apart from 4 down, so they start at 4, 18
// and 32 of its 44 pixels. The other two are distances from the top of an avatar row button.
constexpr int32_t kEntryHeight = 44, kLevelOffset = 47, kEmptyRowFrom = 45;
constexpr size_t kNameMax = 19, kGoldMax = 10;

// `item` is the rectangle's index in the layout table and `id` the command the button sends;
// `normal` and `pressed` are picture numbers for LoadImages.
struct AvatarButtonSpec {
  int item, id;
  const char* caption;
  uint16_t normal, pressed;
};
// The tab header must stay last: AvatarCommand and AvatarWindowCreate reach it as entry
// kAvatarButtonCount - 1 to change its picture.
constexpr AvatarButtonSpec kAvatarButtons[] = {
    {1, kAvatarDelete, "Delete", 282, 283}, {15, kAvatarGrowth, "", 280, 281},   {2, kAvatarBuy, "Buy", 284, 285},
    {3, kAvatarSell, "Sell", 286, 287},     {4, kAvatarEquip, "Equip", 288, 289}, {5, kAvatarUnequip, "UnEquip", 290, 291},
    {6, kAvatarQuit, "QUIT", 292, 293},     {36, kAvatarTabHeader, "", kTabImage, kTabImage},
};
constexpr size_t kAvatarButtonCount = std::size(kAvatarButtons);

// The ids are those of the buttons, so Alt with a letter ends in the same branch of AvatarCommand
// as a click.
constexpr ACCEL kAvatarKeys[] = {
    {FVIRTKEY | FALT, 'B', kAvatarBuy},     {FVIRTKEY | FALT, 'E', kAvatarEquip},
    {FVIRTKEY | FALT, 'Q', kAvatarQuit},    {FVIRTKEY | FALT, 'S', kAvatarSell},
    {FVIRTKEY | FALT, 'U', kAvatarUnequip},
};

// There is one instance, so one window at a time. A zero `window` means that none is open.
struct AvatarWindowState {
  HWND window = 0, gold = 0, growth = 0, name = 0, newName = 0, list = 0;
  SkinButton buttons[kAvatarButtonCount];
  SkinButton panel, itemPanel, tabs[4], rows[MAX_AVATAR_SLOT], itemSlots[MAX_AVATARITEM_SLOT],
      inventory[MAX_INVENTORY_SLOT];
  SkinScrollBar bar;
  // Whole entries visible in the list, at least 1; worked out from the list's height on creation
  // and used for paging.
  int32_t rowsShown = 1;
  DibPicture background, selected, normal;
  StripPicture portraits;
  IconStripPicture icons;
  int32_t portraitFrames = 0, iconFrames = 0;
  HFONT font = nullptr;
  ListKitAccelerators keys;
};
AvatarWindowState gAW;

// The zero check matters: InvalidateRect on a null window makes Windows repaint every window.
// Nothing is erased first, so the drawing code has to cover its own area.
void AvatarRedraw(HWND h) {
  if (h != 0) InvalidateRect(h, nullptr, false);
}

void ShowNumbers() {
  SetWindowText(gAW.gold, std::to_string(gMyAvatarInfo.gold));
  SetWindowText(gAW.growth, std::to_string(gMyAvatarInfo.growthPoints));
}

// The id is only stored here; DrawItemPanel looks it up when it paints, and an id without a record
// leaves the panel black.
void ShowItem(int32_t item) {
  gAvatarShop.shownItem = item;
  AvatarRedraw(gAW.itemPanel.GetHwnd());
}

// Reads the items of the current avatar, so avatarSlot must be set first. The slot is used as an
// index unchecked: callers pass values already inside the range. All slots are repainted because
// both the old and the new choice change their frame.
void SelectItemSlot(int32_t slot) {
  gAvatarShop.itemSlot = slot;
  ShowItem(gMyAvatarInfo.avatars[gAvatarShop.avatarSlot].items[slot]);
  for (SkinButton& b : gAW.itemSlots) AvatarRedraw(b.GetHwnd());
}

void SelectInventorySlot(int32_t slot) {
  gAvatarShop.inventorySlot = slot;
  ShowItem(gMyAvatarInfo.inventory[slot]);
  for (SkinButton& b : gAW.inventory) AvatarRedraw(b.GetHwnd());
}

// An empty row can be selected too: the name field then gets a blank and the stat panel is hidden.
void SelectAvatar(int32_t row) {
  gAvatarShop.avatarSlot = row;
  const AvatarItem& a = gMyAvatarInfo.avatars[row];
  if (AvatarExists(a)) {
    // The length is bounded by the field, since a name that fills it has no terminating zero.
    SetWindowText(gAW.name, std::string(a.name, strnlen(a.name, sizeof a.name)));
    ShowWindow(gAW.panel.GetHwnd(), SW_SHOW);
  } else {
    SetWindowText(gAW.name, " ");
    ShowWindow(gAW.panel.GetHwnd(), SW_HIDE);
  }
  for (SkinButton& b : gAW.rows) AvatarRedraw(b.GetHwnd());
  AvatarRedraw(gAW.panel.GetHwnd());
  // The slot number is kept from the avatar chosen before, but its item now comes from the new
  // one, so the item panel has to be refreshed.
  SelectItemSlot(gAvatarShop.itemSlot);
}

// What an entry means depends on the tab: on tab 0 it is a key into the catalogue's unit offers,
// on the others an item id. An unknown one gives an empty text.
std::string EntryText(int32_t tab, int32_t entry) {
  if (tab == 0) {
    const UnitOffer* o = gAvatarCatalogue.Unit(entry);
    return o != nullptr && AvatarUnitTypeKnown(o->unitType) ? gUnitTypes[o->unitType].name : "";
  }
  const ItemRecord* r = ItemFind(entry);
  return r != nullptr ? r->name : "";
}

// The tab is stored first because DrawEntry and AvatarCommand use it to interpret the entries.
// Each row keeps its entry number as item data, so row positions need not match catalogue numbers.
void FillList(int32_t tab) {
  gAvatarShop.tab = tab;
  // Resetting also drops the selection, so SelectedEntry returns -1 until the player picks a row
  // of the new tab.
  SendMessage(gAW.list, LB_RESETCONTENT, 0, 0);
  for (int32_t entry : AvatarListEntries(tab)) {
    const std::string text = EntryText(tab, entry);
    const LRESULT at = SendMessage(gAW.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessage(gAW.list, LB_SETITEMDATA, static_cast<WPARAM>(at), entry);
  }
  ListKitPage(gAW.list, gAW.bar, gAW.rowsShown, false);
  AvatarRedraw(gAW.list);
}

// With no row selected the list box answers LB_ERR, which is -1; that value is passed on as "no
// entry".
int32_t SelectedEntry() {
  const LRESULT at = SendMessage(gAW.list, LB_GETCURSEL, 0, 0);
  return at < 0 ? -1 : static_cast<int32_t>(SendMessage(gAW.list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

// The id comes back as the wParam of WM_SKIN_OK. PopupAnswered acts on kAvatarDelete alone, so the
// default 0 makes a plain notice.
void AvatarPopup(uint32_t line, int id = 0) {
  NoticePopupShow(gAW.window, 0, MenuText(line), kListText, false, static_cast<WPARAM>(id), 0);
}

// The focus is set after the popup call, so that the player can correct the name at once.
void Outcome(const AvatarShopOutcome& out, int popupId = 0) {
  if (out.popupLine != 0) AvatarPopup(out.popupLine, popupId);
  if (out.focusName) SetFocus(gAW.newName);
}

// The typed name is cut to 19 characters; 25 typed ones give the first 19. It matters for tab 0,
// where avatars are sold, and is handed over for items as well.
void Buy() {
  std::string name = GetWindowText(gAW.newName).substr(0, kNameMax);
  const bool avatars = gAvatarShop.tab == 0;
  const AvatarShopOutcome out = AvatarShopBuy(gAvatarShop.tab, SelectedEntry(), name);
  // The name field keeps its text when nothing was chosen or when the name itself has to be
  // corrected; after other outcomes of an avatar purchase it is emptied.
  if (avatars && out.popupLine != kShopNothingChosen && !out.focusName) SetWindowText(gAW.newName, "");
  Outcome(out);
  if (!out.done) return;
  ShowNumbers();
  // Selecting the current slot again is how its frame, texts and item panel pick up the changed
  // data.
  if (avatars) SelectAvatar(gAvatarShop.avatarSlot);
  else SelectInventorySlot(gAvatarShop.inventorySlot);
}

// For changes that touch both an item slot and the inventory. The inventory comes last, so the
// item panel ends up showing the inventory slot's item.
void Reselect() {
  SelectItemSlot(gAvatarShop.itemSlot);
  SelectInventorySlot(gAvatarShop.inventorySlot);
}

// The lobby window is made the target for lobby messages again before this window goes, so none is
// directed at a destroyed handle. The focus moves once the window is gone.
void Quit() {
  gGameListCalls.setLobbyTarget(gGameListCalls.lobbyWindow());
  DestroyWindow(gAW.window);
  gGameListCalls.lobbyFocus();
}

void AvatarCommand(uint16_t id, uint16_t code) {
  if (id == kAvatarList) {
    // On tab 0 the entries are avatars, which the item panel cannot show, so only the item tabs
    // update it.
    if (code == LBN_SELCHANGE && gAvatarShop.tab != 0) ShowItem(SelectedEntry());
    return;
  }
  // Edit controls send WM_COMMAND on every change of text and focus; leaving here keeps those from
  // playing the button sound.
  if (id == kAvatarGold || id == kAvatarGrowthPoints || id == kAvatarName || id == kAvatarNewName) return;
  gGameListCalls.playButtonSound();
  switch (id) {
    case kAvatarDelete:
      // Nothing is deleted yet. The question carries kAvatarDelete as its id, and PopupAnswered
      // does the deletion when that id returns. The level is stored from 0 and shown from 1, so a
      // stored 4 reads as 5.
      if (AvatarShopAvatarSelected()) {
        const AvatarItem& a = gMyAvatarInfo.avatars[gAvatarShop.avatarSlot];
        const std::string text = FillLine(MenuText(kShopDeleteQuestion),
                                          {std::string(a.name, strnlen(a.name, sizeof a.name)), a.level + 1});
        NoticePopupShow(gAW.window, 0, text.c_str(), kListText, true, kAvatarDelete, 0);
      }
      return;
    case kAvatarBuy: Buy(); return;
    case kAvatarSell:
      // Selling happens at once, without a question. The slot is selected again so that its
      // picture and the item panel follow the inventory.
      if (AvatarShopSell().done) {
        ShowNumbers();
        SelectInventorySlot(gAvatarShop.inventorySlot);
      }
      return;
    case kAvatarEquip: {
      // Equipment changes the bonuses in the stat panel. Invalidating only marks the panel, so the
      // later paint reads the items as they are after the call.
      AvatarRedraw(gAW.panel.GetHwnd());
      const AvatarShopOutcome out = AvatarShopEquip();
      Outcome(out, kAvatarEquip);
      if (out.done) Reselect();
      return;
    }
    case kAvatarUnequip: {
      AvatarRedraw(gAW.panel.GetHwnd());
      const AvatarShopOutcome out = AvatarShopUnequip();
      Outcome(out, kAvatarEquip);
      if (out.done) Reselect();
      return;
    }
    case kAvatarQuit: Quit(); return;
    case kAvatarGrowth:
      if (AvatarShopAvatarSelected()) {
        // The threshold passed along is the same figure that the panel shows beside the
        // experience. Both the avatar's stats and the points left are refreshed afterwards.
        AvatarSpendGrowthPoint(gAvatarShop.avatarSlot, AvatarGrowthThreshold(gAvatarShop.avatarSlot));
        SelectAvatar(gAvatarShop.avatarSlot);
        ShowNumbers();
      }
      return;
    default: break;
  }
  // The remaining controls use runs of consecutive ids, so subtracting the first id gives the
  // index. Tab id 10038 minus 10036 is 2: the header takes picture 294 + 2 = 296 and FillList gets
  // tab 2. Ids outside the four runs, such as the panels', do nothing.
  if (id >= kAvatarTabFirst && id < kAvatarTabFirst + 4) {
    const uint16_t image = static_cast<uint16_t>(kTabImage + (id - kAvatarTabFirst));
    gAW.buttons[kAvatarButtonCount - 1].LoadImages(image, image);
    AvatarRedraw(gAW.buttons[kAvatarButtonCount - 1].GetHwnd());
    FillList(id - kAvatarTabFirst);
  } else if (id >= kAvatarRowFirst && id < kAvatarRowFirst + MAX_AVATAR_SLOT) {
    SelectAvatar(id - kAvatarRowFirst);
  } else if (id >= kAvatarItemSlotFirst && id < kAvatarItemSlotFirst + MAX_AVATARITEM_SLOT) {
    SelectItemSlot(id - kAvatarItemSlotFirst);
  } else if (id >= kAvatarInventoryFirst && id < kAvatarInventoryFirst + MAX_INVENTORY_SLOT) {
    SelectInventorySlot(id - kAvatarInventoryFirst);
  }
}

// The notice popup's first button: the deletion asked for goes ahead.
void PopupAnswered(WPARAM id) {
  // Other popups report here as well, so the id is checked before anything is deleted. Selecting
  // the row again then updates the name and the panel for the changed record.
  if (id != kAvatarDelete || !AvatarShopDelete().done) return;
  SelectAvatar(gAvatarShop.avatarSlot);
}

// The shop gets the first chance at a packet. Data that is not yet a whole packet, and packets the
// shop does not take, both count as None and go on to the lobby window with the original
// parameters.
void AvatarLobbyNotify(WPARAM wParam, LPARAM lParam) {
  // AvatarKitLobbyLost destroys this window, so nothing may touch it afterwards.
  if (WSAGETSELECTEVENT(lParam) == FD_CLOSE) return AvatarKitLobbyLost(gAW.window);
  const std::span<const uint8_t> waiting = LobbyLinkPeek();
  const LobbyCut cut = LobbyCutReceived(waiting);
  // Only the bytes of the first packet are handed over, as more may be waiting behind it.
  const AvatarShopReply r =
      cut.status == LobbyCut::kPacket ? AvatarShopReceive(waiting.first(cut.size)) : AvatarShopReply::None;
  switch (r) {
    case AvatarShopReply::GoldGrowth: ShowNumbers(); return;
    case AvatarShopReply::UnitOffers: FillList(0); return;
    // The item tabs are not refilled here; FillList reads the catalogue afresh when one of them is
    // clicked.
    case AvatarShopReply::ItemOffers: return;
    case AvatarShopReply::Record:
      // The server sends the whole record only when it refused a change the
      // window had already made: the player is told it was undone.
      ShowNumbers();
      SelectAvatar(gAvatarShop.avatarSlot);
      SelectInventorySlot(gAvatarShop.inventorySlot);
      AvatarPopup(kShopRefused);
      return;
    case AvatarShopReply::None:
      if (const HWND lobby = gGameListCalls.lobbyWindow()) SendMessage(lobby, kListLobbyMessage, wParam, lParam);
      return;
  }
}

// Base values and item bonuses are shown side by side, not added up.
void DrawAvatarPanel(const DRAWITEMSTRUCT* item) {
  const int32_t row = gAvatarShop.avatarSlot;
  const AvatarItem& a = gMyAvatarInfo.avatars[row];
  if (!AvatarExists(a)) return;
  FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  int32_t bonus[4] = {};
  for (int32_t s = 0; s < MAX_AVATARITEM_SLOT; ++s) {
    const ItemRecord* r = ItemFind(a.items[s]);
    if (r == nullptr) continue;
    // Slots 0 and 1 count whatever they hold; from slot 2 on, only consumables with use method 0
    // do. With 10 hp in slot 0 and a non-consumable of 5 hp in slot 3, the hp bonus is 10.
    if (s >= 2 && !(r->purpose == ITEM_CONSUMABLE && r->useMethod == 0)) continue;
    bonus[0] += r->hp;
    bonus[1] += r->mp;
    bonus[2] += r->op;
    bonus[3] += r->dp;
  }
  const int32_t stats[4] = {a.maxHitPoints, a.maxMana, a.attack, a.defence};
  AvatarKitPanelText(item->hDC, item->rcItem,
            {FillLine(MenuText(kExperienceLine), {a.experience, AvatarGrowthThreshold(row)}),
             FillLine(MenuText(kStatLine), {stats[0], bonus[0]}), FillLine(MenuText(kStatLine + 1), {stats[1], bonus[1]}),
             FillLine(MenuText(kStatLine + 2), {stats[2], bonus[2]}),
             FillLine(MenuText(kStatLine + 3), {stats[3], bonus[3]})});
}

// The panel is blackened before the checks, so an item without a record, or one the catalogue does
// not list, clears what was shown before.
void DrawItemPanel(const DRAWITEMSTRUCT* item) {
  FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const int32_t shown = gAvatarShop.shownItem;
  const ItemRecord* r = ItemFind(shown);
  if (r == nullptr || gAvatarCatalogue.Item(shown) == nullptr) return;
  const int32_t price = ItemOfferPrice(shown);
  const uint32_t kind = r->purpose >= 0 && r->purpose <= 3 ? static_cast<uint32_t>(r->purpose) : 3;
  const uint32_t use = r->useMethod >= 0 && r->useMethod <= 3 ? static_cast<uint32_t>(r->useMethod) : 0;
  AvatarKitPanelText(item->hDC, item->rcItem,
            {FillLine(MenuText(kAvatarItemNameLine), {r->name}),
             "(" + std::string(MenuText(kKindLine + kind)) + ")" + MenuText(kUseLine + use), ItemBonusText(shown),
             FillLine(MenuText(kPriceLine), {price, ItemSellPrice(price)})});
}

void DrawEntry(const DRAWITEMSTRUCT* item) {
  // Windows asks an empty owner-drawn list to draw item -1, for its focus; there is no data to
  // read then.
  if (static_cast<int32_t>(item->itemID) < 0) return;
  const HDC dc = item->hDC;
  // The number FillList stored with the row, to be read according to the current tab.
  const int32_t entry = static_cast<int32_t>(item->itemData);
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  Rect r = item->rcItem;
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The picture goes 4 pixels in and 3 down. The text then starts 43 further right and 1 lower, at
  // 47 and 4.
  r.top += 3;
  r.left += 4;
  r.right -= 4;
  std::string second, third;
  if (gAvatarShop.tab == 0) {
    const UnitOffer* o = gAvatarCatalogue.Unit(entry);
    if (o == nullptr) return;
    AvatarStripDraw(gAW.portraits, gAW.portraitFrames, dc, r.left, r.top, o->unitType);
    second = UnitOfferStatsText(o->maxHitPoints, o->maxMana, o->attack, o->defence);
    third = FillLine(MenuText(kOfferPriceLine), {o->price});
  } else {
    const ItemRecord* rec = ItemFind(entry);
    if (rec == nullptr) return;
    AvatarStripDraw(gAW.icons, gAW.iconFrames, dc, r.left, r.top, rec->icon);
    const int32_t price = ItemOfferPrice(entry);
    second = ItemBonusText(entry);
    third = FillLine(MenuText(kItemPriceLine), {price, ItemSellPrice(price)});
  }
  r.left += 43;
  r.top += 1;
  const std::string text = EntryText(gAvatarShop.tab, entry);
  SetTextColor(dc, kListItemGrey);
  // The row stays black even when selected: with OPAQUE mode the highlight colour appears only
  // behind the characters.
  SetBkColor(dc, selected ? kListSelected : RGB(0, 0, 0));
  SetBkMode(dc, OPAQUE);
  for (const std::string* line : std::initializer_list<const std::string*>{&text, &second, &third}) {
    DrawTextA(dc, line->c_str(), -1, &r, DT_LEFT | DT_NOPREFIX);
    r.top += kAvatarPanelLineStep;
  }
}

// The frame is drawn first and the icon over it, one pixel in. An id without an item record leaves
// the bare frame.
void DrawSlot(HDC dc, bool selected, int32_t item) {
  DibPictureDraw(selected ? gAW.selected : gAW.normal, dc, 0, 0);
  const ItemRecord* r = ItemFind(item);
  if (r != nullptr) AvatarStripDraw(gAW.icons, gAW.iconFrames, dc, 1, 1, r->icon);
}

// Finds the drawing code by control id: table buttons draw themselves from their loaded pictures,
// and the rest is drawn here from the shop's state. The tab buttons match nothing and stay
// unpainted, with their labels in the tab header's picture.
void AvatarDrawItem(const DRAWITEMSTRUCT* item) {
  const int id = static_cast<int>(item->CtlID);
  const HDC dc = item->hDC;
  for (size_t i = 0; i < kAvatarButtonCount; ++i)
    if (kAvatarButtons[i].id == id) return gAW.buttons[i].Draw(item);
  if (id == kAvatarPanel) return DrawAvatarPanel(item);
  if (id == kAvatarItemPanel) return DrawItemPanel(item);
  if (id == kAvatarList) return DrawEntry(item);
  if (id >= kAvatarRowFirst && id < kAvatarRowFirst + MAX_AVATAR_SLOT) {
    const int32_t row = id - kAvatarRowFirst;
    const AvatarItem& a = gMyAvatarInfo.avatars[row];
    DibPictureDraw(row == gAvatarShop.avatarSlot ? gAW.selected : gAW.normal, dc, 0, 0);
    if (AvatarExists(a)) {
      AvatarStripDraw(gAW.portraits, gAW.portraitFrames, dc, 1, 1, a.unitType);
      Rect r = item->rcItem;
      r.top += kLevelOffset;
      SetTextColor(dc, kListItemGrey);
      SetBkMode(dc, TRANSPARENT);
      const std::string level = FillLine(MenuText(kLevelLine), {a.level + 1});
      DrawTextA(dc, level.c_str(), -1, &r, DT_LEFT | DT_NOPREFIX);
    } else {
      // Blackens the band from 45 down, where the level line would start at 47, since a repaint is
      // requested without erasing and an old level could otherwise remain.
      Rect r = item->rcItem;
      r.top += kEmptyRowFrom;
      FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    return;
  }
  if (id >= kAvatarItemSlotFirst && id < kAvatarItemSlotFirst + MAX_AVATARITEM_SLOT) {
    const int32_t s = id - kAvatarItemSlotFirst;
    return DrawSlot(dc, s == gAvatarShop.itemSlot, gMyAvatarInfo.avatars[gAvatarShop.avatarSlot].items[s]);
  }
  if (id >= kAvatarInventoryFirst && id < kAvatarInventoryFirst + MAX_INVENTORY_SLOT) {
    const int32_t k = id - kAvatarInventoryFirst;
    DrawSlot(dc, k == gAvatarShop.inventorySlot, gMyAvatarInfo.inventory[k]);
  }
}

// Runs on WM_DESTROY, also for a window whose creation stopped half-way, so some parts may never
// have been made. Clearing the handles at the end lets AvatarWindow report that no window is open
// and keeps a later creation from destroying a stale handle.
void AvatarDestroyed() {
  gAW.keys.Restore();
  for (SkinButton& b : gAW.buttons) b.Destroy();
  for (SkinButton& b : gAW.tabs) b.Destroy();
  for (SkinButton& b : gAW.rows) b.Destroy();
  for (SkinButton& b : gAW.itemSlots) b.Destroy();
  for (SkinButton& b : gAW.inventory) b.Destroy();
  gAW.panel.Destroy();
  gAW.itemPanel.Destroy();
  gAW.bar.Delete(0);
  for (DibPicture* p : {&gAW.background, &gAW.selected, &gAW.normal}) DibPictureFree(*p);
  gAW.portraits.Free();
  gAW.icons.Free();
  if (gAW.font != nullptr) DeleteObject(gAW.font);
  gAW.font = nullptr;
  gAW.window = gAW.gold = gAW.growth = gAW.name = gAW.newName = gAW.list = 0;
}

bool AvatarButton(SkinButton& b, const char* caption, int id, const LayoutRect& r) {
  return AvatarKitButton(gAW.window, b, caption, id, r);
}

}  // namespace

HWND AvatarWindow() { return gAW.window; }

LRESULT AvatarWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  // The skin's message box sees every message first; what it handles goes no further.
  if (SkinMessageBoxRequest(hwnd, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_COMMAND: AvatarCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case kListLobbyMessage: AvatarLobbyNotify(wParam, lParam); return 0;
    case WM_SKIN_OK: PopupAnswered(wParam); return 0;
    case WM_PAINT: SkinPaintBackground(hwnd, gAW.background, {&gAW.bar}); return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item != nullptr) AvatarDrawItem(item);
      return 1;
    }
    // Disabled edit fields ask for their colours through WM_CTLCOLORSTATIC instead. So the field
    // for the new name is white, while gold, growth points and the avatar's name are yellow.
    case WM_CTLCOLOREDIT: return ListKitColours(wParam, RGB(255, 255, 255), false, BLACK_BRUSH);
    case WM_CTLCOLORSTATIC: return ListKitColours(wParam, RGB(255, 255, 0), false, BLACK_BRUSH);
    case WM_CTLCOLORBTN: return ListKitColours(wParam, kListText, false, NULL_BRUSH);
    case WM_CTLCOLORLISTBOX: return ListKitColours(wParam, kListText, true, BLACK_BRUSH);
    case WM_DESTROY:
      // Only the current window may release the shared state. While a window is still being
      // created, gAW.window does not hold its handle yet.
      if (hwnd == gAW.window) AvatarDestroyed();
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool AvatarWindowCreate(HWND parent, uintptr_t) {
  // An open window has to go before the strips are loaded, because its AvatarDestroyed frees the
  // same portraits and icons in gAW.
  if (gAW.window != 0) DestroyWindow(gAW.window);
  const AvatarStripFrames frames = AvatarStripsSet(&gAW.portraits, gAW.icons);
  gAW.portraitFrames = frames.portraits;
  gAW.iconFrames = frames.icons;
  LayoutTable layout;
  // 43 is the highest index that at() is asked for below; at() uses the rectangle without a check,
  // so the layout must have loaded.
  if (!ListKitLayout(layout, kAvatarLayout, 43, kAvatarClass)) return false;
  auto at = [&](int32_t i) { return *layout.GetRect(i); };
  gAW.window = ListKitWindow(kAvatarClass, kAvatarClass, AvatarWindowProc, at(0), parent);
  if (gAW.window == 0) return false;
  const HWND w = gAW.window;
  gAW.gold = ListKitChild(w, "edit", ES_LEFT | ES_AUTOHSCROLL | WS_DISABLED, at(17), kAvatarGold);
  gAW.growth = ListKitChild(w, "edit", ES_LEFT | ES_AUTOHSCROLL | WS_DISABLED, at(16), kAvatarGrowthPoints);
  gAW.name = ListKitChild(w, "edit", ES_LEFT | ES_AUTOHSCROLL | WS_DISABLED, at(18), kAvatarName);
  gAW.newName = ListKitChild(w, "edit", ES_LEFT | ES_AUTOHSCROLL, at(43), kAvatarNewName);
  gAW.list = ListKitChild(w, "listbox", LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                          at(41), kAvatarList);
  const LayoutRect barRect = at(42);
  gAW.bar.Create(w, "", kAvatarBar, 0, barRect.x, barRect.y, barRect.width, barRect.height);
  // The first control that fails stops all the loops below, so that one exit handles the failure.
  bool made = gAW.gold != 0 && gAW.growth != 0 && gAW.name != 0 && gAW.newName != 0 && gAW.list != 0 &&
              gAW.bar.GetHwnd() != 0;
  for (size_t i = 0; made && i < kAvatarButtonCount; ++i) {
    const AvatarButtonSpec& spec = kAvatarButtons[i];
    made = AvatarButton(gAW.buttons[i], spec.caption, spec.id, at(spec.item));
    if (made) gAW.buttons[i].LoadImages(spec.normal, spec.pressed);
  }
  made = made && AvatarButton(gAW.panel, "AvataInfo", kAvatarPanel, at(19)) &&
         AvatarButton(gAW.itemPanel, "ItemInfo", kAvatarItemPanel, at(26));
  // Tabs, avatar rows, item slots and inventory each use consecutive rectangles and ids. Tab 2
  // gets rectangle 39 and id 10038, which AvatarCommand turns back into 2.
  for (int32_t t = 0; made && t < 4; ++t) made = AvatarButton(gAW.tabs[t], "", kAvatarTabFirst + t, at(37 + t));
  for (int32_t r = 0; made && r < MAX_AVATAR_SLOT; ++r)
    made = AvatarButton(gAW.rows[r], "AvataSlot", kAvatarRowFirst + r, at(7 + r));
  for (int32_t s = 0; made && s < MAX_AVATARITEM_SLOT; ++s)
    made = AvatarButton(gAW.itemSlots[s], "AvataItemSlot", kAvatarItemSlotFirst + s, at(20 + s));
  for (int32_t k = 0; made && k < MAX_INVENTORY_SLOT; ++k)
    made = AvatarButton(gAW.inventory[k], "AvataItemSlot", kAvatarInventoryFirst + k, at(27 + k));
  if (!made) {
    std::fprintf(stderr, "fenhold: a control of the %s window cannot be made\n", kAvatarClass);
    // This sends WM_DESTROY, so AvatarDestroyed releases whatever was made up to here.
    DestroyWindow(w);
    return false;
  }
  for (HWND c : {gAW.gold, gAW.growth, gAW.name, gAW.newName}) ListKitSubclass(c);
  ListKitSubclassBar(gAW.bar, gAW.list);
  // Ten characters hold the largest 32-bit amount. The limit applies to typing, not to text set by
  // the program.
  SendMessage(gAW.gold, EM_LIMITTEXT, kGoldMax, 0);
  SendMessage(gAW.name, EM_LIMITTEXT, kNameMax, 0);
  SendMessage(gAW.newName, EM_LIMITTEXT, kNameMax, 0);
  SendMessage(gAW.list, LB_SETITEMHEIGHT, 0, kEntryHeight);
  // Dividing by 43 instead of 44 counts a last entry that lacks a few pixels: a list 215 high
  // gives 5 rows, not 4. The minimum of 1 keeps the page step from becoming zero.
  gAW.rowsShown = std::max<int32_t>(1, at(41).height / (kEntryHeight - 1));
  gAW.bar.SetPageStep(gAW.rowsShown);
  gAW.bar.LoadImages(276, 0, 277, 0, 279, 278);
  gAW.font = ListKitFont(-12);
  // WM_SETFONT does not hand the font over; gAW keeps it, and AvatarDestroyed deletes it.
  for (HWND c : {w, gAW.gold, gAW.growth, gAW.name, gAW.newName, gAW.list, gAW.panel.GetHwnd(), gAW.itemPanel.GetHwnd()})
    SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(gAW.font), 0);
  for (SkinButton& b : gAW.rows) SendMessage(b.GetHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(gAW.font), 0);
  gAW.keys.Install(w, kAvatarKeys);
  SkinLoadPicture(gAW.background, kAvatarBackground);
  SkinLoadPicture(gAW.selected, kAvatarSlotSelected);
  SkinLoadPicture(gAW.normal, kAvatarSlotNormal);
  // Lobby messages are directed here only now that all controls exist, as their handlers fill the
  // list and the fields.
  gGameListCalls.setLobbyTarget(w);
  ShowNumbers();
  SetWindowText(gAW.newName, "");
  // The slot in gAvatarShop is used as it stands, so a selection made earlier is shown again. This
  // also fills the item panel.
  SelectAvatar(gAvatarShop.avatarSlot);
  const uint16_t tabImage = static_cast<uint16_t>(kTabImage);
  gAW.buttons[kAvatarButtonCount - 1].LoadImages(tabImage, tabImage);
  FillList(0);
  // The list already shows what the catalogue holds. The request names the versions held, and unit
  // offers that arrive in answer refill the list through AvatarLobbyNotify.
  LobbyCatalogueRequest ask{};
  ask.unitVersion = gAvatarCatalogue.UnitVersion();
  ask.itemVersion = gAvatarCatalogue.ItemVersion();
  AvatarSendRecord(ask, kLobbyCatalogueAsk);
  InvalidateRect(w, nullptr, true);
  return true;
}
