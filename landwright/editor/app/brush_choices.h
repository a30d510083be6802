// What the brush bar's three combo boxes mean and hold, without a window:
// the work type, the first and second choices and the chosen piece, each
// remembered per work type (and per first and second choice) for the whole
// run, so that coming back to a work type restores what was chosen there.
// Set team and Set location edit the map's trigger teams and locations.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TextList;

inline constexpr int32_t WORK_TYPE_COUNT = 15;
inline constexpr int32_t CHOICE_COUNT = 64;

enum WorkType : int32_t {
  kWorkTerrain = 0,
  kWorkDoodad = 1,
  kWorkPlayer1 = 2,
  kWorkPlayer8 = 9,
  kWorkNeutral = 10,
  kWorkItem = 11,
  kWorkSelect = 12,
  kWorkTeam = 13,
  kWorkLocation = 14,
};

// The last first choice per work type, the last second choice per work type
// and first choice, the last piece per work type and both choices.
extern int32_t gRememberedFirstChoice[WORK_TYPE_COUNT];
extern int32_t gRememberedSecondChoice[WORK_TYPE_COUNT][CHOICE_COUNT];
extern int32_t gRememberedPiece[WORK_TYPE_COUNT][CHOICE_COUNT][CHOICE_COUNT];

struct BrushState {
  int32_t workType = 0;
  int32_t firstChoice = 0;
  int32_t secondChoice = 0;
  int32_t piece = 0;
};

// A combo box's lines (CP949), whether it is enabled and its selection (-1
// none).
struct BrushCombo {
  std::vector<std::string> lines;
  bool enabled = false;
  int32_t selected = -1;
};

// What a step asks of the windows around it.
struct BrushStepResult {
  int32_t piece = -1;         // >= 0: choose this piece after rebuilding the buttons
  bool centre = false;        // centre the view on (centreX, centreY)
  int32_t centreX = 0, centreY = 0;
  int32_t location = -1;      // >= 0: the view's selected location
  bool locationTool = false;  // the view's location tool goes to its create state
  bool modified = false;      // the map's teams changed
};

class BrushChoices {
 public:
  // `text9` is the editor's text table 9 (combo texts 49-66, messages 48).
  BrushChoices(BrushState& state, const TextList& text9) : state_(state), text9_(text9) {}

  // The name dialog: `name` holds the proposal and receives the entry;
  // false when cancelled. Unset: cancelled.
  std::function<bool(std::string& name)> askName;
  // A message box with a CP949 text.
  std::function<void(const std::string& text)> message;

  BrushStepResult WorkTypeChanged(int32_t workType);
  BrushStepResult FirstChoiceChanged(int32_t choice);
  BrushStepResult SecondChoiceChanged(int32_t choice);
  // The chosen piece, remembered for the current work type and choices.
  void SetPiece(int32_t piece);

  const BrushState& State() const { return state_; }
  const BrushCombo& First() const { return first_; }
  const BrushCombo& Second() const { return second_; }

 private:
  std::string Text(int32_t item) const;
  void FillFirst(std::initializer_list<int32_t> items, int32_t selected);
  void FillSecond(std::initializer_list<int32_t> items, int32_t selected);
  int32_t& Remembered(int32_t first, int32_t second);
  void NewTeam(BrushStepResult& result);
  void DeleteTeam(BrushStepResult& result);
  void RenameTeam(BrushStepResult& result);
  void SelectTeam(int32_t position, BrushStepResult& result);

  BrushState& state_;
  const TextList& text9_;
  BrushCombo first_, second_;
};

// The combo line of item page `page` (from 0): "<text 702> - <page + 1>".
std::string ItemPageLine(const TextList& text9, int32_t page);
