/*
 * Builds the table dialog in code and carries texts between its controls and the LevelTableEditor
 * it owns. Choosing a list entry hands the editor all 60 texts, which it stores in the old row
 * before the new row is shown. Saving stores the shown row first, while loading skips that and
 * shows what was read. The editor works in CP949 and the controls in Unicode, so texts are
 * converted on each crossing. Value k belongs to control 1001 + k throughout.
 */
#include "tools/tierwright/app/tierwright_dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/appkit/qt_text.h"
#include "platform/appkit/table_dialog.h"
#include "tools/common/app/table_file_command.h"
#include "tools/tierwright/core/unit_list_names.h"

namespace {

using plat::appkit::Control;

// The file kinds of the dialogs; the extension is matched in either case.
const QString kFilter = QStringLiteral("Tierwright File(*.KDR) (*.KDR *.kdr);;모든파일(*.*) (*)");
const QString kSuffix = QStringLiteral("KDR");

}  // namespace

QIcon TierwrightIcon() {
  // Ten rising bars: the gains of the ten levels.
  QPixmap pixmap(32, 32);
  pixmap.fill(QColor(250, 246, 232));
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(60, 50, 40), 1));
  // A one-pixel outline reaches one pixel past the given width, so 31 ends on the last pixel of
  // the 32.
  p.drawRect(0, 0, 31, 31);
  for (int level = 0; level < 10; ++level) {
    // Multiplying before dividing keeps the steps even in integers: the heights run from 4 at
    // level 0 to 4 + 9 * 24 / 9 = 28 at level 9.
    const int height = 4 + level * 24 / 9;
    // The bars stand on a common base, and the last starts at x = 3 + 234 / 10 = 26 and y = 1,
    // just inside the frame.
    p.fillRect(3 + level * 26 / 10 + 0, 29 - height, 2, height, QColor(40 + level * 18, 90, 200 - level * 12));
  }
  return QIcon(pixmap);
}

// Creates the controls and gives them the numbers by which the other methods look them up. The
// fields are filled last, when all 60 edits exist.
CTierwrightDlg::CTierwrightDlg(QWidget* parent) : QDialog(parent) {
  plat::appkit::SetControlId(this, 102);
  setWindowTitle(QStringLiteral("Tierwright"));
  setWindowIcon(TierwrightIcon());

  QStringList entries;
  for (const std::string& entry : TierwrightUnitEntries()) entries << plat::appkit::FromCp949(entry);
  list_ = new plat::appkit::ListWithEdit(entries, false, this);
  plat::appkit::SetControlId(list_->List(), kTierwrightListId);
  list_->setMinimumWidth(150);
  connect(list_, &plat::appkit::ListWithEdit::Chosen, this, &CTierwrightDlg::OnUnitChosen);
  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(new QLabel(QStringLiteral("Unit Name"), this));
  listColumn->addWidget(list_);

  auto* group = new QGroupBox(QStringLiteral("Level Infomation"), this);
  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel(QStringLiteral("항목"), group), 0, 0);
  for (int level = 0; level < LEVEL_TABLE_LEVELS; ++level) {
    auto* head = new QLabel(QString::number(level + 1), group);
    head->setAlignment(Qt::AlignCenter);
    grid->addWidget(head, 0, level + 1);
  }
  for (int g = 0; g < LEVEL_TABLE_SHOWN_GROUPS; ++g) {
    // The row labels are UTF-8, unlike the list entries and messages, which are CP949.
    grid->addWidget(new QLabel(QString::fromUtf8(kLevelRowLabels[g]), group), g + 1, 0);
    for (int level = 0; level < LEVEL_TABLE_LEVELS; ++level) {
      auto* edit = new QLineEdit(QStringLiteral("0"), group);
      // Numbers run along the levels first, then down the rows: g = 2 and level = 5 give 1001 + 25
      // = 1026. The editor's value index follows the same order.
      plat::appkit::SetControlId(edit, kTierwrightFirstValueId + g * LEVEL_TABLE_LEVELS + level);
      edit->setAlignment(Qt::AlignCenter);
      edit->setFixedWidth(52);
      grid->addWidget(edit, g + 1, level + 1);
    }
  }

  auto* save = new QPushButton(QStringLiteral("&Save KDR File"), this);
  plat::appkit::SetControlId(save, kTierwrightSaveId);
  auto* load = new QPushButton(QStringLiteral("&Load KDR File"), this);
  plat::appkit::SetControlId(load, kTierwrightLoadId);
  auto* quit = new QPushButton(QStringLiteral("끝냄(&Q)"), this);
  plat::appkit::SetControlId(quit, 1);
  quit->setDefault(true);
  // Buttons in a dialog are auto-default and would take Enter while focused; with this off, Enter
  // stays with the quit button.
  save->setAutoDefault(false);
  load->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, &CTierwrightDlg::LevelTableSave);
  connect(load, &QPushButton::clicked, this, &CTierwrightDlg::LevelTableLoad);
  // Closing ends the program as it is: nothing is asked and nothing saved.
  connect(quit, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(save);
  buttons->addWidget(load);
  buttons->addStretch();
  buttons->addWidget(quit);

  auto* right = new QVBoxLayout;
  right->addWidget(group);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(listColumn);
  layout->addLayout(right);

  plat::appkit::AddAboutItem(this, QStringLiteral("Tierwright 정보(&A)..."), TierwrightIcon(),
                             QStringLiteral("Tierwright 정보"), QStringLiteral("Tierwright Version 1.0"));
  FieldsToControls();
}

