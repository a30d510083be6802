#include "world/combat/under_attack_alert.h"

MapPoint gLastAlertPoint;

void UnderAttackAlert(uint32_t, uint32_t) {}
void UnderAttackAlertReset() {}
