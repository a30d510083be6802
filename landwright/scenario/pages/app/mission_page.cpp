/*
 * Builds the Mission Objectives page from numbered controls and moves its values between them,
 * fields_ and the global map blocks. Opening takes the two movies from gMapMedia once.
 * LoadFromBlock then refills the other values from the blocks and PushControls shows them. Going
 * back, ReadControls gathers the controls into fields_, and SaveToBlock writes the blocks only
 * after that read was accepted. The movie buttons edit just the copies in fields_, so the map's
 * own video entries change on saving.
 */
#include "landwright/scenario/pages/app/mission_page.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/pages/app/page_controls.h"
#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"

using namespace scenario_pages;

namespace {

// The position in these tables is the condition's bit number, so the order must not change: box
// 1061 stands at index 4 and is saved as bit 4, value 16.
constexpr int kWinBoxes[MISSION_CONDITION_BITS] = {1051, 1052, 1053, 1054, 1061};
constexpr int kDefeatBoxes[MISSION_CONDITION_BITS] = {1056, 1057, 1058, 1059, 1062};
const char* const kWinTexts[MISSION_CONDITION_BITS] = {"Kill all enemy unit and building", "Kill all enemy unit",
                                                       "Kill all enemy building", "Kill hero", "Other state flag here"};
const char* const kDefeatTexts[MISSION_CONDITION_BITS] = {"All unit and building die", "All unit die",
                                                          "All building destroyed", "Hero die",
                                                          "Other state flag here..."};
constexpr int kPlayable = 1000, kStage = 1175, kSingle = 1268;

// The controls of one movie.
struct MovieControls {
  // Only control numbers are kept here, so one loop can build, fill or read either movie; group is
  // the number of the caption above its row.
  int group, display, choose, clear, number, single;
};
constexpr MovieControls kStart{1340, 1174, 1173, 1178, 1261, 1138};
constexpr MovieControls kEnd{1341, 1176, 1177, 1182, 1262, 1139};

}  // namespace

UnitProScenario::UnitProScenario() : PropertyPage(150) {}

