// The modal questions a tool asks its user: a message box with an OK button
// and the Open and Save file dialogs. Windows call them through Prompts(),
// so a test (or an unattended run) can answer them instead of a user.
#pragma once

#include <QString>

class QWidget;

namespace plat::appkit {

// How a message box looks: its caption (empty: the program's name) and
// whether it shows the error icon rather than the information icon.
struct MessageStyle {
  QString caption;
  bool error = false;
};

class PromptHandler {
 public:
  virtual ~PromptHandler() = default;
  virtual void Message(QWidget* parent, const QString& text, const MessageStyle& style = {});
  // The chosen file's path, or an empty text on Cancel. `filter` lists the
  // file kinds as Qt's dialogs take them ("Name (*.ext);;All Files (*)");
  // `suffix` is added to a typed name that has none.
  virtual QString OpenFileName(QWidget* parent, const QString& filter, const QString& suffix);
  virtual QString SaveFileName(QWidget* parent, const QString& filter, const QString& suffix);
};

// The handler in force: the real dialogs unless one was installed.
PromptHandler& Prompts();

// Installs a handler for its lifetime (and restores the previous one).
class ScopedPrompts {
 public:
  explicit ScopedPrompts(PromptHandler& handler);
  ~ScopedPrompts();
  ScopedPrompts(const ScopedPrompts&) = delete;
  ScopedPrompts& operator=(const ScopedPrompts&) = delete;

 private:
  PromptHandler* previous_;
};

}  // namespace plat::appkit
