// Containers that break a rule are refused whole: the blocks, the owners'
// members, the tile set and stores, the current map and the session words
// stay exactly as they were, and the error names the file and the reason.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/session/tests/map_file_fixture.h"

namespace {

using archive_test::Member;
using Members = std::vector<Member>;

template <class Block>
void Edit(Member& m, const std::function<void(Block&)>& change) {
  Block b = plat::LoadRecordAt<Block>(m.bytes.data());
  change(b);
  plat::StoreRecord(m.bytes.data(), b);
}

void EditHeader(Members& m, const std::function<void(MapHeaderBlock&)>& f) {
  auto block = std::make_unique<MapHeaderBlock>(plat::LoadRecordAt<MapHeaderBlock>(m[0].bytes.data()));
  f(*block);
  plat::StoreRecord(m[0].bytes.data(), *block);
}
void EditProperties(Members& m, const std::function<void(MapPropertiesBlock&)>& f) { Edit(m[1], f); }
void EditPlayers(Members& m, const std::function<void(PlayerSetupBlock&)>& f) { Edit(m[3], f); }
void EditScenario(Members& m, const std::function<void(ScenarioBlock&)>& f) { Edit(m[2], f); }
void EditUnit(Members& m, uint32_t unit, const std::function<void(UnitRecord&)>& f) {
  UnitRecord r = plat::LoadRecordAt<UnitRecord>(m[7].bytes.data() + unit);
  f(r);
  plat::StoreRecord(m[7].bytes.data() + unit, r);
}

class MapRefusalTest : public maptest::MapFileFixture {
 protected:
  void SetUp() override {
    MapFileFixture::SetUp();
    ASSERT_TRUE(SaveGame("good.qvk", "Good"));
    good_ = maptest::ReadMembers("good.qvk");
    live_ = gMapHeaderBlock.unitLive;
    ASSERT_NE(live_, 0u);
  }

  // Loads `file` into a world that differs from it and expects a refusal
  // that names `reason` and changes nothing.
  void ExpectRefused(const std::string& file, const std::string& reason, const std::string& what,
                     plat::fs::Origin origin = plat::fs::Origin::kLocal) {
    maptest::MapTestWorld(100, 80, 12);
    maptest::FakeTileset();
    gCurrentMap = {"Maps\\before.qvk", 0, plat::fs::Origin::kLocal};
    gRoomSettings.gameType = 4;
    const uint64_t before = maptest::WorldHash();
    EXPECT_FALSE(LoadSavedGame(file, 0, origin)) << what;
    EXPECT_EQ(maptest::WorldHash(), before) << what;
    EXPECT_NE(MapContainerError().find(file), std::string::npos) << what << ": " << MapContainerError();
    EXPECT_NE(MapContainerError().find(reason), std::string::npos) << what << ": " << MapContainerError();
  }
  void ExpectRefused(const std::function<void(Members&)>& change, const std::string& reason, const std::string& what) {
    Members m = good_;
    change(m);
    dir_.Write("bad.qvk", maptest::BuildContainer(m));
    ExpectRefused("bad.qvk", reason, what);
  }

