// The sprite tool's window driven as a user drives it, on the offscreen
// platform: the kind and name bars, the clipboard, dropped files, the
// command line, the mouse over the view, the frame commands and what the
// view draws.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "platform/appkit/prompts.h"
#include "platform/records/packed.h"
#include "testsupport/golden.h"
#include "testsupport/temp_game_dir.h"
#include "tools/framewright/app/framewright_app.h"
#include "tools/framewright/app/framewright_view.h"
#include "tools/framewright/core/script_run.h"
#include "tools/framewright/readers/tests/picture_fixtures.h"
#include "w95_lib/services/game_folder.h"
#include "testsupport/checkout_paths.h"

// GoogleTest finds this overload through the namespace of its argument. QString is in the global
// namespace, so the function must be too, and would not be found inside the unnamed namespace
// below.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// The size of the test picture. Many expected numbers below follow from it, such as 64 / 32 = 2
// columns and 48 / 32 = 1 whole row.
constexpr int kW = 64, kH = 48;

// Stands in for the real message boxes and file dialogs, which would wait for a user. Messages and
// their styles are kept in step, one entry each for every call, so that a test can check the text
// and the icon together. An empty file name acts as a cancelled dialog.
class AnsweringPrompts : public plat::appkit::PromptHandler {
 public:
  void Message(QWidget*, const QString& text, const plat::appkit::MessageStyle& style) override {
    messages << text;
    styles.push_back(style);
  }
  QString OpenFileName(QWidget*, const QString&, const QString&) override { return open; }
  QString SaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
  QStringList messages;
  std::vector<plat::appkit::MessageStyle> styles;
  QString open;
};

// Transparent (0) around an opaque block from (4, 4) to (50, 40).
std::vector<uint8_t> Picture() {
  std::vector<uint8_t> p(kW * kH, 0);
  for (int y = 4; y <= 40; ++y) {
    // The colours run from 1 to 200 and so never hit 0, the transparent one. That makes the
    // trimmed box exact: columns 4 to 50 and rows 4 to 40, which is 47 wide.
    for (int x = 4; x <= 50; ++x) p[y * kW + x] = static_cast<uint8_t>(1 + (x * 3 + y) % 200);
  }
  return p;
}

// A file that cannot be opened gives an empty string rather than an error. Tests that compare two
// files therefore also check that one of them is not empty, as two missing files would compare
// equal.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The members are built in the order of their declaration: the folder is made and entered and the
// prompts are installed before the application exists. They are taken down in reverse, so the
// application goes while the prompts and the folder are still in place. Keep that order when
// adding members.
class FramewrightWindowTest : public ::testing::Test {
 protected:
  FramewrightWindowTest()
      : folder_(dir.path()),
        prompts_(answers),
        app(std::make_unique<QSettings>(QString::fromStdString((dir.path() / "fw.ini").string()),
                                        QSettings::IniFormat)) {
    // The exit code is recorded instead of ending the test process. It stays empty when the
    // program was never asked to exit.
    app.SetExitHandler([this](int code) { exitCode = code; });
    dir.Write("pic.bmp", fwfix::BmpFile8(kW, kH, Picture(), fwfix::TestColours()));
  }

