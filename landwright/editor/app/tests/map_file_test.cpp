/*
 * Saves editor maps, reads them back as lists of archive members and checks what the editor's
 * save, load and check make of good, edge-case and damaged files. The tests share one pattern: the
 * fixture builds a world in global state, a good file is saved, its members are altered in memory
 * and packed into a new container, and that file is loaded or checked. Results are judged by file
 * bytes, by single members or by a hash of the world. Because the world lives in globals, a test
 * that expects a load to restore or leave something first puts different values there.
 */
#include "landwright/editor/app/map_file.h"

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#endif
#endif

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/session/game_state_flags.h"
#include "game/session/tests/map_file_fixture.h"
#include "platform/fs/fault_injector.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/archive/archive_format.h"
#include "world/terrain_edit/brush_tables.h"

namespace {

using archive_test::Member;

// Chains the fixture's world hash with both brush tables, so a change in any of the three alters
// the result. Equal hashes before and after a refused load therefore cover the tables too.
uint64_t EditorWorldHash() {
  const uint64_t world = maptest::WorldHash();
  return maptest::Hash()
      .Add(&world, sizeof world)
      .Add(gBrushTable, sizeof gBrushTable)
      .Add(gHillBrushTable, sizeof gHillBrushTable)
      .Value();
}

// Object word `word` in cell `cell` of the object layer member.
void PutObject(std::vector<Member>& m, size_t cell, uint32_t word) {
  // Member 12 is MAP3 in the saved order, with four bytes to a cell: cell 5 covers bytes 20 to 23.
  // Nothing checks the range, so the cell must lie inside the layer.
  std::memcpy(m[12].bytes.data() + cell * 4, &word, 4);
}

class MapFileTest : public maptest::MapFileFixture {
 protected:
  void SetUp() override {
    MapFileFixture::SetUp();
    // A fixed clock keeps the time stamp in the header equal from save to save; without it the
    // tests could not compare whole files byte for byte.
    gMapContainerHooks.fileTimeNow = [] { return uint64_t{0x01DB000011112222ull}; };
    // The pattern climbs unevenly and wraps at a byte: index 5 gives 7, index 182 gives 254 and
    // index 183 gives 256, kept as 0. Shifted or cleared table bytes thus show up in a comparison.
    for (size_t i = 0; i < sizeof gBrushTable; ++i) gBrushTable[i] = static_cast<uint8_t>(i * 7 / 5);
    for (size_t i = 0; i < sizeof gHillBrushTable; ++i) gHillBrushTable[i] = static_cast<uint8_t>(i % 4);
    MapFileInstall();
    std::filesystem::create_directory(dir_.path() / "Maps");  // the editor makes no folder
  }
};

TEST_F(MapFileTest, SavedFileHoldsTheEditorsThirtyMembers) {
  ASSERT_TRUE(SaveMapFile("Maps\\ford.qvk", "Ford")) << MapFileError();
  const std::vector<Member> members = maptest::ReadMembers("Maps\\ford.qvk");
  ASSERT_EQ(members.size(), 30u);
  const std::vector<std::string> names = {
      "VK7",   "P_MAP", "P_SCENA", "P_PLAYE",    "P_UB",    "TRIGGERS", "OBB",      "OBC",       "OBI",      "AVATAR",
      "MAP1",  "MAP2",  "MAP3",    "BGI",        "FOGBGI",  "BRUSH",    "HILL_BRUSH", "FOGMAP3", "VSBGI",    "AI",
      "US_FORCE", "US_UB", "US_UPG", "US_WEAPON", "US_MAGIC", "RES2",   "FORCES",  "BRIFBIK_SRT", "BRIFBIK_END",
      "DLG_MP3_INFO"};
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(members[i].name, names[i]) << "member " << i;
    // Members 25, 27, 28 and 29 are stored as they are; member 26 between them is compressed like
    // the rest.
    const bool stored = i == 25 || i >= 27;
    EXPECT_EQ(members[i].method, stored ? ARCHIVE_STORED : ARCHIVE_ZLIB) << "member " << i;
  }
  EXPECT_EQ(members[15].bytes, std::string(reinterpret_cast<const char*>(gBrushTable), sizeof gBrushTable));
  EXPECT_EQ(members[16].bytes, std::string(reinterpret_cast<const char*>(gHillBrushTable), sizeof gHillBrushTable));
  EXPECT_EQ(members[25].bytes, std::string(4, '\0'));
  // The save's clock lands in the header.
  uint64_t stamp = 0;
  // Copied rather than read through a pointer, since the offset is a multiple of 4 but not of 8
  // and the bytes sit in a string.
  std::memcpy(&stamp, members[0].bytes.data() + 116164, 8);
  EXPECT_EQ(stamp, 0x01DB000011112222ull);
}

