/*
 * Connects the command issuers, the layout, the panel, the selection code and the input dispatch
 * by filling their call tables, so that these modules reach one another through function pointers.
 * InterfaceWiringInstall does the filling; its adapters look at the shared interface state when
 * they are called, not when they are installed. The helpers before it build views of the layout,
 * the icon banks and the button list, and turn panel requests into issued commands. Requests that
 * need a place take the pointer's position at the moment of the call.
 */
#include "game/shell/interface_wiring.h"

#include <algorithm>
#include <iterator>

#include "game/commands/issue_calls.h"
#include "game/commands/issue_orders.h"
#include "game/ui/panel/avatar_limits.h"
#include "game/input/issuer_calls.h"
#include "game/input/layout_calls.h"
#include "game/input/panel_calls.h"
#include "game/input/selection/input_calls.h"
#include "game/input/selection/issuer_calls.h"
#include "game/input/selection/layout_calls.h"
#include "game/input/selection/map_mouse.h"
#include "game/input/selection/panel_calls.h"
#include "game/input/selection/panel_clicks.h"
#include "game/input/selection/placement_preview.h"
#include "game/input/selection/selection.h"
#include "game/input/selection_calls.h"
#include "game/render/local_player.h"
#include "game/interface/input_state.h"
#include "game/interface/layout_state.h"
#include "game/interface/panel_state.h"
#include "game/interface/selection_state.h"
#include "game/ui/ime_mode.h"
#include "game/ui/interface_sprites.h"
#include "game/ui/layout/interface_layout.h"
#include "game/ui/layout/issuer_calls.h"
#include "game/ui/layout/minimap_draw.h"
#include "game/ui/layout/minimap_mouse.h"
#include "game/ui/panel/panel_buttons.h"
#include "game/ui/panel/panel_calls.h"
#include "game/ui/panel/tooltips.h"
#include "game/ui/side_interface.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/sprites/palette_store.h"
#include "world/services/map_view.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

// ---- The panel: the layout of the current screen and the local tribe's banks.

PanelPoint Point(const LayoutPoint& p) { return {p.x, p.y}; }

template <size_t N, size_t M>
void CopyPoints(PanelPoint (&to)[N], const LayoutPoint (&from)[M]) {
  // A slot count changed on one side only stops the build here, instead of letting the loop run
  // past the shorter array.
  static_assert(N == M);
  for (size_t i = 0; i < N; ++i) to[i] = Point(from[i]);
}

const PanelLayoutView* PanelLayoutOfScreen() {
  // One static view is refilled by each call. The returned pointer stays valid, but its contents
  // are those of the latest call, so a changed layout or sprite shows up at the next one.
  static PanelLayoutView view;
  const InterfaceLayoutState& l = gInterfaceLayout;
  view.screenWidth = l.screenWidth;
  view.screenHeight = l.screenHeight;
  CopyPoints(view.commandSlots, l.commandSlots);
  CopyPoints(view.largeSlots, l.largeSlots);
  CopyPoints(view.portraits, l.portraits);
  CopyPoints(view.queue, l.queueSlots);
  CopyPoints(view.equipment, l.equipment);
  view.statusPanel = Point(l.statusPanel);
  // The view counts its elements from 0 while the layout finds them by id, so view element 2 is
  // the layout element with id LAYOUT_FIRST_ELEMENT_ID + 2.
  for (uint32_t i = 0; i < std::size(view.elements); ++i) {
    const LayoutElement& e = l.elements[LayoutElementIndex(LAYOUT_FIRST_ELEMENT_ID + i)];
    view.elements[i] = {{e.drawX, e.drawY}, {e.hotX, e.hotY}, e.hotWidth, e.hotHeight};
  }
  view.barX = l.progressBar.x;
  view.barY = l.progressBar.y;
  view.barBottom = l.progressBar.bottom;
  view.barLength = l.progressBar.length;
  view.barColour = l.progressBar.colour;
  view.white = l.colours.selectionBox;
  view.panelSprites = gSideInterface.panel;
  view.replaySprites = gSideInterface.replayControls;
  view.statusSprites = gInterfaceSprites.status;
  view.letterSprites = gInterfaceSprites.characters;
  // A cost shows each figure with the icon the top bar shows beside the same
  // amount: value 1 (the first cost) with resource A's counter icon, value 4
  // (the supply) with the supply counter's icon. Values 2 and 3 (the second
  // cost or hit points, the mana), which the top bar does not count, take
  // the two tooltip icons.
  view.costIcons[1] = gInterfaceSprites.resourceA;
  view.costIcons[2] = gInterfaceSprites.tooltipA;
  view.costIcons[3] = gInterfaceSprites.tooltipB;
  view.costIcons[4] = gInterfaceSprites.resourceB;
  return &view;
}

