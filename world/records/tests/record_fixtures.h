// Parts for bundle tests: small valid sprites, palettes, WAVEs and records
// that pass the loaders' checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "w95_lib/sprite_format/sprite_rle.h"
#include "w95_lib/wave_format/wave_format.h"
#include "world/records/unit_type_record.h"
#include "world/records/weapon_record.h"

namespace record_test {

// The colour indexes of a w x h test picture: a pattern from `seed`, with
// transparent pixels.
inline std::vector<uint8_t> Pixels(int32_t w, int32_t h, int seed) {
  std::vector<uint8_t> p(static_cast<size_t>(w * h));
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>((i * 7 + seed * 13) % 5 == 0 ? 0 : 1 + (i + seed) % 250);
  return p;
}

inline std::string Sprite(int seed, int32_t w = 5, int32_t h = 3) {
  SpriteHeader header{};
  header.width = w;
  header.height = h;
  header.rx = -seed;
  header.ry = seed;
  return *SpriteFileEncode(header, Pixels(w, h, seed));
}

inline std::string Palette(int seed) {
  std::string p(1024, '\0');
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<char>(i * 3 + seed);
  return p;
}

inline std::string Samples(int seed, size_t n = 32) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 11 + seed);
  return s;
}

inline std::string Wave(int seed) { return WaveBuild(1, 22050, 16, Samples(seed)); }

inline UnitTypeRecord UnitRecord() {
  UnitTypeRecord r{};
  r.version = UNIT_TYPE_VERSION;
  r.attackPoints[0] = -1;
  r.attackSoundSteps[0] = -1;
  r.groundWeapon = -1;
  r.airWeapon = -1;
  return r;
}

inline WeaponRecord WeaponRec() {
  WeaponRecord r{};
  r.version = WEAPON_VERSION;
  r.upgradeNo = -1;
  r.launchSound = -1;
  r.moveSounds[0] = -1;
  r.hitSounds[0] = -1;
  return r;
}

}  // namespace record_test
