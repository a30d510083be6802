// The editor's windows offscreen: start-up with its boxes, a named map
// opened directly, and the view edited by synthetic input, its back buffer
// compared with golden 5-5-5 pictures.
#include <gtest/gtest.h>

// The sprite store has a member named as one of Qt's keywords, which the
// precompiled Qt headers have already defined: the keyword is set aside
// while it is read.
#pragma push_macro("slots")
#undef slots
#include "w95_lib/sprite_format/sprite_rle.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#pragma pop_macro("slots")

#include <QMimeData>
#include <QSet>
#include <QSignalSpy>
#include <QToolButton>
#include <QMenuBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QTest>
#include <QToolBar>
#include <QComboBox>
#include <QCheckBox>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/session/map_container_hooks.h"
#include "landwright/editor/app/brush_bar.h"
#include "landwright/editor/app/editor_bitmaps.h"
#include "landwright/editor/app/editor_calls.h"
#include "landwright/editor/app/landwright_app.h"
#include "landwright/editor/app/landwright_doc.h"
#include "landwright/editor/app/landwright_view.h"
#include "landwright/editor/app/main_frame.h"
#include "landwright/editor/app/map_placing.h"
#include "landwright/editor/app/map_selection.h"
#include "landwright/editor/app/minimap_bar.h"
#include "landwright/editor/app/new_map_dialog.h"
#include "landwright/editor/app/num_edit.h"
#include "landwright/editor/app/placement_dialogs.h"
#include "landwright/editor/app/splash_wnd.h"
#include "landwright/editor/app/tool_strips.h"
#include "world/map/terrain_tiles.h"
#include "world/map/tileset.h"
#include "world/map_objects/map_object_pool.h"
#include "landwright/editor/app/piece_tables.h"
#include "platform/appkit/prompts.h"
#include "scripting/triggers/trigger_block.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"
#include "testsupport/private_display.h"
#include "testsupport/temp_game_dir.h"
#include "testsupport/widget_golden.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/tests/archive_bytes.h"
#include "w95_lib/text/text_tables.h"
#include "world/map/map_layers.h"
#include "world/map/tileset.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"
#include "game/session/unit_names.h"
#include "w95_lib/sprites/system_sprite_groups.h"

namespace {

using archive_test::Member;

// Message boxes answered and recorded as "caption|text".
class BoxRecorder : public plat::appkit::PromptHandler {
 public:
  void Message(QWidget*, const QString& text, const plat::appkit::MessageStyle& style) override {
    boxes.push_back((style.caption + "|" + text).toStdString());
  }
  std::vector<std::string> boxes;
};

const char kTexts9[] =
    "40 = \"Not a map: %s\"\r\n41 = \"Landwright\"\r\n42 = \"Unreadable\"\r\n43 = \"Other version\"\r\n"
    "44 = \"Reader failed\"\r\n45 = \"No start location: \"\r\n46 = \"Writer failed\"\r\n"
    "68 = \"Item pool full\"\r\n69 = \"Items\"\r\n70 = \"Locations full\"\r\n71 = \"Team full\"\r\n"
    "47 = \"No tool bar\"\r\n48 = \"64 teams\"\r\n49 = \"Small\"\r\n50 = \"Medium\"\r\n51 = \"Large\"\r\n"
    "52 = \"Units\"\r\n53 = \"Buildings\"\r\n54 = \"Start\"\r\n55 = \"Beasts\"\r\n56 = \"Mines\"\r\n"
    "57 = \"Trees\"\r\n58 = \"Specials\"\r\n59 = \"Select\"\r\n60 = \"New\"\r\n61 = \"Delete\"\r\n"
    "62 = \"Rename\"\r\n63 = \"Tribe 1\"\r\n64 = \"Tribe 2\"\r\n65 = \"Tribe 3\"\r\n66 = \"Tribe 4\"\r\n"
    "74 = \"Pos\"\r\n75 = \"Location\"\r\n600 = \"Tileset failed\"\r\n601 = \"Resources failed\"\r\n";
const char kTexts10[] =
    "0 = \"&Properties...\"\r\n1 = \"OK\"\r\n2 = \"Cancel\"\r\n731 = \"Values\"\r\n732 = \"Magic\"\r\n"
    "738 = \"&Regenerate\"\r\n739 = \"&Indestructible\"\r\n322 = \"Map &title:\"\r\n"
    "323 = \"Map de&scription:\"\r\n324 = \"Terrain type\"\r\n325 = \"Map size\"\r\n330 = \"&Forest\"\r\n"
    "331 = \"&Dungeon\"\r\n332 = \"&Ruin\"\r\n333 = \"&Winter\"\r\n334 = \"Can&yon\"\r\n335 = \"Sw&amp\"\r\n"
    "651 = \"Default terrain\"\r\n652 = \"Default height\"\r\n653 = \"User size\"\r\n654 = \"New map\"\r\n"
    "711 = \"This bush\"\r\n712 = \"New bushes\"\r\n713 = \"Every bush\"\r\n714 = \"Apply to all\"\r\n"
    "691 = \"Amount\"\r\n692 = \"Gold on the ground\"\r\n541 = \"Name\"\r\n";

std::string TextArchive(const std::string& texts9, const std::string& texts10) {
  std::vector<Member> members;
  members.push_back({"MSG", ARCHIVE_STORED, "line\r\n"});
  members.push_back({"MENU", ARCHIVE_STORED, "menu\r\n"});
  for (int i = 2; i <= 8; ++i) members.push_back({"LIST", ARCHIVE_STORED, "1 = \"a\"\r\n"});
  members.push_back({"EDIT9", ARCHIVE_STORED, texts9});
  members.push_back({"EDIT10", ARCHIVE_STORED, texts10});
  return archive_test::BuildArchive(20, members);
}

class LandwrightWindowTest : public ::testing::Test {
 protected:
  LandwrightWindowTest() { LandwrightCallsReset(); }
  ~LandwrightWindowTest() override {
    app_.reset();
    LandwrightCallsReset();
    TextTablesReset();
    MapContainerHooksReset();
  }
  bool Start(const std::string& map = {}) {
    app_ = std::make_unique<CLandwrightApp>();
    return app_->InitInstance(dir_.path(), map);
  }
  // Started over a text archive holding the editor's texts.
  bool StartWithTexts() {
    dir_.Write("VK7_17.QVC", TextArchive(kTexts9, kTexts10));
    return Start();
  }
  CLandwrightView& View() { return *app_->GetView(); }
  QWidget* Surface() { return View().viewport(); }
  std::vector<uint16_t> Pixels() {
    View().Compose();
    const QImage& b = View().BackBuffer();
    const auto* p = reinterpret_cast<const uint16_t*>(b.constBits());
    return std::vector<uint16_t>(p, p + b.width() * b.height());
  }
  ::testing::AssertionResult MatchesGolden(const char* name) {
    const std::vector<uint16_t> pixels = Pixels();
    const QImage& b = View().BackBuffer();
    const auto image = testsupport::FromPixels16(pixels, b.width(), b.height(), testsupport::PixelLayout::Rgb555);
    return testsupport::MatchesGoldenPng(
        name, image, testsupport::SourcePath(std::string("landwright/editor/app/tests/golden/") + name + ".png"));
  }
  void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(Surface(), button, Qt::NoModifier, QPoint(x, y));
  }
  // The pointer moved to (x, y) with no button down.
  void Hover(int x, int y) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), QPointF(Surface()->mapToGlobal(QPoint(x, y))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Surface(), &move);
  }
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(Surface()->mapToGlobal(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Surface(), &move);
    QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, to);
  }

  testsupport::TempGameDir dir_;
  BoxRecorder boxes_;
  plat::appkit::ScopedPrompts prompts_{boxes_};
  std::unique_ptr<CLandwrightApp> app_;
};

