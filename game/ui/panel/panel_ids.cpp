/*
 * Answers two questions about a panel id without keeping any state: PanelPlaceOf tests id ranges
 * in rising order, and PanelCommandHotkey reads a fixed table.
 */
#include "game/ui/panel/panel_ids.h"

#include <array>

namespace {

// Hotkeys of commands 170-211 in id order.
constexpr std::array<char, 42> kCommandHotkeys = {
    'G', 0,   0,   0,   'M', 'A', 0,   0,   0,   'P',  // 170-179
    'L', 0,   0,   'Z', 0,   0,   0,   'D', 'R', 'Y',  // 180-189
    'T', 'D', 0,   0,   'B', 'W', 'T', 'R', 0,   0,    // 190-199
    0,   'R', 'P', 'H', 0,   'F', 'U', 0,   'O', 'O',  // 200-209
    'O', 'O',                                          // 210-211
};

}  // namespace

PanelPlace PanelPlaceOf(uint32_t id) {
  if (id < 96) return PanelPlace::CommandSlot;
  if (id < 170) return PanelPlace::LargeSlot;
  // Lower ids have already returned, so this covers 170-403: commands, magic, upgrades and
  // passengers.
  if (id < 404) return PanelPlace::CommandSlot;
  if (id <= 412) return PanelPlace::Element;
  if (id == 422) return PanelPlace::StatusPanel;
  if (id == 424) return PanelPlace::Portrait;
  if (id >= 426 && id <= 428) return PanelPlace::Queue;
  if (id >= 429 && id <= 435) return PanelPlace::Equipment;
  if (id >= 586 && id < 736) return PanelPlace::CommandSlot;
  return PanelPlace::None;
}

uint8_t PanelCommandHotkey(uint32_t id) {
  if (id < 170 || id > 211) return 0;
  // The table starts at id 170, so 175 reads entry 5, 'A'.
  return static_cast<uint8_t>(kCommandHotkeys[id - 170]);
}