  Members good_;
  uint32_t live_ = 0;
};

TEST_F(MapRefusalTest, EachRuleOfTheBlocks) {
  const uint32_t live = live_;
  struct Case {
    const char* what;
    std::function<void(Members&)> change;
    const char* reason;
  };
  const Case cases[] = {
      {"magic", [](Members& m) { m[0].bytes[0] = 'W'; }, "no \"VORN\""},
      {"version", [](Members& m) { EditHeader(m, [](MapHeaderBlock& h) { h.version = 150; }); }, "version 150"},
      {"width 0", [](Members& m) { EditProperties(m, [](MapPropertiesBlock& p) { p.width = 0; }); }, "map size 0 x 48"},
      {"width 257", [](Members& m) { EditProperties(m, [](MapPropertiesBlock& p) { p.width = 257; }); }, "map size 257"},
      {"height 0", [](Members& m) { EditProperties(m, [](MapPropertiesBlock& p) { p.height = 0; }); }, "64 x 0"},
      {"height negative", [](Members& m) { EditProperties(m, [](MapPropertiesBlock& p) { p.height = -3; }); }, "64 x -3"},
      {"tile set", [](Members& m) { EditProperties(m, [](MapPropertiesBlock& p) { p.tileSet = 6; }); }, "tile set 6"},
      {"local slot", [](Members& m) { EditPlayers(m, [](PlayerSetupBlock& p) { p.userPlayer = 8; }); },
       "local player slot 8"},
      {"no players", [](Members& m) { EditScenario(m, [](ScenarioBlock& s) { s.playerCount = 0; }); }, "0 players"},
      {"nine players", [](Members& m) { EditScenario(m, [](ScenarioBlock& s) { s.playerCount = 9; }); }, "9 players"},
      {"slot type", [](Members& m) { EditPlayers(m, [](PlayerSetupBlock& p) { p.types[4] = 3; }); },
       "slot 4 has type 3"},
      {"start right of the map",
       [](Members& m) { EditPlayers(m, [](PlayerSetupBlock& p) { p.startLocations[2] = {64 * 32, 40}; }); },
       "start location 2 (2048, 40)"},
      {"start above the map",
       [](Members& m) { EditPlayers(m, [](PlayerSetupBlock& p) { p.startLocations[0] = {40, -32}; }); },
       "start location 0"},
      {"start -1 with a point", [](Members& m) { EditPlayers(m, [](PlayerSetupBlock& p) { p.startLocations[1] = {-2, 0}; }); },
       "start location 1"},
      {"pool cycle", [live](Members& m) { EditUnit(m, live, [live](UnitRecord& r) { r.next = live; }); }, "reached twice"},
      {"pool link off a record", [live](Members& m) { EditUnit(m, live, [](UnitRecord& r) { r.next = 465; }); },
       "record boundary"},
      {"pool head outside", [](Members& m) { EditHeader(m, [](MapHeaderBlock& h) { h.unitFree = 2048 * 464; }); },
       "outside the pool"},
      {"unit type", [live](Members& m) { EditUnit(m, live, [](UnitRecord& r) { r.type = 170; }); }, "type, owner or state"},
      {"unit owner", [live](Members& m) { EditUnit(m, live, [](UnitRecord& r) { r.owner = 20; }); }, "type, owner or state"},
      {"reservations", [](Members& m) { EditHeader(m, [](MapHeaderBlock& h) { h.reservationCount = 1; }); },
       "reservation table"},
      {"selected unit", [](Members& m) { EditHeader(m, [](MapHeaderBlock& h) { h.primarySelected = 7; }); },
       "selected unit 7"},
      {"effect lists", [](Members& m) { EditHeader(m, [](MapHeaderBlock& h) { h.effectFree = 0; }); },
       "member 6 \"OBB\": the effect lists"},
      {"map-object lists", [](Members& m) { EditHeader(m, [](MapHeaderBlock& h) { h.mapObjectFree = 61; }); },
       "member 8 \"OBI\": the map-object lists"},
      {"missing member", [](Members& m) { m.resize(19); }, "member 19 \"AI\" is missing"},
      {"computer players' group kind",
       [](Members& m) { m[19].bytes[offsetof(AiState, groups) + (32 + 2) * sizeof(AiGroup) + 4] = 34; },
       "member 19 \"AI\": groups[1][2].kind is out of range"},
      {"computer players' base reference",
       [](Members& m) { m[19].bytes[offsetof(AiState, bases) + 1] = 1; },
       "member 19 \"AI\": bases[0][0] is out of range"},
      {"no members", [](Members& m) { m.clear(); }, "not a map or saved game"},
      {"overrides of the wrong size", [](Members& m) { m[21].bytes.resize(208); }, "members 20-24"},
      {"coded member", [](Members& m) { m[12].method = ARCHIVE_DBC; }, "member 12 \"MAP3\": its data cannot be read"},
  };
  for (const Case& c : cases) ExpectRefused(c.change, c.reason, c.what);
}

TEST_F(MapRefusalTest, EachWrongSize) {
  for (uint32_t i : {0u, 1u, 2u, 3u, 4u, 6u, 7u, 8u, 10u, 11u, 12u, 13u, 14u, 17u, 18u}) {
    const uint32_t size = static_cast<uint32_t>(good_[i].bytes.size());
    ExpectRefused([i](Members& m) { m[i].bytes.push_back('\0'); },
                  " bytes, " + std::to_string(size) + " expected", "member " + std::to_string(i) + " longer");
    ExpectRefused([i](Members& m) { m[i].bytes.pop_back(); }, std::to_string(size - 1) + " bytes",
                  "member " + std::to_string(i) + " shorter");
  }
  for (uint32_t i : {5u, 9u, 19u}) {
    const uint32_t size = static_cast<uint32_t>(good_[i].bytes.size());
    ExpectRefused([i](Members& m) { m[i].bytes.push_back('\0'); }, "at most " + std::to_string(size) + " expected",
                  "member " + std::to_string(i) + " longer");
  }
}

TEST_F(MapRefusalTest, CutStreamAndNamesFromOutside) {
  std::string bytes = maptest::BuildContainer(good_);
  ArchiveEntry slot = archive_test::SlotOf(bytes, 7);
  slot.storedSize /= 2;  // the unit pool's stream ends half way
  archive_test::PutSlot(bytes, 7, slot);
  dir_.Write("cut.qvk", bytes);
  ExpectRefused("cut.qvk", "member 7 \"OBC\": its data cannot be read or unpacked", "cut stream");
  ExpectRefused("Maps\\absent.qvk", "Maps\\absent.qvk: no such file", "missing file");

  // A name from outside never reaches beyond the game folder.
  std::filesystem::create_directories(dir_.path() / "Maps");
  dir_.Write("../outside.qvk", maptest::BuildContainer(good_));
  ExpectRefused("..\\outside.qvk", "not a map or saved game", "outside name", plat::fs::Origin::kOutside);
  std::filesystem::remove(dir_.path() / ".." / "outside.qvk");
  dir_.Write("Maps/DownLoad/peer.qvk", maptest::BuildContainer(good_));
  EXPECT_TRUE(LoadSavedGame("Maps\\DownLoad\\peer.qvk", 0, plat::fs::Origin::kOutside)) << MapContainerError();
}

TEST_F(MapRefusalTest, TribesOutOfRangeLoadAsTribeZero) {
  Members m = good_;
  EditPlayers(m, [](PlayerSetupBlock& p) {
    p.tribes[0] = 4;
    p.tribes[2] = -1;
    p.tribes[3] = 3;
  });
  dir_.Write("tribes.qvk", maptest::BuildContainer(m));
  ASSERT_TRUE(LoadSavedGame("tribes.qvk", 0)) << MapContainerError();
  EXPECT_EQ(gPlayerSlots.tribes[0], 0);
  EXPECT_EQ(gPlayerSlots.tribes[2], 0);
  EXPECT_EQ(gPlayerSlots.tribes[3], 3);
}

}  // namespace
