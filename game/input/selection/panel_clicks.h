// The command panel's buttons at work: finding the button under a point, by
// id or by hotkey, the left and right presses, and each id's click handler.
#pragma once

#include <cstdint>

#include "game/input/selection/panel_calls.h"

// The first button of the list holding the point, by id (not disabled), or by
// hotkey letter (not disabled; the click's hover object becomes its argument).
bool PanelHitTest(int32_t x, int32_t y, PanelButtonView* out);
bool PanelFindById(uint32_t id, PanelButtonView* out);
bool PanelFindByHotkey(uint8_t letter, PanelButtonView* out);
// The button under the pointer, with its hover kind.
bool PanelHover(PanelButtonView* out, uint32_t* hoverKind);

// The mouse handlers of the input dispatch: true when they took the event.
bool PanelPress();
bool PanelRelease();
bool PanelRightPress();
bool PanelRightRelease();
// The keys: Esc presses button 198, a letter its hotkey button; false when
// there is no such button to press.
bool PanelKeyEscape();
bool PanelKeyLetter(uint8_t letter);

void PanelButtonExecute(const PanelButtonView& button);
void PanelButtonExecuteRight(const PanelButtonView& button);
void PanelListReset();
// Commands may be given: no replay plays and the local player does not watch.
bool PanelAllowed();
void PortraitSelect(uint32_t unit);

// The id under the last right press, -1 none.
extern int32_t gRightPressedButton;
