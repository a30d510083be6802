// The orders that concern a whole group: formation of a move, merging into
// a new unit, and sharing energy.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/commands/tests/issue_fixture.h"
#include "world/types/unit_types.h"
#include "world/update/player_counts.h"

namespace commands_test {
namespace {

constexpr uint32_t kMove = 4;
using Point = std::pair<int32_t, int32_t>;

class FormationTest : public IssueWorld {
 protected:
  void SetUp() override {
    IssueWorld::SetUp();
    // Boxes of 14 x 14 about the position, 16 x 16 as the formation grows them.
    gUnitTypes[kWorker].collisionRect[0] = gUnitTypes[kWorker].collisionRect[1] = -8;
    gUnitTypes[kWorker].collisionRect[2] = gUnitTypes[kWorker].collisionRect[3] = 14;
  }
  // The point each record sent carries, by unit.
  std::vector<std::pair<uint32_t, Point>> Points() const {
    std::vector<std::pair<uint32_t, Point>> out;
    for (const CommandRecord& r : Sent())
      out.push_back({r.args[1], {static_cast<int32_t>(r.args[3]), static_cast<int32_t>(r.args[4])}});
    return out;
  }
};

TEST_F(FormationTest, TheGroupKeepsItsPointsItsShapeOrPacksIntoASquareByHowDenseItStands) {
  struct Case {
    const char* name;
    Point a, b;           // positions; b is made second, so it comes first in the list
    Point click;
    Point toB, toA;       // worked by hand
  };
  const Case cases[] = {
      // Boxes 92..108 and 108..124 fill their 32 x 16 bounding box: area 512 = box area.
      {"as dense as its box", {100, 100}, {116, 100}, {500, 500}, {500, 500}, {500, 500}},
      // Box 92..308 x 92..108 (3,456), area 512: the click inside packs into a square of
      // side round(sqrt(512)) = 23, half 11, origin (189, 89), right edge 211.
      {"sparse, clicked inside its box", {100, 100}, {300, 100}, {200, 100}, {189, 89}, {205, 89}},
      // Box 92..608 x 16 (8,256): 512 < 8,256 / 4, packed about the click.
      {"sparse, clicked outside", {100, 100}, {600, 100}, {1000, 1000}, {989, 989}, {1005, 989}},
      // Box 92..148 x 16 (896): 512 >= 896 / 4; centre (92 + 28, 92 + 8) = (120, 100).
      {"keeps its shape", {100, 100}, {140, 100}, {500, 500}, {520, 500}, {480, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const uint32_t a = Own(kWorker, c.a.first, c.a.second);
    const uint32_t b = Own(kWorker, c.b.first, c.b.second);
    ASSERT_TRUE(IssueOrderAtPoint(kMove, c.click.first, c.click.second));
    const auto points = Points();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], std::make_pair(b, c.toB));
    EXPECT_EQ(points[1], std::make_pair(a, c.toA));
    for (const CommandRecord& r : Sent()) {
      EXPECT_EQ(r.code, CMD_UNIT_ORDER);
      EXPECT_EQ(r.args[0], kMove);
      EXPECT_EQ(r.args[2], 0u);
    }
  }
}

TEST_F(FormationTest, RowsWrapPastTheRightEdge) {
  // Four units far apart: area 1,024, side 32, half 16, right edge at origin + 32.
  for (int i = 0; i < 4; ++i) Own(kWorker, 100 + 400 * i, 100);
  ASSERT_TRUE(IssueOrderAtPoint(kMove, 900, 100));
  const auto points = Points();
  ASSERT_EQ(points.size(), 4u);
  const Point expected[4] = {{884, 84}, {900, 84}, {916, 84}, {884, 100}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(points[i].second, expected[i]) << i;
}

TEST_F(FormationTest, FourteenUnitsGoInFormationAndOntoAUnitEachButTheTargetFollowsIt) {
  for (int i = 0; i < 14; ++i) Own(kWorker, 100 + 20 * i, 300);
  const uint32_t first = gFake.primary;
  gFake.hoverKind = 1;  // the minimap: no target
  gFake.unitAt = first;
  ASSERT_TRUE(IssueOrderAtPoint(kMove, 700, 700));
  EXPECT_EQ(Sent().size(), 14u);
  EXPECT_EQ(UnitAt(first).flashTimer, 0u);

  ClearSent();
  gFake.hoverKind = 0;
  ASSERT_TRUE(IssueOrderAtPoint(kMove, 700, 700));
  ASSERT_EQ(Sent().size(), 14u);
  for (const CommandRecord& r : Sent()) EXPECT_EQ(r.args[2], r.args[1] == first ? 0u : first);
  EXPECT_EQ(UnitAt(first).flashTimer, 8u);
}

TEST_F(FormationTest, OntoItselfAloneThePrimaryIsNotMarked) {
  const uint32_t a = Own(kWorker, 100, 100);
  const uint32_t other = Other(1, kWorker, 300, 300);
  gFake.unitAt = a;
  ASSERT_TRUE(IssueOrderAtPoint(kMove, 100, 100));
  EXPECT_EQ(UnitAt(a).flashTimer, 0u);
  gFake.unitAt = other;
  ASSERT_TRUE(IssueOrderAtPoint(kMove, 300, 300));
  EXPECT_EQ(UnitAt(other).flashTimer, 8u);
  UnitAt(a).abilities = 0;
  EXPECT_FALSE(IssueOrderAtPoint(kMove, 300, 300));
  EXPECT_EQ(Notice(), "line 102");
}

class MergeTest : public IssueWorld {
 protected:
  static constexpr uint32_t kMerged = 50, kTriple = 43;
  void SetUp() override {
    IssueWorld::SetUp();
    gUnitTypes[kWorker].combineUnit = kMerged;
    for (uint32_t t : {36u, 39u, 40u}) gUnitTypes[t].foodUsed = 2;
    gUnitTypes[kTriple].foodUsed = 8;
  }
  bool NoMarks() const {
    for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
      if (UnitAt(u).selection & 0x100) return false;
    return true;
  }
  // (unit, onto) of every record sent.
  std::vector<std::pair<uint32_t, uint32_t>> Pairs() const {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const CommandRecord& r : Sent()) {
      EXPECT_EQ(r.args[0], 11u);
      out.push_back({r.args[1], r.args[2]});
    }
    return out;
  }
};

TEST_F(MergeTest, EachUnitPairsWithTheNearestAfterItTiesGoingToTheLater) {
  const uint32_t p = Own(kWorker, 50, 100);
  const uint32_t q = Own(kWorker, 150, 100);
  const uint32_t r = Own(kWorker, 100, 100);  // list order r, q, p; q and p both 50 away
  gFake.hoverObject = kMerged;
  ASSERT_TRUE(IssueOrderAtPoint(11, 10, 10));
  EXPECT_EQ(Pairs(), (std::vector<std::pair<uint32_t, uint32_t>>{{r, p}, {p, r}}));
  EXPECT_TRUE(NoMarks());

  // Another result type, a unit unable to merge, or a lone unit: nothing, silently.
  ClearSent();
  gFake.hoverObject = kMerged + 1;
  EXPECT_FALSE(IssueOrderAtPoint(11, 10, 10));
  UnitAt(p).abilities = UnitAt(q).abilities = 0;
  gFake.hoverObject = kMerged;
  EXPECT_FALSE(IssueOrderAtPoint(11, 10, 10));
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Notice(), "");
  EXPECT_TRUE(NoMarks());
}

TEST_F(MergeTest, TheTripleTypeFormsARingAndAsksForSupplyFirst) {
  const uint32_t c = Own(40, 300, 100);
  const uint32_t b = Own(36, 200, 100);
  const uint32_t u = Own(39, 100, 100);  // first in the list
  gFake.hoverObject = kTriple;
  gSupplyUsed[0] = 10;                // need = 10 + 8 - 6 = 12
  gSupplyProvided[0] = 11;
  gMapHeaderBlock.supplyCap[0] = 20;
  gPlayerSlots.tribes[0] = 2;
  EXPECT_FALSE(IssueOrderAtPoint(11, 10, 10));
  EXPECT_EQ(Notice(), "line 107");     // 94 + 11 + tribe: more supply must be provided
  gSupplyProvided[0] = 30;
  gMapHeaderBlock.supplyCap[0] = 11;
  EXPECT_FALSE(IssueOrderAtPoint(11, 10, 10));
  EXPECT_EQ(Notice(), "line 97");      // 94 + 3: the maximum is reached
  EXPECT_TRUE(Sent().empty());

  gMapHeaderBlock.supplyCap[0] = 12;
  ASSERT_TRUE(IssueOrderAtPoint(11, 10, 10));
  EXPECT_EQ(Pairs(), (std::vector<std::pair<uint32_t, uint32_t>>{{c, u}, {b, c}, {u, b}}));
  EXPECT_TRUE(NoMarks());
}

class EnergyShareTest : public IssueWorld {
 protected:
  static uint32_t Sharer(int32_t counter) {
    const uint32_t u = Own(kWorker, 100, 100, 1u << 1 | 1u << 35 % 32);
    UnitAt(u).progress = counter;
    return u;
  }
};

TEST_F(EnergyShareTest, GiversFillUpTheOthersToTheShareAndNothingIsKept) {
  const uint32_t d1 = Sharer(60), d2 = Sharer(60), n1 = Sharer(0), n2 = Sharer(0);  // share 30
  ASSERT_TRUE(IssueOrderAtPoint(35, 10, 10));
  ASSERT_EQ(Sent().size(), 2u);
  // d2 comes first in the list and is down to the share after one.
  EXPECT_EQ(Sent()[0].args[1], n2);
  EXPECT_EQ(Sent()[0].args[2], d2);
  EXPECT_EQ(Sent()[1].args[1], n1);
  EXPECT_EQ(Sent()[1].args[2], d1);
  for (const CommandRecord& r : Sent()) EXPECT_EQ(r.args[0], 35u);
  EXPECT_EQ(UnitAt(d1).progress, 60);
  EXPECT_EQ(UnitAt(d2).progress, 60);
  for (uint32_t u : {d1, d2, n1, n2}) EXPECT_EQ(UnitAt(u).selection & 0x100, 0u);
}

TEST_F(EnergyShareTest, AnEvenSelectionOrAnEmptyOneOrdersNothingAndSaysNothing) {
  Sharer(20);
  Sharer(20);
  EXPECT_FALSE(IssueOrderAtPoint(35, 10, 10));
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Notice(), "");
  gIssueCalls.selectedCount = [] { return 0u; };
  EXPECT_FALSE(IssueOrderAtPoint(35, 10, 10));
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace commands_test
