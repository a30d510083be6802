// The folder chooser of the editor's folder buttons: a modal dialog of
// folders only, with a status line that shows the folder under selection.
// Views construct one on the stack when they need a folder.
#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QLabel;
class QWidget;

// What the dialog is set up with.
struct BrowseInfo {
  QWidget* owner = nullptr;  // none when there is no parent window
  QString title;
  QString root;              // where browsing starts; empty for the whole file system
  bool foldersOnly = true;
  bool statusLine = true;
};

class FolderBrowser {
 public:
  virtual ~FolderBrowser() = default;

  // The chosen folder's path, or an empty text when the user cancels.
  QString GetDirectory(QWidget* parent, const QString& title);

  // Runs the dialog; true with `result` set when a folder was chosen.
  virtual bool Browse(QString& result, QWidget* parent, const QString& title);

  // Fills the description: the owner, the title ("Select a Directory" when
  // none is given), folders only, with a status line.
  virtual void InitBrowseInfo(BrowseInfo& info, QWidget* parent, const QString& title);

 protected:
  // Called with the dialog once it is set up and before it shows (tests
  // choose a folder here).
  virtual void Prepared(QFileDialog& dialog, QLabel& status);
};

// What the views' folder buttons ask with: a FolderBrowser by default,
// answering the chosen folder or an empty text when cancelled. Tests put a
// scripted answer here.
std::function<QString(QWidget* parent, const QString& title)>& ChooseFolder();
