/*
 * Runs a two-page wizard that edits a trigger's condition and then its action. Each page fills a
 * list of sentences from an order table, and a selection passes through OnSelChange, which keeps
 * the position and the code in `fields`, binds them to the sentence control and hands it the
 * sentence to show. The caller must fill `fields` before OnInitDialog runs, because the stored
 * code is looked up there. The edited values stay in the pages' `fields`; nothing here writes them
 * into a record.
 */
#include "landwright/scenario/wizard/trigger_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/wizard/hot_static.h"
#include "platform/appkit/table_dialog.h"

namespace {

// Fills `list` with the sentences of the order table's used slots (texts
// `firstText` + code), and an entry for a stored code it does not offer.
template <size_t N>
int32_t FillSentences(QComboBox* list, const std::array<uint8_t, N>& order, uint32_t firstText, int32_t code,
                      bool listed) {
  // Clearing and refilling would otherwise emit currentIndexChanged for choices nobody made.
  const QSignalBlocker block(list);
  list->clear();
  for (uint8_t slot : order) {
    // A slot is the code plus 1: with `firstText` 1200, slot 6 is code 5 and shows text 1205.
    if (slot != 0) list->addItem(Text9(firstText + slot - 1u));
  }
  // -1 means no extra entry, so a stored code of 0 that is not offered can still be told from it.
  if (listed) return -1;
  list->addItem(QStringLiteral("(%1)").arg(code));
  return code;
}

QComboBox* SentenceList(int control, QWidget* parent) {
  auto* list = new QComboBox(parent);
  plat::appkit::SetControlId(list, control);
  list->setMaxVisibleItems(20);
  list->setMinimumWidth(360);
  return list;
}

}  // namespace

Property_Trigger_Condition::Property_Trigger_Condition()
    : PropertyPage(191), sentence_(new CMyHotStatic(this)) {
  setWindowTitle(QStringLiteral("Trigger condition"));
}

void Property_Trigger_Condition::OnInitDialog() {
  list_ = SentenceList(1140, this);
  keep_ = new QCheckBox(QStringLiteral("Keep"), this);
  plat::appkit::SetControlId(keep_, 1138);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(sentence_, 1);
  layout->addWidget(keep_);
  keep_->setChecked(fields.keep != 0);

  const bool listed = ConditionCodeListed(fields.code);
  unlisted_ = FillSentences(list_, kConditionOrder, 1200, fields.code, listed);
  // The lookup also answers 0 for a code not offered, so `listed` decides; the extra entry is the
  // last one.
  fields.selection = listed ? IndexFromConditionCode(fields.code) : list_->count() - 1;
  list_->setCurrentIndex(fields.selection);
  // Called by hand because the signal is connected only afterwards, which keeps the setup from
  // running it twice.
  OnSelChange(fields.selection);
  connect(list_, &QComboBox::currentIndexChanged, this, &Property_Trigger_Condition::OnSelChange);
  sentence_->BindCondition(&fields);
}

void Property_Trigger_Condition::OnSelChange(int index) {
  fields.selection = index;
  // The last position means the stored code only while there is an extra entry; otherwise it goes
  // through the order table too.
  fields.code = unlisted_ >= 0 && index == list_->count() - 1 ? unlisted_ : ConditionCodeFromIndex(index);
  sentence_->BindCondition(&fields);
  sentence_->ParseSentence(list_->itemText(index));
}

bool Property_Trigger_Condition::OnSetActive() {
  if (Sheet()) Sheet()->SetWizardButtons(plat::appkit::PropertySheet::kNext);
  return true;
}

bool Property_Trigger_Condition::OnKillActive() {
  // The box is read when the page is left, so `fields.keep` lags behind it while the page is
  // showing.
  fields.keep = keep_ && keep_->isChecked() ? 1 : 0;
  return true;
}

Property_Trigger_Action::Property_Trigger_Action() : PropertyPage(192), sentence_(new CMyHotStatic(this)) {
  setWindowTitle(QStringLiteral("Trigger action"));
}

void Property_Trigger_Action::OnInitDialog() {
  list_ = SentenceList(1000, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(sentence_, 1);

  const bool listed = ActionCodeListed(fields.code);
  unlisted_ = FillSentences(list_, kActionOrder, 1300, fields.code, listed);
  fields.selection = listed ? IndexFromActionCode(fields.code) : list_->count() - 1;
  list_->setCurrentIndex(fields.selection);
  OnSelChange(fields.selection);
  connect(list_, &QComboBox::currentIndexChanged, this, &Property_Trigger_Action::OnSelChange);
  if (const QString t = Text9(809); !t.isEmpty()) setWindowTitle(t);
}

void Property_Trigger_Action::OnSelChange(int index) {
  fields.selection = index;
  fields.code = unlisted_ >= 0 && index == list_->count() - 1 ? unlisted_ : ActionCodeFromIndex(index);
  sentence_->BindAction(&fields);
  sentence_->ParseSentence(list_->itemText(index));
}

bool Property_Trigger_Action::OnSetActive() {
  if (Sheet()) Sheet()->SetWizardButtons(plat::appkit::PropertySheet::kBack | plat::appkit::PropertySheet::kFinish);
  return true;
}

bool Property_Trigger_Action::OnWizardFinish() { return true; }

Trigger_Property_Sheet::Trigger_Property_Sheet(const QString& caption, QWidget* parent, int firstPage)
    : PropertySheet(caption, parent, firstPage) {
  // The order must match the buttons: the first page offers Next, the second Back and Finish.
  AddPage(&m_condition);
  AddPage(&m_action);
}

Trigger_Property_Sheet::~Trigger_Property_Sheet() = default;
