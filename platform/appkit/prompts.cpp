/*
 * Sends prompts to the handler in gCurrent, or to a plain PromptHandler that shows Qt's modal
 * dialogs when none is installed. ScopedPrompts swaps that pointer and puts the old one back, so
 * callers of Prompts() need not know which handler answers.
 */
#include "platform/appkit/prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace plat::appkit {

namespace {

PromptHandler& Dialogs() {
  static PromptHandler dialogs;
  return dialogs;
}

// Not owned; null stands for the default handler.
PromptHandler* gCurrent = nullptr;

QString RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& filter, const QString& suffix) {
  QFileDialog dialog(parent, QString(), QString(), filter);
  dialog.setAcceptMode(mode);
  // Opening demands a file that exists, while saving must accept a new name.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace

void PromptHandler::Message(QWidget* parent, const QString& text, const MessageStyle& style) {
  QMessageBox box(style.error ? QMessageBox::Critical : QMessageBox::Information,
                  style.caption.isEmpty() ? QApplication::applicationName() : style.caption, text, QMessageBox::Ok,
                  parent);
  box.exec();
}

QString PromptHandler::OpenFileName(QWidget* parent, const QString& filter, const QString& suffix) {
  return RunFileDialog(parent, QFileDialog::AcceptOpen, filter, suffix);
}

QString PromptHandler::SaveFileName(QWidget* parent, const QString& filter, const QString& suffix) {
  return RunFileDialog(parent, QFileDialog::AcceptSave, filter, suffix);
}

PromptHandler& Prompts() { return gCurrent ? *gCurrent : Dialogs(); }

// Scopes may nest but must end in reverse order, since each puts back the pointer it found. The
// handler has to outlive its scope.
ScopedPrompts::ScopedPrompts(PromptHandler& handler) : previous_(gCurrent) { gCurrent = &handler; }

ScopedPrompts::~ScopedPrompts() { gCurrent = previous_; }

}  // namespace plat::appkit
