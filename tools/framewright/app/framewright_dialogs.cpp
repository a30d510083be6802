/*
 * Builds the dialogs in code and carries their input to the view or the core. The animation dialog
 * changes the view's rate while it is open, whereas the generator dialog hands its four texts over
 * only on Ok and closes only if the core accepts them. The script viewer is a modeless list that
 * the application feeds line by line.
 */
#include "tools/framewright/app/framewright_dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"
#include "tools/framewright/app/framewright_view.h"
#include "tools/framewright/core/framewright_core.h"

namespace {

// The dialog owns the box. accept is virtual, so Ok reaches the override of a dialog that has one.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

DlgFlcInfo::DlgFlcInfo(const FlicReader& flic, CFramewrightView& view, QWidget* parent)
    : QDialog(parent), view_(view) {
  setWindowTitle(QStringLiteral("Flc Information"));
  sizeText_ = new QLabel(QString::asprintf("Screen size %dx%d", flic.Width(), flic.Height()), this);
  framesText_ = new QLabel(QString::asprintf("%d Frames.", flic.FrameCount()), this);
  rateEdit_ = new QLineEdit(QString::number(view.Fps()), this);
  spin_ = new QSpinBox(this);
  // The same limits as CFramewrightView::SetFps, so the view's rate always fits the spin box.
  spin_->setRange(1, 64);
  spin_->setValue(view.Fps());
  spin_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  // As wide as it is high, the box has room for little more than its arrows; rateEdit_ shows the
  // number.
  spin_->setMaximumWidth(spin_->sizeHint().height());
  // The arrows only write the edit, whose textChanged then sets the rate: 20 in the spin box
  // becomes the text 20, then SetFps(20). Both connections come after the first values are set, so
  // opening the dialog does not touch the view.
  connect(spin_, &QSpinBox::valueChanged, this, [this](int value) { rateEdit_->setText(QString::number(value)); });
  connect(rateEdit_, &QLineEdit::textChanged, this, [this] { TakeRate(); });
  auto* rateRow = new QHBoxLayout;
  rateRow->addWidget(new QLabel(QStringLiteral("Frames a second:"), this));
  rateRow->addWidget(rateEdit_);
  rateRow->addWidget(spin_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sizeText_);
  layout->addWidget(framesText_);
  layout->addLayout(rateRow);
  layout->addWidget(OkCancel(this));
}

void DlgFlcInfo::TakeRate() {
  bool number = false;
  const int rate = rateEdit_->text().trimmed().toInt(&number);
  // The text 90 sets 64, while 0, -5 or a word leaves the rate alone, so a half-typed or emptied
  // edit does no harm to playing.
  if (number && rate > 0) view_.SetFps(std::min(rate, 64));
}

void DlgFlcInfo::accept() {
  // Unusable text is ignored here too, so Ok closes the dialog in any case.
  TakeRate();
  QDialog::accept();
}

DlgSetupAutoFn::DlgSetupAutoFn(FramewrightCore& core, QWidget* parent) : QDialog(parent), core_(core) {
  setWindowTitle(QStringLiteral("Auto write file name generator setup."));
  // The labels, edits_ and the arguments of SetupGenerator share one order: format, order, start,
  // end. Change them together.
  static const char* const kLabels[4] = {"Format:\t(ex Test??.spr)", "Order: \t(ex Test21.spr)",
                                         "Start: \t(ex Test00.spr)", "End: \t(ex Test99.spr)"};
  auto* form = new QFormLayout;
  for (int i = 0; i < 4; ++i) {
    edits_[i] = new QLineEdit(this);
    edits_[i]->setMaxLength(127);
    form->addRow(QString::fromLatin1(kLabels[i]), edits_[i]);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(new QLabel(QStringLiteral("Example for Generator Test00.spr ~ Test99.spr"), this));
  layout->addWidget(OkCancel(this));
}

void DlgSetupAutoFn::accept() {
  std::string texts[4];
  for (int i = 0; i < 4; ++i) texts[i] = plat::appkit::ToCp949(edits_[i]->text());
  if (core_.SetupGenerator(texts[0], texts[1], texts[2], texts[3])) {
    QDialog::accept();
    return;
  }
  // QDialog::accept is not called on this path, so the dialog stays open with the four texts still
  // in place for correction.
  plat::appkit::Prompts().Message(this, QStringLiteral("Setup Auto File Name Generator Error !"),
                                  {.caption = QStringLiteral("AutoFn Setup"), .error = true});
}

DlgScript::DlgScript(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Script Viewer"));
  // The main window stays usable beside the viewer.
  setModal(false);
  list_ = new QListWidget(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
  resize(480, 320);
}

void DlgScript::AddLine(const QString& text) {
  list_->addItem(text);
  // Scrolling comes before the repaint, so that the line just added is the one shown.
  list_->scrollToBottom();
  // Shown at once, while the batch keeps the event loop busy.
  list_->repaint();
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Framewright"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Framewright Version 1.1"), this));
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(ok);
}
