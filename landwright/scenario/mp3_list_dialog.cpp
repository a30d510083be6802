/*
 * Shows the map's dialog voices from gMapMedia.voices and lets the user add, delete and play them.
 * The table itself is the only store: each change goes to it directly, and Refill then rebuilds
 * the list from it, so list rows and table indexes are the same numbers. `selectedRow` follows the
 * list's current item and is what delete, play and the final answer use. OnInitDialog must run
 * before the dialog is shown, because it fills the list and loads the captions and field values.
 */
#include "landwright/scenario/mp3_list_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>

#include "game/media/map_media.h"
#include "landwright/scenario/checked_format.h"
#include "landwright/scenario/editor_texts.h"
#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"
#include "platform/appkit/table_dialog.h"

using plat::appkit::FromCp949;
using plat::appkit::SetControlId;

namespace {

QPushButton* Mp3Button(const char* text, int control, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  SetControlId(b, control);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the number
  // field would then click one of them.
  b->setAutoDefault(false);
  return b;
}

// Column 1 of an entry.
std::string EntryText(const DialogVoiceEntry& e) {
  // The length is bounded by the field, so a path that fills it without a NUL is still read within
  // it.
  const std::string_view name(e.path, strnlen(e.path, sizeof e.path));
  switch (e.kind) {
    case 1: return std::string(name);
    case 2: {
      // The name goes in as an argument, so a % inside it is shown as it is. Member 3 with the
      // name a.qvc gives "<3> a.qvc ".
      const FormatArg args[] = {e.member, name};
      return FormatChecked("<%d> %s ", args);
    }
    case 3: {
      const FormatArg args[] = {e.member};
      return FormatChecked("<%d> SINGLE MODE ", args);
    }
    default: return {};
  }
}

}  // namespace

CMp3ListDialog::CMp3ListDialog(QWidget* parent)
    : QDialog(parent),
      list_(new QTreeWidget(this)),
      delete_(Mp3Button("삭제(&D)", 1135, this)),
      add_(Mp3Button("추가(&A)", 1133, this)),
      play_(Mp3Button("듣기(&P)", 1136, this)),
      single_(new QCheckBox(QStringLiteral("&Single mode"), this)),
      number_(new QLineEdit(this)) {
  setObjectName(QStringLiteral("232"));
  setWindowTitle(QStringLiteral("Mp3 file list"));
  SetControlId(list_, 1062);
  SetControlId(single_, 1264);
  SetControlId(number_, 1265);
  // Limits typing to what fits a non-negative int32_t, the type of `number`.
  number_->setValidator(new QIntValidator(0, 0x7FFFFFFF, number_));
  list_->setRootIsDecorated(false);
  list_->setColumnCount(2);
  list_->setAllColumnsShowFocus(true);
  list_->setMinimumSize(480, 200);
  auto* ok = Mp3Button("선택(&O)", 1, this);
  auto* cancel = Mp3Button("취소(&C)", 2, this);
  // These names replace the ones from the control numbers; OnInitDialog looks the two buttons up
  // as "ok" and "cancel".
  ok->setObjectName(QStringLiteral("ok"));
  cancel->setObjectName(QStringLiteral("cancel"));
  auto* label = new QLabel(QStringLiteral("File &No:"), this);
  SetControlId(label, 1353);
  label->setBuddy(number_);

  auto* side = new QVBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(add_), static_cast<QWidget*>(delete_), static_cast<QWidget*>(play_),
                     static_cast<QWidget*>(single_), static_cast<QWidget*>(label), static_cast<QWidget*>(number_)}) {
    side->addWidget(w);
  }
  side->addStretch(1);
  side->addWidget(ok);
  side->addWidget(cancel);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(side);

  connect(add_, &QPushButton::clicked, this, &CMp3ListDialog::OnAdd);
  connect(delete_, &QPushButton::clicked, this, &CMp3ListDialog::OnDelete);
  connect(play_, &QPushButton::clicked, this, &CMp3ListDialog::OnPlay);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // The item is null when the list loses its current item; the last row is then kept.
    if (item) selectedRow = list_->indexOfTopLevelItem(item);
    UpdateDelete();
  });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // Sets the row itself, so OnPlay plays the item that was double-clicked.
    selectedRow = list_->indexOfTopLevelItem(item);
    OnPlay();
  });
}

CMp3ListDialog::~CMp3ListDialog() = default;

