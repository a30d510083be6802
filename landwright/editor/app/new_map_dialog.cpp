/*
 * Builds the new-map dialog's controls in code and moves the settings between them and the
 * members. OnInitDialog fills the members and pushes them to the controls, accept pulls the
 * controls back, and Result hands out the choice. Both directions run through the one
 * DoDataExchange. Text is CP949 in NewMapChoice but QString while it is edited, so it is converted
 * on the way in and again on the way out.
 */
#include "landwright/editor/app/new_map_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "landwright/editor/app/landwright_app.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/qt_text.h"

namespace {

QString Caption(uint32_t item) { return plat::appkit::FromCp949(AfxGetLandwrightApp()->TextTable10().GetItem(item)); }

// The terrain sets in their order, with their button ids and captions.
struct Radio {
  int id;
  uint32_t caption;
};
// The position in this array is the terrain set's number; the ids do not follow it, as 1025 stands
// at 1 and 1024 at 2.
constexpr Radio kTerrainRadios[6] = {{1023, 330}, {1025, 331}, {1024, 332}, {1026, 333}, {1030, 334}, {1032, 335}};
// In the order of kNewMapSizes, with "User size" last at position 6.
constexpr int kSizeRadios[7] = {1027, 1028, 1029, 1031, 1146, 1037, 1036};
// The ampersand marks the shortcut key, and each entry needs its own: 128 takes 1 and 256 takes 2,
// so 176 uses 7 and 208 uses 0.
constexpr const char* kSizeNames[6] = {"&64 x 64", "&96 x 96", "&128 x 128", "1&76 x 176", "2&08 x 208", "&256 x 256"};
// The position in the list is the combo's index, so reordering the names changes which terrain a
// stored default means.
constexpr const char* kTerrainNames[10] = {"흙", "모래", "풀", "지저분한 흙", "마른 풀", "높은 풀", "물", "위로", "아래로", "언덕"};
constexpr uint32_t kCaption = 654, kTerrainGroup = 324, kSizeGroup = 325, kDefaultTerrain = 651, kDefaultHeight = 652,
                   kUserSize = 653, kTitle = 322, kDescription = 323, kOk = 1, kCancel = 2;

QGroupBox* Group(QWidget* parent, int id, uint32_t caption) {
  auto* box = new QGroupBox(Caption(caption), parent);
  box->setObjectName(QString::number(id));
  return box;
}

}  // namespace

