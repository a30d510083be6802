// The weapon and magic editor's preview: one step of the start, flight or
// hit animation drawn as the game draws it (the sprite blitters with the
// animation's draw mode) into a 5-5-5 picture over black or a background
// picture; the 62 ms animation timer with the sounds the record ties to
// steps; and the stepping and playing buttons.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/rostermill/core/picture_555.h"
#include "tools/rostermill/core/weapon_form.h"
#include "w95_lib/blit/blit_surface.h"

inline constexpr int32_t kWeaponTimerMs = 62;

// A text the window draws over the preview (in colour (250, 250, 250) on
// black).
struct WeaponPreviewText {
  int32_t x = 0;
  int32_t y = 0;
  std::string text;  // UTF-8
};

// The order (its used entries, at most 128) and draw mode of the animation
// shown.
struct WeaponAnimationOrder {
  std::array<int32_t, WEAPON_ORDER_SIZE> order{};
  int32_t count = 0;
  int32_t mode = 0;
  int32_t Count() const { return count; }
};
WeaponAnimationOrder CurrentWeaponOrder(const WeaponForm& form);

// The sprite-list position the current step shows (the order's entry, moved
// to the target size's group for sized hits); nothing for an empty order.
std::optional<int64_t> WeaponPreviewPosition(const WeaponForm& form);

// Draws the current step into `target` and sets the information box; with
// an empty order returns the text to show instead of a sprite.
std::optional<WeaponPreviewText> WeaponPreviewDraw(WeaponForm& form, const BlitSurface& target,
                                                   const Picture555* background);

// One tick of the timer: the paths of the sounds this step plays (the window
// drops a request while a sound still plays); the window redraws after it.
std::vector<std::string> WeaponAnimationTick(WeaponForm& form);

// The path of sound-list position n below the game folder, empty when the
// list has no such position.
std::string PlayFolderSound(const WeaponForm& form, int64_t n);

void RewindAnimation(WeaponForm& form);

// The buttons of the animation group.
void WeaponPlay(WeaponForm& form);
void WeaponPause(WeaponForm& form);
void WeaponStop(WeaponForm& form);
void WeaponStepFirst(WeaponForm& form);
void WeaponStepBack(WeaponForm& form);
void WeaponStepNext(WeaponForm& form);
void WeaponStepLast(WeaponForm& form);
// "Srarting", "Moving ", "Hitting ": parse that animation's lists, show it
// from its first step.
void WeaponChooseView(WeaponForm& form, int32_t view);
// "S", "M", "L": the hit animation at that target size.
void WeaponChooseSize(WeaponForm& form, int32_t size);
