/*
 * Picks the sprite that shows a unit from its state word, load bits, facing and animation step.
 * UnitBodyFrame is the main entry: it refuses types out of range, lets a held unit bypass the
 * state table and otherwise switches on the rule kRules gives for the state's code. The rule
 * helpers pick an action and end in UnitActionFrame, or in Moving's own sum for the sixteen-facing
 * walk, and both routes go through FrameAt's range check. A sprite of -1 stands for "nothing to
 * draw" at each stage, so a refusal needs no separate error path.
 */
#include "game/render/unit_frames.h"

#include "world/orders/state_tables.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"

namespace {

// Life bits that keep a unit on its state rule even while a hold runs.
constexpr uint32_t kKeepsStateRule = LIFE_EFFECT_5 | LIFE_EFFECT_6 | LIFE_EFFECT_17;
constexpr int32_t kMirroredMode = 9;
constexpr int32_t kSixteenFacingWalk = 1;

using R = UnitDrawRule;
constexpr R N = R::kNone, S = R::kStanding, M = R::kMoving, A = R::kAttacking, L = R::kLoadedMoving,
            G = R::kGathering, P = R::kRepairing, W = R::kWorking, RB = R::kGlowRedBlue, GB = R::kGlowGreenBlue,
            MN = R::kMovingNoBerries, BG = R::kBerryGathering;

// clang-format off
constexpr UnitDrawRule kRules[STATE_COUNT] = {
    N,  S,  M,  M,  A,  S,  M,  N,  S,  S,   // 0-9
    M,  N,  S,  S,  M,  N,  S,  P,  M,  N,   // 10-19
    S,  M,  M,  S,  N,  N,  N,  N,  S,  A,   // 20-29
    M,  S,  A,  M,  M,  S,  N,  M,  N,  N,   // 30-39
    S,  W,  L,  S,  L,  G,  N,  N,  S,  M,   // 40-49
    M,  S,  N,  S,  S,  M,  M,  A,  A,  N,   // 50-59
    S,  S,  M,  M,  N,  S,  S,  M,  N,  N,   // 60-69
    N,  N,  S,  M,  N,  N,  N,  N,  N,  N,   // 70-79
    N,  N,  N,  S,  A,  M,  S,  S,  A,  N,   // 80-89
    S,  A,  M,  N,  N,  S,  RB, M,  N,  N,   // 90-99
    S,  A,  M,  N,  N,  A,  M,  N,  S,  N,   // 100-109
    GB, GB, N,  N,  N,  S,  S,  M,  N,  N,   // 110-119
    MN, BG, N,  N,  N,  S,  A,  M,  N,  N,   // 120-129
    N,  N,  N,  N,  N,  S,  S,  M,           // 130-137
};
// clang-format on

constexpr int32_t kMode9Columns[9] = {0, 1, 2, 3, 4, 5, 4, 3, 2};

// Guards the index into aniSequence: a step of 64 or more gives no frame instead of a read beyond
// the table.
bool StepInTable(int32_t step) { return step >= 0 && step < UNIT_STEP_COUNT; }

// The frame at an offset into the action's sprites, or nothing when the
// offset falls outside them.
UnitFrame FrameAt(uint32_t type, int32_t action, int32_t offset) {
  UnitFrame f;
  const int32_t first = gUnitFirstSprite[type][action];
  // A negative first sprite means the action has no sprites. With a frameCount of 40, offsets 0 to
  // 39 pass and 40 returns the default -1, so a wrong step or direction entry cannot run into the
  // sprites of another action.
  if (first < 0 || offset < 0 || offset >= gUnitTypes[type].frameCount[action]) return f;
  f.sprite = first + offset;
  f.action = action;
  return f;
}

// Lets a rule choose a substitute before it asks for an action the type does not animate.
bool HasSteps(const UnitTypeRecord& t, int32_t action) { return t.aniLength[action] != 0; }

// The common case, where sprites, step sequence and direction columns all come from one action.
UnitFrame Frame(const UnitRecord& u, int32_t action, int32_t step) {
  return UnitActionFrame(u.type, action, action, action, step, u.direction);
}

// The berries bit picks the pair of actions and the loaded bit picks one of the pair. There is no
// fall back to ACTION_MOVE: a type without sprites for the chosen action is not drawn.
UnitFrame LoadedMoving(const UnitRecord& u) {
  const bool loaded = (u.status & STATUS_LOADED) != 0;
  const int32_t s = static_cast<int32_t>(u.stateTimer);
  if (u.status & STATUS_BERRIES) return Frame(u, loaded ? ACTION_MOVE_BERRIES : ACTION_MOVE_NO_BERRIES, s);
  return Frame(u, loaded ? ACTION_MOVE_WATER : ACTION_MOVE_NO_WATER, s);
}

UnitFrame Moving(const UnitRecord& u) {
  // Load is tested before the walking mode, so a loaded unit with the sixteen-facing walk still
  // goes through the eight-facing columns.
  if (u.status & STATUS_LOADED) return LoadedMoving(u);
  const UnitTypeRecord& t = gUnitTypes[u.type];
  const int32_t s = static_cast<int32_t>(u.stateTimer);
  if (t.moveMethod != kSixteenFacingWalk) return Frame(u, ACTION_MOVE, s);
  // Sixteen facings walk through one run of columns, never mirrored; the
  // facing is no table index here, so 1-16 all draw.
  if (!StepInTable(s) || u.direction < 1 || u.direction > 16) return {};
  // The second column's start serves as the distance between facings. If it is 5, facing 1 adds 0,
  // facing 4 adds 15 and facing 16 adds 75.
  const int32_t dir = (static_cast<int32_t>(u.direction) - 1) * t.directionStart[ACTION_MOVE][1];
  UnitFrame f = FrameAt(u.type, ACTION_MOVE, t.aniSequence[ACTION_MOVE][s] + dir);
  f.step = s;
  return f;
}

UnitFrame Gathering(const UnitRecord& u) {
  const int32_t action = (u.status & STATUS_BERRIES) ? ACTION_GATHER_NO_BERRIES : ACTION_GATHER_NO_WATER;
  // A type without gathering steps stands instead, with its load shown if it carries one.
  if (!HasSteps(gUnitTypes[u.type], action)) return UnitStandingFrame(u, static_cast<int32_t>(u.stateTimer), true);
  return Frame(u, action, static_cast<int32_t>(u.stateTimer));
}

UnitFrame Attacking(const UnitRecord& u) {
  if (u.busyTicks != 0) return UnitStandingFrame(u, static_cast<int32_t>(u.holdElapsed), true);
  const int32_t s = static_cast<int32_t>(u.stateTimer);
  if (!HasSteps(gUnitTypes[u.type], ACTION_ATTACK)) return UnitStandingFrame(u, s, true);
  return Frame(u, ACTION_ATTACK, s);
}

UnitFrame Working(const UnitRecord& u) {
  const int32_t s = static_cast<int32_t>(u.stateTimer);
  // Either resource bit is enough for the berry-gathering action. Without one, the repair action
  // shows only while stateParam is 0, and any other value hides the unit.
  if (u.status & (STATUS_BERRIES | STATUS_SECOND_RESOURCE)) return Frame(u, ACTION_BERRY_GATHER, s);
  if (u.stateParam != 0) return {};
  return Frame(u, ACTION_REPAIR, s);
}

}  // namespace

