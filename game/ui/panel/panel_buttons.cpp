/*
 * Turns button ids into positioned entries of gPanelButtons. AddPanelButton asks PanelPlaceOf for
 * the kind of place, takes a position from the layout and appends the entry with its size and
 * hotkey. Command and portrait positions come from running counters, so the order of the calls
 * decides where buttons appear, and PanelButtonsClear has to run before a new list is built.
 */
#include "game/ui/panel/panel_buttons.h"

#include "game/ui/panel/panel_calls.h"
#include "game/ui/panel/panel_ids.h"
#include "game/ui/panel/panel_world.h"
#include "world/items/item_table.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/update/player_counts.h"
#include "world/upgrades/upgrade_table.h"

namespace {

constexpr int32_t kCommandSlots = 16, kLargeSlots = 6, kPortraits = 14, kQueueSlots = 5, kEquipment = 7;

uint8_t UnitTypeHotkey(uint32_t type) {
  return type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? static_cast<uint8_t>(gUnitTypes[type].hotkey) : 0;
}

// The ranges are tested in rising order, each relying on the ones before it to keep its table
// index from going below 0. CMD_MERGE comes ahead of the general commands because its key is that
// of the type in argument.
uint8_t HotkeyOf(uint32_t id, uint32_t argument) {
  if (id < 170) return UnitTypeHotkey(id);
  if (id == CMD_MERGE) return UnitTypeHotkey(argument);
  if (id < 212) return PanelCommandHotkey(id);
  if (id < 244) return gMagicTable[id - PANEL_MAGIC].hotkey;
  if (id < 308) return static_cast<uint8_t>(gUpgradeTable[id - PANEL_UPGRADE].hotkey);
  if (id >= PANEL_ITEM && id < PANEL_BUTTON_IDS) return static_cast<uint8_t>(gItemTable[id - PANEL_ITEM].hotkey);
  return 0;
}

// The next slot of `count` positions, or off-screen past the last.
void TakeSlot(PanelButton& b, const PanelPoint* slots, int32_t count, int32_t index, const PanelLayoutView& l) {
  if (index >= 0 && index < count) {
    b.x = slots[index].x;
    b.y = slots[index].y;
  } else {
    b.x = l.screenWidth;
    b.y = l.screenHeight;
  }
}

}  // namespace

void PanelButtonsClear() {
  gPanelButtonCount = 0;
  gPanelCommandSlots = 0;
  gPanelPortraitSlots = 0;
}

void AddPanelButton(uint32_t id, uint32_t argument, uint32_t flags) {
  if (id >= PANEL_BUTTON_IDS) return;
  const PanelPlace place = PanelPlaceOf(id);
  if (place == PanelPlace::None) return;
  if (gPanelButtonCount >= PANEL_BUTTON_CAPACITY) {
    ++gPanelButtonsRefused;
    return;
  }
  const PanelLayoutView& l = PanelLayout();
  // Done before flags is copied into the entry, so that the stored button carries the disabled
  // bit.
  if (id >= 96 && id < 170 && !UnitTypeRequirementsMet(static_cast<int32_t>(id), static_cast<int32_t>(LocalPlayer())))
    flags |= PANEL_DISABLED;
  PanelButton b{};
  b.id = id;
  b.argument = argument;
  b.flags = flags;
  int32_t size = gButtonSize;
  // A queue entry's flags are its position, so the hidden bit must not be read from them.
  const bool hidden = (flags & PANEL_HIDDEN) != 0 && place != PanelPlace::Queue;
  switch (place) {
    case PanelPlace::CommandSlot:
      if (id >= PANEL_PASSENGER && id < 404) size = 38;
      // A hidden button doesn't advance the counter, so the next visible one takes the place.
      if (!hidden) {
        if (size == 50)
          TakeSlot(b, l.largeSlots, kLargeSlots, gPanelCommandSlots, l);
        else
          TakeSlot(b, l.commandSlots, kCommandSlots, gPanelCommandSlots, l);
        ++gPanelCommandSlots;
      }
      break;
    case PanelPlace::LargeSlot:
      size = 50;
      if (!hidden) TakeSlot(b, l.largeSlots, kLargeSlots, gPanelCommandSlots++, l);
      break;
    case PanelPlace::Element: {
      const PanelElement& e = l.elements[id - 404];
      b.x = e.hot.x;
      b.y = e.hot.y;
      b.width = e.width;
      b.height = e.height;
      break;
    }
    case PanelPlace::StatusPanel:
      size = 50;
      b.x = l.statusPanel.x;
      b.y = l.statusPanel.y;
      break;
    case PanelPlace::Portrait:
      size = 38;
      if (!hidden) TakeSlot(b, l.portraits, kPortraits, gPanelPortraitSlots++, l);
      break;
    case PanelPlace::Queue:
      size = 38;
      // Positions above 4 are turned into the index kQueueSlots, which TakeSlot sends off-screen.
      TakeSlot(b, l.queue, kQueueSlots, static_cast<int32_t>(flags > 4 ? kQueueSlots : flags), l);
      break;
    case PanelPlace::Equipment:
      size = id == PANEL_CARRIED ? 38 : 19;
      TakeSlot(b, l.equipment, kEquipment, static_cast<int32_t>(id - PANEL_CARRIED), l);
      break;
    case PanelPlace::None:
      return;
  }
  if (hidden) {
    b.x = l.screenWidth;
    b.y = l.screenHeight;
  } else if (place != PanelPlace::Queue) {
    b.hotkey = HotkeyOf(id, argument);
  }
  if (place != PanelPlace::Element) b.width = b.height = size;
  gPanelButtons[gPanelButtonCount++] = b;
}

void PadCommandRow() {
  while (gPanelCommandSlots < 8) {
    // Noted before the add: a full list refuses the blank without advancing the slot counter, and
    // the loop would never end. The add still runs once so that the refusal is counted.
    const bool full = gPanelButtonCount >= PANEL_BUTTON_CAPACITY;
    AddPanelButton(CMD_BLANK, 0, PANEL_DISABLED);
    if (full) return;  // refused and counted: no slot can be taken
  }
}

void PanelModeReset() {
  PanelClearTargeting();
  gPanelPage = 0;
}
