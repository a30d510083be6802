// Drawing the panel's button list: one handler per id, the icon banks drawn
// through their colour tables, the pressed, disabled and cost looks and the
// hotkey letters.
#pragma once

#include <cstdint>

#include "game/interface/panel_state.h"
#include "game/ui/panel/panel_calls.h"

// The entry being drawn.
extern PanelButton gCurrentPanelButton;

// Draws every entry of the list in list order.
void DrawPanelButtons();

// Picture `index` of a bank at (x, y) through `table` (null: the bank's
// normal table). A picture past the bank's end or one that does not lie
// wholly on the back surface draws nothing.
void DrawBankIcon(int32_t bank, int32_t index, int32_t x, int32_t y, const uint16_t* table = nullptr);
// A unit icon of the 38 or 50 bank (by gButtonSize) with damage tint 0-31.
void DrawUnitIcon(int32_t type, int32_t x, int32_t y, int32_t tint);
// An item's icon (by item number), whole or at half size (19 x 19).
void DrawItemIcon(int32_t item, int32_t x, int32_t y, bool half);
// Whether the held button is this id (and argument when `byArgument`).
bool PanelButtonHeld(uint32_t id, uint32_t argument, bool byArgument);
