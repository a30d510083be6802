/*
 * Builds the dialog's controls and carries texts between them and the editor, which holds the
 * table. The controls are found again by numeric id, so the ids given in the constructor must
 * match those that ControlTexts and FieldsToControls ask for. Choosing a slot and saving both hand
 * the typed texts to the editor first; if it refuses a field, its message is shown and the step
 * ends there. After a store or a load, FieldsToControls puts the editor's texts back on screen.
 * Controls use QString and the editor CP949, so texts are converted at this border.
 */
#include "tools/goodsmith/app/goodsmith_dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/appkit/qt_text.h"
#include "platform/appkit/table_dialog.h"
#include "tools/common/app/table_file_command.h"
#include "tools/goodsmith/core/slot_list_names.h"

namespace {

using plat::appkit::Control;
using plat::appkit::FromCp949;
using plat::appkit::ToCp949;

// Both cases of the extension are listed because file name patterns can be case-sensitive,
// depending on the platform.
const QString kFilter = QStringLiteral("Goodsmith File(*.ITM) (*.ITM *.itm);;모든파일(*.*) (*)");
const QString kSuffix = QStringLiteral("ITM");

// The parent owns the edit and deletes it, so callers may drop the returned pointer; the id is
// enough to find it later.
QLineEdit* Edit(QWidget* parent, int control) {
  auto* edit = new QLineEdit(parent);
  plat::appkit::SetControlId(edit, control);
  return edit;
}

// A labelled edit in a grid row.
QLineEdit* AddField(QGridLayout* grid, int row, int column, const QString& label, int control) {
  // The grid must already be installed on a widget, as the constructor does by passing the group
  // box. Otherwise parentWidget is null and the label and edit are made without a parent.
  QWidget* parent = grid->parentWidget();
  grid->addWidget(new QLabel(label, parent), row, column);
  QLineEdit* edit = Edit(parent, control);
  // A field takes two grid columns, the label's and the one after it, so side-by-side fields must
  // start two columns apart.
  grid->addWidget(edit, row, column + 1);
  return edit;
}

}  // namespace

// Needs the application object to exist already, because a QPixmap cannot be made before it.
QIcon GoodsmithIcon() {
  // A small chest with a gold lock: the items.
  QPixmap pixmap(32, 32);
  // A new pixmap holds undefined pixels, so the whole area is filled before drawing.
  pixmap.fill(QColor(246, 240, 228));
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(70, 45, 25), 1));
  p.setBrush(QColor(160, 100, 50));
  p.drawRect(4, 12, 23, 15);
  p.setBrush(QColor(185, 120, 60));
  p.drawRect(4, 6, 23, 6);
  p.setBrush(QColor(235, 190, 60));
  p.drawRect(14, 10, 4, 6);
  return QIcon(pixmap);
}