// An index outside the store gives null, so a caller can pass a table number without checking it
// first.
const uint16_t* ColoursOf(int32_t table) {
  return table >= 0 && table < MAX_PALETTES ? gPaletteStore.colourTables[table].data() : nullptr;
}

// The unit icons' damage tables when they lie one after another in the store
// (as the loader makes them); none otherwise.
const uint16_t* DamageTints() {
  const int32_t first = gSideInterface.damageTables[0];
  // Checking the whole run's range here means the loop only has to compare numbers: each table
  // equal to first + n is then inside the store as well.
  if (first < 0 || first + DAMAGE_TABLES > MAX_PALETTES) return nullptr;
  for (int32_t n = 1; n < DAMAGE_TABLES; ++n)
    if (gSideInterface.damageTables[n] != first + n) return nullptr;
  // Only the first table's pointer is handed out, so the others must follow it in order. With the
  // first at 10 the next must be 11; a 12 there gives null.
  return ColoursOf(first);
}

IconBankView IconBankOf(int32_t bank) {
  struct Source {
    const uint8_t* pixels;
    uint32_t bytes;
    int32_t size;
    int32_t palette;  // index into the side palettes
  };
  // The row's position is the bank number, so the rows must keep their order. The third column is
  // an icon's side length in pixels, and the two unit banks share side palette 0.
  const Source sources[PANEL_BANK_COUNT] = {
      {gIconBanks.units, sizeof gIconBanks.units, 38, 0},
      {gIconBanks.largeUnits, sizeof gIconBanks.largeUnits, 50, 0},
      {gIconBanks.commands, sizeof gIconBanks.commands, 38, 1},
      {gIconBanks.magic, sizeof gIconBanks.magic, 38, 2},
      {gIconBanks.upgrades, sizeof gIconBanks.upgrades, 38, 3},
      {gIconBanks.items, sizeof gIconBanks.items, 38, 4},
  };
  IconBankView view;
  if (bank < 0 || bank >= PANEL_BANK_COUNT) return view;
  const Source& s = sources[bank];
  const int32_t palette = gSideInterface.palettes[s.palette];
  // A bank whose palette has a negative number gives the same default view as an unknown bank
  // number.
  if (palette < 0) return view;
  view.pixels = s.pixels;
  view.size = s.size;
  // Icons are square with one byte per pixel, so the count follows from the bank's size: a
  // 38-pixel icon takes 1444 bytes, and 14440 bytes would hold 10 icons.
  view.count = static_cast<int32_t>(s.bytes / static_cast<uint32_t>(s.size * s.size));
  view.palette = palette;
  view.normal = ColoursOf(palette);
  view.grey = ColoursOf(gSideInterface.greyTables[s.palette]);
  // Only the two banks on side palette 0, the unit icons, get damage tints; the others keep the
  // view's default.
  if (s.palette == 0) view.tints = DamageTints();
  return view;
}

// ---- The panel's button list as the click tables and the keys see it.

PanelButtonView ViewOf(const PanelButton& b) {
  PanelButtonView v;
  v.id = b.id;
  v.argument = b.argument;
  v.flags = b.flags;
  v.x = b.x;
  v.y = b.y;
  v.width = b.width;
  v.height = b.height;
  v.hotkey = b.hotkey;
  return v;
}

