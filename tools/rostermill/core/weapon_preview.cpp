/*
 * Draws and plays the animation that the form's view selects. Drawing and ticking both take the
 * order afresh from the record, so a newly parsed list shows at once. They share `form.animation`:
 * the tick and the buttons move its step, while the drawing reads it modulo the order's length.
 * WeaponChooseView brings the typed lists into the record before they are shown.
 */
#include "tools/rostermill/core/weapon_preview.h"

#include <algorithm>

#include "platform/records/packed.h"
#include "tools/common/text_format.h"
#include "w95_lib/blit/blit_table.h"

// A view other than 1 or 2 counts as the start animation.
WeaponAnimationOrder CurrentWeaponOrder(const WeaponForm& form) {
  const WeaponRecord& r = form.Record();
  WeaponAnimationOrder a;
  const WeaponOrder which = form.animation.view == 1   ? WeaponOrder::kMove
                            : form.animation.view == 2 ? WeaponOrder::kHit
                                                       : WeaponOrder::kStart;
  a.mode = which == WeaponOrder::kMove ? r.moveBlit : which == WeaponOrder::kHit ? r.hitBlit : r.startBlit;
  a.count = WeaponOrderFill(r, which, a.order.data());
  return a;
}

namespace {

std::optional<int64_t> PositionIn(const WeaponForm& form, const WeaponAnimationOrder& a) {
  // Leaves before the modulo below, which would divide by zero.
  if (a.Count() == 0) return std::nullopt;
  int64_t position = a.order[form.animation.step % static_cast<uint32_t>(a.Count())];
  const WeaponRecord& r = form.Record();
  // Entry 1 with 3 sprites per size at size 2 becomes 1 + 3 * 2 = 7, summed in 64 bits because the
  // record's numbers could overflow 32.
  if (form.animation.view == 2 && r.sizedHits != 0) position += int64_t{r.hitSpritesPerSize} * form.animation.size;
  return position;
}

}  // namespace

std::optional<int64_t> WeaponPreviewPosition(const WeaponForm& form) { return PositionIn(form, CurrentWeaponOrder(form)); }

std::optional<WeaponPreviewText> WeaponPreviewDraw(WeaponForm& form, const BlitSurface& target,
                                                   const Picture555* background) {
  if (target.pixels == nullptr) return std::nullopt;
  if (background != nullptr) {
    CopyPicture555(*background, target);
  } else {
    // Rows lie `pitch` apart, which may exceed the width, so each is filled by itself.
    for (int32_t y = 0; y < target.height; ++y) std::fill_n(target.pixels + y * target.pitch, target.width, 0);
  }
  const int32_t cx = target.width / 2, cy = target.height / 2;
  const WeaponAnimationOrder a = CurrentWeaponOrder(form);
  if (a.Count() == 0) return WeaponPreviewText{cx - 50, cy, "해당 동작 Sprite 없음"};
  const uint32_t i = form.animation.step % static_cast<uint32_t>(a.Count());
  // The position has a value here, since an empty order has already returned. A slot below 0 draws
  // no sprite, yet the step is still reported.
  const int32_t slot = form.media.SpriteSlot(*PositionIn(form, a));
  SpriteView sprite;
  if (slot >= 0 && SpriteViewOf(slot, false, sprite)) BlitSprite(target, CurrentBlitFormat(), a.mode, sprite, cx, cy);
  form.info.assign("동작 ANI : ").append(std::to_string(i + 1)).append("/").append(std::to_string(a.Count()));
  return std::nullopt;
}

// A number outside the list gives an empty path, which the tick takes as no sound.
std::string PlayFolderSound(const WeaponForm& form, int64_t n) {
  if (n < 0 || n >= static_cast<int64_t>(form.media.sounds.size())) return {};
  return std::string(plat::FieldText(form.Record().dataFolder)) + "\\" + form.media.sounds[static_cast<size_t>(n)].name;
}

std::vector<std::string> WeaponAnimationTick(WeaponForm& form) {
  std::vector<std::string> sounds;
  WeaponAnimation& anim = form.animation;
  if (!anim.playing) return sounds;
  const WeaponAnimationOrder a = CurrentWeaponOrder(form);
  // Wrapped here, not when raised: after the last of 4 steps the step stays 4, drawn as the first,
  // until the next tick sets it to 0.
  if (anim.step >= static_cast<uint32_t>(a.Count())) anim.step = 0;
  // An empty start order goes on, so that its launch sound can still play.
  if (a.Count() == 0 && anim.view != 0) return sounds;
  WeaponRecord& r = form.Record();
  auto play = [&](int64_t n) {
    std::string path = PlayFolderSound(form, n);
    if (!path.empty()) sounds.push_back(std::move(path));
  };
  if (r.soundCount > 0) {
    if (anim.view == 0) {
      if (anim.step == 0 && r.launchSound >= 0) {
        if (r.launchSound < r.soundCount) play(r.launchSound);
        else r.launchSound = -1;
      }
    } else {
      const std::array<int32_t, 16> pairs =
          WeaponSoundPairs(r, anim.view == 1 ? WeaponSounds::kMove : WeaponSounds::kHit);
      for (int p = 0; p < 8 && pairs[2 * p] != -1; ++p) {
        // Pairs with the same step all play. In 64 bits a negative step in the list cannot match
        // the unsigned counter.
        if (int64_t{pairs[2 * p]} == int64_t{anim.step}) play(pairs[2 * p + 1]);
      }
    }
  }
  ++anim.step;
  return sounds;
}

void RewindAnimation(WeaponForm& form) { form.animation.step = 0; }

void WeaponPlay(WeaponForm& form) {
  form.animation.timer = true;
  form.animation.playing = true;
}
// The timer flag stays set; ticks return early until this is pressed again.
void WeaponPause(WeaponForm& form) { form.animation.playing = !form.animation.playing; }
void WeaponStop(WeaponForm& form) {
  form.animation.timer = false;
  form.animation.step = 0;
  form.animation.playing = false;
}
void WeaponStepFirst(WeaponForm& form) { form.animation.step = 0; }
void WeaponStepBack(WeaponForm& form) {
  if (form.animation.step > 0) --form.animation.step;
}
void WeaponStepNext(WeaponForm& form) {
  // Stops at the last step instead of wrapping.
  if (int64_t{form.animation.step} + 1 < CurrentWeaponOrder(form).Count()) ++form.animation.step;
}
void WeaponStepLast(WeaponForm& form) {
  // Gives 3 for 4 entries. An empty order wraps to 4294967295, which the next playing tick sets to
  // 0.
  form.animation.step = static_cast<uint32_t>(CurrentWeaponOrder(form).Count()) - 1u;
}

void WeaponChooseView(WeaponForm& form, int32_t view) {
  form.animation.view = std::clamp(view, 0, 2);
  // Views 0 to 2 equal the first three WeaponOrder values; sound lists begin at view 1, hence the
  // - 1 below.
  form.ParseAnimationOrder(static_cast<WeaponOrder>(form.animation.view));
  if (form.animation.view > 0) form.ParseSoundPairs(static_cast<WeaponSounds>(form.animation.view - 1));
  RewindAnimation(form);
}

void WeaponChooseSize(WeaponForm& form, int32_t size) {
  WeaponChooseView(form, 2);
  // The size shifts the sprite when the record's sizedHits is set.
  form.animation.size = std::clamp(size, 0, 2);
}
