// The interface's panel: its buttons, the pressed button and the panel page.
// The builder fills the list on every input step; drawing, the hover test,
// the click tables, hotkeys and tooltips only read it.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

// One entry of the command panel. Flags: 1 hidden, 2 disabled, 4 short of
// mana, 0x10 short of hit points, 0x20 a toggle that cannot be paid; for ids
// 426-428 the whole word is the queue slot 0-4 instead.
struct FEN_PACKED PanelButton {
  uint32_t id;        // 0-735
  uint32_t argument;  // meaning by id
  uint32_t flags;
  int32_t x, y;       // top-left; (screen width, screen height) is off-screen
  int32_t width, height;
  uint8_t hotkey;     // upper-case letter or digit, 0 none
  uint8_t unused29[3];
};
FEN_RECORD_SIZE(PanelButton, 32);
FEN_RECORD_OFFSET(PanelButton, argument, 4);
FEN_RECORD_OFFSET(PanelButton, flags, 8);
FEN_RECORD_OFFSET(PanelButton, x, 12);
FEN_RECORD_OFFSET(PanelButton, y, 16);
FEN_RECORD_OFFSET(PanelButton, width, 20);
FEN_RECORD_OFFSET(PanelButton, height, 24);
FEN_RECORD_OFFSET(PanelButton, hotkey, 28);

inline constexpr int32_t PANEL_BUTTON_CAPACITY = 96;
inline constexpr uint32_t PANEL_BUTTON_IDS = 736;

inline constexpr uint32_t PANEL_HIDDEN = 1;
inline constexpr uint32_t PANEL_DISABLED = 2;
inline constexpr uint32_t PANEL_SHORT_OF_MANA = 4;
inline constexpr uint32_t PANEL_SHORT_OF_HP = 0x10;
inline constexpr uint32_t PANEL_UNAFFORDABLE = 0x20;
inline constexpr uint32_t PANEL_COST_STATES = PANEL_SHORT_OF_MANA | PANEL_SHORT_OF_HP | PANEL_UNAFFORDABLE;

// The held button: its id (-1 none) and argument.
struct PressedButton {
  int32_t id = -1;
  uint32_t argument = 0;
};

extern PanelButton gPanelButtons[PANEL_BUTTON_CAPACITY];
extern int32_t gPanelButtonCount;
// The size (38 or 50) the add rules give square buttons; at draw time it
// selects the unit icon size.
extern int32_t gButtonSize;
extern PressedButton gPressedButton;
// 0 the main page, 1-3 the build pages of a worker selection.
extern int32_t gPanelPage;
// The slot counters of the list being built: command and large slots share
// one; portraits have their own.
extern int32_t gPanelCommandSlots;
extern int32_t gPanelPortraitSlots;
// Entries refused because the list was full: a set larger than the list
// is cut at its end.
extern uint32_t gPanelButtonsRefused;

// Everything above back to its start values (tests, a new game).
void PanelStateReset();
