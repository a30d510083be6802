/*
 * Shows the trigger records in use as rows of an owner-drawn list and changes them in the
 * process-wide trigger block. A row number counts used records only, so it is turned back into a
 * record by counting again. Add and Edit run the wizard on separate field values and write to the
 * block only after Finish. Each change then refills the whole list, which loses the current row,
 * so the handlers set it again where it still makes sense. The saved copy of the records is taken
 * before editing can start and again after a successful file load; Cancel restores the latest one.
 */
#include "landwright/scenario/unit_pro_trigger.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <functional>

#include "landwright/editor/app/landwright_app.h"
#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/trigger_describe.h"
#include "landwright/scenario/trigger_file.h"
#include "landwright/scenario/trigger_names.h"
#include "landwright/scenario/wizard/trigger_wizard.h"
#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"
#include "platform/appkit/table_dialog.h"

using plat::appkit::FromCp949;

namespace {

const char kTriggerFilter[] = "Trigger Files(*.kqv) (*.kqv);;All Files (*.*) (*)";

// Three text lines in a grey frame; a selected item inverted.
class TriggerItemDelegate : public QStyledItemDelegate {
 public:
  // The list is the delegate's parent, so it deletes the delegate, and list_ stays valid as long
  // as the delegate lives.
  explicit TriggerItemDelegate(CTriggerListBox* list) : QStyledItemDelegate(list), list_(list) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QString text = index.data().toString();
    const QRect r = option.rect;
    p->save();
    p->fillRect(r, list_->palette().color(QPalette::Base));
    p->setPen(QColor(128, 128, 128));
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, so it is
    // shrunk by one to keep the frame inside the item.
    p->drawRect(r.adjusted(0, 0, -1, -1));
    p->setPen(list_->palette().color(QPalette::Text));
    p->setFont(list_->font());
    const QStringList lines = text.split(QLatin1Char('\n'));
    const int h = list_->LineHeight();
    for (int i = 0; i < 3 && i < lines.size(); ++i) {
      // drawText at a point takes the baseline, hence the ascent. With a line height of 16 the
      // lines start 5, 21 and 37 pixels below the item's top, which leaves 5 pixels under the last
      // one in an item of 58.
      p->drawText(QPoint(r.left() + 5, r.top() + 5 + i * h + p->fontMetrics().ascent()), lines[i]);
    }
    // XOR with white flips every colour bit: a white ground turns black and the grey 128 frame
    // becomes 127. It has to come after the text, so that the text is inverted as well.
    if (option.state & QStyle::State_Selected) {
      p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p->fillRect(r, Qt::white);
    }
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {list_->viewport()->width(), 3 * list_->LineHeight() + 10};
  }

 private:
  CTriggerListBox* list_;
};