  QString PathOf(const std::string& name) const { return QString::fromStdString((dir.path() / name).string()); }
  CMainFrame& Frame() { return app.Frame(); }
  CFramewrightView& View() { return *app.Frame().View(); }
  // A failed ASSERT in this helper, or in the ones below, leaves only the helper; the test that
  // called it goes on.
  void Start(const QStringList& arguments = {}) { ASSERT_TRUE(app.InitInstance(arguments)); }
  void OpenPicture() { ASSERT_TRUE(Frame().OpenFile(PathOf("pic.bmp"))); }
  // Goes through the combo's signal, as a user's choice does. Choosing the kind that is already
  // shown sends no signal and changes nothing.
  void ChooseKind(int kind) { Frame().KindCombo()->setCurrentIndex(kind); }
  // One mouse event to the view, as the window system sends it.
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, at, View().mapToGlobal(at), button, held, modifiers);
    // sendEvent returns only after the view has handled the event, so a test can check the result
    // on the next line.
    QApplication::sendEvent(&View(), &event);
  }
  // The mouse over the view: a press, a move with the button down, a release.
  void Drag(int x1, int y1, int x2, int y2, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(QEvent::MouseButtonPress, {x1, y1}, button, button);
    // A move event has no button of its own: the one held down is given in the set of held
    // buttons, and the release arrives with that set empty. The view sees the same values from a
    // real mouse.
    Mouse(QEvent::MouseMove, {x2, y2}, Qt::NoButton, button);
    Mouse(QEvent::MouseButtonRelease, {x2, y2}, button, Qt::NoButton);
  }
  void Click(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, {x, y}, button, button, modifiers);
    Mouse(QEvent::MouseButtonRelease, {x, y}, button, Qt::NoButton, modifiers);
  }
  // A key as the window system delivers it: shortcuts first, then the
  // widget that has the focus.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Frame().windowHandle(), key, modifiers);
  }
  // Shortcuts reach only the active window, so a test that uses Key has to call this first.
  void Activate() {
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
  }
  QToolBar& ToolBar() { return *Frame().findChild<QToolBar*>(QStringLiteral("toolBar")); }
  // The output name typed into the name bar.
  void SetName(const QString& name) {
    Frame().NameEdit()->setText(name);
    // setText alone does not send textEdited, and the core takes the name from that signal, so it
    // is sent by hand.
    emit Frame().NameEdit()->textEdited(name);
  }
  // Runs script lines in the test's folder, as the command-line form does.
  void RunScript(const std::string& lines) {
    dir.Write("job.spt", lines);
    // Drops everything that the script would show. The script's relative file names resolve in the
    // test's folder, which the fixture has made current.
    class Quiet : public FramewrightUi {
      void ScriptViewerLine(std::string_view) override {}
      void MessageBox(std::string_view) override {}
      void PauseBox(std::string_view) override {}
    } quiet;
    ASSERT_TRUE(RunSpriteScript("job.spt", quiet).Succeeded()) << lines;
  }
  // The cell size typed into the kind bar's SX and SY.
  void CellSize(int sx, int sy) {
    // The edits exist only while a grid kind is shown, so choose the kind first. As with the name,
    // setText does not send the signal that the frame listens to. Each of the two signals divides
    // the grid anew, and the marks go with it.
    Frame().SxEdit()->setText(QString::number(sx));
    emit Frame().SxEdit()->editingFinished();
    Frame().SyEdit()->setText(QString::number(sy));
    emit Frame().SyEdit()->editingFinished();
  }
  QString Clipboard(FramewrightCommand id) {
    Frame().Action(id)->trigger();
    return QApplication::clipboard()->text();
  }
  // Tests that start a script call this before they look at its files and exit code, so that work
  // waiting in the event loop gets done.
  void RunIdle() { QCoreApplication::processEvents(); }

  testsupport::TempGameDir dir;
  ScopedGameFolder folder_;
  AnsweringPrompts answers;
  plat::appkit::ScopedPrompts prompts_;
  CFramewrightApp app;
  std::optional<int> exitCode;
};

// Follows the kind bar through its three templates, 135, 134 and 128, and checks the grid in the
// core after each change made in the bar.
TEST_F(FramewrightWindowTest, TileKindShowsTheCellSizeAndReDividesTheGrid) {
  Start();
  OpenPicture();
  EXPECT_EQ(Frame().KindBarTemplateShown(), 135);
  EXPECT_EQ(Frame().SxEdit(), nullptr);
  EXPECT_EQ(Frame().KindCombo()->itemText(kOutputMcs), "Mouse cursor(mcs)");
  ChooseKind(kOutputTrt);
  EXPECT_EQ(Frame().KindCombo()->currentText(), "Tile Retangle (trt)");
  EXPECT_EQ(Frame().KindBarTemplateShown(), 134);
  EXPECT_EQ(Frame().KindCombo()->itemText(kOutputMcs), "Mouse cursor(mcs]");
  ASSERT_NE(Frame().SxEdit(), nullptr);
  EXPECT_EQ(Frame().SxEdit()->text(), "32");
  EXPECT_EQ(Frame().SyEdit()->text(), "32");
  const TileGrid& grid = app.Core().tileGrid;
  EXPECT_EQ(grid.CellWidth(), 32);
  EXPECT_EQ(grid.Columns(), 2);
  EXPECT_EQ(grid.Rows(), 1);  // 48 rows: the partial bottom cell is no cell
  // The cells are 32 wide, so a drag that ends at x = 40 reaches column 40 / 32 = 1 and marks it.
  Drag(0, 0, 40, 10);
  EXPECT_TRUE(grid.Marked(1, 0));

  // Only SX changes: 64 / 16 gives 4 columns and the height stays 32. The cell marked above must
  // be gone, as it belonged to the old division.
  Frame().SxEdit()->setText("16");
  emit Frame().SxEdit()->editingFinished();
  EXPECT_EQ(app.Core().frame.cellWidth, 16);
  EXPECT_EQ(grid.CellWidth(), 16);
  EXPECT_EQ(grid.CellHeight(), 32);
  EXPECT_EQ(grid.Columns(), 4);
  EXPECT_FALSE(grid.AnyMarked());

  ChooseKind(kOutputPal);
  EXPECT_EQ(Frame().KindBarTemplateShown(), 128);
  // Item 3 is "24-Bit"; this checks that the combo's texts and the table of depths agree.
  Frame().BitsCombo()->setCurrentIndex(3);
  EXPECT_EQ(app.Core().outputBits, 24);
}