UnitDrawRule UnitDrawRuleOf(uint32_t state) {
  const uint32_t code = state & STATE_CODE_MASK;
  return code < STATE_COUNT ? kRules[code] : UnitDrawRule::kNone;
}

// In mode 9, facings 6, 7 and 8 reuse columns 4, 3 and 2 mirrored, while 1 to 5 keep their own
// column. On false both outputs are left as they were.
bool UnitDirectionColumn(const UnitTypeRecord& type, uint32_t facing, int32_t& column, bool& mirrored) {
  if (facing < 1 || facing > 8) return false;
  if (type.mirrorDirections == kMirroredMode) {
    column = kMode9Columns[facing];
    mirrored = facing >= 6;
  } else {
    column = static_cast<int32_t>(facing);
    mirrored = false;
  }
  return true;
}

UnitFrame UnitActionFrame(uint32_t type, int32_t spriteAction, int32_t seqAction, int32_t dirAction, int32_t step,
                          uint32_t facing) {
  // Type and step are checked before either is used as an index.
  if (type >= static_cast<uint32_t>(UNIT_TYPE_COUNT) || !StepInTable(step)) return {};
  const UnitTypeRecord& t = gUnitTypes[type];
  int32_t column = 0;
  bool mirrored = false;
  if (!UnitDirectionColumn(t, facing, column, mirrored)) return {};
  // Columns count from 1 but directionStart from 0. A sequence entry of 2 with a column start of
  // 10 gives offset 12 from the action's first sprite.
  UnitFrame f =
      FrameAt(type, spriteAction, t.aniSequence[seqAction][step] + t.directionStart[dirAction][column - 1]);
  // These fields are filled in even when FrameAt refused the offset, so a caller must test sprite,
  // not the others, to learn whether there is a frame.
  f.mirrored = mirrored;
  f.step = step;
  f.column = column;
  return f;
}