// A save into a folder that is not there is refused, and no folder is made on
// the way, whether the path is under the game folder or absolute.
TEST_F(MapFileTest, AFolderThatIsNotThereIsRefusedNotMade) {
  const std::string absolute = (GameFolder() / "Gone" / "x.qvk").string();
  for (const std::string& path : {std::string("Missing\\Deeper\\x.qvk"), absolute}) {
    EXPECT_FALSE(SaveMapFile(path, "Ford")) << path;
    EXPECT_NE(MapFileError().find("its folder does not exist"), std::string::npos) << MapFileError();
  }
  // Looks for the outermost folder of the path, so even a partly made chain of folders would be
  // noticed.
  EXPECT_FALSE(std::filesystem::exists(GameFolder() / "Missing"));
  EXPECT_FALSE(std::filesystem::exists(GameFolder() / "Gone"));
  // A folder that is there, named in another case, takes the map.
  EXPECT_TRUE(SaveMapFile("maps\\x.qvk", "Ford")) << MapFileError();
}

TEST_F(MapFileTest, LoadSaveLoadKeepsEveryBlockAndTheBytes) {
  ASSERT_TRUE(SaveMapFile("a.qvk", "Ford")) << MapFileError();
  const uint64_t saved = EditorWorldHash();
  const std::string first = File("a.qvk");
  // Another world and a cleared brush table stand in memory before the load, so a load that
  // restored nothing could not pass.
  maptest::MapTestWorld(32, 32, 2);
  std::memset(gBrushTable, 0, sizeof gBrushTable);
  ASSERT_TRUE(LoadMapFile("a.qvk", 0)) << MapFileError();
  EXPECT_TRUE(MapFileBrushRead());
  EXPECT_TRUE(MapFileHillRead());
  ASSERT_TRUE(SaveMapFile("b.qvk", "Ford")) << MapFileError();
  EXPECT_EQ(File("b.qvk"), first);
  // Loads the copy and saves it over itself, which must give the same bytes a third time.
  ASSERT_TRUE(LoadMapFile("b.qvk", 0)) << MapFileError();
  ASSERT_TRUE(SaveMapFile("b.qvk", "Ford")) << MapFileError();
  EXPECT_EQ(File("b.qvk"), first);
  gCurrentMap = {};  // the path differs by name only
  maptest::MapTestWorld();
  ASSERT_TRUE(LoadMapFile("a.qvk", 0));
  gCurrentMap = {};
  gSetupData.fogOption = 0;  // a load turns the game's fog on
  EXPECT_EQ(EditorWorldHash(), saved);
}

TEST_F(MapFileTest, TheRunningGamesValuesAreNotStored) {
  gLocalGame = 1;
  gAlliedVictoryMask = 0x55;
  ASSERT_TRUE(SaveMapFile("m.qvk", "Plain"));
  const std::vector<Member> members = maptest::ReadMembers("m.qvk");
  MapHeaderBlock header;
  ASSERT_EQ(members[0].bytes.size(), sizeof header);
  std::memcpy(&header, members[0].bytes.data(), sizeof header);
  EXPECT_EQ(header.localGame, 0u);
  EXPECT_EQ(header.alliedVictoryMask, 0u);
  // These globals outlive the test, so they are set back for the tests that follow.
  gLocalGame = 0;
  gAlliedVictoryMask = 0;
}

TEST_F(MapFileTest, TitlesAreCutTo31Bytes) {
  ASSERT_TRUE(SaveMapFile("m.qvk", std::string(40, 'T')));
  MapPropertiesBlock p;
  std::memcpy(&p, maptest::ReadMembers("m.qvk")[1].bytes.data(), sizeof p);
  // The title is read up to its first zero byte, so 40 letters must come back as 31 with a
  // terminator right behind them.
  EXPECT_EQ(std::string(p.title), std::string(31, 'T'));
}

TEST_F(MapFileTest, AGamesSavedGameLoadsWithLatticesToDerive) {
  MapMemberOwnersReset();  // the game's form: four-byte placeholders
  ASSERT_TRUE(SaveGame("game.sav", "Game"));
  // The fill value makes a write visible: a placeholder member must leave the table as it was and
  // report it as not read.
  std::memset(gBrushTable, 0xAB, sizeof gBrushTable);
  ASSERT_TRUE(LoadMapFile("game.sav", 0)) << MapFileError();
  EXPECT_FALSE(MapFileBrushRead());
  EXPECT_FALSE(MapFileHillRead());
  EXPECT_EQ(gBrushTable[1000], 0xAB);
}