TEST_F(FramewrightWindowTest, ClipboardTextsByKindAndCtrlSSavesNothing) {
  Start();
  OpenPicture();
  EXPECT_EQ(Frame().Action(ID_COPY_SIZE)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(Frame().Action(ID_COPY_POSITION)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  EXPECT_TRUE(Frame().Action(ID_FILE_SAVE)->shortcut().isEmpty());

  // A right drag keeps the box as drawn instead of trimming it. The position text gives both
  // corners and the size text gives the first corner with width and height, both ends counted: 60
  // - 2 + 1 = 59 and 45 - 3 + 1 = 43.
  Drag(2, 3, 60, 45, Qt::RightButton);  // exact box
  EXPECT_EQ(Clipboard(ID_COPY_POSITION), "  2,   3,  60,  45 ");
  EXPECT_EQ(Clipboard(ID_COPY_SIZE), "  2,   3,  59,  43 ");

  ChooseKind(kOutputBmp);
  // x = 300 is cut to 63, the last column, so the width is 63 - 10 + 1 = 54.
  Drag(10, 5, 300, 20);  // beyond the right edge: column W - 1
  EXPECT_EQ(Clipboard(ID_COPY_POSITION), " 10,   5,  63,  20 ");
  EXPECT_EQ(Clipboard(ID_COPY_SIZE), " 10,   5,  54,  16 ");

  ChooseKind(kOutputTrt);
  Frame().SyEdit()->setText("16");
  emit Frame().SyEdit()->editingFinished();
  // For a grid kind the numbers are cells, not pixels. With cells of 32 x 16, (40, 40) is column
  // 1, row 2 and (5, 17) is column 0, row 1. The corners stay in the order of the drag and are not
  // sorted.
  Drag(40, 40, 5, 17);
  EXPECT_EQ(Clipboard(ID_COPY_POSITION), "  1,   2,   0,   1 ");

  ChooseKind(kOutputScr);
  EXPECT_EQ(Clipboard(ID_COPY_POSITION), "None position ");
  EXPECT_EQ(Clipboard(ID_COPY_SIZE), "None position ");
  std::vector<std::string> files;
  // The settings file is left out because QSettings may write it at any time. Any other new file
  // would mean that something was saved.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().extension() != ".ini") files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"pic.bmp"});
}

// The script and its picture are in a subfolder and the script uses bare names, so out.spr can
// appear beside it only if that folder became current. The title has no extension because the file
// came in through DropFiles.
TEST_F(FramewrightWindowTest, DroppedScriptRunsInItsOwnFolderAndEndsTheProgram) {
  dir.Write("other/pic.bmp", fwfix::BmpFile8(kW, kH, Picture(), fwfix::TestColours()));
  dir.Write("other/job.spt", "pic.bmp out.spr /spr /sprpos 0 0 63 47 /sprauto\r\n");
  Start();
  Frame().DropFiles({PathOf("other/job.spt")});
  EXPECT_EQ(Frame().windowTitle(), "job(8-bit)");
  RunIdle();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "other" / "out.spr"));
  ASSERT_NE(app.ScriptViewer(), nullptr);
  EXPECT_GT(app.ScriptViewer()->List()->count(), 0);
  // Compares an optional with a number, so this also fails if the exit handler was never called.
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join("|").toStdString();
}

