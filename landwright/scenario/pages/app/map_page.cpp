/*
 * Edits the map's properties through fields_: LoadFromBlock shows gMapProperties in the controls
 * and SaveToBlock writes them back. OnApply saves and, when the terrain changed, loads the new
 * tile set, putting the old number back if that fails. The reset buttons and the password dialog
 * do not wait for OnApply; they change the map's data at once. The password lives in
 * gScenarioBlock, apart from the other values.
 */
#include "landwright/scenario/pages/app/map_page.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "game/session/scenario_block.h"
#include "landwright/editor/app/brush_bar.h"
#include "landwright/editor/app/landwright_app.h"
#include "landwright/editor/app/landwright_view.h"
#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/pages/app/page_controls.h"
#include "landwright/scenario/pages/map_password.h"
#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"
#include "world/map/tileset.h"

using namespace scenario_pages;

// While no call is set, OnPassword runs the real dialog.
NarrowEntry<int(CMapPasswordDialog& dialog)> gRunMapPassword;

namespace {

// A radio's position in its table is the value kept in the fields, so the order is part of the
// data, and the ids and texts of a pair must stay in step.
constexpr int kTerrainRadios[MAP_TERRAIN_CHOICES] = {1023, 1025, 1024, 1026, 1030, 1032};
const char* const kTerrainTexts[MAP_TERRAIN_CHOICES] = {"&Forest", "&Dungeon", "&Ruin", "&Winter", "Can&yon", "Sw&amp"};
constexpr int kSizeRadios[MAP_SIZE_CHOICES] = {1027, 1028, 1029, 1031, 1146, 1037};
const char* const kSizeTexts[MAP_SIZE_CHOICES] = {"&64 x 64",    "&96 x 96",    "&128 x 128",
                                                   "1&76 x 176", "2&08 x 208", "&256 x 256"};
constexpr int kMarkRadios[MAP_MARK_CHOICES] = {1132, 1133, 1134, 1135, 1136, 1137};
const char* const kMarkTexts[MAP_MARK_CHOICES] = {"User", "Quorvane", "Fenhold", "Res1", "Res2", "Res3"};
constexpr char kTileArchive[] = "VK7_03.QVC";
constexpr int kTitle = 1038;

// A group of radio buttons whose checked index is the value (-1 none).
QGroupBox* RadioGroup(QWidget* page, int group, const QString& caption, const int* radios, const char* const* texts,
                      int count) {
  QGroupBox* box = NewGroup(page, group, caption);
  auto* layout = new QVBoxLayout(box);
  auto* buttons = new QButtonGroup(box);
  // Buttons() finds the group again by this name, such as "group1327".
  buttons->setObjectName(QStringLiteral("group%1").arg(group));
  for (int i = 0; i < count; ++i) {
    QRadioButton* r = NewRadio(box, radios[i], QString::fromUtf8(texts[i]));
    // The button's id in the group is its index, not its control id: Ruin has control 1024 but id
    // 2, and checkedId() returns 2.
    buttons->addButton(r, i);
    layout->addWidget(r);
  }
  return box;
}

// RadioGroup must have built the group under this page first; otherwise the result is null, and
// the callers use it unchecked.
QButtonGroup* Buttons(const QWidget* page, int group) {
  return page->findChild<QButtonGroup*>(QStringLiteral("group%1").arg(group));
}

void SetRadio(QWidget* page, int group, int index) {
  QButtonGroup* g = Buttons(page, group);
  // An exclusive group does not let its checked button be cleared, so index -1 could not empty it
  // without this switch.
  g->setExclusive(false);
  for (QAbstractButton* b : g->buttons()) b->setChecked(g->id(b) == index);
  g->setExclusive(true);
}

}  // namespace

UnitProMap::UnitProMap() : PropertyPage(153) {}