void UnitProScenario::OnInitDialog() {
  setWindowTitle(Text9(807));
  // Must come before LoadFromBlock, which works out the display text from the movie entries but
  // does not fetch them.
  MissionPageOpen(gMapMedia, fields_);
  auto* grid = new QGridLayout(this);
  QGroupBox* objectives = NewGroup(this, 1335, QStringLiteral("Mission &objectives"));
  objectives_ = new QPlainTextEdit(objectives);
  // Kept as a member because SetEditText and EditText handle only a QLineEdit and would pass over
  // this multi-line edit.
  plat::appkit::SetControlId(objectives_, 1049);
  (new QVBoxLayout(objectives))->addWidget(objectives_);
  grid->addWidget(objectives, 0, 0, 1, 3);
  grid->addWidget(NewCaption(this, 1336, QStringLiteral("How many &playable")), 1, 0);
  QComboBox* playable = NewCombo(this, kPlayable);
  for (int i = 1; i <= MISSION_PLAYABLE_CHOICES; ++i) playable->addItem(QString::number(i));
  grid->addWidget(playable, 1, 1);
  grid->addWidget(NewCaption(this, 1337, QStringLiteral("&Single stage No.")), 2, 0);
  QComboBox* stage = NewCombo(this, kStage);
  for (int i = 1; i <= MISSION_STAGE_CHOICES; ++i) stage->addItem(QString::number(i));
  grid->addWidget(stage, 2, 1);
  grid->addWidget(NewCheck(this, kSingle, QStringLiteral("Single")), 2, 2);
  grid->addWidget(NewCaption(this, 1338, QStringLiteral("Mission &win state flags")), 3, 0);
  grid->addWidget(NewCaption(this, 1339, QStringLiteral("Mission &defeat state flags")), 3, 1);
  for (int k = 0; k < MISSION_CONDITION_BITS; ++k) {
    QCheckBox* win = NewCheck(this, kWinBoxes[k], QString::fromLatin1(kWinTexts[k]));
    QCheckBox* defeat = NewCheck(this, kDefeatBoxes[k], QString::fromLatin1(kDefeatTexts[k]));
    grid->addWidget(win, 4 + k, 0);
    grid->addWidget(defeat, 4 + k, 1);
    // The last two conditions are hidden and disabled, yet they exist and are still pushed and
    // read, so a stored bit 3 or 4 survives a save.
    if (k >= 3) {
      for (QCheckBox* b : {win, defeat}) {
        b->hide();
        b->setEnabled(false);
      }
    }
  }
  // The condition boxes fill rows 4 to 8. Each movie then takes three rows: the start movie 9 to
  // 11, the end movie 12 to 14.
  int row = 9;
  for (const MovieControls* m : {&kStart, &kEnd}) {
    const bool end = m == &kEnd;
    grid->addWidget(NewCaption(this, m->group, end ? QStringLiteral("Set end mission animation bink file (*.bik)")
                                                 : QStringLiteral("Set start mission animation bink file (*.bik)")),
                    row++, 0, 1, 3);
    QLineEdit* display = NewEdit(this, m->display);
    display->setReadOnly(true);
    grid->addWidget(display, row, 0);
    QPushButton* choose = NewButton(this, m->choose, QStringLiteral("..."));
    QPushButton* clear = NewButton(this, m->clear, QStringLiteral("Clear"));
    grid->addWidget(choose, row, 1);
    grid->addWidget(clear, row++, 2);
    if (!end) grid->addWidget(NewLabel(this, 1263, QStringLiteral("&NO.")), row, 0);
    QLineEdit* number = NewEdit(this, m->number);
    // The validator limits typing but lets the edit be left empty, so ReadControls still has to
    // check the number.
    number->setValidator(new QIntValidator(0, INT32_MAX, number));
    grid->addWidget(number, row, 1);
    QCheckBox* single = NewCheck(this, m->single, end ? QStringLiteral("S&ingle mode") : QStringLiteral("&Single mode"));
    grid->addWidget(single, row++, 2);
    connect(choose, &QPushButton::clicked, this, [this, end] { OnChooseMovie(end); });
    connect(clear, &QPushButton::clicked, this, [this, end] { OnClearMovie(end); });
    // Qt emits clicked for the user's action and not for setChecked, so PushControls can set the
    // box without running OnSingleMode again.
    connect(single, &QCheckBox::clicked, this, [this, end] { OnSingleMode(end); });
  }
  LoadFromBlock();
  // The order matches consecutive texts from 392: caption 1335 takes 392, box 1051 at index 4
  // takes 396, and 1341 takes 404. The hidden boxes are left out.
  const int captions[] = {1335, 1336, 1337, 1338, 1051, 1052, 1053, 1339, 1056, 1057, 1058, 1340, 1341};
  for (uint32_t i = 0; i < std::size(captions); ++i) SetCaption(this, captions[i], Text10(392 + i));
  for (int c : {1178, 1182}) SetCaption(this, c, Text10(405));
  for (int c : {1138, 1139}) SetCaption(this, c, Text10(406));
  SetCaption(this, 1263, Text10(407));
}

void UnitProScenario::PushControls() {
  objectives_->setPlainText(plat::appkit::FromCp949(fields_.objectives));
  // Both fields are list indexes, and -1 leaves the list with no choice. Playable index 3 shows 4,
  // and stage index 0 shows 1.
  qobject_cast<QComboBox*>(ControlOf(this, kPlayable))->setCurrentIndex(fields_.playable);
  qobject_cast<QComboBox*>(ControlOf(this, kStage))->setCurrentIndex(fields_.stage);
  SetChecked(this, kSingle, fields_.singlePlayer);
  for (int k = 0; k < MISSION_CONDITION_BITS; ++k) {
    SetChecked(this, kWinBoxes[k], fields_.win[k]);
    SetChecked(this, kDefeatBoxes[k], fields_.defeat[k]);
  }
  for (auto [m, c] : {std::pair{&fields_.start, &kStart}, {&fields_.end, &kEnd}}) {
    SetEditText(this, c->display, m->display);
    SetEditNumber(this, c->number, m->number);
    SetChecked(this, c->single, m->singleMode);
  }
}