CNewMapDialog::CNewMapDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("154"));
  setWindowTitle(Caption(kCaption));
  auto* layout = new QGridLayout(this);

  QGroupBox* sets = Group(this, 1353, kTerrainGroup);
  auto* setsLayout = new QVBoxLayout(sets);
  terrainSets_ = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    auto* radio = new QRadioButton(Caption(kTerrainRadios[i].caption), sets);
    radio->setObjectName(QString::number(kTerrainRadios[i].id));
    // The button's id within the group is the set number 0-5, the range NewMapApply accepts.
    terrainSets_->addButton(radio, i);
    setsLayout->addWidget(radio);
  }
  layout->addWidget(sets, 0, 0);

  QGroupBox* sizes = Group(this, 1354, kSizeGroup);
  auto* sizesLayout = new QGridLayout(sizes);
  sizes_ = new QButtonGroup(this);
  for (int i = 0; i < 7; ++i) {
    // kSizeNames has six entries only; the seventh button takes its caption from the text table.
    auto* radio = new QRadioButton(i < 6 ? QString::fromUtf8(kSizeNames[i]) : Caption(kUserSize), sizes);
    radio->setObjectName(QString::number(kSizeRadios[i]));
    // Ids 0-5 index kNewMapSizes and 6 equals kUserSizeChoice, so the three lists must keep the
    // same order.
    sizes_->addButton(radio, i);
    sizesLayout->addWidget(radio, i, 0);
  }
  // Two size lists beside "User size" that nothing reads.
  for (int k = 0; k < 2; ++k) {
    auto* side = new QComboBox(sizes);
    side->setObjectName(QString::number(k == 0 ? 1022 : 1006));
    for (const char* n : {"64", "96", "128", "160", "192", "224", "256"}) side->addItem(QString::fromLatin1(n));
    // Row 6 is the one "User size" was placed in; the lists take columns 1 and 2.
    sizesLayout->addWidget(side, 6, 1 + k);
  }
  layout->addWidget(sizes, 0, 1);

  QGroupBox* terrain = Group(this, 1355, kDefaultTerrain);
  defaultTerrain_ = new QComboBox(terrain);
  defaultTerrain_->setObjectName(QStringLiteral("1000"));
  for (const char* n : kTerrainNames) defaultTerrain_->addItem(QString::fromUtf8(n));
  (new QVBoxLayout(terrain))->addWidget(defaultTerrain_);
  layout->addWidget(terrain, 1, 0);
  QGroupBox* height = Group(this, 1356, kDefaultHeight);
  defaultHeight_ = new QComboBox(height);
  defaultHeight_->setObjectName(QStringLiteral("1001"));
  // The labels run from 1 to 4 while the combo's index runs from 0 to 3.
  for (const char* n : {"1", "2", "3", "4"}) defaultHeight_->addItem(QString::fromLatin1(n));
  (new QVBoxLayout(height))->addWidget(defaultHeight_);
  layout->addWidget(height, 1, 1);

  QGroupBox* title = Group(this, 1278, kTitle);
  title_ = new QLineEdit(title);
  title_->setObjectName(QStringLiteral("1038"));
  (new QVBoxLayout(title))->addWidget(title_);
  layout->addWidget(title, 2, 0, 1, 2);
  QGroupBox* description = Group(this, 1279, kDescription);
  description_ = new QPlainTextEdit(description);
  description_->setObjectName(QStringLiteral("1039"));
  // Tab moves on to the next control instead of putting a tab into the description.
  description_->setTabChangesFocus(true);
  (new QVBoxLayout(description))->addWidget(description_);
  layout->addWidget(description, 3, 0, 1, 2);

  layout->addWidget(plat::appkit::OkCancelButtons(this, Caption(kOk), Caption(kCancel)), 4, 0, 1, 2);
}

// `dx` carries the direction, so a control added here is both filled on opening and read on OK.
void CNewMapDialog::DoDataExchange(plat::appkit::DataExchange& dx) {
  // The two combos' selections, the size and terrain groups, the title and
  // the description; nothing is range-checked.
  dx.ComboIndex(defaultTerrain_, choice_.defaultTerrain);
  dx.ComboIndex(defaultHeight_, choice_.defaultHeight);
  dx.Radio(sizes_, choice_.size);
  // The texts go through the QString members; the strings in `choice_` are not touched here.
  dx.Text(title_, titleText_);
  dx.Text(description_, descriptionText_);
  dx.Radio(terrainSets_, choice_.terrainSet);
}

void CNewMapDialog::OnInitDialog(const NewMapChoice& current) {
  // The members have to be set first, because UpdateData with false copies from them to the
  // controls.
  choice_ = current;
  titleText_ = plat::appkit::FromCp949(current.title);
  descriptionText_ = plat::appkit::FromCp949(current.description);
  plat::appkit::UpdateData(this, false, [this](plat::appkit::DataExchange& dx) { DoDataExchange(dx); });
}

void CNewMapDialog::accept() {
  // If the exchange reports failure the dialog stays open, since QDialog::accept is not reached.
  if (!plat::appkit::UpdateData(this, true, [this](plat::appkit::DataExchange& dx) { DoDataExchange(dx); })) return;
  QDialog::accept();
}

NewMapChoice CNewMapDialog::Result() const {
  NewMapChoice c = choice_;
  // `choice_` still holds the title and description it was opened with, so both are replaced by
  // the edited ones. Their length is not limited here; NewMapApply cuts them.
  c.title = plat::appkit::ToCp949(titleText_);
  c.description = plat::appkit::ToCp949(descriptionText_);
  return c;
}
