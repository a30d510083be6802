// What a killer gains: experience (turned into levels where its type levels
// up) and, for types that take life on a kill, a quarter of the victim's
// maximum hit points.
#pragma once

#include <cstdint>

// Nothing for an allied, summoned or building victim; else the victim type's
// supply value.
void GrantKillExperience(uint32_t killer, uint32_t victim);
void KillerAbsorbLife(uint32_t killer, uint32_t victim);