QPushButton* PageButton(int control, uint32_t text, QWidget* parent) {
  auto* b = new QPushButton(Text10(text), parent);
  plat::appkit::SetControlId(b, control);
  // Without this, Enter in the name field could press one of these buttons when the page sits in a
  // dialog.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

CTriggerListBox::CTriggerListBox(QWidget* parent) : QListWidget(parent) {
  plat::appkit::SetControlId(this, 1062);
  setItemDelegate(new TriggerItemDelegate(this));
  setUniformItemSizes(true);
  // A bar that is always there keeps the viewport width, which sizeHint uses as the item width,
  // from changing as the list grows.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

UnitProTrigger::UnitProTrigger() : PropertyPage(152) {}

UnitProTrigger::~UnitProTrigger() = default;

void UnitProTrigger::OnInitDialog() {
  limitMessage_ = EditorText9(600);
  // The wizard's caption and the name prefix of new triggers are read from these names.
  TriggerNamesFill();
  // Taken before any button exists, so Cancel can undo every edit made on the page.
  saved_.Take();

  list_ = new CTriggerListBox(this);
  name_ = new QLineEdit(this);
  plat::appkit::SetControlId(name_, 1139);
  name_->setMaxLength(static_cast<int>(kTriggerNameBytes));
  QPushButton* add = PageButton(1066, 422, this);
  QPushButton* edit = PageButton(1067, 423, this);
  QPushButton* remove = PageButton(1068, 424, this);
  QPushButton* load = PageButton(1070, 425, this);
  QPushButton* save = PageButton(1071, 426, this);
  QPushButton* rename = PageButton(1069, 427, this);
  connect(add, &QPushButton::clicked, this, &UnitProTrigger::OnAddTrigger);
  connect(edit, &QPushButton::clicked, this, &UnitProTrigger::OnEditTrigger);
  connect(list_, &QListWidget::itemDoubleClicked, this, &UnitProTrigger::OnEditTrigger);
  connect(remove, &QPushButton::clicked, this, &UnitProTrigger::OnDeleteTrigger);
  connect(rename, &QPushButton::clicked, this, &UnitProTrigger::OnRenameTrigger);
  connect(load, &QPushButton::clicked, this, &UnitProTrigger::LoadTriggerFile);
  connect(save, &QPushButton::clicked, this, &UnitProTrigger::SaveTriggerFile);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {add, edit, remove}) buttons->addWidget(b);
  buttons->addStretch(1);
  for (QPushButton* b : {load, save}) buttons->addWidget(b);
  auto* naming = new QHBoxLayout;
  naming->addWidget(name_, 1);
  naming->addWidget(rename);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  layout->addLayout(naming);

  // Must come before the first fill: with uniform item sizes one item's height serves for all, and
  // at line height 0 that would be 10 pixels.
  OnMeasureItem();
  RefreshTriggerList();
  if (const QString t = Text9(808); !t.isEmpty()) setWindowTitle(t);
}

int UnitProTrigger::OnMeasureItem() {
  const int textHeight = QFontMetrics(list_->font()).height();
  list_->SetLineHeight(textHeight);
  return 3 * textHeight + 10;
}

// Rows follow record order with unused records skipped: with records 0, 2 and 5 in use, row 1 is
// record 2. Clearing drops the current row, so callers that want it must set it again.
void UnitProTrigger::RefreshTriggerList() {
  list_->clear();
  for (int32_t r = 0; r < TRIGGER_COUNT; ++r) {
    if (gTriggerBlock.triggers[r].inUse) list_->addItem(FromCp949(DescribeTrigger(gTriggerBlock, r)));
  }
}

void UnitProTrigger::Message(const QString& text, const QString& caption) {
  plat::appkit::Prompts().Message(this, text, {caption.isEmpty() ? QString::fromLatin1(kLandwrightTitle) : caption});
}

// The wizard works on its own copies; c and a are overwritten only after Finish, so any other end
// leaves the caller's values as they were.
bool UnitProTrigger::RunWizard(ConditionFields& c, ActionFields& a) {
  Trigger_Property_Sheet wizard(FromCp949(TriggerNameAt(gTriggerNames.labels, kLabelCaption)), nullptr, 0);
  wizard.m_condition.fields = c;
  wizard.m_action.fields = a;
  wizard.SetWizardMode();
  if (wizard.DoModal() != plat::appkit::PropertySheet::kWizardFinish) return false;
  c = wizard.m_condition.fields;
  a = wizard.m_action.fields;
  return true;
}

void UnitProTrigger::OnAddTrigger() {
  // The list has one row for each used record, so its count tells whether the block is full.
  if (list_->count() >= TRIGGER_COUNT) {
    Message(FromCp949(limitMessage_));
    return;
  }
  ConditionFields c;
  ActionFields a;
  if (!RunWizard(c, a)) return;
  TriggerAddNew(c, a, TriggerNameAt(gTriggerNames.labels, kLabelNamePrefix));
  RefreshTriggerList();
}

void UnitProTrigger::OnEditTrigger() {
  const int n = list_->currentRow();
  // The current row can outlast its selection, so both are checked and nothing unselected is
  // edited.
  if (n < 0 || !list_->currentItem() || !list_->currentItem()->isSelected()) return;
  TriggerRecord& r = gTriggerBlock.triggers[TriggerNthUsedTrigger(n)];
  ConditionFields c;
  ActionFields a;
  FillCondition(r, c);
  FillAction(r.action, a);
  if (!RunWizard(c, a)) return;
  StoreTrigger(c, a, r);
  RefreshTriggerList();
  // Storing writes to the same record, so row n is still this trigger.
  list_->setCurrentRow(n);
}

void UnitProTrigger::OnDeleteTrigger() {
  const int n = list_->currentRow();
  if (n < 0 || !list_->currentItem()->isSelected()) return;
  TriggerDeleteNth(n);
  RefreshTriggerList();
  // With no current row, a second press of Delete does nothing instead of removing the trigger
  // that moved up into this row.
  list_->setCurrentRow(-1);
}

void UnitProTrigger::OnRenameTrigger() {
  const int n = list_->currentRow();
  if (n < 0 || !list_->currentItem()->isSelected()) return;
  TriggerRenameNth(n, plat::appkit::ToCp949(name_->text()));
  RefreshTriggerList();
  list_->setCurrentRow(n);
}

void UnitProTrigger::OnCancel() { saved_.Restore(); }

namespace {

// The folder and CP949 name of a chosen file; false (and a box) when the
// name has no CP949 form.
void ShowFailure(QWidget* parent, const QString& text) {
  plat::appkit::Prompts().Message(parent, text, {QString::fromLatin1(kLandwrightTitle), true});
}

// Runs `op` on the trigger file the user chooses (folder and CP949 name); a
// refusal is shown with the file's path and its reason. False when nothing
// was chosen or the operation failed.
bool OnChosenTriggerFile(
    QWidget* parent, bool save,
    const std::function<bool(const std::filesystem::path&, const std::string&, std::string*)>& op) {
  const QString filter = QString::fromLatin1(kTriggerFilter), suffix = QStringLiteral("kqv");
  const QString path = save ? plat::appkit::Prompts().SaveFileName(parent, filter, suffix)
                            : plat::appkit::Prompts().OpenFileName(parent, filter, suffix);
  if (path.isEmpty()) return false;
  // The operations take folder and name apart: /maps/duel.kqv becomes /maps and duel.kqv. Only the
  // name has to have a CP949 form.
  const QFileInfo info(path);
  const std::optional<std::string> name = plat::appkit::NameToCp949(info.fileName());
  if (!name) {
    ShowFailure(parent, path + QStringLiteral(": the name has no form the editor can keep"));
    return false;
  }
  std::string reason;
  if (!op(std::filesystem::path(info.absolutePath().toStdString()), *name, &reason)) {
    ShowFailure(parent, path + QStringLiteral(": ") + QString::fromUtf8(reason.c_str()));
    return false;
  }
  return true;
}

}  // namespace

void UnitProTrigger::LoadTriggerFile() {
  const bool loaded = OnChosenTriggerFile(this, false, [](const auto& folder, const auto& name, std::string* why) {
    return TriggerFileLoad(folder, name, gTriggerBlock, why);
  });
  // After a refusal or no choice, the saved copy stays as it was, so Cancel still goes back to the
  // earlier records.
  if (!loaded) return;
  // Cancel now goes back to the loaded block: the map has changed.
  if (Sheet()) Sheet()->NoteLastingChange();
  saved_.Take();
  RefreshTriggerList();
}

void UnitProTrigger::SaveTriggerFile() {
  const bool saved = OnChosenTriggerFile(this, true, [](const auto& folder, const auto& name, std::string* why) {
    return TriggerFileSave(folder, name, gTriggerBlock, why);
  });
  // A failed save has already shown its own box, so only success is reported here.
  if (saved) Message(Text9(802), Text9(801));
}