CGoodsmithDlg::CGoodsmithDlg(QWidget* parent) : QDialog(parent) {
  plat::appkit::SetControlId(this, 102);
  setWindowTitle(QStringLiteral("Goodsmith"));
  setWindowIcon(GoodsmithIcon());

  QStringList entries;
  for (const std::string& entry : GoodsmithSlotEntries()) entries << FromCp949(entry);
  auto* pick = new QGroupBox(QStringLiteral("아이템 선택"), this);
  auto* pickLayout = new QVBoxLayout(pick);
  pickLayout->addWidget(new QLabel(QStringLiteral("아이템 이름"), pick));
  list_ = new plat::appkit::ListWithEdit(entries, true, pick);
  // The id goes on the inner list and not on the wrapper, so that a lookup by id yields the
  // QListWidget itself.
  plat::appkit::SetControlId(list_->List(), kGoodsmithList);
  list_->setMinimumWidth(170);
  pickLayout->addWidget(list_);
  connect(list_, &plat::appkit::ListWithEdit::Chosen, this, &CGoodsmithDlg::OnSlotChosen);

  auto* making = new QGroupBox(QStringLiteral("생산관련Info"), this);
  auto* makingGrid = new QGridLayout(making);
  AddField(makingGrid, 0, 0, QStringLiteral("이름"), kGoodsmithName);
  AddField(makingGrid, 1, 0, QStringLiteral("생산가격"), kGoodsmithPrice);
  AddField(makingGrid, 2, 0, QStringLiteral("생산가격2"), kGoodsmithPrice2);
  AddField(makingGrid, 3, 0, QStringLiteral("생산시간"), kGoodsmithBuildTime);

  // The trailing underscore is needed because using is a keyword.
  auto* using_ = new QGroupBox(QStringLiteral("사용관련Info"), this);
  auto* usingGrid = new QGridLayout(using_);
  // Disabled because the count follows from the unit list below it: storing "3 17 40" there makes
  // this field show 3.
  AddField(usingGrid, 0, 0, QStringLiteral("사용가능 유닛수"), kGoodsmithUsableCount)->setEnabled(false);
  AddField(usingGrid, 1, 0, QStringLiteral("사용가능 유닛"), kGoodsmithUsable);
  AddField(usingGrid, 2, 0, QStringLiteral("변하는 유닛"), kGoodsmithChanging);
  QLineEdit* shortcut = AddField(usingGrid, 3, 0, QStringLiteral("단축키"), kGoodsmithShortcut);
  // One character, upper case, as the key it names.
  shortcut->setMaxLength(1);
  // The pattern takes one printable ASCII character other than a space, or nothing, so the field
  // may be empty.
  shortcut->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[!-~]?")), shortcut));
  // textEdited is raised by the user's editing and not by setText, so this handler does not set
  // itself off again. Texts written by FieldsToControls do not pass through it.
  connect(shortcut, &QLineEdit::textEdited, shortcut,
          [shortcut](const QString& text) { shortcut->setText(text.toUpper()); });
  auto* note = new QLabel(
      QStringLiteral("사용가능 유닛은 비어있어도 상관없다.하지만 변하는 유닛자리에는 -1일 입력되어 있어야 한다."),
      this);

  auto* effects = new QGroupBox(QStringLiteral("효과"), this);
  auto* effectGrid = new QGridLayout(effects);
  const std::span<const ItemSlotIntegerControl> integers = ItemSlotIntegerControls();
  // The first three integer controls are left out of this group. The rest fill columns of five
  // from the top, and each field is two grid columns wide: i = 9 gives 6, which lands in row 1,
  // column 2.
  for (size_t i = 3; i < integers.size(); ++i) {
    const int row = static_cast<int>(i - 3);
    AddField(effectGrid, row % 5, row / 5 * 2, QString::fromUtf8(integers[i].label), integers[i].control);
  }

  auto* save = new QPushButton(QStringLiteral("저장(&S)"), this);
  plat::appkit::SetControlId(save, kGoodsmithSave);
  auto* load = new QPushButton(QStringLiteral("불러오기(&L)"), this);
  plat::appkit::SetControlId(load, kGoodsmithLoad);
  auto* ok = new QPushButton(QStringLiteral("확인"), this);
  plat::appkit::SetControlId(ok, 1);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("취소"), this);
  plat::appkit::SetControlId(cancel, 2);
  // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would then take
  // the Enter key from ok.
  for (QPushButton* button : {save, load, cancel}) button->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, &CGoodsmithDlg::ItemSlotSave);
  connect(load, &QPushButton::clicked, this, &CGoodsmithDlg::ItemSlotLoad);
  // Both close the program as it is: nothing is asked and nothing saved.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(save);
  buttons->addWidget(load);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* fields = new QVBoxLayout;
  auto* upper = new QHBoxLayout;
  upper->addWidget(making);
  upper->addWidget(using_);
  fields->addLayout(upper);
  fields->addWidget(note);
  fields->addWidget(effects);
  fields->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(pick);
  layout->addLayout(fields);

  plat::appkit::AddAboutItem(this, QStringLiteral("Goodsmith 정보(&A)..."), GoodsmithIcon(),
                             QStringLiteral("Goodsmith 정보"), QStringLiteral("Goodsmith Version 1.0"));
  // Comes last because it looks up the edits by id, so they must all exist. It fills them from the
  // editor's current slot although no list entry is chosen yet.
  FieldsToControls();
}