TEST_F(LandwrightWindowTest, StartUpNeedsTheEditorsTexts) {
  const std::string global = "Global flatform data error(qvc17)|", editor = "Landwright flatform data error(qvc17)|";
  const struct {
    const char* what;
    bool archive;
    std::string texts9;
    std::vector<std::string> expected;
  } cases[] = {
      {"no archive 17", false, "", {global, editor}},
      {"an empty member 9", true, "", {editor}},
      {"member 9 reading NULL", true, "null", {editor}},
  };
  for (const auto& c : cases) {
    boxes_.boxes.clear();
    if (c.archive) dir_.Write("VK7_17.QVC", TextArchive(c.texts9, kTexts10));
    EXPECT_FALSE(Start()) << c.what;
    EXPECT_EQ(boxes_.boxes, c.expected) << c.what;
    EXPECT_EQ(app_->GetMainFrame(), nullptr) << c.what;
    app_.reset();
  }
}

TEST_F(LandwrightWindowTest, ANewMapThenANamedMapOpenedWithoutAnEmptyOneFirst) {
  static int clears = 0;
  clears = 0;
  gLandwrightCalls.avatarBlockClear = [] { ++clears; };
  ASSERT_TRUE(StartWithTexts());
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(app_->GetMainFrame()->windowTitle().toStdString(), "Untitled - Landwright");
  // Without the game's archives the resources fail: their box, then the frame's.
  ASSERT_EQ(boxes_.boxes.size(), 2u);
  EXPECT_EQ(boxes_.boxes[0], "Editor|Font load error !");
  EXPECT_EQ(boxes_.boxes[1], "|Resources failed");
  gPlayerSlots.startLocations[0] = {64, 96};
  gPlayerSlots.startLocations[1] = {-1, -1};
  ASSERT_TRUE(app_->GetDocument()->OnSaveDocument((dir_ / "m.qvk").string()));
  EXPECT_EQ(boxes_.boxes.back(), "Landwright|No start location: P1");
  app_.reset();

  gPlayerSlots.startLocations[0] = {-1, -1};
  // No tile-set archive here: the map's tile set is taken as loaded.
  gMapContainerHooks.tilesetStage = [](int32_t, std::string&) { return true; };
  gMapContainerHooks.tilesetCommit = [] {};
  ASSERT_TRUE(Start((dir_ / "m.qvk").string())) << ::testing::PrintToString(boxes_.boxes);
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(gPlayerSlots.startLocations[0].x, 64);
  EXPECT_EQ(app_->GetMainFrame()->windowTitle().toStdString(), "m.qvk - Landwright");
  EXPECT_FALSE(app_->GetDocument()->IsModified());
}

TEST_F(LandwrightWindowTest, RefusedFilesShowTheirTexts) {
  ASSERT_TRUE(StartWithTexts());
  dir_.Write("junk.qvk", "not an archive at all");
  boxes_.boxes.clear();
  const std::string junk = (dir_ / "junk.qvk").string();
  EXPECT_FALSE(app_->GetDocument()->OnOpenDocument(junk));
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0], "Landwright|Not a map: " + junk);
  // An empty file is refused the same way, and a new empty map replaces the
  // one in memory.
  dir_.Write("empty.qvk", "");
  gPlayerSlots.resourceA[3] = 4321;
  boxes_.boxes.clear();
  const std::string empty = (dir_ / "empty.qvk").string();
  EXPECT_FALSE(app_->GetDocument()->OnOpenDocument(empty));
  EXPECT_EQ(boxes_.boxes, std::vector<std::string>{"Landwright|Not a map: " + empty});
  EXPECT_EQ(gPlayerSlots.resourceA[3], 1000u);
  EXPECT_EQ(app_->GetMainFrame()->windowTitle().toStdString(), "Untitled - Landwright");
}

// File New through its dialog, answered by its controls: cancelled, nothing
// changes; accepted, the properties take the dialog's values and the map is
// reset.
TEST_F(LandwrightWindowTest, FileNewAnsweredByItsDialog) {
  ASSERT_TRUE(StartWithTexts());
  const auto fileNew = [&](bool ok, const char* size, const QString& title, const QString& description,
                           const char* set = nullptr) {
    QTimer::singleShot(0, [&] {
      auto* dialog = app_->GetMainFrame()->findChild<CNewMapDialog*>();
      ASSERT_NE(dialog, nullptr);
      if (size) dialog->findChild<QRadioButton*>(QString::fromLatin1(size))->click();
      if (set) dialog->findChild<QRadioButton*>(QString::fromLatin1(set))->click();
      dialog->findChild<QLineEdit*>(QStringLiteral("1038"))->setText(title);
      dialog->findChild<QPlainTextEdit*>(QStringLiteral("1039"))->setPlainText(description);
      if (ok) dialog->accept();
      else dialog->reject();
    });
    app_->GetMainFrame()->OnFileNew();
  };
  // A map of a width none of the six sizes has.
  gMapProperties.width = gMapProperties.height = 100;
  gPlayerSlots.resourceA[2] = 4321;
  const MapPropertiesBlock before = gMapProperties;
  boxes_.boxes.clear();
  fileNew(false, "1027", QStringLiteral("Cancelled"), QString());
  EXPECT_EQ(std::memcmp(&before, &gMapProperties, sizeof before), 0);
  EXPECT_EQ(gPlayerSlots.resourceA[2], 4321u);

  // OK with no size chosen keeps the size; the set in force is not reloaded
  // (no tile-set archive here, so a reload would show its box).
  fileNew(true, nullptr, QString(32, QLatin1Char('t')), QString(320, QLatin1Char('d')));
  EXPECT_EQ(gMapProperties.width, 100);
  EXPECT_EQ(std::string(gMapProperties.title), std::string(31, 't'));
  EXPECT_EQ(std::string(gMapProperties.description), std::string(319, 'd'));
  EXPECT_EQ(gPlayerSlots.resourceA[2], 1000u);
  EXPECT_TRUE(boxes_.boxes.empty()) << ::testing::PrintToString(boxes_.boxes);

  // User size keeps it too; another terrain set is loaded, and its failure shown.
  fileNew(true, "1036", QStringLiteral("U"), QString(), "1030");
  EXPECT_EQ(gMapProperties.width, 100);
  EXPECT_EQ(gMapProperties.tileSet, 4u);
  EXPECT_EQ(boxes_.boxes, std::vector<std::string>{"|Tileset failed"});
  fileNew(true, "1146", QStringLiteral("Square"), QString());
  EXPECT_EQ(gMapProperties.width, 208);
  EXPECT_EQ(gMapProperties.height, 208);
  EXPECT_FALSE(app_->GetDocument()->IsModified());
}

