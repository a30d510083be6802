// The folder chooser driven on the offscreen platform.
#include "tools/rostermill/app/folder_browser.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Chooses `folder` (or cancels when empty) once the dialog runs, noting the
// status line it showed.
class ScriptedBrowser : public FolderBrowser {
 public:
  // An empty folder is the script for cancelling.
  explicit ScriptedBrowser(QString folder) : folder_(std::move(folder)) {}
  QString status;

 protected:
  void Prepared(QFileDialog& dialog, QLabel& label) override {
    // A zero timer fires from the event loop, so the script acts once the dialog is running. The
    // dialog is the context object, so nothing fires after it is gone.
    QTimer::singleShot(0, &dialog, [this, &dialog, &label] {
      if (folder_.isEmpty()) {
        dialog.reject();
        return;
      }
      dialog.setDirectory(folder_);
      // Emitted by hand so that the status line is updated before it is read below.
      emit dialog.currentChanged(folder_);
      status = label.text();
      // accept is protected in QFileDialog but public in QDialog; the call is virtual, so the file
      // dialog's own version still runs.
      static_cast<QDialog&>(dialog).accept();
    });
  }

 private:
  QString folder_;
};

TEST(FolderBrowser, ReturnsTheChosenFolderOrNothingOnCancel) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("media"));
  const QString media = dir.path() + "/media";
  ScriptedBrowser chooser(media);
  EXPECT_EQ(QDir(chooser.GetDirectory(nullptr, QString())).canonicalPath(), QDir(media).canonicalPath());
  EXPECT_EQ(chooser.status, media + "/");

  ScriptedBrowser root("/");
  root.GetDirectory(nullptr, "Media folder");
  EXPECT_EQ(root.status, "/") << "a root shows one separator";

  // Braces are needed: with parentheses this would declare a function.
  ScriptedBrowser cancel{QString()};
  EXPECT_TRUE(cancel.GetDirectory(nullptr, "x").isEmpty());
}

TEST(FolderBrowser, DescriptionDefaultsItsTitle) {
  FolderBrowser browser;
  BrowseInfo info;
  browser.InitBrowseInfo(info, nullptr, QString());
  EXPECT_EQ(info.title, "Select a Directory");
  EXPECT_TRUE(info.foldersOnly);
  // The same info is used again, so the title must replace the earlier default.
  browser.InitBrowseInfo(info, nullptr, "Pick");
  EXPECT_EQ(info.title, "Pick");
}

}  // namespace
