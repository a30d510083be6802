// The interface pass and the panel buttons that carry information of their
// own: the status panel, portraits, production queue, carried amount,
// equipment and the replay control bar.
#pragma once

#include <cstdint>

#include "game/interface/panel_state.h"
#include "game/ui/panel/panel_text.h"
#include "w95_lib/fonts/game_fonts.h"

// The fonts of the status panel's labelled rows (supply, level, experience,
// attack, defence and the status lines): the small syllables, as the rows lie
// 10 and 11 pixels apart.
inline constexpr PanelFonts kStatusRowFonts{0, GAME_FONT_SMALL_WIDE};
// The status lines' distance from one to the next.
inline constexpr int32_t kStatusLineStep = 10;

// The pass after the world and the fog: the placement preview, the panel
// picture and minimap, the buttons, the resource display.
void DrawInterfacePass();
// The drag box as a white outline while it is active.
void DrawSelectionBox();

// Health in quarters 0-4 against the maximum with the owner's bonus; 0 when
// that maximum is 0 or less.
int32_t UnitHealthQuarter(uint32_t unit);
// The damage tint 0 (full health) to 31 of a unit's icons.
int32_t UnitDamageTint(uint32_t unit);

void DrawStatusPanel(const PanelButton& b);
void DrawPortrait(const PanelButton& b);
void DrawQueueEntry(const PanelButton& b);
void DrawCarriedAmount(const PanelButton& b);
void DrawEquipSlot(const PanelButton& b);
void DrawReplayPlay(const PanelButton& b);
void DrawReplayPause(const PanelButton& b);
void DrawReplayButton(const PanelButton& b);

// Fills the frame render's interface entries with these drawers and the
// tooltip.
void PanelInstallRenderCalls();