// A right click on a berry bush's right-hand cell edits the bush's left
// cell; on an item, its amount; each OK marks the map modified, Cancel
// leaves map and mark alone.
TEST_F(LandwrightWindowTest, RightClicksOpenThePlacementDialogs) {
  ASSERT_TRUE(StartWithTexts());
  gMapHeaderBlock.viewX = gMapHeaderBlock.viewY = 0;
  gMapObjects[MapCellIndex(2, 3)] = 1u << 8 | 1500u << 12;
  gMapObjects[MapCellIndex(3, 3)] = 1u << 8 | OBJECT_BERRY_RIGHT;
  const uint32_t item = MapObjectAlloc();
  ASSERT_NE(item, 0u);
  MapObject& o = MapObjectAt(item);
  o.item = 1;
  o.amount = 100;
  o.x = 320;
  o.y = 320;
  const auto answer = [&](QPoint at, const char* spin, int value, bool ok) {
    // The dialog is answered once it shows.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      poll.stop();
      if (auto* box = dialog->findChild<QSpinBox*>(QString::fromLatin1(spin))) box->setValue(value);
      if (ok) dialog->accept();
      else dialog->reject();
    });
    poll.start();
    Click(at.x(), at.y(), Qt::RightButton);
    EXPECT_FALSE(poll.isActive()) << "no dialog at " << at.x() << ", " << at.y();
  };
  answer({3 * 32 + 5, 3 * 32 + 5}, "1106", 700, false);
  EXPECT_EQ(gMapObjects[MapCellIndex(2, 3)] >> 12 & 0xFFFF, 1500u);
  EXPECT_FALSE(app_->GetDocument()->IsModified());
  answer({3 * 32 + 5, 3 * 32 + 5}, "1106", 700, true);
  EXPECT_EQ(gMapObjects[MapCellIndex(2, 3)] >> 12 & 0xFFFF, 700u);
  EXPECT_EQ(gMapObjects[MapCellIndex(2, 3)] & 3, 2u);
  EXPECT_EQ(gMapObjects[MapCellIndex(3, 3)], 1u << 8 | OBJECT_BERRY_RIGHT);
  EXPECT_TRUE(app_->GetDocument()->IsModified());
  answer({330, 330}, "1267", 2500, true);
  EXPECT_EQ(o.amount, 2500);
  EXPECT_EQ(o.item, 4);
}

// The berry dialog checks the selected and the default amount through its
// data exchange: a text that is no number, or one outside 1-60,000, tells
// the user once and writes nothing (neither the bush nor the defaults, by OK
// or by apply to all), and the dialog stays open. The third amount is not
// checked, only limited.
TEST_F(LandwrightWindowTest, TheBerryDialogWritesNothingWhileItsCheckFails) {
  ASSERT_TRUE(StartWithTexts());
  const struct {
    const char* edit;
    const char* text;
    bool applyAll;
    const char* told;  // empty: accepted
  } cases[] = {
      {"1005", "70000", false, "|Please enter an integer between 1 and 60000."},
      {"1006", "0", false, "|Please enter an integer between 1 and 60000."},
      {"1005", "12b", false, "|Please enter an integer."},
      {"1006", "", true, "|Please enter an integer."},
      {"1005", "1499", false, ""},
      {"1007", "90000", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " \"" + c.text + "\"");
    gMapObjects[MapCellIndex(2, 3)] = 1u << 8 | 1500u << 12;
    gMapObjects[MapCellIndex(3, 3)] = 1u << 8 | OBJECT_BERRY_RIGHT;
    app_->SetBerryAmounts(1500, 1500);
    boxes_.boxes.clear();
    CBerryDialog dialog(3, 3);
    auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(c.edit));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "1500");
    edit->setText(QString::fromLatin1(c.text));
    if (c.applyAll) dialog.OnApplyToAll();
    else dialog.accept();
    if (*c.told) {
      EXPECT_EQ(boxes_.boxes, std::vector<std::string>{c.told});
      EXPECT_NE(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(gMapObjects[MapCellIndex(2, 3)], 1u << 8 | 1500u << 12);
      EXPECT_EQ(app_->GetBerryAmount(), 1500);
      EXPECT_EQ(app_->GetAllBerryAmount(), 1500);
      continue;
    }
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    if (c.applyAll) {
      EXPECT_EQ(gMapObjects[MapCellIndex(2, 3)] >> 12 & 0xFFFF, 60000u) << "limited, not checked";
      EXPECT_EQ(app_->GetAllBerryAmount(), 60000);
    } else {
      EXPECT_EQ(gMapObjects[MapCellIndex(2, 3)] >> 12 & 0xFFFF, 1499u);
      EXPECT_EQ(gMapObjects[MapCellIndex(2, 3)] & 3, 1u);
    }
  }
}

// The minimap bar: a press on its border does nothing, one on the control's
// lower right corner scrolls one pixel short of the far limit, a drag goes
// on scrolling, and a move with the button held after a press elsewhere
// does nothing. Closed by its own box, its View item is unchecked.
TEST_F(LandwrightWindowTest, MinimapBarScrollsTheView) {
  ASSERT_TRUE(StartWithTexts());
  CMiniMapDialogBar* bar = app_->GetMainFrame()->GetMiniMapBar();
  ASSERT_NE(bar, nullptr);
  bar->show();
  View().Compose();  // the bar's picture is drawn with the view
  EXPECT_FALSE(bar->Picture().isNull());
  QWidget* surface = bar->widget();
  const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), QPointF(surface->mapToGlobal(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(surface, &e);
  };
  const int width = View().BackBuffer().width(), height = View().BackBuffer().height();
  View().ScrollTo(64, 96);
  send(QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton);  // the border
  send(QEvent::MouseButtonRelease, {2, 2}, Qt::NoButton);
  EXPECT_EQ(gMapHeaderBlock.viewX, 64);
  EXPECT_EQ(gMapHeaderBlock.viewY, 96);
  const QPoint corner = bar->PictureControl()->geometry().bottomRight();
  send(QEvent::MouseButtonPress, corner, Qt::LeftButton);
  EXPECT_EQ(gMapHeaderBlock.viewX, 128 * 32 - width - 1);
  EXPECT_EQ(gMapHeaderBlock.viewY, 128 * 32 - height - 1);
  send(QEvent::MouseMove, {5 + 20, 5 + 10}, Qt::LeftButton);
  EXPECT_EQ(gMapHeaderBlock.viewX, std::max(0, 20 * 32 - width / 2));
  send(QEvent::MouseButtonRelease, {25, 15}, Qt::NoButton);
  View().ScrollTo(64, 96);
  send(QEvent::MouseMove, {5 + 60, 5 + 60}, Qt::LeftButton);
  EXPECT_EQ(gMapHeaderBlock.viewX, 64);

  QAction* item = bar->toggleViewAction();
  EXPECT_TRUE(item->isChecked());
  bar->close();
  EXPECT_FALSE(item->isChecked());
  item->trigger();
  EXPECT_TRUE(bar->isVisible());
}

TEST_F(LandwrightWindowTest, ArrowKeysAndBarsScrollWithinTheMap) {
  ASSERT_TRUE(StartWithTexts());
  const int bufferWidth = View().BackBuffer().width();
  EXPECT_EQ(bufferWidth % 4, 0);
  EXPECT_GE(bufferWidth, Surface()->width());
  QTest::keyClick(&View(), Qt::Key_Left);
  EXPECT_EQ(gMapHeaderBlock.viewX, 0);
  QTest::keyClick(&View(), Qt::Key_Right);
  QTest::keyClick(&View(), Qt::Key_Down);
  EXPECT_EQ(gMapHeaderBlock.viewX, 32);
  EXPECT_EQ(gMapHeaderBlock.viewY, 32);
  View().ScrollTo(100000, -50);
  EXPECT_EQ(gMapHeaderBlock.viewX, 128 * 32 - bufferWidth);
  EXPECT_EQ(gMapHeaderBlock.viewY, 0);
  EXPECT_EQ(View().horizontalScrollBar()->value(), gMapHeaderBlock.viewX);
  View().horizontalScrollBar()->setValue(64);
  EXPECT_EQ(gMapHeaderBlock.viewX, 64);
}

