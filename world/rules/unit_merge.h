// Two or three units merged into one: the kept unit, already of its new
// type, takes the partners' food, experience and levels and keeps its share
// of hit points and mana. The caller removes the partners.
#pragma once

#include <cstdint>

// `second` is 0 for a merge of two. Type 43 merges three.
void UnitMerge(uint32_t unit, uint32_t partner, uint32_t second);
