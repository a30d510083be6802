// Weapon (".wpn", archive 12) and magic (".maz", archive 11) bundles: the
// 2780-byte record, a 1024-byte palette, frameCount sprite files, soundCount
// WAVE files, back to back. A weapon carries the palette only when it has
// frames; a magic bundle always carries one. A member of 19 bytes or fewer is
// an empty slot.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "world/records/bundle_parts.h"
#include "world/records/weapon_record.h"

enum class WeaponBundleKind { kWeapon, kMagic };

// Whether a bundle of this kind and frame count carries a palette.
bool WeaponBundleHasPalette(WeaponBundleKind kind, int32_t frameCount);

struct WeaponBundleLayout {
  bool empty = true;
  WeaponRecord record{};
  bool hasPalette = false;
  BundleSpan palette;
  std::vector<BundleSpan> frames;
  std::vector<BundleSpan> sounds;  // only with sounds read
};

// Finds and checks every part the game reads, each inside the bytes; the
// sprites' rows only with `checkRows` (see UnitBundleParse).
BundleIssue WeaponBundleParse(std::span<const uint8_t> bytes, WeaponBundleKind kind, bool withSounds,
                              WeaponBundleLayout& out, bool checkRows = true);

struct WeaponBundleParts {
  WeaponRecord record{};
  std::string palette;  // empty when there is none
  std::vector<std::string> frames;
  std::vector<std::string> sounds;
};

// Sets frameCount and soundCount from the parts, checks every part (a weapon
// with frames and every magic need a palette; a weapon without frames leaves
// its palette out), and only then writes the bundle into `out`, which is left
// as it was on a fault.
BundleIssue WeaponBundleWrite(const WeaponBundleParts& parts, WeaponBundleKind kind, std::string& out);