TEST_F(LandwrightWindowTest, EditsMarkTheMapModifiedAndDeleteEmptiesTeamSlots) {
  ASSERT_TRUE(StartWithTexts());
  constexpr int32_t kType = 3;
  gUnitTypes[kType].selectRect[0] = gUnitTypes[kType].selectRect[1] = -8;
  gUnitTypes[kType].selectRect[2] = gUnitTypes[kType].selectRect[3] = 16;
  const uint32_t unit = UnitAlloc();
  UnitAt(unit).type = kType;
  UnitAt(unit).x = 100;
  UnitAt(unit).y = 100;
  gTriggerBlock.teams[0].inUse = 1;
  gTriggerBlock.teams[0].members[5] = static_cast<int32_t>(unit / UNIT_RECORD_SIZE);
  gTriggerBlock.teams[0].memberCount = 1;
  app_->SetWorkType(12);
  Drag(QPoint(120, 120), QPoint(80, 80));
  EXPECT_TRUE(app_->GetDocument()->IsModified());
  EXPECT_EQ(SelectedUnitCount(), 1);
  app_->GetDocument()->SetModified(false);
  QTest::keyClick(&View(), Qt::Key_Delete);
  EXPECT_EQ(gMapHeaderBlock.unitLive, 0u);
  EXPECT_EQ(gTriggerBlock.teams[0].members[5], 0);
  EXPECT_EQ(gTriggerBlock.teams[0].memberCount, 0);
  EXPECT_TRUE(app_->GetDocument()->IsModified());
  EXPECT_EQ(app_->GetMainFrame()->PaneText(2).toStdString(), "No Units = 0");
}

TEST_F(LandwrightWindowTest, GoldenRubberBandAndLocations) {
  ASSERT_TRUE(StartWithTexts());
  app_->GetMainFrame()->resize(500, 400);
  QApplication::processEvents();
  app_->SetWorkType(12);
  QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 120));
  app_->SetSelectionEnd(40, 30);  // the drag in progress, bottom-right to top-left
  EXPECT_TRUE(MatchesGolden("rubber_band_555"));
  QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));

  app_->SetWorkType(14);
  View().SetLocationMode(2);
  Drag(QPoint(40, 40), QPoint(140, 100));       // a new location of 4 x 3 cells
  View().SetLocationMode(2);
  Click(200, 200);                              // and one of a single cell, current
  ASSERT_EQ(gTriggerBlock.locationCount, 2u);
  EXPECT_EQ(GetLocationRect(0), (MapRect{32, 32, 160, 128}));
  EXPECT_EQ(GetLocationRect(1), (MapRect{192, 192, 224, 224}));
  RenameLocation(0, "");  // names are drawn with the system's font: kept out of the golden
  RenameLocation(1, "");
  EXPECT_TRUE(MatchesGolden("locations_555"));
}

// Eight flag sprites, 12 x 20 and anchored at the foot of the pole, their
// cloth of team colours (palette entries 245 on), loaded through two
// made-up palettes; the first one's index.
int32_t LoadFlagSprites() {
  SpriteStoreClear();
  PaletteStoreReset();
  for (int p = 0; p < 2; ++p) {
    for (int i = 0; i < 256; ++i)
      gPaletteStore.palettes[p].entries[i] = {static_cast<uint8_t>(i * 5), static_cast<uint8_t>(255 - i),
                                              static_cast<uint8_t>(i * 3 + 40 * p), 0};
    PaletteAlloc();
    PaletteBuildColourTable(p);
  }
  int32_t first = -1;
  for (int s = 0; s < 8; ++s) {
    std::vector<uint8_t> picture(12 * 20, 0);
    for (int y = 0; y < 20; ++y) picture[y * 12] = 20;                  // the pole
    for (int y = 0; y < 8; ++y)
      for (int x = 1; x < 12 - y / 2; ++x) picture[y * 12 + x] = static_cast<uint8_t>(245 + (x + y + s) % 10);
    SpriteHeader h{};
    h.width = 12;
    h.height = 20;
    h.rx = 0;
    h.ry = -20;
    h.colourTable = 1;
    const std::string file = *SpriteFileEncode(h, picture);
    const int32_t index = SpriteLoadFromMemory({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
    if (s == 0) first = index;
  }
  return first;
}

TEST_F(LandwrightWindowTest, GoldenOverlayOfEachWorkType) {
  ASSERT_TRUE(StartWithTexts());
  app_->GetMainFrame()->resize(500, 400);
  QApplication::processEvents();
  // Doodad 0 covers its cell, the one right of it and the one below, on
  // walkable ground that is neither water nor buildable; one stands at cell
  // (8, 2). Cells (2, 2) and (3, 2) are such ground, (2, 3) is not.
  DoodadRecord& doodad = gTileset.doodads[0];
  doodad = DoodadRecord{};
  doodad.beforeLand = 1;
  doodad.cellCount = 3;
  doodad.cellX[1] = 1;
  doodad.cellY[2] = 1;
  gMapTerrain[MapCellIndex(2, 2)] = TERRAIN_GROUND_PASSABLE;
  gMapTerrain[MapCellIndex(3, 2)] = TERRAIN_GROUND_PASSABLE;
  gMapTerrain[MapCellIndex(2, 3)] = 0;
  gMapObjects[MapCellIndex(8, 2)] = static_cast<uint32_t>(OBJECT_KIND_DECORATION) << 8;
  // The first unit piece: a 20 x 12 collision box; the first building piece
  // of the second choice 1: a 3 x 2 footprint.
  const int32_t unit = GetCurrentPieceId(2, 0, 0, 0), building = GetCurrentPieceId(2, 0, 1, 0);
  ASSERT_GE(unit, 0);
  ASSERT_LT(unit, UNIT_TYPE_COUNT);
  ASSERT_GE(building, 0);
  ASSERT_LT(building, UNIT_TYPE_COUNT);
  ASSERT_NE(unit, building);
  gUnitTypes[unit].collisionRect[0] = -10;
  gUnitTypes[unit].collisionRect[1] = -6;
  gUnitTypes[unit].collisionRect[2] = 20;
  gUnitTypes[unit].collisionRect[3] = 12;
  gUnitTypes[building].unitKind = 2;
  gUnitTypes[building].gridWidth = 3;
  gUnitTypes[building].gridHeight = 2;
  // Both drawn from the flags, in Player 1's colours: the unit standing as
  // its first action's sixth direction begins (the second flag), the
  // building as its first action's last step (the fourth flag).
  const int32_t flags = LoadFlagSprites();
  ASSERT_GE(flags, 0);
  for (const int32_t type : {unit, building}) {
    gUnitTypes[type].version = UNIT_TYPE_VERSION;
    gUnitFirstSprite[type][0] = flags;
  }
  gUnitTypes[unit].frameCount[0] = 8;
  gUnitTypes[unit].directionStart[0][5] = 1;
  gUnitTypes[building].aniLength[0] = 4;
  const struct {
    const char* golden;
    int32_t work, first, second, piece;
    QPoint at;
  } cases[] = {
      {"overlay_terrain_brush_555", 0, 1, 0, 2, {150, 110}},
      {"overlay_hill_brush_555", 0, 2, 0, 7, {150, 110}},
      {"overlay_doodad_fit_555", 1, 0, 0, 0, {70, 70}},
      {"overlay_doodad_eraser_on_doodad_555", 1, 0, 0, DOODAD_ERASER, {270, 70}},
      {"overlay_doodad_eraser_on_ground_555", 1, 0, 0, DOODAD_ERASER, {130, 130}},
      {"overlay_berry_eraser_555", 10, 3, 0, BERRY_ERASER, {100, 100}},
      {"overlay_berry_bush_555", 10, 3, 0, 0, {100, 100}},
      {"overlay_unit_555", 2, 0, 0, 0, {120, 90}},
      {"overlay_building_555", 2, 0, 1, 0, {120, 90}},
  };
  for (const auto& c : cases) {
    app_->SetWorkType(c.work);
    app_->SetFirstChoice(c.first);
    app_->SetSecondChoice(c.second);
    app_->SetCurrentPiece(c.piece);
    Hover(c.at.x(), c.at.y());
    EXPECT_TRUE(MatchesGolden(c.golden)) << c.golden;
  }
  doodad = DoodadRecord{};
  UnitTypesReset();
  SpriteStoreClear();
  PaletteStoreReset();
}

// The brush outline and the piece at the pointer show only while the pointer
// is over the map: not at start (no line in the view's corner), and not
// after it has left.
TEST_F(LandwrightWindowTest, NothingIsDrawnAtThePointerWhileItIsNotOverTheMap) {
  ASSERT_TRUE(StartWithTexts());
  app_->GetMainFrame()->resize(500, 400);
  QApplication::processEvents();
  for (const int32_t work : {0, 10}) {
    SCOPED_TRACE(work);
    app_->SetWorkType(work);
    app_->SetFirstChoice(work == 10 ? 3 : 1);
    app_->SetCurrentPiece(work == 10 ? BERRY_ERASER : 2);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Surface(), &leave);
    const std::vector<uint16_t> away = Pixels();
    const int width = View().BackBuffer().width();
    int white = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) white += away[static_cast<size_t>(y * width + x)] == 0x7FFF;
    EXPECT_EQ(white, 0) << "a line in the view's corner";
    Hover(150, 110);
    EXPECT_NE(Pixels(), away) << "nothing drawn at the pointer";
    QApplication::sendEvent(Surface(), &leave);
    EXPECT_EQ(Pixels(), away) << "the pointer's drawing stays after it left";
  }
}