// Gathers the 60 texts in value order, in CP949 like the editor's own, because the editor finds
// edited fields by comparing the two.
LevelTableTexts CTierwrightDlg::ControlTexts() const {
  LevelTableTexts texts;
  for (int k = 0; k < LEVEL_TABLE_SHOWN_VALUES; ++k) {
    texts[k] = plat::appkit::ToCp949(Control<QLineEdit>(this, kTierwrightFirstValueId + k)->text());
  }
  return texts;
}

// Overwrites all 60 edits with the editor's texts, so unsaved typing is lost unless it was stored
// before.
void CTierwrightDlg::FieldsToControls() {
  const LevelTableTexts texts = editor_.FieldTexts();
  for (int k = 0; k < LEVEL_TABLE_SHOWN_VALUES; ++k) {
    Control<QLineEdit>(this, kTierwrightFirstValueId + k)->setText(plat::appkit::FromCp949(texts[k]));
  }
}

// Shows row n without making it current: the list's choice and the row that the next store writes
// stay as they were.
void CTierwrightDlg::LevelTableShow(int n) {
  editor_.LevelTableShow(n);
  FieldsToControls();
}

// The editor either stores the old row and moves to the new one, or refuses and stays. The list
// has already moved by then, so a refusal must put it back.
void CTierwrightDlg::OnUnitChosen(int row) {
  if (const std::optional<FieldRefusal> refused = editor_.SelectRow(row, ControlTexts())) {
    // The shown type stays chosen, with the field to correct focused.
    list_->Restore(listRow_);
    plat::appkit::ShowRefusedField(this, refused->control, plat::appkit::FromCp949(refused->message));
    return;
  }
  // Kept apart from the editor's current row, which is 0 before any choice while the list has
  // none; a refused first choice thus restores -1.
  listRow_ = row;
  FieldsToControls();
}

// Stores the screen into the editor's current row. On a refusal it shows the message and returns
// false, so the caller can stop before doing more.
bool CTierwrightDlg::StoreShownRow() {
  if (const std::optional<FieldRefusal> refused = editor_.LevelTableStore(editor_.CurrentRow(), ControlTexts())) {
    plat::appkit::ShowRefusedField(this, refused->control, plat::appkit::FromCp949(refused->message));
    return false;
  }
  return true;
}

void CTierwrightDlg::LevelTableSave() {
  // The values on the screen belong to the table that is saved.
  if (!StoreShownRow()) return;
  // The save writes the editor's table, not the controls, which is why the store has to come
  // before it.
  RunTableFileCommand(this, TableFileCommand::kSave, kFilter, kSuffix,
                      [this](const std::filesystem::path& base, std::string_view name) {
                        return editor_.SaveTo(base, name);
                      });
}

void CTierwrightDlg::LevelTableLoad() {
  // The loaded row replaces the values on the screen, which are not stored.
  if (RunTableFileCommand(this, TableFileCommand::kLoad, kFilter, kSuffix,
                          [this](const std::filesystem::path& base, std::string_view name) {
                            return editor_.LoadFrom(base, name);
                          })) {
    // The editor has already refilled its texts from the loaded table; only the controls lag
    // behind. After a load that did not succeed they are left alone, typed edits included.
    FieldsToControls();
  }
}
