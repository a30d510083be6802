// The packer's window driven as a user drives it, on the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QFontInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <optional>

#include "platform/appkit/prompts.h"
#include "testsupport/temp_game_dir.h"
#include "tools/qvz/app/qvz_app.h"
#include "tools/qvz/app/qvz_view.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/services/game_folder.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Answers each prompt at once, so no dialog blocks a test. Messages are collected in order; an
// empty open or save stands for Cancel, which is also the state before a test sets them.
class AnsweringPrompts : public plat::appkit::PromptHandler {
 public:
  void Message(QWidget*, const QString& text, const plat::appkit::MessageStyle&) override { messages << text; }
  QString OpenFileName(QWidget*, const QString&, const QString&) override { return open; }
  QString SaveFileName(QWidget*, const QString&, const QString&) override { return save; }
  QStringList messages;
  QString open;
  QString save;
};

class QvzWindowTest : public ::testing::Test {
 protected:
  // The recent files go to an ini file in the test's own folder, which keeps the user's settings
  // out of the tests.
  QvzWindowTest()
      : folder_(dir_.path()),
        prompts_(answers),
        app(std::make_unique<QSettings>(QString::fromStdString((dir_ / "qvz.ini").string()), QSettings::IniFormat)) {
    // Records the status in place of QCoreApplication::exit. An exitCode still unset means the
    // program did not ask to end.
    app.SetExitHandler([this](int code) { exitCode = code; });
  }

  QString PathOf(const char* name) const { return QString::fromStdString((dir_ / name).string()); }
  CMainFrame& Frame() { return app.Frame(); }
  CQvzView& View() { return *app.Frame().View(); }
  QStringList Column(int column) {
    QStringList out;
    for (int i = 0; i < View().topLevelItemCount(); ++i) out << View().topLevelItem(i)->text(column);
    return out;
  }
  // Sends the enter and drop events straight to the frame, as no real drag exists offscreen. The
  // files need not exist: several tests drop bare names.
  void Drop(const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    // A drag enters the window first; the drop then goes where it was taken.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &drop);
    ASSERT_TRUE(drop.isAccepted());
  }
  // Replaces the selection instead of adding to it. Each row must exist, because the item is used
  // without a null check.
  void Select(std::initializer_list<int> rows) {
    View().clearSelection();
    for (int r : rows) View().topLevelItem(r)->setSelected(true);
  }
  void Trigger(QvzCommand id) { Frame().Action(id)->trigger(); }
  // Lets queued work (the idle run of a pack list) happen.
  void Idle() { QCoreApplication::processEvents(); }

  // Members are built in this order and destroyed in reverse: the folder's path is needed by
  // folder_ and the settings, answers must exist before prompts_ takes it, and app goes while the
  // prompts and the folder are still there.
  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
  AnsweringPrompts answers;
  plat::appkit::ScopedPrompts prompts_;
  CQvzApp app;
  std::optional<int> exitCode;
};