TEST_F(LandwrightWindowTest, GoldenStartMarkersAndUnitNamesAsLabels) {
  ASSERT_TRUE(StartWithTexts());
  app_->GetMainFrame()->resize(500, 400);
  QApplication::processEvents();
  const int32_t flags = LoadFlagSprites();
  ASSERT_GE(flags, 0);
  gSystemSpriteBases.unusedGroup = flags;
  gPlayerSlots.startLocations[0] = {64, 96};
  gPlayerSlots.startLocations[3] = {200, 150};
  gPlayerSlots.startLocations[7] = {300, 60};
  // A named unit drawn with the flags too, its box 16 x 16 about its place.
  constexpr int32_t kType = 5;
  UnitTypeRecord& t = gUnitTypes[kType];
  for (int a = 0; a < UNIT_ACTION_COUNT; ++a) {
    t.aniLength[a] = 1;
    t.frameCount[a] = 8;
    for (int c = 0; c < 8; ++c) t.directionStart[a][c] = c;
    gUnitFirstSprite[kType][a] = flags;
  }
  t.selectRect[0] = t.selectRect[1] = -8;
  t.selectRect[2] = t.selectRect[3] = 16;
  UnitRecord& u = UnitAt(UnitAlloc());
  u.type = kType;
  u.owner = 2;
  u.x = 140;
  u.y = 220;
  u.cellX = u.x & ~31;
  u.cellY = u.y & ~31;
  u.direction = 1;
  u.life = 1;
  u.state = 1;
  u.nameIndex = UnitNameAdd("Rook");
  ASSERT_GT(u.nameIndex, 0);
  View().SetHandMode(true);  // no overlay, no cursor
  EXPECT_TRUE(MatchesGolden("start_markers_555"));

  // The name is a label centred above the unit's box, kept past the drawing
  // that handed it over, and shown white on its black shadow.
  ASSERT_EQ(View().MapLabels().Count(), 1);
  const MapLabel& label = View().MapLabels()[0];
  EXPECT_STREQ(label.text, "Rook");
  EXPECT_EQ(label.x, u.x - gMapHeaderBlock.viewX);
  // What the paint adds to the back buffer is the label.
  const QImage shown = Surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage composed = View().BackBuffer().convertToFormat(QImage::Format_RGB32);
  int left = shown.width(), right = -1, top = shown.height();
  for (int y = 0; y < shown.height() && y < composed.height(); ++y)
    for (int x = 0; x < shown.width() && x < composed.width(); ++x) {
      if (shown.pixel(x, y) == composed.pixel(x, y)) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y);
    }
  ASSERT_GE(right, 0) << "the label is not shown";
  EXPECT_LE(std::abs((left + right) / 2 - label.x), 2);
  EXPECT_GE(top, label.y);

  // Hovering with Player 2's start-location piece shows the main building's
  // footprint tinted by whether the press would take it, and Player 2's
  // marker where the press would set it.
  UnitTypeRecord& main = gUnitTypes[MAIN_BUILDING_TYPE];
  main.gridWidth = 3;
  main.gridHeight = 2;
  View().SetHandMode(false);
  app_->SetWorkType(3);
  app_->SetFirstChoice(0);
  app_->SetSecondChoice(2);
  app_->SetCurrentPiece(0);
  ASSERT_EQ(GetCurrentPieceId(3, 0, 2, 0), START_LOCATION_PIECE);
  Hover(250, 250);
  EXPECT_TRUE(MatchesGolden("overlay_start_location_555"));
  SpriteStoreClear();
  PaletteStoreReset();
  gSystemSpriteBases.unusedGroup = -1;
  UnitTypesReset();
}