bool UnitProScenario::ReadControls() {
  fields_.objectives = plat::appkit::ToCp949(objectives_->toPlainText());
  // The limit is applied after conversion because it counts CP949 bytes, not the characters typed.
  if (fields_.objectives.size() > SCENARIO_OBJECTIVES_SIZE) fields_.objectives.resize(SCENARIO_OBJECTIVES_SIZE);
  fields_.playable = qobject_cast<QComboBox*>(ControlOf(this, kPlayable))->currentIndex();
  fields_.stage = qobject_cast<QComboBox*>(ControlOf(this, kStage))->currentIndex();
  fields_.singlePlayer = IsChecked(this, kSingle);
  for (int k = 0; k < MISSION_CONDITION_BITS; ++k) {
    fields_.win[k] = IsChecked(this, kWinBoxes[k]);
    fields_.defeat[k] = IsChecked(this, kDefeatBoxes[k]);
  }
  // One RangedRead serves both movie numbers, so a refusal is reported once, after every control
  // has been read.
  RangedRead read;
  for (auto [m, c] : {std::pair{&fields_.start, &kStart}, {&fields_.end, &kEnd}}) {
    m->singleMode = IsChecked(this, c->single);
    read.Read({c->number, 0, INT32_MAX}, EditText(this, c->number), m->number);
  }
  ShowRefused(this, read);
  return read.ok;
}

void UnitProScenario::LoadFromBlock() {
  MissionPageLoadFromBlock(gScenarioBlock, gMapHeaderBlock, fields_);
  PushControls();
}

bool UnitProScenario::SaveToBlock() {
  if (!ReadControls()) return false;
  MissionPageSaveToBlock(fields_, gScenarioBlock, gMapHeaderBlock, gMapMedia);
  // MissionPageSaveToBlock reloads fields_ from the blocks, so this push shows the values as they
  // were stored.
  PushControls();
  return true;
}

bool UnitProScenario::OnApply() { return SaveToBlock(); }
// Takes the typed values into fields_ without writing the blocks; returns false when a movie
// number is refused.
bool UnitProScenario::OnKillActive() { return ReadControls(); }

void UnitProScenario::OnChooseMovie(bool end) {
  const QString path = plat::appkit::Prompts().OpenFileName(
      this, QStringLiteral("Bink file ( *.bik ) (*.bik);;All files ( *.* ) (*)"), QStringLiteral("bik"));
  // An empty path means that the prompt gave no file, and the movie stays as it was.
  if (path.isEmpty()) return;
  const std::optional<std::string> name = plat::appkit::NameToCp949(path);
  if (!name) return;
  MissionMovieChooseFile(end ? fields_.end : fields_.start, *name);
  PushControls();
}

void UnitProScenario::OnClearMovie(bool end) {
  MissionMovieClear(end ? fields_.end : fields_.start);
  // The entry in fields_ is now of kind none, and the reload derives an empty display from it. The
  // map's entry is not fetched again, so the clearing holds.
  LoadFromBlock();
}

void UnitProScenario::OnSingleMode(bool end) {
  // The box has already changed when clicked arrives, so this is the new state.
  const bool on = IsChecked(this, end ? kEnd.single : kStart.single);
  // The typed number must reach fields_ first, because switching single mode on makes it the
  // entry's member. A refused number ends here with the entry unchanged.
  if (!ReadControls()) return;
  MissionMovieSetSingle(end ? fields_.end : fields_.start, on);
  LoadFromBlock();
}