TEST_F(FramewrightWindowTest, CommandLineScriptEndsTheProgramUnlessNoClose) {
  // An empty exit means that the program must stay open, which /noclose asks for. A script whose
  // input is missing still starts, and then ends the program with 1.
  struct Case {
    const char* script;
    std::optional<int> exit;
  };
  const Case cases[] = {
      {"pic.bmp a.spr /spr\r\n", 0},
      {"missing.bmp a.spr /spr\r\n", 1},
      {"/noclose\r\npic.bmp a.spr /spr\r\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    dir.Write("job.spt", c.script);
    // Each case needs an application of its own, as the script is taken from the arguments at
    // start. Its handler writes to a local variable, apart from the fixture's exit code.
    CFramewrightApp fresh(std::make_unique<QSettings>(PathOf("fresh.ini"), QSettings::IniFormat));
    std::optional<int> code;
    fresh.SetExitHandler([&](int status) { code = status; });
    ASSERT_TRUE(fresh.InitInstance({PathOf("job.spt")}));
    RunIdle();
    EXPECT_EQ(code, c.exit);
  }
  CFramewrightApp unreadable(std::make_unique<QSettings>(PathOf("fresh.ini"), QSettings::IniFormat));
  // A script file that cannot be read is refused by InitInstance itself, unlike a readable script
  // that fails while it runs.
  EXPECT_FALSE(unreadable.InitInstance({PathOf("none.spt")}));
}

TEST_F(FramewrightWindowTest, PlayRateTakesOneToSixtyFour) {
  Start();
  struct Case {
    const char* typed;
    bool ok;
    int rate;
  };
  // Cases with ok false never accept the dialog, yet the rate has changed: typing takes effect at
  // once, and 100 is cut to 64. Cases with ok true accept it, and there 0 and an empty text leave
  // the 16 set before.
  const Case cases[] = {{"100", false, 64}, {"0", true, 16}, {"", true, 16}, {"30", true, 30}, {"1", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    View().SetFps(16);
    DlgFlcInfo dialog(app.Core().flic, View(), &Frame());
    // No animation is open, so the dialog shows a size of 0x0.
    EXPECT_EQ(dialog.SizeText()->text(), "Screen size 0x0");
    dialog.RateEdit()->setText(QString::fromLatin1(c.typed));
    if (c.ok) dialog.accept();
    EXPECT_EQ(View().Fps(), c.rate);
  }
  View().SetFps(16);
  // The period is in whole milliseconds, rounded down: 1000 / 16 = 62.5 gives 62 and 1000 / 64 =
  // 15.6 gives 15.
  EXPECT_EQ(View().TimerPeriod(), 62);
  View().SetFps(64);
  EXPECT_EQ(View().TimerPeriod(), 15);
}

TEST_F(FramewrightWindowTest, FrameCommandsStepAndLoop) {
  dir.Write("walk.flc", fwfix::WalkFlic());
  Start();
  // With the timer off, frames advance only where the test calls OnTimer, so the counts do not
  // depend on the machine's speed.
  View().SetTimerRunning(false);
  ASSERT_TRUE(Frame().OpenFile(PathOf("walk.flc")));
  const FlicReader& flic = app.Core().flic;
  // This pixel is 10 on frame 0 and 14 on frame 4. It shows that the picture itself was replaced,
  // not just the frame number.
  auto shown = [&] { return app.Core().picture.pixels[8 + 3]; };
  Frame().Action(ID_GO_LAST)->trigger();
  EXPECT_EQ(flic.CurrentFrame(), 4);
  // On the last frame Go Next stays where it is. Playing differs: the OnTimer call below goes from
  // frame 4 back to frame 0.
  Frame().Action(ID_GO_NEXT)->trigger();
  EXPECT_EQ(flic.CurrentFrame(), 4);
  EXPECT_EQ(shown(), 14);
  Frame().Action(ID_PLAY)->trigger();
  EXPECT_TRUE(View().Playing());
  View().OnTimer();
  EXPECT_EQ(flic.CurrentFrame(), 0);
  EXPECT_EQ(shown(), 10);
  // Moves on to frame 1, so the first Go Previous returns to 0 and the second must stay there.
  View().OnTimer();
  Frame().Action(ID_GO_PREVIOUS)->trigger();
  Frame().Action(ID_GO_PREVIOUS)->trigger();
  EXPECT_EQ(flic.CurrentFrame(), 0);
  Frame().Action(ID_STOP)->trigger();
  EXPECT_FALSE(View().Playing());


  // A right drag over the frame shown and Save, then Save All over every
  // frame, write what the script lines for the same frames write.
  Frame().Action(ID_PLAY)->trigger();
  // One step from frame 0 gives frame 1, the frame that "/go 1 1" names in the script line below.
  View().OnTimer();
  Frame().Action(ID_STOP)->trigger();
  ASSERT_EQ(flic.CurrentFrame(), 1);
  Drag(1, 1, 6, 4, Qt::RightButton);
  SetName("f.spr");
  Frame().Action(ID_FILE_SAVE)->trigger();
  SetName("w.spr");
  Frame().Action(ID_FILE_SAVE_ALL)->trigger();
  // The first line repeats the right drag on frame 1 as an exact box. The second covers all five
  // frames, 0 to 4, and names no box.
  RunScript("walk.flc g.spr /spr /go 1 1 /sprpos 1 1 6 4 /sprabs\r\nwalk.flc v.spr /spr /go 0 4 /sprauto\r\n");
  EXPECT_FALSE(ReadFile(dir.path() / "f.spr").empty());
  EXPECT_EQ(ReadFile(dir.path() / "f.spr"), ReadFile(dir.path() / "g.spr"));
  EXPECT_FALSE(ReadFile(dir.path() / "w.spr").empty());
  EXPECT_EQ(ReadFile(dir.path() / "w.spr"), ReadFile(dir.path() / "v.spr"));
  EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join("|").toStdString();
}

// A mouse drag, Save and Save All in the window write the same files as the
// script lines that name the same selection.
TEST_F(FramewrightWindowTest, WindowSavesMatchScriptLines) {
  Start();
  // The window writes a file whose name starts with "a" and the script line writes the same name
  // with "b". The steps run after the kind is chosen, because the cell-size edits exist only then.
  struct Case {
    int kind;
    const char* name;
    std::function<void()> steps;
    const char* line;
  };
  // A left drag corresponds to /sprauto and a right drag to /sprabs. The .spa case drags from the
  // bottom right to the top left, so it also checks that the direction makes no difference to the
  // file.
  const Case cases[] = {
      {kOutputSpr, "a.spr", [this] { Drag(1, 2, 60, 44); },
       "pic.bmp b.spr /spr /sprpos 1 2 60 44 /sprauto"},
      {kOutputSpa, "a.spa", [this] { Drag(60, 44, 1, 2, Qt::RightButton); },
       "pic.bmp b.spa /spa /sprpos 1 2 60 44 /sprabs"},
      {kOutputBmp, "a.bmp", [this] { Drag(3, 4, 33, 24); },
       "pic.bmp b.bmp /bmp /bmppos 3 4 33 24"},
      {kOutputTrt, "a.trt",
       [this] {
         CellSize(16, 16);
         Drag(0, 0, 40, 20);
       },
       "pic.bmp b.trt /trt /tilesize 16 16 /tilepos 0 0 40 20"},
      {kOutputPal, "a.pal", [] {}, "pic.bmp b.pal /pal"},
      {kOutputSpz, "a.spz", [this] { Drag(1, 2, 60, 44); }, "pic.bmp b.spz /spz /sprpos 1 2 60 44 /sprauto"},
      {kOutputTrq, "a.trq",
       [this] {
         CellSize(32, 16);
         Drag(5, 3, 50, 30);
       },
       "pic.bmp b.trq /trq /tilesize 32 16 /tilepos 5 3 50 30"},
      {kOutputPnt, "a.pnt", [] {}, "pic.bmp b.pnt /pnt"},
      {kOutputScr, "a.scr", [] {}, "pic.bmp b.scr /scr"},
      {kOutputMcs, "a.mcs",
       [this] {
         CellSize(32, 24);
         // One Ctrl click in each of the four 32 x 24 cells, at the same place inside each: (35,
         // 28) is (3, 4) in the second column and second row. The script line says this once, as
         // /mcshot 3 4.
         for (const auto& [x, y] : {std::pair{3, 4}, {35, 4}, {3, 28}, {35, 28}}) {
           Click(x, y, Qt::LeftButton, Qt::ControlModifier);
         }
         Drag(0, 0, 63, 47);
       },
       "pic.bmp b.mcs /mcs /mcssize 32 24 /mcspos 0 0 63 47 /mcshot 3 4"},
      {kOutputFnt, "a.fnt",
       [this] {
         CellSize(16, 16);
         Drag(0, 0, 63, 47);
       },
       "pic.bmp b.fnt /fnt /tilesize 16 16 /tilepos 0 0 63 47"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenPicture();
    ChooseKind(c.kind);
    c.steps();
    SetName(c.name);
    Frame().Action(ID_FILE_SAVE)->trigger();
    RunScript(std::string(c.line) + "\r\n");
    const std::string window = ReadFile(dir.path() / c.name);
    std::string other = c.name;
    other[0] = 'b';
    EXPECT_FALSE(window.empty());
    EXPECT_EQ(window, ReadFile(dir.path() / other));
  }
  EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join("|").toStdString();
}

// Calls the view's handlers directly, which allows a move outside the window and a drag whose
// release never arrives.
TEST_F(FramewrightWindowTest, MouseEdgeCases) {
  Start();
  OpenPicture();
  const SpriteCut& sprite = app.Core().sprite;
  // A drag released outside the window ends at the next move as a left release.
  View().ButtonPress(1, 1, Qt::RightButton, Qt::NoModifier);
  View().PointerMove(500, 500, Qt::RightButton, Qt::NoModifier);
  EXPECT_TRUE(View().Dragging());
  // A move with no button held ends the drag. Although it began with the right button, it counts
  // as a left release, so sprAuto is 1 and the box is trimmed.
  View().PointerMove(62, 46, Qt::NoButton, Qt::NoModifier);
  EXPECT_FALSE(View().Dragging());
  EXPECT_EQ(app.Core().frame.sprite.sprAuto, 1);
  EXPECT_EQ(Frame().Pane(0)->text(), "X=62");
  EXPECT_EQ(Frame().Pane(1)->text(), "Y=46");
  // Trimmed to the opaque block.
  EXPECT_EQ(sprite.Left(), 4);
  EXPECT_EQ(sprite.Right(), 50);
  // A Ctrl press sets an anchor and leaves the box; the release recuts it.
  View().ButtonPress(20, 20, Qt::LeftButton, Qt::ControlModifier);
  View().PointerMove(30, 30, Qt::LeftButton, Qt::ControlModifier);
  View().ButtonRelease(30, 30, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(sprite.Left(), 4);
  EXPECT_EQ(sprite.Right(), 50);
  EXPECT_EQ(app.Core().frame.sprite.rvScrMode.rel, 1);
  EXPECT_EQ(app.Core().frame.sprite.rvScrMode.values[0], 20);
}

TEST_F(FramewrightWindowTest, KeysReachTheCommandsAtStartAndAfterEveryKindChange) {
  dir.Write("walk.flc", fwfix::WalkFlic());
  Start();
  View().SetTimerRunning(false);
  ASSERT_TRUE(Frame().OpenFile(PathOf("walk.flc")));
  Activate();
  const FlicReader& flic = app.Core().flic;
  QSignalSpy saveAll(Frame().Action(ID_FILE_SAVE_ALL), &QAction::triggered);
  // At start, then after each kind chosen in the kind bar (each builds a bar anew).
  const int kinds[] = {-1, kOutputTrt, kOutputBmp, kOutputSpz};
  for (int kind : kinds) {
    SCOPED_TRACE(kind);
    if (kind >= 0) {
      // Puts the focus on a widget that is about to be removed. The new bar has to hand it back to
      // the view, or the keys below would not reach the commands.
      Frame().KindCombo()->setFocus();
      ChooseKind(kind);
    }
    Key(Qt::Key_Right);
    EXPECT_EQ(flic.CurrentFrame(), 1);
    Key(Qt::Key_Left);
    EXPECT_EQ(flic.CurrentFrame(), 0);
    Key(Qt::Key_A, Qt::ControlModifier);
    // The count is cleared in each round, so that one key press must give exactly one Save All.
    EXPECT_EQ(saveAll.count(), 1);
    saveAll.clear();
    Frame().Action(ID_GO_TOP)->trigger();  // Save All went through every frame
  }
  // Typing a name still edits the name.
  Frame().NameEdit()->setFocus();
  Frame().NameEdit()->clear();
  QTest::keyClicks(Frame().NameEdit(), "ab");
  // In the name edit the Left key moves the cursor instead of stepping the frames, so "c" lands
  // between "a" and "b". Real typing also sends textEdited, which is why the core has the same
  // name.
  Key(Qt::Key_Left);
  QTest::keyClicks(Frame().NameEdit(), "c");
  EXPECT_EQ(Frame().NameEdit()->text(), "acb");
  EXPECT_EQ(app.Core().frame.outputName, "acb");
}

TEST_F(FramewrightWindowTest, OnlyTheLeftAndRightButtonsSelect) {
  Start();
  OpenPicture();
  const SpriteCut& sprite = app.Core().sprite;
  // The left drag leaves a box trimmed to the opaque block. The middle click and drag that follow
  // must not change the box, its header or the trimming mode.
  Drag(1, 1, 62, 46);
  Click(20, 20, Qt::MiddleButton);
  Drag(10, 10, 30, 30, Qt::MiddleButton);
  EXPECT_EQ(sprite.Left(), 4);
  EXPECT_EQ(sprite.Top(), 4);
  EXPECT_EQ(sprite.Right(), 50);
  EXPECT_EQ(sprite.Bottom(), 40);
  EXPECT_EQ(sprite.Header().width, 47);
  EXPECT_EQ(app.Core().frame.sprite.sprAuto, 1);
  ChooseKind(kOutputBmp);
  Drag(3, 4, 33, 24);
  // The same for the bitmap rectangle, which is kept apart from the sprite box and so needs a
  // check of its own.
  Drag(0, 0, 10, 10, Qt::MiddleButton);
  const FrameRect& r = app.Core().frame.bitmapRect;
  EXPECT_EQ(std::vector<int>({r.x1, r.y1, r.x2, r.y2}), std::vector<int>({3, 4, 33, 24}));
}

// Before any rectangle is dragged, the view shows the whole picture as the
// bitmap rectangle, which is what Save writes.
TEST_F(FramewrightWindowTest, TheBitmapRectangleShownIsTheOneSaveWrites) {
  Start();
  OpenPicture();
  ChooseKind(kOutputBmp);
  View().resize(440, 72);
  const QImage shot = View().grab().toImage();
  const QColor box(240, 240, 240);
  // Two corners and a point on the right edge have the outline's colour, so the rectangle covers
  // the whole picture up to its last column and row, 63 and 47.
  EXPECT_EQ(shot.pixelColor(0, 0), box);
  EXPECT_EQ(shot.pixelColor(kW - 1, kH - 1), box);
  EXPECT_EQ(shot.pixelColor(kW - 1, 20), box);
  SetName("whole.bmp");
  QTest::mouseClick(ToolBar().widgetForAction(Frame().Action(ID_FILE_SAVE)), Qt::LeftButton);
  const std::string bmp = ReadFile(dir.path() / "whole.bmp");
  // A BMP file holds its width at byte 18 and its height at byte 22, four bytes each, so at least
  // 26 bytes are needed before they can be read.
  ASSERT_GE(bmp.size(), 26u);
  EXPECT_EQ(plat::LoadRecordAt<int32_t>(bmp.data() + 18), kW);
  EXPECT_EQ(plat::LoadRecordAt<int32_t>(bmp.data() + 22), kH);
}

TEST_F(FramewrightWindowTest, EveryBarShowsAllItsCommandsAtTheDefaultSize) {
  Start();
  OpenPicture();
  QCoreApplication::processEvents();
  const QSize size = Frame().size();
  EXPECT_GE(size.width(), 800);
  // A widget counts as shown when it is visible and its right edge lies within the frame. A null
  // pointer, as for an edit that the present bar lacks, counts as not shown.
  auto shown = [&](QWidget* w) {
    return w != nullptr && w->isVisible() && w->mapTo(&Frame(), QPoint(w->width(), 0)).x() <= Frame().width();
  };
  // Covers the three templates, with two kinds for the grid one. The size is compared after each
  // choice, so a wider bar that pushes the window out fails here.
  const int kinds[] = {kOutputSpr, kOutputTrt, kOutputMcs, kOutputPnt};
  for (int kind : kinds) {
    SCOPED_TRACE(kind);
    ChooseKind(kind);
    QCoreApplication::processEvents();
    for (QAction* a : ToolBar().actions()) {
      if (!a->isSeparator()) {
        EXPECT_TRUE(shown(ToolBar().widgetForAction(a))) << a->text().toStdString();
      }
    }
    EXPECT_TRUE(shown(Frame().NameEdit()));
    EXPECT_TRUE(shown(Frame().NameSpin()));
    EXPECT_TRUE(shown(Frame().findChild<QPushButton*>()));
    EXPECT_TRUE(shown(Frame().BitsCombo()));
    if (IsGridKind(kind)) {
      EXPECT_TRUE(shown(Frame().SxEdit()));
      EXPECT_TRUE(shown(Frame().SyEdit()));
    }
    EXPECT_EQ(Frame().size(), size) << "the window keeps its size";
  }
}

QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// The view's picture against its golden file. The status lines are written in
// the pinned font without smoothing, so that the pictures hold wherever the
// font package is installed.
::testing::AssertionResult MatchesGolden(CFramewrightView& view, const char* name) {
  QFont font(QStringLiteral("NanumGothic"));
  font.setPixelSize(12);
  font.setStyleStrategy(QFont::NoAntialias);
  // Qt quietly takes another font when the wanted one is missing, and QFontInfo tells which font
  // is really used. Checking it here gives a clear message instead of a picture that differs in
  // every letter.
  if (QFontInfo(font).family() != QStringLiteral("NanumGothic")) {
    return ::testing::AssertionFailure() << "the font NanumGothic is not installed (fonts-nanum)";
  }
  view.setFont(font);
  const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB888);
  testsupport::RgbImage image{shot.width(), shot.height(), {}};
  // Copied row by row because QImage may pad its rows to a multiple of four bytes, while the
  // golden comparison gets them packed at three bytes a pixel.
  for (int y = 0; y < shot.height(); ++y) {
    const uint8_t* row = shot.constScanLine(y);
    image.rgb.insert(image.rgb.end(), row, row + shot.width() * 3);
  }
  return testsupport::MatchesGoldenPng(name, image, testsupport::SourcePath(FEN_FW_GOLDEN_DIR) / (std::string(name) + ".png"));
}

TEST_F(FramewrightWindowTest, ViewDrawsTheOverlaysOfEachKind) {
  Start();
  OpenPicture();
  View().resize(440, 72);
  const QColor box(240, 240, 240);
  // Sprite box with both anchors.
  Drag(2, 2, 60, 44, Qt::RightButton);
  // Ctrl with the left button sets the anchor drawn in red at (20, 20), and Ctrl with the right
  // button the one drawn in green at (30, 25). The points tested below lie on the arms of these
  // crosses, a few pixels from their centres.
  Click(20, 20, Qt::LeftButton, Qt::ControlModifier);
  Click(30, 25, Qt::RightButton, Qt::ControlModifier);
  // The right-button press leaves an exact box; re-drag it.
  Drag(2, 2, 60, 44, Qt::RightButton);
  QImage shot = View().grab().toImage();
  EXPECT_EQ(At(shot, 2, 2), box);
  EXPECT_EQ(At(shot, 60, 44), box);
  EXPECT_EQ(At(shot, 30, 2), box);
  EXPECT_EQ(At(shot, 24, 20), QColor(255, 51, 51));
  EXPECT_EQ(At(shot, 17, 20), QColor(255, 51, 51));
  EXPECT_NE(At(shot, 22, 20), QColor(255, 51, 51));  // a gap in the cross
  EXPECT_EQ(At(shot, 30, 29), QColor(51, 255, 51));
  EXPECT_EQ(At(shot, 5, kH + 8).value() < 128, true) << "the status line is written under the picture";
  EXPECT_TRUE(MatchesGolden(View(), "view_sprite_box"));

  // A tile grid with a mark: marked white, others grey.
  ChooseKind(kOutputTrt);
  // A drag that goes nowhere marks the single cell under it. 40 / 32 = 1, so this is the second
  // cell, from (32, 0) to (63, 31), and the two corners checked below belong to it.
  Drag(40, 5, 40, 5);
  shot = View().grab().toImage();
  EXPECT_EQ(At(shot, 32, 0), QColor(255, 255, 255));
  EXPECT_EQ(At(shot, 63, 31), QColor(255, 255, 255));
  EXPECT_EQ(At(shot, 0, 0), QColor(112, 112, 112));
  EXPECT_TRUE(MatchesGolden(View(), "view_tile_grid"));

  // A cursor grid: the hot spot white, its ring grey.
  ChooseKind(kOutputMcs);
  // The hot spot is the pixel that was clicked, and (38, 7), its diagonal neighbour, is part of
  // the ring.
  Click(37, 6, Qt::LeftButton, Qt::ControlModifier);
  shot = View().grab().toImage();
  EXPECT_EQ(At(shot, 37, 6), QColor(255, 255, 255));
  EXPECT_EQ(At(shot, 38, 7), QColor(144, 144, 144));
  EXPECT_TRUE(MatchesGolden(View(), "view_cursor_grid"));

  // The bitmap rectangle.
  ChooseKind(kOutputBmp);
  Drag(5, 6, 40, 30);
  shot = View().grab().toImage();
  EXPECT_EQ(At(shot, 5, 6), box);
  EXPECT_EQ(At(shot, 40, 30), box);
  EXPECT_EQ(At(shot, 20, 30), box);
  EXPECT_NE(At(shot, 20, 20), box);
  EXPECT_TRUE(MatchesGolden(View(), "view_bitmap_rectangle"));

  // Exit: no picture any more, and the window closes.
  Frame().Action(ID_APP_EXIT)->trigger();
  // Exit clears the display copy before it closes the window, so the view must report that no
  // picture is loaded.
  EXPECT_FALSE(View().PictureLoaded());
  EXPECT_FALSE(Frame().isVisible());
}

TEST_F(FramewrightWindowTest, GeneratorSetupAndSpin) {
  Start();
  // Nothing is typed into this dialog, so accepting it has to give the error message, with the
  // dialog's own caption and the error icon.
  DlgSetupAutoFn bad(app.Core(), &Frame());
  bad.accept();
  EXPECT_EQ(answers.messages, QStringList{"Setup Auto File Name Generator Error !"});
  ASSERT_EQ(answers.styles.size(), 1u);
  EXPECT_EQ(answers.styles[0].caption, "AutoFn Setup");
  EXPECT_TRUE(answers.styles[0].error);
  DlgSetupAutoFn good(app.Core(), &Frame());
  const char* texts[] = {"Test??.spr", "Test21.spr", "Test00.spr", "Test99.spr"};
  for (int i = 0; i < 4; ++i) good.Edit(i)->setText(texts[i]);
  // Accepting the dialog puts the third text, "Test00.spr", into the name bar. The test does not
  // go through SetupAutoFn, so the dialog does this itself.
  good.accept();
  EXPECT_EQ(Frame().NameEdit()->text(), "Test00.spr");
  // Down moves forward through the names, from 00 to 01, and up moves back. The spin box must read
  // 0 again after each step.
  Frame().NameSpin()->setValue(-1);
  EXPECT_EQ(Frame().NameEdit()->text(), "Test01.spr");
  EXPECT_EQ(Frame().NameSpin()->value(), 0);
  Frame().NameSpin()->setValue(1);
  EXPECT_EQ(Frame().NameEdit()->text(), "Test00.spr");

  // A save that fails says so with the error icon.
  answers.messages.clear();
  answers.styles.clear();
  // No picture was opened in this test, so the save has nothing to write and fails. The messages
  // were cleared above, so that only this one is counted.
  QTest::mouseClick(ToolBar().widgetForAction(Frame().Action(ID_FILE_SAVE)), Qt::LeftButton);
  EXPECT_EQ(answers.messages, QStringList{"Write 'Test00.spr' error or unsupported works !"});
  ASSERT_EQ(answers.styles.size(), 1u);
  EXPECT_TRUE(answers.styles[0].error);
  EXPECT_TRUE(answers.styles[0].caption.isEmpty()) << "the program's own caption";
}

}  // namespace
