/*
 * Moves an upgrade between its record and two views, the page entry and the detail dialog, and
 * fills the preview values. Both store functions parse into locals, return on a refusal and write
 * only afterwards, so a refused number leaves the record as it was. The page's store changes a
 * copy of the stored record and puts it back, which keeps the hotkey and formulas it does not
 * edit. Formula rows, view arrays and record formulas share one index.
 */
#include "landwright/scenario/pages/upgrade_page_fields.h"

#include "platform/records/packed.h"
#include "world/records/level_formulas.h"

// Columns follow UpgradeFormulaRow: the first row has label 1363, initial 1392, step value 1279,
// kind 1006 and values 1395 and 1396. The order must match the record's formulas. Rows with shown
// false are still loaded, read and stored like the others.
const UpgradeFormulaRow kUpgradeFormulaRows[UPGRADE_FORMULA_COUNT] = {
    {1363, 1392, 1279, 1006, 1395, 1396, true},  {1364, 1393, 1278, 1007, 1397, 1398, true},
    {1365, 1429, 1026, 1025, 1430, 1431, false}, {1366, 1394, 1020, 1008, 1399, 1400, false},
    {1367, 1268, 1272, 1009, 1401, 1402, true},  {1368, 1269, 1273, 1010, 1403, 1404, true},
    {1369, 1270, 1274, 1011, 1405, 1406, true},  {1370, 1271, 1275, 1012, 1407, 1408, true},
    {1371, 1298, 1303, 1013, 1409, 1410, false}, {1372, 1302, 1312, 1014, 1411, 1412, true},
    {1388, 1304, 1313, 1015, 1413, 1414, true},  {1373, 1305, 1314, 1016, 1415, 1416, true},
    {1374, 1306, 1315, 1017, 1417, 1418, true},  {1375, 1307, 1316, 1018, 1419, 1420, true},
    {1376, 1308, 1317, 1019, 1421, 1422, true},  {1377, 1309, 1318, 1021, 1423, 1424, true},
    {1378, 1310, 1319, 1022, 1425, 1426, true},  {1379, 1311, 1320, 1023, 1427, 1428, true},
    {0, 1321, 1322, 1027, 1432, 1433, false},    {0, 1323, 1324, 1028, 1434, 1435, false},
    {0, 1325, 1328, 1029, 1436, 1437, false},    {0, 1329, 1330, 1030, 1438, 1439, false},
};

UpgradeEntryView UpgradeLoadEntry(const UpgradeOverride& r) {
  UpgradeEntryView v;
  const UpgradeRecord rec = r.record;
  v.enabled = r.enabled == 1;
  v.name = std::string(plat::FieldText(rec.name));
  v.description = std::string(plat::FieldText(rec.description));
  v.maxLevel = std::to_string(rec.maxLevel);
  for (int p = 0; p < OVERRIDE_PLAYER_COUNT; ++p) v.startLevels[p] = std::to_string(r.startLevel[p]);
  return v;
}

RangedRead UpgradeStoreEntry(const UpgradeEntryView& v, UpgradeOverride& r) {
  RangedRead read;
  int32_t maxLevel = 0, starts[OVERRIDE_PLAYER_COUNT] = {};
  read.Read(kUpgradeMaxLevel, v.maxLevel, maxLevel);
  for (int p = 0; p < OVERRIDE_PLAYER_COUNT; ++p)
    read.Read({kUpgradeStartEdits[p], 0, UPGRADE_PAGE_MAX}, v.startLevels[p], starts[p]);
  if (!read.ok) return read;
  UpgradeRecord rec = r.record;
  plat::SetFieldText(rec.name, v.name);
  plat::SetFieldText(rec.description, v.description);
  rec.maxLevel = maxLevel;
  r.record = rec;
  r.enabled = v.enabled ? 1 : 0;
  for (int p = 0; p < OVERRIDE_PLAYER_COUNT; ++p) r.startLevel[p] = starts[p];
  return read;
}

UpgradeDetailView UpgradeDetailLoad(const UpgradeRecord& r) {
  UpgradeDetailView v;
  v.name = std::string(plat::FieldText(r.name));
  v.description = std::string(plat::FieldText(r.description));
  if (r.hotkey != 0) v.hotkey = std::string(1, static_cast<char>(r.hotkey));
  v.maxLevel = std::to_string(r.maxLevel);
  for (int k = 0; k < UPGRADE_FORMULA_COUNT; ++k) {
    const PropertyFormula f = r.formulas[k];
    v.initial[k] = std::to_string(f.initial);
    v.value1[k] = std::to_string(f.value1);
    v.value2[k] = std::to_string(f.value2);
    // A kind outside 0-6 becomes -1, which UpgradeDetailStore takes as no selection.
    v.kind[k] = f.kind >= 0 && f.kind < UPGRADE_KIND_CHOICES ? f.kind : -1;
  }
  return v;
}

RangedRead UpgradeDetailStore(const UpgradeDetailView& v, UpgradeRecord& r) {
  RangedRead read;
  int32_t maxLevel = 0;
  read.Read(kUpgradeDetailMaxLevel, v.maxLevel, maxLevel);
  PropertyFormula formulas[UPGRADE_FORMULA_COUNT];
  for (int k = 0; k < UPGRADE_FORMULA_COUNT; ++k) {
    const UpgradeFormulaRow& row = kUpgradeFormulaRows[k];
    // Starting from the stored formula keeps its kind when the view has none, as with a stored 9.
    formulas[k] = r.formulas[k];
    int32_t initial = 0, value1 = 0, value2 = 0;
    // The limits span all of int32_t, so a formula number is refused only when it is no number or
    // does not fit.
    read.Read({row.initial, INT32_MIN, INT32_MAX}, v.initial[k], initial);
    read.Read({row.value1, INT32_MIN, INT32_MAX}, v.value1[k], value1);
    read.Read({row.value2, INT32_MIN, INT32_MAX}, v.value2[k], value2);
    formulas[k].initial = initial;
    formulas[k].value1 = value1;
    formulas[k].value2 = value2;
    if (v.kind[k] >= 0 && v.kind[k] < UPGRADE_KIND_CHOICES) formulas[k].kind = v.kind[k];
  }
  if (!read.ok) return read;
  plat::SetFieldText(r.name, v.name);
  plat::SetFieldText(r.description, v.description);
  // Going through signed char makes codes above 127 negative: byte 0xE9 is stored as -23, and
  // loading casts it back to the same byte.
  r.hotkey = v.hotkey.empty() ? 0 : static_cast<int32_t>(static_cast<signed char>(v.hotkey[0]));
  r.maxLevel = maxLevel;
  for (int k = 0; k < UPGRADE_FORMULA_COUNT; ++k) r.formulas[k] = formulas[k];
  return read;
}

void UpgradeDetailPreview(const UpgradeRecord& r, int32_t step, int32_t (&values)[UPGRADE_FORMULA_COUNT]) {
  // The dialog's lowest step is 1, which evaluates each formula at 0.
  for (int k = 0; k < UPGRADE_FORMULA_COUNT; ++k) values[k] = UpgradeFormulaPreview(r.formulas[k], step - 1);
}