void UnitProMap::OnInitDialog() {
  failText_ = Text9(76);
  auto* grid = new QGridLayout(this);
  grid->addWidget(RadioGroup(this, 1327, QStringLiteral("Terrain type"), kTerrainRadios, kTerrainTexts, 6), 0, 0);
  QGroupBox* sizes = RadioGroup(this, 1328, QStringLiteral("Map size"), kSizeRadios, kSizeTexts, 6);
  // The size is shown but cannot be chosen here.
  for (int id : kSizeRadios) ControlOf(this, id)->setEnabled(false);
  grid->addWidget(sizes, 0, 1);
  // This group is registered under 0, so LoadFromBlock and SaveToBlock look it up as group 0.
  grid->addWidget(RadioGroup(this, 0, QStringLiteral("Author mark"), kMarkRadios, kMarkTexts, 6), 0, 2);
  QGroupBox* title = NewGroup(this, 1278, QStringLiteral("Map &title:"));
  (new QVBoxLayout(title))->addWidget(NewEdit(title, kTitle, MAP_TITLE_SIZE));
  grid->addWidget(title, 1, 0, 1, 3);
  QGroupBox* description = NewGroup(this, 1279, QStringLiteral("Map de&scription:"));
  description_ = new QPlainTextEdit(description);
  plat::appkit::SetControlId(description_, 1039);
  connect(description_, &QPlainTextEdit::textChanged, this, [this] {
    // The edit holds at most the field's bytes.
    const std::string text = plat::appkit::ToCp949(description_->toPlainText());
    // The limit counts encoded bytes, not characters: a Hangul syllable takes two bytes in CP949.
    // The undo changes the text and so brings the same check round again.
    if (text.size() > MAP_DESCRIPTION_SIZE) description_->undo();
  });
  (new QVBoxLayout(description))->addWidget(description_);
  grid->addWidget(description, 2, 0, 1, 3);
  QPushButton* password = NewButton(this, 1390, QStringLiteral("Set/Change map &password"));
  grid->addWidget(password, 3, 0);
  QGroupBox* tools = NewGroup(this, 1389, QString::fromUtf8("개발자용 툴 버턴"));
  auto* toolsLayout = new QHBoxLayout(tools);
  QPushButton* alliances = NewButton(tools, 1163, QString::fromUtf8("동맹 초기화"));
  QPushButton* abilities = NewButton(tools, 1164, QString::fromUtf8("유닛행동 초기화"));
  QPushButton* magic = NewButton(tools, 1257, QString::fromUtf8("유닛마법 초기화"));
  for (QPushButton* b : {alliances, abilities, magic}) toolsLayout->addWidget(b);
  grid->addWidget(tools, 3, 1, 1, 2);
  connect(password, &QPushButton::clicked, this, [this] { OnPassword(); });
  connect(alliances, &QPushButton::clicked, this, [this] { OnResetAlliances(); });
  connect(abilities, &QPushButton::clicked, this, [this] { OnResetAbilities(); });
  connect(magic, &QPushButton::clicked, this, [this] { OnResetMagic(); });
  // Needs the radio groups and both edits in place, so it follows the building of the controls.
  LoadFromBlock();
  const int captions[] = {1278, 1279, 1327, 1328, 1389, 1163, 1164, 1257};
  // The texts are consecutive, so the array's order matters: 1278 takes text 322 and 1257, the
  // last, takes 329. The terrain radios go on from 330 to 335.
  for (uint32_t i = 0; i < std::size(captions); ++i) SetCaption(this, captions[i], Text10(322 + i));
  for (uint32_t i = 0; i < MAP_TERRAIN_CHOICES; ++i) SetCaption(this, kTerrainRadios[i], Text10(330 + i));
  SetCaption(this, 1390, Text10(336));
}

void UnitProMap::LoadFromBlock() {
  MapPageLoadFromBlock(gMapProperties, fields_);
  SetRadio(this, 1327, fields_.terrain);
  SetRadio(this, 1328, fields_.size);
  SetRadio(this, 0, fields_.authorMark);
  SetEditText(this, kTitle, fields_.title);
  description_->setPlainText(plat::appkit::FromCp949(fields_.description));
}

// checkedId() gives -1 when no radio is checked. The size is collected as well, but its radios are
// disabled, so it is the index that was loaded.
void UnitProMap::SaveToBlock() {
  fields_.terrain = Buttons(this, 1327)->checkedId();
  fields_.size = Buttons(this, 1328)->checkedId();
  fields_.authorMark = Buttons(this, 0)->checkedId();
  fields_.title = EditText(this, kTitle);
  fields_.description = plat::appkit::ToCp949(description_->toPlainText());
  MapPageSaveToBlock(fields_, gMapProperties);
}

