#include "world/combat/damage.h"

bool DamageUnit(uint32_t, uint32_t, int32_t, int32_t, MapPoint, uint32_t, int32_t) { return false; }
void AreaDamageByRules(uint32_t, uint32_t, MapPoint, int32_t, uint32_t, int32_t) {}
void AreaDamageFixed(uint32_t, uint32_t, MapPoint, int32_t, int32_t, uint32_t, int32_t) {}
void AreaDamageByFlags(uint32_t, uint32_t, MapPoint, int32_t, int32_t, uint32_t, int32_t) {}
