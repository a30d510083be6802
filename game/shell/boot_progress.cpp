#include "game/shell/boot_progress.h"

#include <algorithm>

#include "content/members/content_members.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/input/display_present.h"
#include "w95_lib/sprites/sprite_group.h"

BootProgress gBootProgress;

namespace {

// The bar sprite with every colour pixel past `width` columns of its own
// left edge left out: the shadow blitter into the clip window narrowed to
// end there.
void DrawBarCut(int32_t sprite, int32_t width) {
  SpriteView view;
  if (!SpriteViewOf(sprite, false, view)) return;
  BlitSurface target = BlitClipSurface();
  const int32_t right = BOOT_BAR_X + view.header.rx + width;
  if (right <= 0) return;
  target.width = std::min(target.width, right);
  BlitSprite(target, CurrentBlitFormat(), BLIT_SHADOW, view, BOOT_BAR_X, BOOT_BAR_Y);
}

}  // namespace

int32_t BootProgressWidth(int32_t counter) {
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
  DrawBarCut(p.barSprite, BootProgressWidth(p.counter));
  DisplayPresentFrame();
}

void BootProgressReset() { gBootProgress = BootProgress{}; }
