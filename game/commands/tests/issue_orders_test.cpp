// The order modes at a map point: what each sends, refuses and marks, with
// and without a unit under the click, and from the minimap.
#include <gtest/gtest.h>

#include <functional>

#include "game/commands/order_tables.h"
#include "game/commands/tests/issue_fixture.h"
#include "world/fog/fog_grids.h"
#include "world/map/map_layers.h"
#include "world/services/map_view.h"
#include "world/terrain_edit/anim_cells.h"
#include "world/types/unit_types.h"
#include "world/upgrades/upgrade_research.h"

namespace commands_test {
namespace {

// Runs the order issuer for one mode and one click at a time and checks what comes out: the
// command records in the order sent, the notice shown, the flash left on the enemy and the click
// marker. Each test first describes the click through the shared fake state, such as the unit
// under it, the primary unit or the hovered object, and then issues the order. Later tests look
// closer at queuing, clamping, building sites, gathering, returning and the panel operations.
// Records, notices and fakes live in globals, so a test that issues several orders has to clear or
// rebuild them between runs.
constexpr uint32_t kCarrier = 20, kMainHall = 96;
// Bits for the types' targetFlags. They are separate bits, so a kCarrier with only 4 set fails a
// mode that asks for 1.
constexpr uint32_t kRepairable = 1, kCarries = 4;

class IssueOrderTest : public IssueWorld {
 protected:
  // The order of creation matters to the expectations: b_ is made after a_, and a mode that orders
  // both workers sends b_'s record first.
  void SetUp() override {
    IssueWorld::SetUp();
    gUnitTypes[kWorker].targetFlags = kRepairable;
    gUnitTypes[kCarrier].targetFlags = kCarries;
    a_ = Own(kWorker, 100, 100);
    b_ = Own(kWorker, 140, 100);
    enemy_ = Other(1, kWorker, 300, 300);
  }
 public:
  // Public because the case lambdas reach these through a reference to this class from inside a
  // test body, which is a derived class; C++ refuses protected access along that path.
  uint32_t a_ = 0, b_ = 0, enemy_ = 0;
};

// One expected record, matched against args[0] to args[3] in the order a1, unit, a3, x. Unit ids
// are known only after SetUp, so `unit` is an index that the loop translates.
struct Expect {
  uint32_t code;
  uint32_t a1;
  uint32_t unit;
  // The value 3 is replaced by the enemy's id and ~0 is not compared, so a literal 3 cannot be
  // expected in this column.
  uint32_t a3;
  uint32_t x;  // ~0: not compared
};

// Each row runs in a fresh world, because many setups change units, types in use or the fakes and
// would otherwise leak into the next row.
TEST_F(IssueOrderTest, EveryModeSendsRefusesOrMarksAsItsTableSays) {
  constexpr uint32_t kAny = ~0u;
  struct Case {
    const char* name;
    uint32_t mode;
    std::function<void(IssueOrderTest&)> setup;  // may set the unit under the click, the minimap ...
    bool success;
    std::string notice;
    std::vector<Expect> sent;  // in order; `unit` 1 and 2 mean a_ and b_, 3 the enemy
    uint32_t marker;           // the enemy's +0xa4 afterwards
  };
  const auto under = [](IssueOrderTest& t) { gFake.unitAt = t.enemy_; };
  // The enemy stays under the click here, so a mode that refuses or falls back to the point does
  // so because of the minimap and not for want of a unit.
  const auto minimap = [](IssueOrderTest& t) {
    gFake.unitAt = t.enemy_;
    gFake.hoverKind = 1;
  };
  const auto none = [](IssueOrderTest&) {};
  const Case cases[] = {
      {"0 every able unit", 0, none, true, "", {{2, 0, 2, 0, 40}, {2, 0, 1, 0, 40}}, 0},
      {"1 the primary alone, a point even over a unit", 1, under, true, "", {{2, 1, 1, 0, 40}}, 0},
      {"1 primary unable", 1, [](IssueOrderTest& t) { UnitAt(t.a_).abilities = 0; }, false, "line 102", {}, 0},
      {"1 foreign primary succeeds with nothing", 1, [](IssueOrderTest& t) { gFake.primary = t.enemy_; }, true, "", {}, 0},
      {"1 no primary", 1, [](IssueOrderTest&) { gFake.primary = 0; }, false, "line 102", {}, 0},
      {"2 drop at the point", 2, [](IssueOrderTest&) { gFake.itemValue = 3; }, true, "",
       {{2, 2, 1, 0x80000003, 40}}, 0},
      {"2 give to a unit", 2,
       [](IssueOrderTest& t) {
         // The item value changes place with the target. Dropped at a point it travels in args[2]
         // as 0x80000003; given to a unit, args[2] holds the receiver and args[3] the plain 3.
         gFake.itemValue = 3;
         gFake.unitAt = t.enemy_;
         UnitAt(t.enemy_).abilities = 2;
       },
       true, "", {{2, 2, 1, 3, 3}}, 8},
      {"2 a unit that takes no items", 2, under, false, "line 102", {}, 0},
      {"3 onto a repairable unit", 3, under, true, "", {{2, 3, 2, 3, 40}, {2, 3, 1, 3, 40}}, 8},
      {"3 a type without flag 1", 3,
       [](IssueOrderTest& t) {
         gFake.unitAt = t.enemy_;
         // kCarrier has only flag 4, so the order is refused although a unit is under the click.
         // Unlike most refusals over a unit, this one shows no notice.
         UnitAt(t.enemy_).type = kCarrier;
       },
       false, "", {}, 0},
      {"3 nothing under the point", 3, none, false, "", {}, 0},
      {"3 from the minimap", 3, minimap, false, "", {}, 0},
      {"5 onto a unit", 5, under, true, "", {{2, 5, 2, 3, 40}, {2, 5, 1, 3, 40}}, 136},
      {"5 follow for a unit that cannot attack", 5,
       [](IssueOrderTest& t) {
         gFake.unitAt = t.enemy_;
         // With just bit 4 left, b_ gets order 4 while a_ still gets order 5 from the same click:
         // the choice is made per unit, not per selection.
         UnitAt(t.b_).abilities = 1u << 4;
       },
       true, "", {{2, 4, 2, 3, 40}, {2, 5, 1, 3, 40}}, 136},
      {"5 from the minimap goes to the point", 5, minimap, true, "", {{2, 5, 2, 0, kAny}, {2, 5, 1, 0, kAny}}, 0},
      {"6 a site the player cannot build on", 6, none, false, "line 98", {}, 0},
      {"7 no resource seen there", 7, none, false, "", {}, 0},
      {"8 foreign primary", 8,
       [](IssueOrderTest& t) {
         gFake.unitAt = t.a_;
         gFake.primary = t.enemy_;
       },
       true, "", {}, 0},
      {"8 onto a unit", 8, under, true, "", {{2, 8, 1, 3, 40}}, 8},
      {"8 nothing there", 8, none, false, "", {}, 0},
      {"10 a passenger boards an own carrier", 10,
       [](IssueOrderTest&) {
         const uint32_t carrier = Own(kCarrier, 200, 200, 0);
         // The carrier is the target and must not be ordered itself; just the two workers' records
         // are expected. Its id exists only inside this lambda, which is why the rows leave a3
         // uncompared.
         UnitAt(carrier).selection = 0;
         gFake.unitAt = carrier;
       },
       true, "", {{2, 10, 2, kAny, 40}, {2, 10, 1, kAny, 40}}, 0},
      {"10 never onto an enemy", 10, under, false, "line 102", {}, 0},
      {"12 silent", 12, none, false, "", {}, 0},
      {"13 switches the variant and reports no success", 13, none, false, "",
       {{11, 13, 2, 0x80000000, 40}, {11, 13, 1, 0x80000000, 40}}, 0},
      {"17 without the upgrade", 17, none, false, "", {}, 0},
      {"17 with it", 17,
       [](IssueOrderTest&) { gMapHeaderBlock.upgradeState[0][42 * 4] = 1; }, true, "",
       {{2, 17, 2, 0, 40}, {2, 17, 1, 0, 40}}, 0},
      {"18 only units with a counter", 18, [](IssueOrderTest& t) { UnitAt(t.b_).progress = 5; }, true, "",
       {{2, 18, 2, 0, 40}}, 0},
      {"19 none with a counter", 19, none, false, "line 102", {}, 0},
      {"22 silent", 22, none, false, "", {}, 0},
      {"27 only transformed units", 27, [](IssueOrderTest& t) { UnitAt(t.a_).life |= 0x40000; }, true, "",
       {{2, 27, 1, 0, 40}}, 0},
      {"27 none transformed", 27, none, false, "", {}, 0},
      {"28 operation 3 marks the primary", 28, [](IssueOrderTest&) { gFake.hoverObject = 3; }, true, "",
       {{7, 0, 1, 0, 0}}, 0},
      {"28 operation 6", 28,
       [](IssueOrderTest& t) {
         gFake.hoverObject = 6;
         // Nothing is under the click, so the enemy's id in the expected record can only come from
         // the primary's own target.
         UnitAt(t.a_).target = t.enemy_;
       },
       true, "", {{2, 6, 1, 3, 40}}, 0},
      {"28 foreign primary", 28, [](IssueOrderTest& t) { gFake.primary = t.enemy_; }, false, "", {}, 0},
      {"29 nothing to return", 29, none, false, "line 103", {}, 0},
      {"29 the second resource's gatherer goes back to work", 29,
       [](IssueOrderTest& t) {
         UnitAt(t.a_).status |= 4;
         // Takes b_ out of the order, so the single expected record shows that a_ is sent back to
         // work by its status bit, though it carries nothing to return.
         UnitAt(t.b_).abilities = 0;
       },
       true, "", {{2, 7, 1, 0x80000000, 40}}, 0},
      {"30 succeeds with nothing", 30, none, true, "", {}, 0},
      {"31 the primary's second target", 31, under, true, "", {{8, 31, 1, 3, 40}}, 0},
      {"31 a primary with the mark bit", 31, [](IssueOrderTest& t) { UnitAt(t.a_).state |= 0x10000000; }, false, "",
       {}, 0},
      {"33 hold to every unit", 33, [](IssueOrderTest& t) { UnitAt(t.a_).abilities = 0; }, true, "",
       {{10, 33, 2, 0, 40}, {10, 33, 1, 0, 40}}, 0},
      {"36 units that may load", 36, [](IssueOrderTest& t) { UnitAt(t.b_).abilities = 0; }, true, "",
       {{2, 36, 1, 0, 40}}, 0},
      {"38 switches request 18 off where it is on", 38, [](IssueOrderTest& t) { UnitAt(t.a_).status |= 0x4000; },
       true, "", {{2, 18, 1, 1, 40}}, 0},
      {"41 none switched on", 41, none, false, "line 102", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already called SetUp once before the body. Calling it again gives each row
    // the same start, and the ids must be read after it.
    SetUp();
    c.setup(*this);
    // Index 0 stands for no unit, and 1 to 3 follow the numbering used in the rows.
    const uint32_t units[4] = {0, a_, b_, enemy_};
    EXPECT_EQ(IssueOrderAtPoint(c.mode, 40, 50), c.success);
    EXPECT_EQ(Notice(), c.notice);
    // Must stop the test on a mismatch, because the loop below indexes Sent() by the expected
    // count.
    ASSERT_EQ(Sent().size(), c.sent.size());
    for (size_t i = 0; i < c.sent.size(); ++i) {
      const CommandRecord& r = Sent()[i];
      const Expect& e = c.sent[i];
      EXPECT_EQ(r.player, 0);
      EXPECT_EQ(r.code, e.code) << i;
      EXPECT_EQ(r.args[0], e.a1) << i;
      EXPECT_EQ(r.args[1], units[e.unit]) << i;
      if (e.a3 != kAny) { EXPECT_EQ(r.args[2], e.a3 == 3 ? enemy_ : e.a3) << i; }
      if (e.x != kAny) { EXPECT_EQ(r.args[3], e.x) << i; }
    }
    // Checked for refusals too: an order that is turned down must leave the enemy's timer at 0.
    // Mode 31 leaves it at 0 even when it succeeds.
    EXPECT_EQ(UnitAt(enemy_).flashTimer, c.marker);
    // Whether a marker starts depends on the mode's table entry alone, so it is expected for
    // refused orders of such a mode as well.
    EXPECT_EQ(gFake.markerStarts.empty(), kOrderModes[c.mode].markerStarts == 0);
    EXPECT_EQ(gIssueCallCounts.panelModeReset, c.notice == "line 102" ? 1u : 0u);
    TearDown();
  }
  // The loop ended with TearDown, and the framework will call it once more after the body; this
  // gives that call a world to take down.
  SetUp();
}

TEST_F(IssueOrderTest, ShiftQueuesEveryRecordItSends) {
  Shift(true);
  // Mode 3 refuses a click with no unit under it, so the enemy has to be there for the whole list
  // to succeed.
  gFake.unitAt = enemy_;
  for (uint32_t mode : {0u, 3u, 4u, 5u, 33u}) ASSERT_TRUE(IssueOrderAtPoint(mode, 40, 50)) << mode;
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(Sent().empty());
  for (const CommandRecord& r : Sent()) EXPECT_EQ(r.args[0] & COMMAND_QUEUED, COMMAND_QUEUED) << int(r.code);
  // The queued records must go before the second half, which expects the bit to be absent from
  // every record.
  ClearSent();
  Shift(false);
  ASSERT_TRUE(IssueOrderAtPoint(0, 40, 50));
  for (const CommandRecord& r : Sent()) EXPECT_EQ(r.args[0] & COMMAND_QUEUED, 0u);
}

TEST_F(IssueOrderTest, AMapPointIsClampedToTheMapAndTheScreenFormAddsTheView) {
  // The left edge clamps to 0. The bottom clamps to the last point inside the map, cells times 32
  // less 1, since the next value would already belong to a cell outside it.
  ASSERT_TRUE(IssueOrderAtPoint(1, -5, kMapCells * 32 + 70));
  EXPECT_EQ(Sent().back().args[3], 0u);
  EXPECT_EQ(Sent().back().args[4], kMapCells * 32u - 1);
  gViewX = 320;
  gViewY = 64;
  ASSERT_TRUE(IssueOrderAtScreenPoint(1, 10, 20));
  // The view offset is added before the record is made: 320 + 10 = 330 and 64 + 20 = 84. The
  // marker takes the same map point, not the screen point.
  EXPECT_EQ(Sent().back().args[3], 330u);
  EXPECT_EQ(Sent().back().args[4], 84u);
  EXPECT_EQ(gFake.markerStarts.back(), std::make_pair(330, 84));
  gViewX = gViewY = 0;
}

// A cell is 32 wide, so x 75 lies in cell 2 and is sent as 64, and y 99 lies in cell 3 and is sent
// as 96.
TEST_F(IssueOrderTest, PlacementCutsThePointToItsCellAndAsksTheBuildingOfTheClick) {
  constexpr uint32_t kHouse = 100;
  gUnitTypes[kHouse].gridWidth = gUnitTypes[kHouse].gridHeight = 1;
  for (int i = 0; i < MAP_LAYER_WORDS; ++i) {
    gMapTerrain[i] = TERRAIN_BUILDABLE;
    gFogGrid2[i] = FOG_EXPLORED;
  }
  // The panel's building number is the unit type less 96, here 4, and the record carries that
  // number rather than the type.
  gFake.placeBuilding = kHouse - 96;
  ASSERT_TRUE(IssueOrderAtPoint(6, 75, 99));
  ASSERT_EQ(Sent().size(), 1u);
  const CommandRecord& r = Sent()[0];
  EXPECT_EQ(r.args[0], 6u);
  // Both workers are selected, yet only the primary is sent to build.
  EXPECT_EQ(r.args[1], a_);
  EXPECT_EQ(r.args[2], kHouse - 96);
  EXPECT_EQ(r.args[3], 64u);
  EXPECT_EQ(r.args[4], 96u);
  // The site and the click are unchanged, so the refusal can only come from the builder's owner.
  gFake.primary = enemy_;
  EXPECT_FALSE(IssueOrderAtPoint(6, 75, 99));
  EXPECT_EQ(Notice(), "line 98");
}

// Whatever refuses a site, the player is told that nothing can be built
// there and no order goes out.
TEST_F(IssueOrderTest, ARefusedSiteSaysItCannotBeBuiltThereForEveryReason) {
  constexpr uint32_t kHouse = 100;
  // The click at (197, 101) falls in cell (6, 3), and two by two cells reach to (7, 4). Blocking
  // only that far corner shows that the whole footprint is tested, not just the clicked cell.
  gUnitTypes[kHouse].gridWidth = gUnitTypes[kHouse].gridHeight = 2;
  gFake.placeBuilding = kHouse - 96;
  const int site = MapCellIndex(7, 4);  // the site's last cell; the click is on cell (6, 3)
  struct Case {
    const char* why;
    std::function<void(IssueOrderTest&)> setup;
  };
  const Case cases[] = {
      {"ground that takes no building", [site](IssueOrderTest&) { gMapTerrain[site] = 0; }},
      {"a cell the player never saw", [site](IssueOrderTest&) { gFogGrid2[site] = 0; }},
      {"one of the player's units on it, seen there",
       [site](IssueOrderTest& t) {
         // The point (232, 136) lies inside cell (7, 4). The cell is then made visible on top of
         // being explored, as the case is about a unit the player can see.
         UnitAt(t.b_).x = 7 * 32 + 8, UnitAt(t.b_).y = 4 * 32 + 8;
         gFogGrid2[site] |= FOG_VISIBLE;
       }},
      {"a builder of another player", [](IssueOrderTest& t) { gFake.primary = t.enemy_; }},
  };
  const Case free{"a free site", [](IssueOrderTest&) {}};
  for (const Case& c : cases) {
    // The free site is tried before each obstacle, so that a refusal is known to come from the
    // obstacle and not from the common setup.
    for (const Case* run : {&free, &c}) {
      SCOPED_TRACE(run->why);
      // There is no SetUp between runs here, so everything a case may have changed is put back by
      // hand: both map layers, the primary and b_'s position.
      for (int i = 0; i < MAP_LAYER_WORDS; ++i) {
        gMapTerrain[i] = TERRAIN_BUILDABLE;
        gFogGrid2[i] = FOG_EXPLORED;
      }
      gFake.primary = a_;
      UnitAt(b_).x = 140, UnitAt(b_).y = 100;
      ClearNotice();
      ClearSent();
      run->setup(*this);
      const bool refused = run != &free;
      EXPECT_EQ(IssueOrderAtPoint(6, 6 * 32 + 5, 3 * 32 + 5), !refused);
      EXPECT_EQ(Notice(), refused ? "line 98" : "");
      EXPECT_EQ(Sent().size(), refused ? 0u : 1u);
    }
  }
}

TEST_F(IssueOrderTest, GatheringMovesToTheSeenResourceAndAnimatesItsCell) {
  // The test reads slot 0 below, so the table has to start empty.
  AnimCellsClear();
  const int cell = MapCellIndex(1, 2);
  gFogGrid2[cell] = FOG_EXPLORED;
  // The kind sits in the second byte of the seen-object word.
  gMapSeenObjects[cell] = static_cast<uint32_t>(OBJECT_KIND_RESOURCE) << 8;
  gFake.hoverObject = 77;
  // y 50 is in row 1, but 50 + 15 = 65 is in row 2, where the resource was put. The record also
  // carries the shifted y, 65.
  ASSERT_TRUE(IssueOrderAtPoint(7, 40, 50));  // 15 below the point lies the resource
  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_EQ(Sent()[0].args[2], 77u);
  EXPECT_EQ(Sent()[0].args[4], 65u);
  EXPECT_EQ(gAnimCells[0].x, 1);
  EXPECT_EQ(gAnimCells[0].y, 2);
}

TEST_F(IssueOrderTest, ReturningGoesToTheNearestFinishedHallWithTheCentresLowByteOne) {
  // A select rectangle of 64 by 64 puts the centre 0x20 from the hall's position: 0x345 becomes
  // 0x365 and 0x200 becomes 0x220.
  gUnitTypes[kMainHall].selectRect[2] = gUnitTypes[kMainHall].selectRect[3] = 64;
  const uint32_t hall = Other(0, kMainHall, 0x345, 0x200);
  // Gives a_ something to return. b_ has nothing, so it gets no record.
  UnitAt(a_).progress = 8;
  ASSERT_TRUE(IssueOrderAtPoint(29, 40, 50));
  ASSERT_EQ(Sent().size(), 1u);
  const CommandRecord& r = Sent()[0];
  EXPECT_EQ(r.args[0], 2u);
  EXPECT_EQ(r.args[1], a_);
  EXPECT_EQ(r.args[2], hall);
  // The low byte of 0x365 is replaced by 1, giving 0x301; y keeps its exact value, 0x220.
  EXPECT_EQ(r.args[3], 0x301u);  // centre x 0x365
  EXPECT_EQ(r.args[4], 0x220u);
}

TEST_F(IssueOrderTest, PanelOperationsLeaveTheModeCancelOrSendWaitingUnitsOn) {
  gFake.hoverObject = 1;
  ASSERT_TRUE(IssueOrderAtPoint(28, 40, 50));
  EXPECT_EQ(gIssueCallCounts.panelModeReset, 1u);
  EXPECT_TRUE(Sent().empty());
  gFake.hoverObject = 4;  // the last item's cancel
  ASSERT_TRUE(IssueOrderAtPoint(28, 40, 50));
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].code, CMD_PRODUCE);
  EXPECT_EQ(Sent()[0].args[2], 1u);
  // All bits set is -1, the index that means the last item in the queue.
  EXPECT_EQ(Sent()[0].args[3], 0xFFFFFFFFu);
  ClearSent();
  gFake.hoverObject = 5;
  // No unit is waiting yet, so the same operation that succeeds below is refused here.
  EXPECT_FALSE(IssueOrderAtPoint(28, 40, 50));
  EXPECT_EQ(Notice(), "line 102");
  // State 96 with a target is what makes b_ count as waiting. a_ is not in that state and is
  // passed over.
  UnitAt(b_).state = 96;
  UnitAt(b_).target = enemy_;
  ASSERT_TRUE(IssueOrderAtPoint(28, 40, 50));
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].args[0], 11u);
  EXPECT_EQ(Sent()[0].args[1], b_);
  EXPECT_EQ(Sent()[0].args[2], enemy_);
  EXPECT_EQ(Sent()[0].args[4], 0xFFFFFFFFu);
}

}  // namespace
}  // namespace commands_test
