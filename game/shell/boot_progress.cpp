/*
 * Advances one shared counter per boot step and redraws the bar from it. The bar sprite is loaded
 * on the first step, and if that fails the counter keeps running while drawing stays off.
 */
#include "game/shell/boot_progress.h"

#include <algorithm>

#include "w95_lib/members/content_members.h"
#include "game/render/game_blitters.h"
#include "w95_lib/input/display_present.h"
#include "w95_lib/sprites/sprite_group.h"

BootProgress gBootProgress;

int32_t BootProgressWidth(int32_t counter) {
  // Multiplying before dividing keeps the precision of the integer division: counter 90 gives 90 *
  // 333 / 181 = 165 columns, and 181 gives the full 333.
  return std::clamp(counter, 0, BOOT_PROGRESS_TOTAL) * BOOT_BAR_WIDTH / BOOT_PROGRESS_TOTAL;
}

void BootProgressStep() {
  BootProgress& p = gBootProgress;
  p.counter = std::min(p.counter + 1, BOOT_PROGRESS_TOTAL);
  if (p.disabled) return;
  if (!p.loaded) {
    p.loaded = true;
    p.barSprite = SpriteGroupLoad(content::kSystemArchive, content::kProgressBarPaletteMember,
                                  content::kProgressBarMembers);
    if (p.barSprite < 0) {
      p.disabled = true;
      return;
    }
  }
  // Colour pixels only in the bar's first `width` columns; its shadows whole.
  gGameBlit.columnLimit = BootProgressWidth(p.counter);
  BlitRleColumnLimit(p.barSprite, BOOT_BAR_X, BOOT_BAR_Y);
  DisplayPresentFrame();
}

void BootProgressReset() { gBootProgress = BootProgress{}; }