// A map file dropped on the window opens as one named on the command line;
// other things dropped are passed over.
TEST_F(LandwrightWindowTest, DroppedMapFilesOpen) {
  gMapContainerHooks.tilesetStage = [](int32_t, std::string&) { return true; };
  gMapContainerHooks.tilesetCommit = [] {};
  ASSERT_TRUE(StartWithTexts());
  gPlayerSlots.startLocations[0] = gPlayerSlots.startLocations[1] = {64, 96};
  ASSERT_TRUE(app_->GetDocument()->OnSaveDocument((dir_ / "dropped.qvk").string()));
  app_->GetDocument()->OnNewDocument();
  ASSERT_EQ(app_->GetMainFrame()->windowTitle().toStdString(), "Untitled - Landwright");
  const auto drop = [&](const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(100, 100);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(app_->GetMainFrame(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(app_->GetMainFrame(), &dropped);
    return true;
  };
  EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.org/m.qvk"))}));
  EXPECT_EQ(app_->GetMainFrame()->windowTitle().toStdString(), "Untitled - Landwright");
  EXPECT_TRUE(drop({QUrl(QStringLiteral("https://example.org/m.qvk")),
                    QUrl::fromLocalFile(QString::fromStdString((dir_ / "dropped.qvk").string()))}));
  EXPECT_EQ(app_->GetMainFrame()->windowTitle().toStdString(), "dropped.qvk - Landwright");
  EXPECT_EQ(gPlayerSlots.startLocations[1].x, 64);
}

// Printing goes through the paint step: the device gets the picture one map
// pixel per device pixel.
TEST_F(LandwrightWindowTest, PrintingDrawsThePictureAsPainted) {
  ASSERT_TRUE(StartWithTexts());
  app_->GetMainFrame()->resize(500, 400);
  QApplication::processEvents();
  app_->SetWorkType(14);
  View().SetLocationMode(2);
  Drag(QPoint(40, 40), QPoint(140, 100));
  RenameLocation(0, "");
  const QImage composed = (View().Compose(), View().BackBuffer().convertToFormat(QImage::Format_RGB32));
  QImage page(composed.width() + 40, composed.height() + 40, QImage::Format_RGB32);
  page.fill(Qt::magenta);
  View().PrintTo(page);
  EXPECT_TRUE(page.copy(0, 0, composed.width(), composed.height()) == composed);
  EXPECT_EQ(page.pixel(composed.width() + 10, 5), QColor(Qt::magenta).rgb());
}

TEST_F(LandwrightWindowTest, BrushBarButtonsFollowTheWorkType) {
  ASSERT_TRUE(StartWithTexts());
  CBrushDialogBar* bar = app_->GetMainFrame()->GetBrushBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->GetToolBarParent(), nullptr);
  const auto buttons = [&] { return bar->GetToolBarParent()->Buttons(); };
  EXPECT_EQ(bar->FirstCombo()->count(), 3);
  EXPECT_FALSE(bar->SecondCombo()->isEnabled());
  struct Case {
    int work, first, second;
    qsizetype buttons;
    const char* golden;  // nullptr: none
  };
  const Case cases[] = {
      {0, 0, -1, 14, "brush_bar_terrain"},  // the terrain strip of set 0
      {1, -1, -1, 15, nullptr},             // its doodads
      {2, 1, 2, 2, "brush_bar_player"},     // the start location pieces
      {10, 3, -1, 5, nullptr},              // the special neutral pieces
      {12, -1, -1, 5, nullptr},             // Select objects shows the last strip again
      {13, -1, -1, 5, "brush_bar_team"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work);
    bar->WorkTypeCombo()->setCurrentIndex(c.work);
    if (c.first >= 0) emit bar->FirstCombo()->activated(c.first);
    if (c.second >= 0) emit bar->SecondCombo()->activated(c.second);
    EXPECT_EQ(buttons().size(), c.buttons);
    for (QAction* button : buttons()) EXPECT_TRUE(button->toolTip().isEmpty());
    if (c.golden) {
      EXPECT_TRUE(testsupport::MatchesWidgetGolden(*bar->widget(), c.golden, "landwright/editor/app/tests/golden"));
    }
  }
  // A piece button chooses the piece; the terrain keeps it across work types.
  bar->WorkTypeCombo()->setCurrentIndex(0);
  buttons().at(4)->trigger();
  EXPECT_EQ(app_->GetCurrentPiece(), 4);
  bar->WorkTypeCombo()->setCurrentIndex(1);
  EXPECT_EQ(app_->GetCurrentPiece(), 0);
  bar->WorkTypeCombo()->setCurrentIndex(0);
  EXPECT_EQ(app_->GetCurrentPiece(), 4);
  EXPECT_TRUE(buttons().at(4)->isChecked());
  // The document's rebuild reaches the bar.
  const auto before = gLandwrightCalls.rebuildButtons.count;
  app_->GetDocument()->OnNewDocument();
  EXPECT_GT(gLandwrightCalls.rebuildButtons.count, before);
  EXPECT_EQ(buttons().size(), 14);
}

TEST_F(LandwrightWindowTest, AToolWindowClosedByItsBoxComesBackFromTheViewMenu) {
  ASSERT_TRUE(StartWithTexts());
  CMainFrame* frame = app_->GetMainFrame();
  frame->show();
  for (const char* name : {"32892", "32893"}) {
    SCOPED_TRACE(name);
    QAction* toggle = frame->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(toggle, nullptr);
    QDockWidget* bar = name == std::string("32892") ? static_cast<QDockWidget*>(frame->GetBrushBar())
                                                     : static_cast<QDockWidget*>(frame->GetMiniMapBar());
    EXPECT_TRUE(toggle->isChecked());
    bar->close();
    EXPECT_FALSE(toggle->isChecked());
    toggle->trigger();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(toggle->isChecked());
  }
}

TEST_F(LandwrightWindowTest, TheSplashEndsAtAKeyOrAfterItsTime) {
  CSplashWnd::Enable(true);
  ASSERT_TRUE(StartWithTexts());
  CSplashWnd::Enable(false);
  ASSERT_NE(CSplashWnd::Current(), nullptr);
  EXPECT_EQ(CSplashWnd::Current()->size(), QSize(400, 300));
  // A key ends it and is taken; the next key is the view's again.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  EXPECT_TRUE(CSplashWnd::HandleAppMessage(key));
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  EXPECT_FALSE(CSplashWnd::HandleAppMessage(key));
  // Not enabled: none; enabled again, it goes by itself.
  CSplashWnd::ShowSplashScreen(app_->GetMainFrame());
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  CSplashWnd::Enable(true);
  CSplashWnd::ShowSplashScreen(app_->GetMainFrame());
  CSplashWnd::Enable(false);
  ASSERT_NE(CSplashWnd::Current(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([] { return CSplashWnd::Current() == nullptr; }, 5000));
}

TEST(NumEdit, KeystrokesThatMakeNoNumberInRangeAreUndone) {
  struct Case {
    const char* start;
    const char* typed;
    const char* shown;
    bool selected;
  };
  const Case cases[] = {
      {"12", "a", "12", true},        // a letter restores the number and selects it
      {"", "-", "-", false},          // a lone sign stays
      {"", "-5", "-5", false},
      {"99", "9", "99", true},        // 999 lies above the range
      {"", "x", "-1000", true},       // no number: the minimum, written with the format
      {"1", " 2", "12", false},       // a space is swallowed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CNumEdit edit;
    edit.SetRange(-1000, 100);
    edit.setText(QString::fromLatin1(c.start));
    edit.setCursorPosition(edit.text().size());
    QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(edit.text().toStdString(), c.shown);
    EXPECT_EQ(edit.hasSelectedText(), c.selected);
  }
}

TEST(NumEdit, DecimalPlacesOnlyGrowAndTheRangeRefusesValues) {
  CNumEdit edit;
  edit.SetRange(-9999999.0f, 9999999.0f);
  EXPECT_TRUE(edit.SetValue(2.5f));
  EXPECT_EQ(edit.text().toStdString(), "2.5");
  EXPECT_TRUE(edit.SetValue(3.0f));
  EXPECT_EQ(edit.text().toStdString(), "3.0");
  EXPECT_FALSE(edit.SetValue(10000000.0f));
  EXPECT_EQ(edit.text().toStdString(), "3.0");
  const struct {
    const char* text;
    NumCheck check;
  } checks[] = {{"+", NumCheck::kSignOnly},       {"", NumCheck::kNotANumber},   {"4 ", NumCheck::kInRange},
                {"4x", NumCheck::kNotANumber},    {"1e8", NumCheck::kOutOfRange}, {"nan", NumCheck::kOutOfRange},
                {"-9999999", NumCheck::kInRange}};
  for (const auto& c : checks) EXPECT_EQ(edit.Core().Check(c.text), c.check) << c.text;
  // The spin arrows move the buddy by its step within the range.
  CNumSpinCtrl spin;
  spin.SetBuddy(&edit);
  edit.SetStep(0.5f);
  spin.OnDeltaPos(1);
  EXPECT_EQ(edit.text().toStdString(), "3.5");
  edit.SetValue(9999999.0f);
  spin.OnDeltaPos(1);
  EXPECT_EQ(edit.GetValue(), 9999999.0f);
}

TEST_F(LandwrightWindowTest, CharacterDialogShowsMergedValuesAndWritesOnOk) {
  ASSERT_TRUE(StartWithTexts());
  {
    CCharacterDialog none(app_->GetMainFrame());
    EXPECT_EQ(none.exec(), QDialog::Rejected);  // no unit selected: closed at once
  }
  uint32_t units[2];
  const int32_t hp[2][2] = {{50, 100}, {25, 50}};
  for (int i = 0; i < 2; ++i) {
    units[i] = UnitAlloc();
    UnitAt(units[i]).type = 3;
    UnitAt(units[i]).hp = hp[i][0];
    UnitAt(units[i]).maxHp = hp[i][1];
    UnitAt(units[i]).level = 4;
    UnitAt(units[i]).magics = i == 0 ? 1u : 3u;
    UnitAt(units[i]).selection |= UNIT_EDITOR_SELECTED;
  }
  CCharacterDialog dialog(app_->GetMainFrame());
  EXPECT_EQ(dialog.Field(kCharHpPercent)->text().toStdString(), "50");
  EXPECT_EQ(dialog.Field(kCharHpMax)->text().toStdString(), "");
  EXPECT_EQ(dialog.Field(kCharLevel)->text().toStdString(), "5");
  auto* second = dialog.findChild<QCheckBox*>(QStringLiteral("Flag1"));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->checkState(), Qt::PartiallyChecked);
  EXPECT_TRUE(testsupport::MatchesWidgetGolden(dialog, "character_dialog", "landwright/editor/app/tests/golden"));
  dialog.Field(kCharLevel)->setText(QStringLiteral("1"));
  dialog.accept();
  for (const uint32_t u : units) {
    EXPECT_EQ(UnitAt(u).level, 0);
    EXPECT_EQ(UnitAt(u).magics & 1u, 1u);
  }
  EXPECT_EQ(UnitAt(units[0]).magics, 1u);
  EXPECT_EQ(UnitAt(units[1]).magics, 3u);
  EXPECT_EQ(UnitAt(units[1]).hp, 25);
}

TEST_F(LandwrightWindowTest, GoldenFrameWithItsToolBarAndPanes) {
  ASSERT_TRUE(StartWithTexts());
  CMainFrame* frame = app_->GetMainFrame();
  frame->showNormal();
  frame->resize(640, 480);
  QApplication::processEvents();
  const QList<QAction*> buttons = frame->findChild<QToolBar*>(QStringLiteral("59392"))->actions();
  QStringList texts;
  for (QAction* button : buttons)
    if (!button->isSeparator() && !button->text().isEmpty()) texts << button->text();
  EXPECT_EQ(texts.join(QLatin1Char('|')).toStdString(), "New(&N)|Open(&O)...|Save(&S)|Save As(&A)...|About Landwright(&A)...");
  EXPECT_TRUE(testsupport::MatchesWidgetGolden(*frame, "frame", "landwright/editor/app/tests/golden"));
  EXPECT_TRUE(testsupport::MatchesWidgetGolden(*frame->GetMiniMapBar()->widget(), "minimap_bar",
                                               "landwright/editor/app/tests/golden"));
}

// The rebar's two bands, the tool bar and then the dialog bar, share the top
// row; dragging the dialog bar's gripper to the row's start puts it first,
// and dragging it below the row gives it a row of its own. Neither leaves the
// top or floats.
TEST_F(LandwrightWindowTest, TheRebarsBandsAreDraggedByTheirGrippers) {
  ASSERT_TRUE(StartWithTexts());
  CMainFrame* frame = app_->GetMainFrame();
  frame->showNormal();
  frame->resize(640, 480);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  auto* tools = frame->findChild<QToolBar*>(QStringLiteral("59392"));
  auto* dialogBand = frame->findChild<QToolBar*>(QStringLiteral("59397"));
  ASSERT_NE(tools, nullptr);
  ASSERT_NE(dialogBand, nullptr);
  ASSERT_NE(dialogBand->findChild<QWidget*>(QStringLiteral("128")), nullptr);
  EXPECT_EQ(tools->y(), dialogBand->y());
  EXPECT_LT(tools->x(), dialogBand->x());
  // The gripper lies at the band's left edge. A drag leaves the row first
  // (below it), then goes to `to` (in the frame) and lets go, as a user's
  // hand does.
  const auto drag = [&](QPoint to) {
    const QPoint press(8, dialogBand->height() / 2);
    const QPoint grip = dialogBand->mapToGlobal(press);
    QTest::mousePress(dialogBand, Qt::LeftButton, Qt::NoModifier, press);
    const QPoint target = frame->mapToGlobal(to);
    const QPoint out = grip + QPoint(0, dialogBand->height());
    QList<QPoint> path{grip + QPoint(0, dialogBand->height() / 3), out};
    for (int i = 1; i <= 8; ++i) path << out + (target - out) * i / 8;
    for (const QPoint& at : path) {
      QMouseEvent move(QEvent::MouseMove, dialogBand->mapFromGlobal(at), at, Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QApplication::sendEvent(dialogBand, &move);
      QApplication::processEvents();
    }
    QTest::qWait(300);  // the row opens a gap where the band will go
    QMouseEvent release(QEvent::MouseButtonRelease, dialogBand->mapFromGlobal(target), target, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(dialogBand, &release);
    // The band slides into its gap before it is docked again.
    for (int i = 0; i < 100 && dialogBand->isWindow(); ++i) QTest::qWait(20);
  };
  drag(QPoint(tools->x() + 2, tools->y() + tools->height() / 2));
  EXPECT_EQ(frame->toolBarArea(dialogBand), Qt::TopToolBarArea);
  EXPECT_FALSE(dialogBand->isFloating());
  EXPECT_EQ(tools->y(), dialogBand->y());
  EXPECT_LT(dialogBand->x(), tools->x()) << "the dialog bar now leads the row";
  drag(QPoint(dialogBand->x() + 40, tools->y() + tools->height() + dialogBand->height() / 2 + 2));
  EXPECT_EQ(frame->toolBarArea(dialogBand), Qt::TopToolBarArea);
  EXPECT_FALSE(dialogBand->isFloating());
  EXPECT_GT(dialogBand->y(), tools->y()) << "a row of its own below the tool bar";
  EXPECT_TRUE(testsupport::MatchesWidgetGolden(*frame, "frame_rebar_two_rows", "landwright/editor/app/tests/golden"));
}

TEST_F(LandwrightWindowTest, KoreanMenusHoldTheViewTogglesToo) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
  const bool started = StartWithTexts();
  QLocale::setDefault(before);
  ASSERT_TRUE(started);
  QStringList menus;
  for (QAction* menu : app_->GetMainFrame()->menuBar()->actions()) menus << menu->text();
  EXPECT_EQ(menus.join(QLatin1Char('|')), QString::fromUtf8("파일|보기(&V)|도움말"));
  EXPECT_EQ(app_->GetMainFrame()->findChild<QAction*>(QStringLiteral("32892"))->text(), QString::fromUtf8("브러쉬보기"));
}

// Button 1138 shows the view's hand mode whoever changes it; the frame's edit
// keys are taken and change nothing.
TEST_F(LandwrightWindowTest, TheHandButtonFollowsTheViewAndEditKeysDoNothing) {
  ASSERT_TRUE(StartWithTexts());
  CMainFrame* frame = app_->GetMainFrame();
  auto* hand = frame->GetBrushBar()->findChild<QToolButton*>(QStringLiteral("1138"));
  ASSERT_NE(hand, nullptr);
  View().SetHandMode(true);
  EXPECT_TRUE(hand->isChecked());
  View().SetHandMode(false);
  EXPECT_FALSE(hand->isChecked());

  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  const std::vector<uint16_t> before = Pixels();
  const struct {
    const char* id;
    QKeyCombination key;
  } keys[] = {{"57634", Qt::CTRL | Qt::Key_C},     {"57634", Qt::CTRL | Qt::Key_Insert},
              {"57637", Qt::CTRL | Qt::Key_V},     {"57637", Qt::SHIFT | Qt::Key_Insert},
              {"57635", Qt::CTRL | Qt::Key_X},     {"57635", Qt::SHIFT | Qt::Key_Delete},
              {"57643", Qt::CTRL | Qt::Key_Z},     {"57643", Qt::ALT | Qt::Key_Backspace},
              {"57680", QKeyCombination(Qt::Key_F6)}, {"57681", Qt::SHIFT | Qt::Key_F6}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.id);
    QAction* action = frame->findChild<QAction*>(QString::fromLatin1(k.id));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->shortcuts().contains(QKeySequence(k.key)));
    QSignalSpy taken(action, &QAction::triggered);
    QTest::keyClick(Surface(), k.key.key(), k.key.keyboardModifiers());
    EXPECT_EQ(taken.count(), 1);
  }
  EXPECT_FALSE(app_->GetDocument()->IsModified());
  EXPECT_EQ(Pixels(), before);
}

