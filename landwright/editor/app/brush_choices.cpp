/*
 * Keeps the meaning of the brush combos apart from their widgets. Each change updates the shared
 * BrushState and the combo contents, looks up the piece remembered for the new choices, and
 * returns what the windows must do as a BrushStepResult. The window then reports the piece through
 * SetPiece, which stores it under the same choices. Combo lines for teams and locations are
 * positions among the used slots of gTriggerBlock, so they are translated to slots before the
 * block is touched.
 */
#include "landwright/editor/app/brush_choices.h"

#include <cstdio>

#include "landwright/editor/app/map_selection.h"
#include "landwright/editor/app/piece_tables.h"
#include "scripting/triggers/trigger_block.h"
#include "w95_lib/text/text_list.h"

// These start as zeros, so the first visit to a work type offers choice 0 and piece 0.
int32_t gRememberedFirstChoice[WORK_TYPE_COUNT];
int32_t gRememberedSecondChoice[WORK_TYPE_COUNT][CHOICE_COUNT];
int32_t gRememberedPiece[WORK_TYPE_COUNT][CHOICE_COUNT][CHOICE_COUNT];

namespace {

constexpr int32_t kTeamLimitText = 48, kItemPageText = 702;
constexpr int32_t kTeamSelect = 0, kTeamNew = 1, kTeamDelete = 2, kTeamRename = 3;

bool IsPlayer(int32_t workType) { return workType >= kWorkPlayer1 && workType <= kWorkPlayer8; }

// Choices outside the tables, such as -1 for no selection, share entry 0 instead of indexing past
// the array.
int32_t ChoiceIndex(int32_t choice) { return choice >= 0 && choice < CHOICE_COUNT ? choice : 0; }

int32_t WorkIndex(int32_t workType) { return workType >= 0 && workType < WORK_TYPE_COUNT ? workType : 0; }

}  // namespace

std::string ItemPageLine(const TextList& text9, int32_t page) {
  const char* text = text9.GetItem(kItemPageText);
  char line[160];
  // A longer text is cut to fit the buffer. Page 0 is shown as 1.
  std::snprintf(line, sizeof line, "%s - %d", text ? text : "", page + 1);
  return line;
}

std::string BrushChoices::Text(int32_t item) const {
  const char* text = text9_.GetItem(static_cast<uint32_t>(item));
  return text ? text : "";
}

// Appends to the lines, so the combo must have been emptied first, as WorkTypeChanged does.
void BrushChoices::FillFirst(std::initializer_list<int32_t> items, int32_t selected) {
  for (const int32_t item : items) first_.lines.push_back(Text(item));
  first_.enabled = true;
  first_.selected = selected;
}

void BrushChoices::FillSecond(std::initializer_list<int32_t> items, int32_t selected) {
  for (const int32_t item : items) second_.lines.push_back(Text(item));
  second_.enabled = true;
  second_.selected = selected;
}

// Returns a reference, so the same lookup serves for reading and for storing. It uses the current
// work type, which must be set before the call: work type 4 with choices 2 and 1 gives
// gRememberedPiece[4][2][1].
int32_t& BrushChoices::Remembered(int32_t first, int32_t second) {
  return gRememberedPiece[WorkIndex(state_.workType)][ChoiceIndex(first)][ChoiceIndex(second)];
}

// Both combos start again as empty, disabled and without a selection, and each case fills only
// those it uses. Doodad and select fill neither.
BrushStepResult BrushChoices::WorkTypeChanged(int32_t workType) {
  BrushStepResult result;
  state_.workType = WorkIndex(workType);
  first_ = BrushCombo{};
  second_ = BrushCombo{};
  const int32_t f = gRememberedFirstChoice[state_.workType];
  switch (state_.workType) {
    case kWorkTerrain:
      FillFirst({49, 50, 51}, f);
      state_.firstChoice = f;
      state_.secondChoice = 0;
      // One piece is remembered for all terrain choices, under 0 and 0, which is where SetPiece
      // stores it.
      result.piece = Remembered(0, 0);
      break;
    case kWorkDoodad:
      state_.firstChoice = state_.secondChoice = 0;
      result.piece = Remembered(0, 0);
      break;
    case kWorkNeutral:
      FillFirst({55, 56, 57, 58}, f);
      state_.firstChoice = f;
      state_.secondChoice = 0;
      result.piece = Remembered(f, 0);
      break;
    case kWorkItem:
      for (int32_t page = 0; page < ItemPageCount(); ++page) first_.lines.push_back(ItemPageLine(text9_, page));
      first_.enabled = true;
      first_.selected = f;
      state_.firstChoice = f;
      state_.secondChoice = 0;
      result.piece = Remembered(f, 0);
      break;
    case kWorkSelect:
      break;
    case kWorkTeam:
      // Starts at the select line whatever was chosen last, and with no team selected, so entering
      // this work type neither edits a team nor moves the view.
      FillFirst({59, 60, 61, 62}, 0);
      state_.firstChoice = 0;
      for (int32_t n = 0; n < TriggerCountUsedTeams(TRIGGER_TEAMS); ++n)
        second_.lines.push_back(gTriggerBlock.teams[TriggerNthUsedTeam(n)].name);
      second_.enabled = !second_.lines.empty();
      break;
    case kWorkLocation:
      for (int32_t n = 0; n < TriggerCountUsedLocations(TRIGGER_LOCATIONS); ++n)
        first_.lines.push_back(gTriggerBlock.locations[TriggerNthUsedLocation(n)].name);
      first_.enabled = !first_.lines.empty();
      first_.selected = f;
      state_.firstChoice = f;
      result.piece = Remembered(f, 0);
      // Entering only switches the tool on; result.location stays -1 until the user picks a line.
      result.locationTool = true;
      break;
    default: {  // the players
      FillFirst({63, 64, 65, 66}, f);
      state_.firstChoice = f;
      const int32_t s = gRememberedSecondChoice[state_.workType][ChoiceIndex(f)];
      FillSecond({52, 53, 54}, s);
      state_.secondChoice = s;
      result.piece = Remembered(f, s);
      break;
    }
  }
  return result;
}