// Indexes the type table directly, so the unit's type must already be in range, as UnitBodyFrame
// ensures for its own calls.
UnitFrame UnitStandingFrame(const UnitRecord& u, int32_t step, bool loaded) {
  const UnitTypeRecord& t = gUnitTypes[u.type];
  if (loaded && (u.status & STATUS_LOADED)) {
    const int32_t action = (u.status & STATUS_BERRIES) ? ACTION_GATHER_BERRIES : ACTION_GATHER_WATER;
    if (HasSteps(t, action)) return Frame(u, action, step);
  }
  if (t.frameCount[ACTION_GUARD] != 0) return Frame(u, ACTION_GUARD, step);
  // A type without guard sprites borrows the move action's sprites and columns but still follows
  // the guard sequence.
  return UnitActionFrame(u.type, ACTION_MOVE, ACTION_GUARD, ACTION_MOVE, step, u.direction);
}

// The hold bit alone is not enough: any one of the three life bits puts the unit back on its state
// rule.
bool UnitBypassesStateRule(const UnitRecord& u) {
  return (u.state & STATE_HOLD_RUNS) != 0 && (u.life & kKeepsStateRule) == 0;
}

UnitFrame UnitBodyFrame(const UnitRecord& u) {
  // The helpers below index gUnitTypes without a check of their own and rely on this one.
  if (u.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return {};
  const int32_t s = static_cast<int32_t>(u.stateTimer);
  if (UnitBypassesStateRule(u)) {
    // Load wins over the gathering flag, so a held unit that is already loaded stands with its
    // load even in a gathering state.
    if (u.status & STATUS_LOADED) return UnitStandingFrame(u, s, true);
    if (StateFlagsOf(u.state) & STATE_FLAG_GATHERING) return Gathering(u);
    return UnitStandingFrame(u, s, true);
  }
  switch (UnitDrawRuleOf(u.state)) {
    case R::kNone: return {};
    case R::kStanding: return UnitStandingFrame(u, s, true);
    case R::kMoving: return Moving(u);
    case R::kAttacking: return Attacking(u);
    case R::kLoadedMoving: return LoadedMoving(u);
    case R::kGathering: return Gathering(u);
    case R::kRepairing: return Frame(u, ACTION_REPAIR, s);
    case R::kWorking: return Working(u);
    case R::kGlowRedBlue:
      // Both glow rules pass false for the load, so the plain standing frame is used whatever the
      // unit carries. This one also needs a carry other than 0.
      if (u.carry == 0) return {};
      return UnitStandingFrame(u, s, false);
    case R::kGlowGreenBlue: return UnitStandingFrame(u, s, false);
    case R::kMovingNoBerries: return Frame(u, ACTION_MOVE_NO_BERRIES, s);
    case R::kBerryGathering: return Frame(u, ACTION_BERRY_GATHER, s);
  }
  return {};
}