// The editor's dialogs as they open: the new-map dialog on a 128 x 128
// forest map, the berry dialog on a bush, the item dialog on a heap of 2,500
// and the name dialog with a team's proposed name.
TEST_F(LandwrightWindowTest, GoldenDialogs) {
  ASSERT_TRUE(StartWithTexts());
  gMapObjects[MapCellIndex(2, 3)] = 1u << 8 | 900u << 12;
  gMapObjects[MapCellIndex(3, 3)] = 1u << 8 | OBJECT_BERRY_RIGHT;
  const uint32_t item = MapObjectAlloc();
  ASSERT_NE(item, 0u);
  MapObjectAt(item).item = 4;
  MapObjectAt(item).amount = 2500;
  const struct {
    const char* golden;
    std::function<std::unique_ptr<QDialog>()> make;
  } cases[] = {
      {"new_map_dialog",
       [] {
         auto d = std::make_unique<CNewMapDialog>();
         NewMapChoice choice;
         choice.terrainSet = 0;
         choice.size = 2;
         choice.title = "Ford";
         choice.description = "Two banks";
         choice.defaultHeight = 1;
         d->OnInitDialog(choice);
         return std::unique_ptr<QDialog>(std::move(d));
       }},
      {"berry_dialog", [] { return std::unique_ptr<QDialog>(std::make_unique<CBerryDialog>(3, 3)); }},
      {"item_dialog", [item] { return std::unique_ptr<QDialog>(std::make_unique<CItemDialog>(item)); }},
      {"name_dialog",
       [] {
         auto d = std::make_unique<CNameDialog>();
         d->SetName("Team 3");
         return std::unique_ptr<QDialog>(std::move(d));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    std::unique_ptr<QDialog> dialog = c.make();
    dialog->adjustSize();
    EXPECT_TRUE(testsupport::MatchesWidgetGolden(*dialog, c.golden, "landwright/editor/app/tests/golden"));
  }
}

#ifdef FEN_CONTENT_DIR
// With the sample content the piece buttons show the side's icons: the
// unit and building portraits of a tribe, the neutral rows and the item
// pages' icons, each strip of 38 x 38 pictures with something drawn in every
// button that stands for a piece.
TEST_F(LandwrightWindowTest, PieceButtonsShowTheSidesUnitAndItemIcons) {
  testsupport::LinkContentSet(testsupport::BuildPath(FEN_CONTENT_DIR), dir_.path());
  ASSERT_TRUE(Start()) << (boxes_.boxes.empty() ? std::string() : boxes_.boxes.front());
  EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes.front();
  CBrushDialogBar* bar = app_->GetMainFrame()->GetBrushBar();
  struct Case {
    int work, first, second;
    const char* golden;
  };
  const Case cases[] = {
      {2, 0, 0, "brush_bar_units_icons"},   // tribe 1's units
      {3, 2, 1, "brush_bar_buildings_icons"},  // tribe 3's buildings
      {10, 0, -1, nullptr},                 // the first neutral row
      {11, 0, -1, "brush_bar_items_icons"},  // the first item page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work);
    bar->WorkTypeCombo()->setCurrentIndex(c.work);
    if (c.first >= 0) emit bar->FirstCombo()->activated(c.first);
    if (c.second >= 0) emit bar->SecondCombo()->activated(c.second);
    const QImage& strip = bar->GetToolBarParent()->Strip();
    ASSERT_EQ(strip.height(), PIECE_ICON_SIZE);
    ASSERT_GT(strip.width(), 0);
    // An item page's first button stands for no item and stays empty.
    for (int button = c.work == 11 ? 1 : 0; button < strip.width() / PIECE_ICON_SIZE; ++button) {
      const QImage icon = strip.copy(button * PIECE_ICON_SIZE, 0, PIECE_ICON_SIZE, PIECE_ICON_SIZE);
      QSet<QRgb> colours;
      for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) colours.insert(icon.pixel(x, y));
      EXPECT_GT(colours.size(), 2) << "button " << button << " shows nothing";
    }
    if (c.golden) {
      EXPECT_TRUE(testsupport::MatchesWidgetGolden(*bar->widget(), c.golden, "landwright/editor/app/tests/golden"));
    }
  }
}

// Terrain pieces 0-6 paint terrain codes 0-6: each swatch looks like that
// code's texture in the map's tile set (the map maker's sand is not green).
TEST_F(LandwrightWindowTest, TerrainSwatchesLookLikeTheTerrainEachPaints) {
  testsupport::LinkContentSet(testsupport::BuildPath(FEN_CONTENT_DIR), dir_.path());
  ASSERT_TRUE(Start()) << (boxes_.boxes.empty() ? std::string() : boxes_.boxes.front());
  ASSERT_EQ(gTileset.set, static_cast<int32_t>(gMapProperties.tileSet));
  const QImage strip = EditorBitmap(TerrainStripBitmap(gMapProperties.tileSet));
  ASSERT_EQ(strip.size(), QSize(14 * 38, 38));
  const auto channels = [](uint16_t c, bool is555) {
    return is555 ? std::array<int, 3>{(c >> 10 & 31) << 3, (c >> 5 & 31) << 3, (c & 31) << 3}
                 : std::array<int, 3>{(c >> 11 & 31) << 3, (c >> 5 & 63) << 2, (c & 31) << 3};
  };
  for (int code = 0; code <= 6; ++code) {
    SCOPED_TRACE(code);
    const int32_t base = code == 6 ? TILE_WATER_BASE : TerrainTileBase(code);
    const std::array<int, 3> tile = channels(TileAverageColour(TilesetTile(base), gTileset.is555), gTileset.is555);
    long sum[3] = {};
    for (int y = 0; y < 38; ++y)
      for (int x = 0; x < 38; ++x) {
        const QColor c = strip.pixelColor(code * 38 + x, y);
        sum[0] += c.red(), sum[1] += c.green(), sum[2] += c.blue();
      }
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(sum[k] / (38 * 38), tile[k], 24) << "channel " << k;
  }
}

// The minimap bar over the sample map Ford: its ground, units and the
// view's rectangle.
TEST_F(LandwrightWindowTest, GoldenMinimapOfFord) {
  testsupport::LinkContentSet(testsupport::BuildPath(FEN_CONTENT_DIR), dir_.path());
  ASSERT_TRUE(Start("Maps/Ford.qvk")) << (boxes_.boxes.empty() ? std::string() : boxes_.boxes.front());
  View().Compose();
  EXPECT_TRUE(testsupport::MatchesWidgetGolden(*app_->GetMainFrame()->GetMiniMapBar()->widget(), "minimap_ford",
                                               "landwright/editor/app/tests/golden"));
}

// With the content set, an item piece shows the item as it lies on the map
// at the pointer, and the eraser shows nothing there.
TEST_F(LandwrightWindowTest, AnItemPieceShowsItsPictureAtThePointer) {
  testsupport::LinkContentSet(testsupport::BuildPath(FEN_CONTENT_DIR), dir_.path());
  ASSERT_TRUE(Start());
  app_->GetMainFrame()->resize(500, 400);
  QApplication::processEvents();
  constexpr int kAtX = 200, kAtY = 150;
  app_->SetWorkType(11);
  app_->SetFirstChoice(0);
  app_->SetSecondChoice(0);
  app_->SetCurrentPiece(0);  // the eraser
  Hover(kAtX, kAtY);
  const std::vector<uint16_t> bare = Pixels();
  app_->SetCurrentPiece(1);
  ASSERT_GT(GetCurrentPieceId(11, 0, 0, 1), 0);
  Hover(kAtX, kAtY);
  const std::vector<uint16_t> shown = Pixels();
  ASSERT_EQ(shown.size(), bare.size());
  const int width = View().BackBuffer().width();
  int changed = 0, far = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == bare[i]) continue;
    ++changed;
    const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
    far += std::abs(x - kAtX) > 48 || std::abs(y - kAtY) > 48;
  }
  EXPECT_GT(changed, 40) << "no item picture at the pointer";
  EXPECT_EQ(far, 0);
}
#endif

}  // namespace
