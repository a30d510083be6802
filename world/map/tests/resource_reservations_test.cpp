/*
 * Checks the table in the map header that records which unit holds which resource cell, together
 * with the reserved mark on the cell's object word. The tests give units a work point and a state,
 * reserve and release cells for them, then read the entries, the count and the marks. Table, units
 * and layers are globals renewed by the fixture's SetUp, so no reservation carries over between
 * tests.
 */
#include <gtest/gtest.h>

#include "world/map/resource_cells.h"
#include "world/map/resource_reservations.h"
#include "world/map/tests/map_fixture.h"

namespace {

class ResourceReservationsTest : public MapFixture {
 protected:
  // The work point lies at the cell's right edge, so finding the cell must round down: cell (3, 4)
  // gives (127, 143), and dividing by 32 returns 3 and 4. The unit's own position stays (0, 0).
  static uint32_t Gatherer(int cellX, int cellY, uint32_t state = 41) {
    const uint32_t u = Spawn(0, 0, 0);
    UnitAt(u).workX = cellX * 32 + 31;
    UnitAt(u).workY = cellY * 32 + 15;
    UnitAt(u).state = state;
    return u;
  }
  static const ResourceReservation& Entry(int i) { return gMapHeaderBlock.reservations[i]; }
};

TEST_F(ResourceReservationsTest, ReserveTakesTheFirstFreeEntryOnceAndMarksTheCell) {
  const uint32_t a = Gatherer(3, 4), b = Gatherer(5, 6);
  ReserveResourceCell(a);
  ReserveResourceCell(a);  // already holds one
  ReserveResourceCell(b);
  EXPECT_EQ(gMapHeaderBlock.reservationCount, 2u);
  EXPECT_EQ(Entry(0).flags, 1u);
  // An entry holds the cell as a byte offset into 4-byte words; ReleaseResourceCell hands back the
  // plain index.
  EXPECT_EQ(Entry(0).cell, static_cast<uint32_t>(MapCellIndex(3, 4) * 4));
  EXPECT_EQ(Entry(0).unit, a);
  EXPECT_EQ(Entry(1).unit, b);
  EXPECT_TRUE(Objects(3, 4) & OBJECT_RESERVED);

  uint32_t cell = 0;
  ASSERT_TRUE(ReleaseResourceCell(a, &cell));
  EXPECT_EQ(cell, static_cast<uint32_t>(MapCellIndex(3, 4)));
  EXPECT_FALSE(Objects(3, 4) & OBJECT_RESERVED);
  EXPECT_EQ(gMapHeaderBlock.reservationCount, 1u);
  EXPECT_FALSE(ReleaseResourceCell(a));
  // The freed first entry is taken again, past the used ones.
  const uint32_t c = Gatherer(7, 7);
  // The count is 1 here but entry 1 still belongs to b, so using the count as the next index would
  // overwrite it.
  ReserveResourceCell(c);
  EXPECT_EQ(Entry(0).unit, c);
  ASSERT_TRUE(ReleaseResourceCell(b));
  ASSERT_TRUE(ReleaseResourceCell(c));
  EXPECT_EQ(gMapHeaderBlock.reservationCount, 0u);
}

TEST_F(ResourceReservationsTest, NoFourHundredAndFirstReservation) {
  // 400 units share 16 x 12 = 192 cells, so unit 192 is back at (0, 0): a cell may have several
  // entries, a unit one.
  for (int i = 0; i < RESOURCE_RESERVATION_COUNT; ++i) ReserveResourceCell(Gatherer(i % 16, (i / 16) % 12));
  EXPECT_EQ(gMapHeaderBlock.reservationCount, 400u);
  const uint32_t late = Gatherer(1, 1);
  ReserveResourceCell(late);
  EXPECT_EQ(gMapHeaderBlock.reservationCount, 400u);
  EXPECT_FALSE(ReleaseResourceCell(late));
  EXPECT_TRUE(ResourceReservationsValid());
  // A work point off the map reserves nothing.
  UnitAt(late).workX = -5;
  // Makes room first, so that a full table cannot be the reason for the refusal.
  ReleaseResourceCell(Entry(0).unit);
  ReserveResourceCell(late);
  EXPECT_EQ(gMapHeaderBlock.reservationCount, 399u);
}

TEST_F(ResourceReservationsTest, LeavingTheHarvestStatesLosesTheEntryAtTheNextUpdate) {
  const uint32_t near = Gatherer(2, 2, 41), remote = Gatherer(3, 3, 84), gone = Gatherer(4, 4, 41);
  const uint32_t walking = Gatherer(5, 5, 84), killed = Gatherer(6, 6, 84);
  for (uint32_t u : {near, remote, gone, walking, killed}) ReserveResourceCell(u);
  UnitAt(gone).state = 42;
  UnitAt(walking).state = 1;
  UnitAt(killed).state = 84 | (1u << 28);
  UnitAt(near).state = 41 | (1u << 30);  // a running hold does not count
  ValidateReservations();
  EXPECT_EQ(gMapHeaderBlock.reservationCount, 2u);
  for (uint32_t u : {gone, walking, killed}) EXPECT_FALSE(ReleaseResourceCell(u));
  EXPECT_FALSE(Objects(4, 4) & OBJECT_RESERVED);
  EXPECT_FALSE(Objects(6, 6) & OBJECT_RESERVED);
  EXPECT_TRUE(Objects(2, 2) & OBJECT_RESERVED);
  EXPECT_TRUE(ReleaseResourceCell(near));
  EXPECT_TRUE(ReleaseResourceCell(remote));
}

TEST_F(ResourceReservationsTest, LoadedTableIsCheckedBeforeUse) {
  const uint32_t u = Gatherer(2, 2);
  ReserveResourceCell(u);
  EXPECT_TRUE(ResourceReservationsValid());
  struct Spoil {
    const char* what;
    void (*apply)();
  };
  // The range cases pass the alignment checks: 262144 is 256 * 256 * 4, and 2048 * 464 is a whole
  // number of slots.
  const Spoil spoils[] = {
      {"count above the entries in use", [] { gMapHeaderBlock.reservationCount = 2; }},
      {"count above 400", [] { gMapHeaderBlock.reservationCount = 401; }},
      {"cell not a multiple of 4", [] { gMapHeaderBlock.reservations[0].cell += 2; }},
      {"cell past the layer", [] { gMapHeaderBlock.reservations[0].cell = 262144; }},
      {"unit not a slot offset", [] { gMapHeaderBlock.reservations[0].unit += 4; }},
      {"unit 0", [] { gMapHeaderBlock.reservations[0].unit = 0; }},
      {"unit past the pool", [] { gMapHeaderBlock.reservations[0].unit = 2048 * 464; }},
      {"an extra entry in use", [] { gMapHeaderBlock.reservations[399] = {1, 0, 464}; }},
  };
  const MapHeaderBlock good = gMapHeaderBlock;
  for (const Spoil& s : spoils) {
    gMapHeaderBlock = good;
    s.apply();
    EXPECT_FALSE(ResourceReservationsValid()) << s.what;
  }
  // Free entries may hold anything.
  gMapHeaderBlock = good;
  // Bit 0 of the flags is clear, which makes the entry free although the other bits are set.
  gMapHeaderBlock.reservations[7] = {0xFFFFFFFE, 3, 5};
  EXPECT_TRUE(ResourceReservationsValid());
}

}  // namespace
