/*
 * Reads names from the master tables at the moment of the call and decodes them from CP949 to Qt
 * strings. A list's row number is therefore the record's table index.
 */
#include "landwright/scenario/pages/app/record_names.h"

#include "platform/appkit/qt_text.h"
#include "platform/records/packed.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/upgrades/upgrade_table.h"

namespace {

template <class Record, size_t N>
QStringList NamesOf(const Record (&table)[N], int count) {
  QStringList names;
  // The lower of count and table size ends the loop, so a count above N cannot read past the
  // table.
  for (int i = 0; i < count && i < static_cast<int>(N); ++i) {
    const Record r = table[i];
    names << plat::appkit::FromCp949(plat::FieldText(r.name));
  }
  return names;
}

}  // namespace

QStringList MagicNames() { return NamesOf(gMagicTable, 46); }
QStringList WeaponNames() { return NamesOf(gWeaponTable, 61); }
QStringList UpgradeNames() { return NamesOf(gUpgradeTable, UPGRADE_TABLE_CAPACITY); }
QString UnitTypeName(int32_t type) {
  if (type < 0 || type >= UNIT_TYPE_COUNT) return {};
  return plat::appkit::FromCp949(plat::FieldText(gUnitTypes[type].name));
}
