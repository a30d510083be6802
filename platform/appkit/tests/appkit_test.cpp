/*
 * Checks the text conversion, the recent-file list, the settings' location, the document's title
 * and the replaceable prompts. The list test writes to a temporary folder and reads it back
 * through a second QSettings, as a later run would. The prompt test installs its own handler, so
 * no dialog opens.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/appkit/document.h"
#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"
#include "platform/appkit/recent_file_list.h"
#include "platform/appkit/tool_settings.h"

namespace {

using plat::appkit::Document;
using plat::appkit::FromCp949;
using plat::appkit::NameToCp949;
using plat::appkit::RecentFileList;
using plat::appkit::ToCp949;

TEST(QtTextTest, ConvertsAtTheEdge) {
  EXPECT_EQ(FromCp949("\xB0\xA1 a.qvc"), QStringLiteral(u"\uAC00 a.qvc"));
  EXPECT_EQ(ToCp949(QStringLiteral(u"\uAC00 a.qvc")), "\xB0\xA1 a.qvc");
  EXPECT_EQ(FromCp949("\xFF"), QString(QChar(0xFFFD)));
  EXPECT_EQ(NameToCp949(QStringLiteral(u"/tmp/\uAC00.bin")), std::optional<std::string>("/tmp/\xB0\xA1.bin"));
  // A name CP949 cannot hold has no CP949 form.
  EXPECT_EQ(NameToCp949(QStringLiteral(u"\u00E9t\u00E9.bin")), std::nullopt);
}

TEST(RecentFileListTest, KeepsTheNewestFirstAcrossRuns) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("settings.ini");
  {
    QSettings settings(ini, QSettings::IniFormat);
    RecentFileList list(settings, 4);
    // After "d" the list is d, c, b, a; "e" pushes out "a", giving e, d, c, b; the second "c"
    // moves up instead of being listed twice.
    for (const char* f : {"a", "b", "c", "d", "e", "c"}) list.Add(QString::fromLatin1(f));
    EXPECT_EQ(list.Files(), (QStringList{"c", "e", "d", "b"}));
    list.Remove("d");
    EXPECT_EQ(list.Files(), (QStringList{"c", "e", "b"}));
  }
  // The first QSettings went out of scope above, which wrote its changes to the file, so this one
  // reads what was really stored.
  QSettings settings(ini, QSettings::IniFormat);
  RecentFileList again(settings, 4);
  EXPECT_EQ(again.Files(), (QStringList{"c", "e", "b"}));

  QMenu menu;
  QAction* exit = menu.addAction("Exit");
  again.AttachTo(&menu, exit);
  // Three entries and Exit, which must stay last because the entries are inserted in front of it.
  ASSERT_EQ(menu.actions().size(), 4);
  EXPECT_EQ(menu.actions()[0]->text(), "&1 c");
  EXPECT_EQ(menu.actions()[3], exit);
  QSignalSpy chosen(&again, &RecentFileList::FileChosen);
  // The second action stands for the second entry, "e".
  menu.actions()[1]->trigger();
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen[0][0].toString(), "e");
  // The attached menu follows without another AttachTo: z, c, e, b and Exit make five.
  again.Add("z");
  EXPECT_EQ(menu.actions().size(), 5);
  EXPECT_EQ(menu.actions()[0]->text(), "&1 z");
}

TEST(ToolSettingsTest, LiveUnderTheProgramsOwnNameInTheUsersConfigurationFolder) {
  const std::unique_ptr<QSettings> settings = plat::appkit::ToolSettings(QStringLiteral("qvz"));
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  EXPECT_EQ(settings->fileName(), folder + QStringLiteral("/qvz/qvz.ini"));
}

TEST(DocumentTest, TitleFollowsThePathAndTheModifiedFlag) {
  Document doc;
  QSignalSpy changed(&doc, &Document::Changed);
  EXPECT_EQ(doc.Title(), "Untitled");
  doc.SetFilePath("C:\\Data\\Game.qvc");
  EXPECT_EQ(doc.Title(), "Game.qvc");
  doc.SetFilePath("/home/u/List.QVL");
  EXPECT_EQ(doc.FrameTitle("qvz"), "List.QVL - qvz");
  doc.SetModified(true);
  doc.SetModified(true);
  EXPECT_EQ(doc.FrameTitle("qvz"), "List.QVL* - qvz");
  // Two paths and one change of the modified flag make three signals; setting the flag to true
  // again adds none.
  EXPECT_EQ(changed.size(), 3);
}

// Records messages and gives fixed, distinct file names, so a test can tell which question was
// asked.
class AnsweringPrompts : public plat::appkit::PromptHandler {
 public:
  void Message(QWidget*, const QString& text, const plat::appkit::MessageStyle&) override { messages << text; }
  QString OpenFileName(QWidget*, const QString&, const QString&) override { return "open"; }
  QString SaveFileName(QWidget*, const QString&, const QString&) override { return "save"; }
  QStringList messages;
};

TEST(PromptsTest, AnInstalledHandlerAnswersForItsLifetime) {
  AnsweringPrompts answers;
  plat::appkit::PromptHandler* before = &plat::appkit::Prompts();
  {
    plat::appkit::ScopedPrompts scope(answers);
    plat::appkit::Prompts().Message(nullptr, "hello");
    EXPECT_EQ(plat::appkit::Prompts().OpenFileName(nullptr, {}, {}), "open");
    EXPECT_EQ(plat::appkit::Prompts().SaveFileName(nullptr, {}, {}), "save");
  }
  EXPECT_EQ(answers.messages, QStringList{"hello"});
  // Compares addresses, so the very handler that was in place before the scope must be back.
  EXPECT_EQ(&plat::appkit::Prompts(), before);
}

}  // namespace