void CMp3ListDialog::OnInitDialog() {
  list_->setHeaderLabels({Text10(629), Text10(630)});
  list_->header()->resizeSection(0, 30);
  list_->header()->resizeSection(1, 780);
  Refill();
  if (const QString t = Text10(621); !t.isEmpty()) setWindowTitle(t);
  const struct {
    QWidget* w;
    uint32_t text;
  } texts[] = {{delete_, 622}, {single_, 623}, {findChild<QLabel*>(QStringLiteral("1353")), 624}, {add_, 625},
               {play_, 626}, {findChild<QPushButton*>(QStringLiteral("ok")), 627},
               {findChild<QPushButton*>(QStringLiteral("cancel")), 628}};
  for (const auto& t : texts) {
    const QString s = Text10(t.text);
    // An empty text leaves the caption set by the constructor.
    if (s.isEmpty()) continue;
    // A QLabel is not a QAbstractButton, so the label needs its own cast.
    if (auto* b = qobject_cast<QAbstractButton*>(t.w)) b->setText(s);
    else if (auto* l = qobject_cast<QLabel*>(t.w)) l->setText(s);
  }
  single_->setChecked(singleMode != 0);
  number_->setText(QString::number(number));
}

void CMp3ListDialog::Refill() {
  // Clearing the list would otherwise run the currentItemChanged handler. With signals blocked
  // `selectedRow` survives the rebuild, and UpdateDelete has to be called directly at the end.
  const QSignalBlocker block(list_);
  list_->clear();
  for (size_t i = 0; i < gMapMedia.voices.size(); ++i) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, QString::number(i));
    item->setText(1, FromCp949(EntryText(gMapMedia.voices[i])));
  }
  UpdateDelete();
}

void CMp3ListDialog::UpdateDelete() {
  delete_->setEnabled(!gMapMedia.voices.empty() && selectedRow >= 0);
}

void CMp3ListDialog::OnAdd() {
  singleMode = single_->isChecked() ? 1 : 0;
  // An empty field keeps the previous number. Both fields are stored before the file prompt, so
  // they stay updated even if the user then cancels it.
  if (!number_->text().isEmpty()) number = number_->text().toInt();
  if (singleMode) {
    DialogVoiceAddStock(number, "VK7_04.QVC");
  } else {
    const QString path = plat::appkit::Prompts().OpenFileName(
        this, QStringLiteral("MP3 file ( *.MP3 ) (*.mp3 *.MP3);;All files ( *.* ) (*)"), QStringLiteral("mp3"));
    // An empty path means the prompt was cancelled; the table is unchanged, so no refill is
    // needed.
    if (path.isEmpty()) return;
    const std::optional<std::string> name = plat::appkit::NameToCp949(path);
    if (!name) {
      plat::appkit::Prompts().Message(this, path + QStringLiteral(": the name cannot be kept in the map"),
                                      {QStringLiteral("MP3"), true});
      return;
    }
    DialogVoiceAddFile(*name);
  }
  Refill();
}

void CMp3ListDialog::OnDelete() {
  // `selectedRow` is not adjusted when the table shrinks, so it can lie past the end; the size
  // test keeps such a row from reaching DialogVoiceRemove.
  if (selectedRow < 0 || static_cast<size_t>(selectedRow) >= gMapMedia.voices.size()) return;
  DialogVoiceRemove(selectedRow);
  Refill();
  list_->setFocus();
}

void CMp3ListDialog::OnPlay() {
  if (selectedRow < 0) return;
  // Stops whatever is still playing first, so voices started one after another do not overlap.
  DialogVoiceStopAll();
  if (!DialogVoicePlay(selectedRow)) {
    plat::appkit::Prompts().Message(this, QStringLiteral("Play Error"), {QStringLiteral("MP3"), true});
  }
}

// QDialog's accept and reject both end in done, so a voice stops playing whether the dialog closes
// by OK, Cancel or Esc.
void CMp3ListDialog::done(int result) {
  DialogVoiceStopAll();
  QDialog::done(result);
}

// `row` is written only after OK and keeps its old value on Cancel.
bool RunMp3ListDialog(QWidget* parent, int32_t* row) {
  CMp3ListDialog dialog(parent);
  dialog.OnInitDialog();
  if (dialog.exec() != QDialog::Accepted) return false;
  *row = dialog.selectedRow;
  return true;
}
