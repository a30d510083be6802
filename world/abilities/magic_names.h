// The magic kinds the rules name, by the names the data tools give them.
#pragma once

#include <cstdint>

enum : int32_t {
  MAGIC_FALLOUT = 0,
  MAGIC_THUNDERBOLT = 1,
  MAGIC_SHIELD = 2,
  MAGIC_MASS_TEMPER = 3,
  MAGIC_TELEPORT = 4,
  MAGIC_JUMP_PORTAL = 5,
  MAGIC_DROP_STONE = 6,
  MAGIC_FAKE = 8,
  MAGIC_METEO = 9,
  MAGIC_RESURRECT = 10,
  MAGIC_STONE_CURSE = 11,
  MAGIC_SUICIDE = 12,
  MAGIC_NOXIOUS_GAS = 13,
  MAGIC_RISE_DEATH = 15,
  MAGIC_SKY_FALLOUT = 16,
  MAGIC_HURDLE = 23,
  MAGIC_CORRUPT = 24,
  MAGIC_REBIRTH = 25,
  MAGIC_BONE_FIGHTER = 28,
};