BrushStepResult BrushChoices::FirstChoiceChanged(int32_t choice) {
  BrushStepResult result;
  const int32_t w = state_.workType;
  if (w == kWorkTerrain || w == kWorkDoodad) {
    state_.firstChoice = choice;
    state_.secondChoice = 0;
    result.piece = Remembered(0, 0);
  } else if (IsPlayer(w)) {
    state_.firstChoice = choice;
    // Each first choice has its own last second choice, so changing the tribe also moves the
    // second combo.
    const int32_t s = gRememberedSecondChoice[w][ChoiceIndex(choice)];
    second_.selected = s;
    state_.secondChoice = s;
    result.piece = Remembered(choice, s);
  } else if (w == kWorkNeutral || w == kWorkItem) {
    state_.firstChoice = choice;
    state_.secondChoice = 0;
    result.piece = Remembered(choice, 0);
  } else if (w == kWorkTeam) {
    state_.firstChoice = choice;
    result.piece = Remembered(choice, state_.secondChoice);
    // The first combo acts as a command list here. Select, delete and rename work on the team
    // shown in the second combo, while new adds one.
    if (choice == kTeamSelect && second_.selected >= 0) SelectTeam(second_.selected, result);
    if (choice == kTeamNew) NewTeam(result);
    if (choice == kTeamDelete) DeleteTeam(result);
    if (choice == kTeamRename) RenameTeam(result);
  } else if (w == kWorkLocation) {
    // The line is a position, the view wants a slot. The centre is the midpoint of the rectangle:
    // left 100 and right 300 give 200.
    const int32_t slot = TriggerNthUsedLocation(choice);
    const MapRect r = GetLocationRect(slot);
    result.location = slot;
    result.centre = true;
    result.centreX = (r.left + r.right) / 2;
    result.centreY = (r.top + r.bottom) / 2;
  }
  first_.selected = choice;
  gRememberedFirstChoice[w] = choice;
  return result;
}

void BrushChoices::SelectTeam(int32_t position, BrushStepResult& result) {
  result.centre = SelectTeamUnits(TriggerNthUsedTeam(position), result.centreX, result.centreY);
}

// A full table gives a message. A cancelled name or a failed creation returns before the lines or
// the modified flag change.
void BrushChoices::NewTeam(BrushStepResult& result) {
  const int32_t slot = TriggerFirstFreeTeam();
  if (static_cast<int32_t>(gTriggerBlock.teamCount) >= TRIGGER_TEAMS || slot < 0) {
    if (message) message(Text(kTeamLimitText));
    return;
  }
  char proposal[32];
  // The proposal counts from 1, so slot 2 is offered as "Team 3".
  std::snprintf(proposal, sizeof proposal, "Team %d", slot + 1);
  std::string name = proposal;
  if (!askName || !askName(name) || !CreateTeamFromSelection(slot, name)) return;
  // The lines follow slot order, so the new one goes after those of the lower used slots: with
  // slots 0, 1 and 3 in use, slot 2 is inserted at position 2, ahead of slot 3.
  const int32_t position = TriggerCountUsedTeams(slot);
  second_.lines.insert(second_.lines.begin() + position, gTriggerBlock.teams[slot].name);
  second_.selected = position;
  second_.enabled = true;
  state_.secondChoice = position;
  result.modified = true;
}

// The position is turned into a slot while the team is still in use; afterwards the same position
// would mean the next team. The last remaining line becomes selected, or -1 when none is left.
void BrushChoices::DeleteTeam(BrushStepResult& result) {
  const int32_t p = second_.selected;
  if (p < 0 || p >= static_cast<int32_t>(second_.lines.size())) return;
  second_.lines.erase(second_.lines.begin() + p);
  ::DeleteTeam(TriggerNthUsedTeam(p));
  second_.selected = static_cast<int32_t>(second_.lines.size()) - 1;
  result.modified = true;
}

// The dialog opens with an empty name. The line is then read back from the block, so the combo
// shows the name as stored.
void BrushChoices::RenameTeam(BrushStepResult& result) {
  const int32_t p = second_.selected;
  if (p < 0 || p >= static_cast<int32_t>(second_.lines.size())) return;
  std::string name;
  if (!askName || !askName(name)) return;
  const int32_t slot = TriggerNthUsedTeam(p);
  ::RenameTeam(slot, name);
  second_.lines[static_cast<size_t>(p)] = gTriggerBlock.teams[slot].name;
  result.modified = true;
}

// The choice is remembered under the current first choice. For teams, picking a line also selects
// that team's units, whichever command the first combo shows.
BrushStepResult BrushChoices::SecondChoiceChanged(int32_t choice) {
  BrushStepResult result;
  const int32_t w = state_.workType;
  state_.secondChoice = choice;
  second_.selected = choice;
  result.piece = Remembered(state_.firstChoice, choice);
  if (w == kWorkTeam) SelectTeam(choice, result);
  gRememberedSecondChoice[w][ChoiceIndex(state_.firstChoice)] = choice;
  return result;
}

void BrushChoices::SetPiece(int32_t piece) {
  state_.piece = piece;
  // Terrain and doodad keep a single piece, so their choices are replaced by 0, matching the
  // lookups made when the choices change.
  const bool single = state_.workType == kWorkTerrain || state_.workType == kWorkDoodad;
  Remembered(single ? 0 : state_.firstChoice, single ? 0 : state_.secondChoice) = piece;
}