bool ButtonAt(int32_t index, PanelButtonView& out) {
  // The count is capped at the capacity in the same way as in the buttonCount entry, so both agree
  // on the last valid index. `out` is left unwritten on false.
  if (index < 0 || index >= std::min(gPanelButtonCount, PANEL_BUTTON_CAPACITY)) return false;
  out = ViewOf(gPanelButtons[index]);
  return true;
}

// ---- The pointer and the current event.

int32_t PointerX() { return gInputState.mouseX.load(std::memory_order_relaxed); }
int32_t PointerY() { return gInputState.mouseY.load(std::memory_order_relaxed); }
bool ShiftDown() { return InputKeyDown(kScanLeftShift) || InputKeyDown(kScanRightShift); }

// ---- The panel's requests as command records.

bool OwnUnit(uint32_t unit) { return UnitOffsetValid(unit) && UnitAt(unit).owner == LocalPlayer(); }

// These two pass the pointer as a screen point, which is what the screen point issuers take. The
// item slot and unload requests below add the view's origin themselves.
void OrderAtPointer(uint32_t kind) { IssueOrderAtScreenPoint(kind, PointerX(), PointerY()); }
void CastAtPointer(uint32_t ability) { IssueAbilityAtScreenPoint(ability, PointerX(), PointerY()); }

// A queue entry's cancel: the command of the queue, the entry's value and
// its slot in the queue.
void Dequeue(uint32_t command, uint32_t value, uint32_t slot) {
  const auto index = static_cast<int32_t>(slot);
  // Commands 1 and 5 share the production cancel. Any command not listed issues nothing.
  switch (command) {
    case 1:
    case 5: IssueCancelProduction(value, index); break;
    case 12: IssueCancelResearch(value, index); break;
    case 26: IssueCancelItem(value, index); break;
    default: break;
  }
}

void ItemSlotAtPointer(uint32_t unit, uint32_t slot) {
  // The view's origin turns the pointer into a map point: with the view at 1000 and the pointer at
  // 200 the order goes to 1200. An invalid unit, or one of another owner, issues nothing.
  if (OwnUnit(unit)) IssueItemSlotAtPoint(slot, unit, 0, PointerX() + gViewX, PointerY() + gViewY);
}

void IssuersInto(SelectionIssuerCalls& t) {
  t.order = OrderAtPointer;
  t.train = [](uint32_t type) { IssueProduce(type); };
  t.trainAvatar = [](uint32_t avatar) { IssueProduceAvatar(avatar); };
  t.cast = CastAtPointer;
  t.research = [](uint32_t upgrade) { IssueResearch(upgrade); };
  t.holdToggle = [](uint32_t unit) { IssueVariantSwitch(unit); };
  t.dequeue = Dequeue;
  t.itemSlot = ItemSlotAtPointer;
  t.useItemKind = [](uint32_t kind) { IssueUseItem(kind); };
  t.makeItem = [](uint32_t item) { IssueBuyItem(item); };
  // The order goes to the passenger itself, aimed at the map point under the pointer.
  t.unload = [](uint32_t passenger) {
    IssueOrderAtUnitTarget(passenger, PointerX() + gViewX, PointerY() + gViewY);
  };
}

// A unit joins the selection (a recalled group).
void SelectionAdd(uint32_t unit) {
  // The count rises even when the unit's selected bit was already set, so a caller must add a unit
  // only once. The primary unit is not chosen here; it has its own entry, setPrimaryUnit.
  if (!UnitOffsetValid(unit)) return;
  UnitAt(unit).selection |= SELECTION_SELECTED;
  ++gSelectedCount;
}

// A new pick: no primary unit, no targeting mode or cursor order, the main page.
void PickStateClear() {
  // The units' selected bits and gSelectedCount are left as they are, so this alone does not empty
  // the selection.
  gPrimaryUnit = 0;
  gTargetingMode = 0;
  gCursorOrder = 0;
  gPanelPage = 0;
}

}  // namespace