// Covers the sort on a drop, its reversal by a header click, and a drop with sorting off.
TEST_F(QvzWindowTest, DroppedFilesAreSortedAndTheHeaderFlipsTheOrder) {
  ASSERT_TRUE(app.InitInstance({}));
  EXPECT_EQ(Frame().windowTitle(), "Untitled - qvz");
  EXPECT_EQ(View().headerItem()->text(0), "File list..");
  EXPECT_EQ(View().headerItem()->text(1), "Work View");
  EXPECT_EQ(View().columnWidth(0), 500);
  EXPECT_EQ(View().columnWidth(1), 300);
  // Listings line up in a fixed-pitch font; the tool bar shows pictures.
  EXPECT_TRUE(QFontInfo(View().font()).fixedPitch());
  for (QvzCommand id : {ID_FILE_OPEN, ID_PACK_QVZ, ID_PACK_QVC, ID_EXTRACT, ID_MOVE_UP, ID_SORT_ON_DROP}) {
    EXPECT_FALSE(Frame().Action(id)->icon().isNull()) << id;
  }

  Drop({PathOf("fileb"), PathOf("fileA"), PathOf("filea")});
  // The expected order agrees with the byte values of the last letters: A is 65, a is 97, b is 98.
  EXPECT_EQ(Column(0), (QStringList{PathOf("fileA"), PathOf("filea"), PathOf("fileb")}));
  // Emitting the header's own signal stands in for a click; the view passes it on as
  // HeaderClicked, and the rows are sorted again at once.
  View().header()->sectionClicked(0);
  EXPECT_EQ(Column(0), (QStringList{PathOf("fileb"), PathOf("filea"), PathOf("fileA")}));
  EXPECT_FALSE(Frame().SortAscending());

  // With sort on drop off, dropped files stay in the order given.
  Trigger(ID_SORT_ON_DROP);
  EXPECT_FALSE(Frame().SortOnDrop());
  EXPECT_FALSE(Frame().Action(ID_SORT_ON_DROP)->isChecked());
  Drop({PathOf("z"), PathOf("c")});
  // The order is still descending here, so a sort would give z, fileb, filea, fileA, c, and the
  // rows from index 3 would be fileA and c instead of z and c.
  EXPECT_EQ(Column(0).mid(3), (QStringList{PathOf("z"), PathOf("c")}));
}