TEST_F(MapFileTest, RefusedFilesChangeNothing) {
  ASSERT_TRUE(SaveMapFile("good.qvk", "Good"));
  std::vector<Member> members = maptest::ReadMembers("good.qvk");
  // Each case breaks one thing in an otherwise good file. The doodad word is 14 * 4 = 56 in the
  // low byte with 3 in the next, 0x338; 55 is the highest low byte that still loads with that 3.
  struct Case {
    const char* what;
    void (*breakIt)(std::vector<Member>&);
  } cases[] = {
      {"a brush member above its table", [](std::vector<Member>& m) { m[15].bytes += "x"; }},
      {"a hill member between placeholder and table", [](std::vector<Member>& m) { m[16].bytes.resize(100); }},
      {"a properties member above its block", [](std::vector<Member>& m) { m[1].bytes += "xx"; }},
      {"version 150", [](std::vector<Member>& m) { m[0].bytes[4] = static_cast<char>(150); }},
      {"a doodad numbered past the tile set", [](std::vector<Member>& m) { PutObject(m, 5, (14 * 4) | 3u << 8); }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one breakage does not carry over into the next.
    std::vector<Member> broken = members;
    c.breakIt(broken);
    dir_.Write("bad.qvk", maptest::BuildContainer(broken));
    // The world in memory differs from the one in the file, so a load that wrote some blocks
    // before refusing would change the hash.
    maptest::MapTestWorld(40, 40, 3);
    const uint64_t before = EditorWorldHash();
    EXPECT_FALSE(LoadMapFile("bad.qvk", 0)) << c.what;
    EXPECT_NE(MapFileError().find("bad.qvk"), std::string::npos) << c.what;
    EXPECT_EQ(EditorWorldHash(), before) << c.what;
  }
}

TEST_F(MapFileTest, TheTileSetsLastDoodadAndOtherKindsPastItLoad) {
  ASSERT_TRUE(SaveMapFile("good.qvk", "Good"));
  std::vector<Member> members = maptest::ReadMembers("good.qvk");
  // The low byte is 13 * 4 + 3 = 55, one below the refused 56.
  PutObject(members, 5, (13 * 4 + 3) | 3u << 8);
  // With 1 instead of 3 in the second byte, a low byte of 200 is accepted: the limit holds for
  // doodads only.
  PutObject(members, 6, 200 | 1u << 8);
  dir_.Write("edge.qvk", maptest::BuildContainer(members));
  EXPECT_TRUE(LoadMapFile("edge.qvk", 0)) << MapFileError();
}

TEST_F(MapFileTest, TheDocumentsCheckOfMemberZero) {
  ASSERT_TRUE(SaveMapFile("good.qvk", "Good"));
  std::vector<Member> members = maptest::ReadMembers("good.qvk");
  std::vector<Member> old = members;
  // Byte 4 carries the version, while byte 0 belongs to the opening letters. Changing one or the
  // other separates a map of another version from a file that is no map.
  old[0].bytes[4] = static_cast<char>(150);
  dir_.Write("old.qvk", maptest::BuildContainer(old));
  std::vector<Member> alien = members;
  alien[0].bytes[0] = 'X';
  dir_.Write("alien.qvk", maptest::BuildContainer(alien));
  dir_.Write("empty.qvk", "");
  // An empty file and one that does not exist give the same answer, kNoMember.
  const struct {
    const char* file;
    MapFileCheck expected;
  } cases[] = {{"good.qvk", MapFileCheck::kOk},        {"old.qvk", MapFileCheck::kOtherVersion},
               {"alien.qvk", MapFileCheck::kNotAMap},  {"empty.qvk", MapFileCheck::kNoMember},
               {"none.qvk", MapFileCheck::kNoMember}};
  for (const auto& c : cases) EXPECT_EQ(CheckMapFile(c.file), c.expected) << c.file;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The two conditions are nested because a compiler without __has_feature could not parse both on
// one line. Where the macro stays undefined it counts as 0 and the allocation test is left out.
#define MAPTEST_ALLOCATION_HOOKS 1
#endif
#endif

#if MAPTEST_ALLOCATION_HOOKS
size_t gLargestAllocation = 0;
bool gWatchAllocations = false;
// Runs inside the allocator, so it must not allocate; it only keeps the largest size seen while
// the flag is set.
void NoteAllocation(const volatile void*, size_t size) {
  if (gWatchAllocations && size > gLargestAllocation) gLargestAllocation = size;
}
void NoteFree(const volatile void*) {}

// Member 0 of another size than the header is refused before anything of
// its declared size is allocated (a file may declare hundreds of megabytes).
TEST_F(MapFileTest, TheCheckAllocatesNothingOfAWrongSizedMemberZero) {
  ASSERT_TRUE(SaveMapFile("good.qvk", "Good"));
  std::vector<Member> members = maptest::ReadMembers("good.qvk");
  // Grows the member to 4 MiB, well above the 1 MiB limit checked below, so a buffer of the
  // declared size would be caught. The opening letters are then written again, leaving the size as
  // the reason for refusal.
  members[0].bytes.resize(4 << 20, 'x');
  std::memcpy(members[0].bytes.data(), "VORN", 4);
  dir_.Write("large.qvk", maptest::BuildContainer(members));
  // Static, so a repeated run in the same process does not install the hooks again; a result of 0
  // means they could not be installed.
  static const int installed = __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree);
  ASSERT_NE(installed, 0);
  gLargestAllocation = 0;
  // Watching covers the check alone, as building the large file above needs big buffers of its
  // own.
  gWatchAllocations = true;
  const MapFileCheck check = CheckMapFile("large.qvk");
  gWatchAllocations = false;
  EXPECT_EQ(check, MapFileCheck::kUnreadable);
  EXPECT_LT(gLargestAllocation, size_t{1} << 20);
}
#endif

// A map saved over its own file keeps its briefing videos and voice table,
// the videos stored inside the map among them: they are read out of the old
// file before the new one replaces it.
TEST_F(MapFileTest, SavingAMapOverItselfKeepsItsMedia) {
  ASSERT_TRUE(SaveMapFile("good.qvk", "Good")) << MapFileError();
  const std::vector<Member> members = maptest::ReadMembers("good.qvk");
  // The strings are built with explicit lengths because they contain zero bytes, at which a plain
  // literal would end.
  const struct {
    const char* what;
    std::string start, end;
  } cases[] = {
      {"no videos", std::string(1, '\0'), std::string(1, '\0')},
      {"stock videos", std::string("\x03\0\0\0", 4), std::string("\x07\0\0\0", 4)},
      {"videos stored in the map", std::string(300, 's'), std::string(2000, 'e')},
  };
  for (const auto& c : cases) {
    std::vector<Member> media = members;
    media[27].bytes = c.start;
    media[28].bytes = c.end;
    dir_.Write("m.qvk", maptest::BuildContainer(media));
    ASSERT_TRUE(LoadMapFile("m.qvk", 0)) << c.what << ": " << MapFileError();
    ASSERT_TRUE(SaveMapFile("m.qvk", "Good")) << c.what << ": " << MapFileError();
    const std::vector<Member> saved = maptest::ReadMembers("m.qvk");
    ASSERT_EQ(saved.size(), 30u) << c.what;
    EXPECT_EQ(saved[27].bytes, c.start) << c.what;
    EXPECT_EQ(saved[28].bytes, c.end) << c.what;
    EXPECT_EQ(saved[29].bytes, members[29].bytes) << c.what;
    // Loaded again, the map finds the same media.
    ASSERT_TRUE(LoadMapFile("m.qvk", 0)) << c.what << ": " << MapFileError();
    // Saved under another name, so the media have to come out of the file that was just saved over
    // itself.
    ASSERT_TRUE(SaveMapFile("again.qvk", "Good")) << c.what;
    const std::vector<Member> again = maptest::ReadMembers("again.qvk");
    for (size_t i = 27; i < 30; ++i) EXPECT_EQ(again[i].bytes, saved[i].bytes) << c.what << ", member " << i;
  }
}

TEST_F(MapFileTest, AFailedSaveKeepsTheOldFile) {
  ASSERT_TRUE(SaveMapFile("m.qvk", "Old"));
  const std::string old = File("m.qvk");
  plat::fs::ScopedFaults faults;
  // Makes the rename fail, so the test shows that a save which cannot put its new file in place
  // leaves the old bytes untouched.
  plat::fs::InjectRenameFailure();
  EXPECT_FALSE(SaveMapFile("m.qvk", "New"));
  EXPECT_NE(MapFileError().find("m.qvk"), std::string::npos);
  EXPECT_EQ(File("m.qvk"), old);
}

TEST_F(MapFileTest, StartLocationWarningListsPlayablePlayersWithout) {
  const struct {
    int32_t players;
    std::vector<int32_t> missing;
    const char* expected;
  } cases[] = {{2, {1}, "P1"}, {2, {0, 1}, "P0, P1"}, {2, {4}, ""}, {8, {}, ""}, {3, {0, 2}, "P0, P2"}};
  for (const auto& c : cases) {
    gScenarioBlock.playerCount = c.players;
    // Every player first gets a valid place, then the case's missing ones get -1, -1. Players
    // count from 0 and only those below playerCount are listed: with 2 players, a missing place
    // for player 4 gives an empty text.
    for (StartLocation& at : gPlayerSlots.startLocations) at = {64, 64};
    for (int32_t p : c.missing) gPlayerSlots.startLocations[p] = {-1, -1};
    EXPECT_EQ(MissingStartLocations(), c.expected);
  }
}

}  // namespace