// Must run before a module calls through these tables. The assignments store only function
// pointers and addresses of globals, so the layout, sprites and selection they refer to may still
// be empty at this point.
void InterfaceWiringInstall() {
  // The issuers read the click's context and the selection, and call the
  // marker and the panel's mode reset.
  IssueInterfaceCalls& issue = gIssueCalls;
  // The issuers read the words in gClick, not the gHover words that the panel's hoverObject entry
  // returns. Exchanging one for the other would change which object an order is aimed at.
  issue.clickHoverKind = [] { return gClick.hoverKind; };
  issue.clickHoverObject = [] { return gClick.hoverObject; };
  issue.clickPlaceBuilding = [] { return gClick.placeBuilding; };
  // Two variables with similar names: the value comes from gItemSlotTarget and the slot from
  // gItemTarget.slot. The input table's itemSlotTarget entry returns the latter.
  issue.pendingItemValue = [] { return gItemSlotTarget; };
  issue.pendingItemSlot = [] { return gItemTarget.slot; };
  issue.unitAtEventPoint = UnitAtEventPoint;
  issue.corpseAtEventPoint = CorpseAtEventPoint;
  issue.selectedCount = [] { return gSelectedCount; };
  issue.primaryUnit = [] { return gPrimaryUnit; };
  issue.orderMarkerStart = OrderMarkerStart;
  issue.orderMarkerStop = OrderMarkerStop;
  issue.panelModeReset = PanelModeReset;

  // The minimap's targeted clicks: the waiting mode, the order and the
  // panel's mode reset after it.
  gLayoutIssuerCalls.orderAtPoint = [](uint32_t kind, int32_t x, int32_t y) { IssueOrderAtPoint(kind, x, y); };
  // Minimap clicks go to the plain point issuer, while the input table's abilityCast uses the
  // screen point one, so the two entries are not interchangeable.
  gLayoutIssuerCalls.castAtPoint = [](uint32_t ability, int32_t x, int32_t y) { IssueAbilityAtPoint(ability, x, y); };

  // The panel: layout, banks and drawers of the layout; the selection's words.
  gPanelLayoutCalls.layout = PanelLayoutOfScreen;
  gPanelLayoutCalls.iconBank = IconBankOf;
  gPanelLayoutCalls.minimapDraw = MinimapDraw;
  gPanelLayoutCalls.resourceCountersDraw = ResourceCountersDraw;
  PanelSelectionCalls& ps = gPanelSelectionCalls;
  ps.primaryUnit = [] { return gPrimaryUnit; };
  ps.selectedCount = [] { return static_cast<int32_t>(gSelectedCount); };
  // The table's count is signed and the global is unsigned; without the clamp, -1 would turn into
  // 4294967295 selected units.
  ps.setSelectedCount = [](int32_t count) { gSelectedCount = static_cast<uint32_t>(std::max(count, 0)); };
  // Takes the unit out of the selection by its bit only. gSelectedCount is not lowered here and is
  // changed through setSelectedCount.
  ps.dropPrimary = [] {
    if (UnitOffsetValid(gPrimaryUnit)) UnitAt(gPrimaryUnit).selection &= ~SELECTION_SELECTED;
    gPrimaryUnit = 0;
  };
  ps.targetingMode = [] { return static_cast<int32_t>(gTargetingMode.load()); };
  // The mode and the cursor order are cleared as a pair, as in PickStateClear, so that neither
  // outlasts the other.
  ps.clearTargeting = [] {
    gTargetingMode = 0;
    gCursorOrder = 0;
  };
  ps.hoverObject = [] { return gHoverObject.load(); };
  ps.hoverButtonId = [] { return static_cast<uint32_t>(gHoverButtonId); };
  ps.hoverButtonFlags = [] { return gHoverButtonFlags; };
  // The first corner is returned in map coordinates, so it keeps its place on the map while the
  // view scrolls: view 500 plus pointer 40 stays 540. The other corner is the live pointer in
  // screen coordinates. With no active box the outputs are not written.
  ps.dragBox = [](int32_t& mapX, int32_t& mapY, int32_t& pointerX, int32_t& pointerY) {
    if (!gDragBox.active) return false;
    mapX = gDragBox.first.viewX + gDragBox.first.pointerX;
    mapY = gDragBox.first.viewY + gDragBox.first.pointerY;
    pointerX = PointerX();
    pointerY = PointerY();
    return true;
  };
  ps.placementPreviewDraw = PlacementPreviewDraw;

  // The mouse and selection: the panel's list, the layout and the input.
  SelectionPanelCalls& sp = gSelectionPanelCalls;
  sp.buttonCount = [] { return std::min(gPanelButtonCount, PANEL_BUTTON_CAPACITY); };
  sp.button = ButtonAt;
  sp.pressedId = [] { return gPressedButton.id; };
  sp.setPressed = [](int32_t id, uint32_t argument) { gPressedButton = {id, argument}; };
  sp.modeReset = PanelModeReset;
  sp.setPage = [](uint32_t page) { gPanelPage = static_cast<int32_t>(page); };
  sp.buildButtons = BuildPanelButtons;
  sp.listClear = PanelButtonsClear;
  sp.tooltipOffer = TooltipSet;
  // The table passes only the kind, so the tooltip appears at the position held in gTooltipX and
  // gTooltipY at the time of the call.
  sp.tooltipNow = [](uint32_t kind) { TooltipShowNow(kind, gTooltipX, gTooltipY); };
  sp.tooltipClear = TooltipReset;
  sp.capabilities = SelectionCapabilities;
  sp.smallestBoarding = SelectionSmallestBoarding;
  SelectionLayoutCalls& sl = gSelectionLayoutCalls;
  sl.panelTop = [] { return gPanelTop; };
  sl.overInterfacePanel = OverInterfacePanel;
  // The point passed in is ignored, so this entry cannot be used to test an arbitrary position.
  sl.inMinimap = [](int32_t, int32_t) { return MinimapHover(); };
  sl.minimapOrigin = [](int32_t* x, int32_t* y) {
    *x = gInterfaceLayout.minimapOrigin.x;
    *y = gInterfaceLayout.minimapOrigin.y;
  };
  sl.viewCentreOn = ViewCentreOn;
  SelectionInputCalls& si = gSelectionInputCalls;
  si.pointer = [](int32_t* x, int32_t* y) {
    *x = PointerX();
    *y = PointerY();
  };
  // The point stored with the current input event, which may differ from the live pointer that the
  // entry above returns.
  si.eventPoint = [](int32_t* x, int32_t* y) {
    *x = gInputState.current.x;
    *y = gInputState.current.y;
  };
  si.shiftDown = ShiftDown;
  si.ctrlDown = [] { return InputKeyDown(kScanCtrl); };
  si.inputLocked = [] { return gInputLock != 0; };
  // The issue table's clickHoverObject reads this same word, so an issuer called afterwards sees
  // the new object.
  si.setClickObject = [](uint32_t object) { gClick.hoverObject = object; };
  IssuersInto(gSelectionIssuerCalls);

  // The input dispatch: the selection and click tables, the panel, the
  // layout and input method, and the issuers.
  InputSelectionCalls& is = gInputSelectionCalls;
  // The dispatch gets the addresses of these words and tells them apart by index alone, so their
  // order is part of the contract.
  is.clickWords[0] = &gTargetingMode;
  is.clickWords[1] = &gCursorOrder;
  is.clickWords[2] = &gHoverKind;
  is.clickWords[3] = &gHoverObject;
  is.clickWords[4] = &gPlaceBuilding;
  is.targetingMode = [] { return gTargetingMode.load(); };
  is.primaryUnit = [] { return gPrimaryUnit; };
  is.itemSlotTarget = [] { return gItemTarget.slot; };
  is.mapMouseInput = MapMouseInput;
  // The panel's handlers take no point, so the coordinates are dropped in all four entries. The
  // presses pass the handler's answer back; the releases have none.
  is.panelPress = [](int32_t, int32_t) { return PanelPress(); };
  is.panelRelease = [](int32_t, int32_t) { PanelRelease(); };
  is.panelRightPress = [](int32_t, int32_t) { return PanelRightPress(); };
  is.panelRightRelease = [](int32_t, int32_t) { PanelRightRelease(); };
  is.panelKeyEscape = PanelKeyEscape;
  is.panelKeyLetter = PanelKeyLetter;
  is.panelListReset = PanelListReset;
  is.selectionClear = SelectionClear;
  is.selectionAdd = SelectionAdd;
  is.setPrimaryUnit = [](uint32_t unit) { gPrimaryUnit = unit; };
  is.primaryScore = UnitPrimaryScore;
  is.pickStateClear = PickStateClear;
  // Ignores the given point and answers for the current event, like the issue table's
  // unitAtEventPoint.
  is.unitUnderPoint = [](int32_t, int32_t) { return UnitAtEventPoint(); };
  // Each corner is added to the view it was taken under, so the rectangle is right even if the
  // view moved in between: view 500 with pointer 40 and view 600 with pointer 10 span 540 to 610.
  is.selectSameTypeOnScreen = [] {
    const DragCorner& a = gDragBox.first;
    const DragCorner& b = gDragBox.second;
    SelectSameTypeOnScreen(
        PickRectOf(a.viewX + a.pointerX, a.viewY + a.pointerY, b.viewX + b.pointerX, b.viewY + b.pointerY));
  };
  is.boxSelect = BoxSelect;
  is.dragBoxActive = [] { return gDragBox.active; };
  is.dragBoxStart = [](int32_t viewX, int32_t viewY, int32_t x, int32_t y) {
    gDragBox.active = true;
    // Both corners start at the press point, so the box begins with no size and keeps nothing of
    // an earlier drag.
    gDragBox.first = gDragBox.second = {viewX, viewY, x, y};
  };
  // Only the second corner moves. The box stays active until dragBoxClear, so both corners can
  // still be read after the drag has ended.
  is.dragBoxEnd = [](int32_t viewX, int32_t viewY, int32_t x, int32_t y) { gDragBox.second = {viewX, viewY, x, y}; };
  is.dragBoxClear = [] { gDragBox = {}; };
  InputPanelCalls& ip = gInputPanelCalls;
  ip.buildPanelButtons = BuildPanelButtons;
  ip.panelModeReset = PanelModeReset;
  InputLayoutCalls& il = gInputLayoutCalls;
  il.minimapDragFollow = MinimapDragFollow;
  il.minimapDragEnd = [] { gMinimapDrag = 0; };
  il.minimapPress = [](int32_t, int32_t) { return MinimapPress(); };
  il.minimapRightPress = [](int32_t, int32_t) { return MinimapRightPress(); };
  il.overInterfacePanel = OverInterfacePanel;
  il.viewCentreOn = ViewCentreOn;
  il.interfaceLayout = [](int32_t) { InterfaceLayout(); };
  il.viewMaxX = [] { return gViewMaxX; };
  il.viewMaxY = [] { return gViewMaxY; };
  il.imeRestore = ImeChatOpened;
  il.imeRemember = ImeChatClosed;
  il.imeComposition = [] {
    // Static because the returned pointer has to outlive the call. The next call overwrites the
    // text, so a caller that needs it longer must copy it.
    static ImeCompositionText text;
    text = ImeComposingText();
    return static_cast<const char*>(text.bytes);
  };
  InputIssuerCalls& ii = gInputIssuerCalls;
  ii.orderAtPoint = IssueOrderAtScreenPoint;
  // The first argument is dropped, and the item is used by whichever unit is primary at the time
  // of the call.
  ii.useItemOnTarget = [](uint32_t, int32_t x, int32_t y) { IssueItemSlotAtMapClick(gPrimaryUnit, x, y); };
  ii.abilityCast = [](uint32_t ability, int32_t x, int32_t y) { IssueAbilityAtScreenPoint(ability, x, y); };
  ii.renameSelected = [](const char* name) { IssueRename(name); };
  AvatarLimitsInstall();
}