TEST_F(QvzWindowTest, MovesAndDeletesSelectedRows) {
  ASSERT_TRUE(app.InitInstance({}));
  Drop({PathOf("a"), PathOf("b"), PathOf("c"), PathOf("d")});
  Select({2});
  Trigger(ID_MOVE_UP);
  EXPECT_EQ(Column(0), (QStringList{PathOf("a"), PathOf("c"), PathOf("b"), PathOf("d")}));
  // The selection has to travel with the row, or the next Move Up would act on b instead of c.
  EXPECT_TRUE(View().topLevelItem(1)->isSelected());
  Trigger(ID_MOVE_UP);
  Trigger(ID_MOVE_UP);  // the first row does not move
  EXPECT_EQ(Column(0), (QStringList{PathOf("c"), PathOf("a"), PathOf("b"), PathOf("d")}));
  // Rows 2 and 3 are b and d. As d is already last, b must stay too: moving it alone would swap
  // the two selected rows.
  Select({2, 3});
  Trigger(ID_MOVE_DOWN);  // the last row does not move
  EXPECT_EQ(Column(0), (QStringList{PathOf("c"), PathOf("a"), PathOf("b"), PathOf("d")}));
  Select({1});
  Trigger(ID_MOVE_DOWN);
  EXPECT_EQ(Column(0), (QStringList{PathOf("c"), PathOf("b"), PathOf("a"), PathOf("d")}));

  // The Delete key removes the selected rows.
  Frame().show();
  // Key shortcuts are matched in the active window, so the frame is shown and activated before any
  // key is sent.
  QApplication::setActiveWindow(&Frame());
  View().setFocus();
  // The list is c, b, a, d by now, so rows 0 and 2 are c and a, and b and d remain.
  Select({0, 2});
  QTest::keyClick(&View(), Qt::Key_Delete);
  EXPECT_EQ(Column(0), (QStringList{PathOf("b"), PathOf("d")}));
  // Ctrl+N empties the list.
  QTest::keyClick(&View(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(View().topLevelItemCount(), 0);
}

TEST_F(QvzWindowTest, ModeButtonsFollowTheDocument) {
  ASSERT_TRUE(app.InitInstance({}));
  EXPECT_FALSE(app.Doc().Core().AppendMode());
  EXPECT_TRUE(Frame().Action(ID_APPEND_OFF)->isChecked());
  EXPECT_FALSE(Frame().Action(ID_APPEND_ON)->isChecked());
  Trigger(ID_APPEND_ON);
  EXPECT_TRUE(app.Doc().Core().AppendMode());
  EXPECT_TRUE(Frame().Action(ID_APPEND_ON)->isChecked());
  EXPECT_FALSE(Frame().Action(ID_APPEND_OFF)->isChecked());
  // A new document keeps the mode.
  Trigger(ID_FILE_NEW);
  EXPECT_TRUE(Frame().Action(ID_APPEND_ON)->isChecked());
  // A pack list sets it and its buttons.
  dir_.Write("list.qvl", "/new /noclose\r\n");
  ASSERT_TRUE(app.OpenDocumentFile(PathOf("list.qvl")));
  Idle();
  EXPECT_FALSE(app.Doc().Core().AppendMode());
  EXPECT_TRUE(Frame().Action(ID_APPEND_OFF)->isChecked());
  EXPECT_FALSE(exitCode);

  // Tool bar 128: eleven buttons, separators after the fifth and the eighth.
  const QList<QAction*> bar = Frame().ToolBar()->actions();
  // Eleven buttons and two separators make 13 actions: buttons at 0 to 4, a separator at 5,
  // buttons at 6 to 8, a separator at 9, buttons at 10 to 12.
  ASSERT_EQ(bar.size(), 13);
  EXPECT_TRUE(bar[5]->isSeparator());
  EXPECT_TRUE(bar[9]->isSeparator());
  EXPECT_EQ(bar[3], Frame().Action(ID_PACK_QVC));
  EXPECT_EQ(bar[3]->toolTip(), QStringLiteral("저장 Qvc"));
}

TEST_F(QvzWindowTest, PacksFromTheToolBarAndShowsEachRow) {
  dir_.Write("a.txt", "aaaa");
  dir_.Write("b.txt", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
  ASSERT_TRUE(app.InitInstance({}));
  Drop({PathOf("a.txt"), PathOf("missing.txt"), PathOf("b.txt")});
  // No path yet: the Save dialog names the target; Cancel packs nothing.
  Trigger(ID_PACK_QVC);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.qvc"));
  answers.save = PathOf("out.qvc");
  Trigger(ID_PACK_ZIP);
  // The drop sorted the rows, so missing.txt is third here although it was dropped second. Its
  // failure does not stop the other rows from being tried.
  EXPECT_EQ(Column(1).mid(0, 3), (QStringList{"ZIP OK", "ZIP OK", "Open Error !"}));
  EXPECT_EQ(Column(0).last(), "Total 3 files, 1 errors");
  // A pack with a failed row makes no archive, and says so.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.qvc"));
  EXPECT_EQ(answers.messages, QStringList{QStringLiteral("%1: not written, 1 of the rows failed").arg(PathOf("out.qvc"))});
  answers.messages.clear();
  // The Qvc button packs stored members even after the Zip button.
  dir_.Write("missing.txt", "here now");
  Trigger(ID_PACK_QVC);
  const std::string archive = dir_.Read("out.qvc");
  // The method is read from the entry record 32 bytes into the archive, so the check rests on what
  // was written and not only on the status text.
  EXPECT_EQ(plat::LoadRecordAt<ArchiveEntry>(archive.data() + 32).method, ARCHIVE_STORED);
  EXPECT_EQ(Column(1).first(), "Copy OK");

  // Opening the archive lists it; the title keeps the name's own case.
  ASSERT_TRUE(app.OpenDocumentFile(PathOf("out.qvc")));
  EXPECT_EQ(Frame().windowTitle(), "out.qvc - qvz");
  // Three rows come before the first member. a.txt holds 4 bytes and is stored as it is, so both
  // sizes are 4 and the saving is 0%.
  EXPECT_EQ(Column(0)[3], "       0           a.txt            4            4       0%    184  Copy");
  Trigger(ID_PACK_QVC);
  // The rows are now an archive's listing, which cannot be packed. The messages were cleared
  // earlier, so this also shows that the good pack raised none.
  EXPECT_EQ(answers.messages, QStringList{"Not Writeable data !"});
  EXPECT_EQ(app.RecentFiles().Files().first(), PathOf("out.qvc"));
}

TEST_F(QvzWindowTest, ExtractsIntoTheChosenArchivesFolder) {
  std::filesystem::create_directories(dir_ / "in");
  dir_.Write("in/one.txt", "one");
  ASSERT_TRUE(app.InitInstance({}));
  Drop({PathOf("in/one.txt")});
  answers.save = PathOf("in/x.qvc");
  Trigger(ID_PACK_QVC);
  // With the source gone, the file read below can only have come out of the archive.
  std::filesystem::remove(dir_ / "in/one.txt");
  answers.open = PathOf("in/x.qvc");
  Trigger(ID_EXTRACT);
  EXPECT_EQ(dir_.Read("in/one.txt"), "one");
  EXPECT_TRUE(Column(1).contains("Extract OK"));
}

TEST_F(QvzWindowTest, SavesTheListAsAPackList) {
  ASSERT_TRUE(app.InitInstance({}));
  Drop({PathOf("a"), PathOf("b")});
  answers.save = PathOf("saved.qvl");
  Trigger(ID_FILE_SAVE);
  EXPECT_EQ(dir_.Read("saved.qvl"), (PathOf("a") + "\r\n" + PathOf("b") + "\r\n").toStdString());
  EXPECT_EQ(Frame().windowTitle(), "saved.qvl - qvz");
  // Save now writes there without asking.
  answers.save.clear();
  Drop({PathOf("c")});
  Trigger(ID_FILE_SAVE);
  // The three paths are equally long, and each line adds two bytes for CR LF, hence three times
  // the length plus 2.
  EXPECT_EQ(dir_.Read("saved.qvl").size(), (PathOf("a").size() + 2) * 3);
}

TEST_F(QvzWindowTest, APackListOnTheCommandLineRunsAndEnds) {
  dir_.Write("a.bin", "aaaa");
  dir_.Write("list.qvl", "/qvc out.qvc\r\na.bin\r\n/dbc /wrtnow\r\n");
  ASSERT_TRUE(app.InitInstance({PathOf("list.qvl")}));
  Idle();
  // An unset optional never equals 0, so this checks both that the program asked to end and that
  // it did so with success.
  ASSERT_EQ(exitCode, 0);
  EXPECT_EQ(plat::LoadRecordAt<ArchiveEntry>(dir_.Read("out.qvc").data() + 32).method, ARCHIVE_DBC);
  EXPECT_EQ(Column(1).first(), "DBC OK");
  EXPECT_TRUE(answers.messages.isEmpty());
}

TEST_F(QvzWindowTest, AFailingPackListEndsWithAFailureStatus) {
  dir_.Write("list.qvl", "/qvc out.qvc\r\nmissing.bin\r\n/wrtnow\r\n");
  // InitInstance still succeeds, because the list itself opens; the missing row is met only in the
  // idle run.
  ASSERT_TRUE(app.InitInstance({PathOf("list.qvl")}));
  Idle();
  EXPECT_EQ(exitCode, 1);
}

TEST_F(QvzWindowTest, NoCloseKeepsTheWindowAndAMissingListFails) {
  dir_.Write("list.qvl", "/noclose\r\n/msg hello\r\n");
  ASSERT_TRUE(app.InitInstance({PathOf("list.qvl")}));
  Idle();
  EXPECT_FALSE(exitCode);
  EXPECT_EQ(Column(0), QStringList{"hello"});

  // A second application with its own settings file, since InitInstance is called once on each.
  CQvzApp other(std::make_unique<QSettings>(PathOf("other.ini"), QSettings::IniFormat));
  EXPECT_FALSE(other.InitInstance({PathOf("missing.qvl")}));
}

TEST_F(QvzWindowTest, AboutBoxClosesWithOk) {
  ASSERT_TRUE(app.InitInstance({}));
  bool shown = false;
  // Queued before the command is triggered, because the modal box holds Trigger until it closes;
  // the timer then fires inside the box's own event loop.
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
    // Without an about box in front, shown stays false and the last check fails.
    if (!box) return;
    shown = true;
    box->accept();
  });
  Trigger(ID_APP_ABOUT);
  EXPECT_TRUE(shown);
}

}  // namespace
