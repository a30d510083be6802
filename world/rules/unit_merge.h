// Two or three units merged into one: the kept unit, already of its new
// type, takes the partners' food, experience and levels and keeps its share
// of hit points and mana. The caller removes the partners.
#pragma once

#include <cstdint>

// Type 43 averages three units: `unit`, `partner` and `second`; a `second`
// that names no unit record (a pair merged into type 43) counts `unit`
// again. Other types average `unit` and `partner` alone.
void UnitMerge(uint32_t unit, uint32_t partner, uint32_t second);