bool UnitProMap::OnApply() {
  // Remembered before the save overwrites it, both to notice a change and to restore it.
  const uint32_t before = gMapProperties.tileSet;
  SaveToBlock();
  if (gMapProperties.tileSet == before) return true;
  TilesetStaging staged;
  // Staging loads into `staged` and leaves the current set alone, so a failure needs just the
  // number put back. The title and other saved values stay applied.
  if (!TilesetStage(kTileArchive, static_cast<int32_t>(gMapProperties.tileSet), staged)) {
    // The map keeps the set it shows.
    gMapProperties.tileSet = before;
    plat::appkit::Prompts().Message(this, failText_);
    return true;
  }
  TilesetCommit(std::move(staged));
  // Follows the commit, so that the buttons and the repainted view come from the new set.
  RebuildBrushButtons();
  if (CLandwrightApp* app = AfxGetLandwrightApp(); app && app->GetView()) app->GetView()->viewport()->repaint();
  return true;
}

// The resets change the map's blocks at once, whatever the sheet's end.
void UnitProMap::OnResetAlliances() {
  MapResetAlliances(gPlayerSlots);
  // The page may stand without a sheet, hence the test.
  if (Sheet()) Sheet()->NoteLastingChange();
}
void UnitProMap::OnResetAbilities() {
  MapResetUnitAbilities();
  if (Sheet()) Sheet()->NoteLastingChange();
}
void UnitProMap::OnResetMagic() {
  MapResetUnitMagic();
  if (Sheet()) Sheet()->NoteLastingChange();
}

void UnitProMap::OnPassword() {
  CMapPasswordDialog dialog(nullptr);
  const int result = gRunMapPassword.call ? gRunMapPassword(dialog) : dialog.exec();
  if (result == QDialog::Accepted) LoadFromBlock();
}

// Builds three password rows, of which the old password is shown only if the map has one.
CMapPasswordDialog::CMapPasswordDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("268"));
  auto* layout = new QVBoxLayout(this);
  const bool set = MapPasswordIsSet(gScenarioBlock.password);
  const struct {
    int group, edit;
    const char* caption;
  } rows[] = {{1391, 1394, "&Old password:"}, {1392, 1395, "&New password:"}, {1393, 1396, "New &password confrim:"}};
  for (const auto& r : rows) {
    QGroupBox* box = NewGroup(this, r.group, QString::fromLatin1(r.caption));
    QLineEdit* edit = NewEdit(box, r.edit, MAP_PASSWORD_MAX);
    edit->setEchoMode(QLineEdit::Password);
    (new QVBoxLayout(box))->addWidget(edit);
    layout->addWidget(box);
    // The row is hidden, not left out, so OnOK can still read control 1394 and gets an empty text.
    if (r.group == 1391 && !set) box->hide();
  }
  // The password guards the author's editing only.
  auto* note = new QLabel(QStringLiteral("The password locks editing in this editor; it does not protect the map file."), this);
  note->setWordWrap(true);
  layout->addWidget(note);
  QDialogButtonBox* buttons = NewOkCancel(this);
  layout->addWidget(buttons);
  setWindowTitle(Text10(1001));
  for (uint32_t i = 0; i < 3; ++i) SetCaption(this, 1391 + i, Text10(1002 + i));
  SetCaption(this, 1, Text10(1));
  SetCaption(this, 2, Text10(2));
}

// Tries the change directly on the scenario block. The dialog closes only when the password was
// stored; the other results show a message, clear the edits concerned and leave it open for
// another try.
void CMapPasswordDialog::OnOK() {
  auto text = [this](int control) { return EditText(this, control); };
  switch (MapPasswordChange(gScenarioBlock.password, text(1394), text(1395), text(1396))) {
    case MapPasswordResult::kStored:
      // The qualified call is needed: this class's own accept() calls OnOK, which would recurse.
      QDialog::accept();
      return;
    case MapPasswordResult::kWrongOld:
      plat::appkit::Prompts().Message(this, Text10(871));
      // The new password and its confirmation stay as typed.
      SetEditText(this, 1394, {});
      ControlOf(this, 1394)->setFocus();
      return;
    case MapPasswordResult::kNotConfirmed:
      plat::appkit::Prompts().Message(this, Text10(872));
      // Both new texts are cleared, as a mismatch does not tell which one was mistyped; the old
      // password is kept.
      SetEditText(this, 1395, {});
      SetEditText(this, 1396, {});
      ControlOf(this, 1395)->setFocus();
      return;
  }
}