// Passes the texts on as typed, with no checks here; whether a field is acceptable is for the
// editor to say.
ItemSlotTexts CGoodsmithDlg::ControlTexts() const {
  const auto text = [this](int control) { return ToCp949(Control<QLineEdit>(this, control)->text()); };
  ItemSlotTexts t;
  t.name = text(kGoodsmithName);
  t.price = text(kGoodsmithPrice);
  t.price2 = text(kGoodsmithPrice2);
  t.buildTime = text(kGoodsmithBuildTime);
  t.usableCount = text(kGoodsmithUsableCount);
  t.usable = text(kGoodsmithUsable);
  t.changing = text(kGoodsmithChanging);
  // Both loops need consecutive control ids, five from kGoodsmithHp and four from
  // kGoodsmithSpecial1, in the order of the arrays. FieldsToControls relies on the same numbering.
  for (int i = 0; i < 5; ++i) t.effects[i] = text(kGoodsmithHp + i);
  for (int i = 0; i < 4; ++i) t.specials[i] = text(kGoodsmithSpecial1 + i);
  t.shortcut = text(kGoodsmithShortcut);
  return t;
}

// Shows the editor's version of the texts and overwrites what was typed, so anything worth keeping
// must be stored before this is called.
void CGoodsmithDlg::FieldsToControls() {
  const ItemSlotTexts& t = editor_.Fields();
  const auto set = [this](int control, const std::string& text) {
    Control<QLineEdit>(this, control)->setText(FromCp949(text));
  };
  set(kGoodsmithName, t.name);
  set(kGoodsmithPrice, t.price);
  set(kGoodsmithPrice2, t.price2);
  set(kGoodsmithBuildTime, t.buildTime);
  set(kGoodsmithUsableCount, t.usableCount);
  set(kGoodsmithUsable, t.usable);
  set(kGoodsmithChanging, t.changing);
  for (int i = 0; i < 5; ++i) set(kGoodsmithHp + i, t.effects[i]);
  for (int i = 0; i < 4; ++i) set(kGoodsmithSpecial1 + i, t.specials[i]);
  set(kGoodsmithShortcut, t.shortcut);
}

// Does not read the controls first, so unsaved typing is replaced. The list's highlight and
// listRow_ stay as they were; OnSlotChosen is the route that stores before it moves.
void CGoodsmithDlg::ItemSlotShow(int n) {
  editor_.ItemSlotShow(n);
  FieldsToControls();
}

void CGoodsmithDlg::OnSlotChosen(int row) {
  if (const std::optional<FieldRefusal> refused = editor_.SelectSlot(row, ControlTexts())) {
    // The list has already moved to the new row, so a refusal moves it back. With a bad number
    // typed in slot 7 and row 8 clicked, row 7 is highlighted again and the typed text stays for
    // correction.
    list_->Restore(listRow_);
    plat::appkit::ShowRefusedField(this, refused->control, FromCp949(refused->message));
    return;
  }
  // Updated only after the editor accepts the move, since this is the row a later refusal returns
  // to.
  listRow_ = row;
  FieldsToControls();
}

void CGoodsmithDlg::ItemSlotSave() {
  // The shown slot is stored first; with no entry chosen it is still the
  // current slot, never a slot of its own.
  if (const std::optional<FieldRefusal> refused = editor_.ItemSlotStore(editor_.CurrentSlot(), ControlTexts())) {
    plat::appkit::ShowRefusedField(this, refused->control, FromCp949(refused->message));
    return;
  }
  // Done before the file prompt, so the stored form, such as a new unit count, is on screen even
  // if the prompt is cancelled.
  FieldsToControls();
  RunTableFileCommand(this, TableFileCommand::kSave, kFilter, kSuffix,
                      [this](const std::filesystem::path& base, std::string_view name) {
                        return editor_.SaveTo(base, name);
                      });
}

// Typed texts are not stored first: a successful load replaces them, while a cancelled or refused
// one leaves the fields alone.
void CGoodsmithDlg::ItemSlotLoad() {
  if (RunTableFileCommand(this, TableFileCommand::kLoad, kFilter, kSuffix,
                          [this](const std::filesystem::path& base, std::string_view name) {
                            return editor_.LoadFrom(base, name);
                          })) {
    FieldsToControls();
  }
}
