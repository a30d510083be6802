/*
 * Copies the level-up values between one common structure and the two record types that carry
 * them. The shares, gain percents and experience values have the same member names in both
 * records, so one pair of templates serves both. The formula, steps and caps are laid out
 * differently, and each overload maps those itself. Nothing is checked or clamped on the way in or
 * out.
 */
#include "landwright/scenario/pages/level_up_fields.h"

namespace {

// The two records keep the shares as HP, OP, DP, MP, VP.
template <class Record>
void ReadShares(const Record& r, LevelUpFields& f) {
  // Each share goes by name, never by position: the records' order has OP and DP before MP, so a
  // block copy would swap stats.
  f.shares[kShareHp] = r.hpShare;
  f.shares[kShareMp] = r.mpShare;
  f.shares[kShareOp] = r.opShare;
  f.shares[kShareDp] = r.dpShare;
  f.shares[kShareVp] = r.vpShare;
  f.hpGainPercent = r.hpGainPercent;
  f.mpGainPercent = r.mpGainPercent;
  f.expStep = r.expStep;
  f.expBase = r.expBase;
}

// Mirrors ReadShares; a member added to one must be added to the other, or an edit of it is lost.
template <class Record>
void WriteShares(const LevelUpFields& f, Record& r) {
  r.hpShare = f.shares[kShareHp];
  r.mpShare = f.shares[kShareMp];
  r.opShare = f.shares[kShareOp];
  r.dpShare = f.shares[kShareDp];
  r.vpShare = f.shares[kShareVp];
  r.hpGainPercent = f.hpGainPercent;
  r.mpGainPercent = f.mpGainPercent;
  r.expStep = f.expStep;
  r.expBase = f.expBase;
}

}  // namespace

// The override keeps its formula as four array entries in the order kind, base, value 1, value 2,
// and its steps and caps already in the common order.
LevelUpFields LevelUpFieldsOf(const UnitOverride& r) {
  LevelUpFields f;
  ReadShares(r, f);
  f.formulaKind = r.pointFormula[0];
  f.formulaBase = r.pointFormula[1];
  f.formulaValue1 = r.pointFormula[2];
  f.formulaValue2 = r.pointFormula[3];
  for (int k = 0; k < LEVEL_UP_STEP_COUNT; ++k) f.steps[k] = r.levelSteps[k];
  for (int k = 0; k < LEVEL_UP_CAP_COUNT; ++k) f.caps[k] = r.levelCaps[k];
  return f;
}

LevelUpFields LevelUpFieldsOf(const UnitTypeRecord& r) {
  LevelUpFields f;
  ReadShares(r, f);
  f.formulaKind = r.pointFormulaKind;
  f.formulaBase = r.pointFormulaBase;
  f.formulaValue1 = r.pointFormulaValue1;
  f.formulaValue2 = r.pointFormulaValue2;
  // The unit type record names each step separately, so this array fixes their order;
  // StoreLevelUpFields must use the same indexes.
  const uint8_t steps[] = {r.attackSpeedStep, r.rangeStep, r.moveSpeedStep, r.sightStep, r.magicAttackStep, r.poisonStep};
  // Attack speed has no cap here, so cap k belongs to step k + 1: caps[0] limits steps[1], the
  // range.
  const uint16_t caps[] = {r.rangeMax, r.moveSpeedMax, r.sightMax, r.magicAttackMax, r.poisonMax};
  for (int k = 0; k < LEVEL_UP_STEP_COUNT; ++k) f.steps[k] = steps[k];
  for (int k = 0; k < LEVEL_UP_CAP_COUNT; ++k) f.caps[k] = caps[k];
  return f;
}

void StoreLevelUpFields(const LevelUpFields& f, UnitOverride& r) {
  WriteShares(f, r);
  r.pointFormula[0] = f.formulaKind;
  r.pointFormula[1] = f.formulaBase;
  r.pointFormula[2] = f.formulaValue1;
  r.pointFormula[3] = f.formulaValue2;
  for (int k = 0; k < LEVEL_UP_STEP_COUNT; ++k) r.levelSteps[k] = f.steps[k];
  for (int k = 0; k < LEVEL_UP_CAP_COUNT; ++k) r.levelCaps[k] = f.caps[k];
}

// The reverse of the unit type overload above: index 0 is attack speed for steps but range for
// caps.
void StoreLevelUpFields(const LevelUpFields& f, UnitTypeRecord& r) {
  WriteShares(f, r);
  r.pointFormulaKind = f.formulaKind;
  r.pointFormulaBase = f.formulaBase;
  r.pointFormulaValue1 = f.formulaValue1;
  r.pointFormulaValue2 = f.formulaValue2;
  r.attackSpeedStep = f.steps[0];
  r.rangeStep = f.steps[1];
  r.moveSpeedStep = f.steps[2];
  r.sightStep = f.steps[3];
  r.magicAttackStep = f.steps[4];
  r.poisonStep = f.steps[5];
  r.rangeMax = f.caps[0];
  r.moveSpeedMax = f.caps[1];
  r.sightMax = f.caps[2];
  r.magicAttackMax = f.caps[3];
  r.poisonMax = f.caps[4];
}
