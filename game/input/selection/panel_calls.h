// What the mouse handling asks of the command panel, its tooltips and the
// selection's capabilities, which the panel builds every input step.
#pragma once

#include <cstdint>

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

// One button of the panel's list as the click handling reads it.
struct PanelButtonView {
  uint32_t id = 0;  // 0-735
  uint32_t argument = 0;
  uint32_t flags = 0;  // 2 disabled; any bit of 0x36 not pressable
  int32_t x = 0, y = 0, width = 0, height = 0;
  uint8_t hotkey = 0;
};
inline constexpr uint32_t BUTTON_DISABLED = 2;
inline constexpr uint32_t BUTTON_NOT_PRESSABLE = 0x36;

// Selection capability bits the panel computes for the current selection.
inline constexpr uint32_t CAN_REPAIR = 0x08;
inline constexpr uint32_t CAN_ATTACK = 0x20;
inline constexpr uint32_t CAN_GATHER = 0x80;

struct SelectionPanelCalls {
  NarrowEntry<int32_t()> buttonCount;
  NarrowEntry<bool(int32_t index, PanelButtonView& out)> button;
  // The button under a left press: id and argument (-1 none).
  NarrowEntry<int32_t()> pressedId;
  NarrowEntry<void(int32_t id, uint32_t argument)> setPressed;
  // Cancels the targeting mode (mode, cursor order and panel page to 0).
  NarrowEntry<void()> modeReset;
  NarrowEntry<void(uint32_t page)> setPage;
  NarrowEntry<void()> buildButtons;
  // Empties the list and its two slot counters.
  NarrowEntry<void()> listClear;
  // Tooltips: offered with the normal delay, shown at once, or cleared.
  NarrowEntry<void(uint32_t kind, int32_t x, int32_t y)> tooltipOffer;
  NarrowEntry<void(uint32_t kind)> tooltipNow;
  NarrowEntry<void()> tooltipClear;
  // The selection's capability bits; the smallest boarding size (0 none can board).
  NarrowEntry<uint32_t()> capabilities;
  NarrowEntry<int32_t()> smallestBoarding;
};
TABLE_ENTRIES(SelectionPanelCalls, buttonCount, button, pressedId, setPressed, modeReset, setPage, buildButtons, listClear, tooltipOffer, tooltipNow, tooltipClear, capabilities, smallestBoarding)
extern SelectionPanelCalls gSelectionPanelCalls;
void SelectionPanelCallsReset();
