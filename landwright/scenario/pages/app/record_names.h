// The names the rule pages list, from the master tables, as the lists show
// them.
#pragma once

#include <QStringList>

QStringList MagicNames();    // 46, in magic order
QStringList WeaponNames();   // 61, in weapon order
QStringList UpgradeNames();  // 64 table slots
QString UnitTypeName(int32_t type);
