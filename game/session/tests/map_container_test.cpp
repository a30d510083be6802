/*
 * Saves worlds into archives, loads them again and checks that the result is the same world, or
 * that a refused load stops at the expected step. Many tests take a saved file apart into members,
 * change some of them, build a new archive and load that. Worlds are compared by a hash or by the
 * bytes of two saves. Calls into the rest of the game go to hooks that add a line to one shared
 * list, so the order of steps can be compared as text. Saving adds lines too, so a test clears the
 * list after the save that prepares it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/session/tests/map_file_fixture.h"
#include "w95_lib/archive/archive_writer.h"
#include "world/fog/fog_of_war.h"
#include "world/map/tests/doodad_fixture.h"
#include "world/map/tests/index_tileset.h"
#include "world/services/map_view.h"

namespace {

using archive_test::Member;
using namespace std::string_view_literals;

// The hooks and RecordingOwner write to the same list, so their entries stand in the true order of
// the calls.
std::vector<std::string> gCalls;

// Every call a load or save makes of the rest of the game, recorded by name.
void RecordHooks() {
  gCalls.clear();
  MapContainerHooks& h = gMapContainerHooks;
  h.tilesetStage = [](int32_t set, std::string&) {
    gCalls.push_back("tileset stage " + std::to_string(set));
    return true;
  };
  h.tilesetCommit = [] { gCalls.push_back("tileset commit"); };
  h.mediaReset = [] { gCalls.push_back("media reset"); };
  h.mediaSetMapPath = [](std::string_view p) { gCalls.push_back("media path " + std::string(p)); };
  h.mediaExtractToTemp = [](std::string_view p) {
    gCalls.push_back("media extract " + std::string(p));
    return true;
  };
  h.avatarProductionSetup = [] { gCalls.push_back("avatars"); };
  h.interfaceLoad = [](int32_t tribe) {
    gCalls.push_back("interface " + std::to_string(tribe));
    return true;
  };
  h.noteStoreCounts = [] { gCalls.push_back("store counts"); };
  h.interfaceLayout = [] { gCalls.push_back("layout"); };
  h.minimapBuild = [] { gCalls.push_back("minimap"); };
  h.animatedCellsClear = [] { gCalls.push_back("animated cells"); };
  h.viewSetup = [] { gCalls.push_back("view"); };
  h.selectionClear = [] { gCalls.push_back("selection"); };
  h.triggerStateClear = [] { gCalls.push_back("triggers"); };
  h.interfaceStateClear = [] { gCalls.push_back("interface state"); };
  // A fixed time gives two saves of one world the same bytes, and gives the stored time a known
  // value.
  h.fileTimeNow = [] { return uint64_t{0x01DB123456789ABCull}; };
}

class MapContainerTest : public maptest::MapFileFixture {
 protected:
  void SetUp() override {
    MapFileFixture::SetUp();
    // Comes last, so the list is empty when the body of a test begins.
    RecordHooks();
  }
  void TearDown() override {
    MapFileFixture::TearDown();
    FreeTileset();
    MapViewReset();
  }
};

TEST_F(MapContainerTest, WrittenFileHoldsTheThirtyMembersInOrder) {
  ASSERT_TRUE(SaveGame("Save\\_Vk7_03.sav", "Ford")) << MapContainerError();
  ASSERT_TRUE(std::filesystem::exists(dir_ / "Save" / "_Vk7_03.sav"));
  struct Expected {
    const char* name;
    uint32_t size;
    uint8_t method;
  };
  // The sizes are those before compression. The members of one or four bytes are stored with
  // method 0 and the others with method 2. The order is part of the format, since a load finds
  // members by their index.
  const Expected expected[MAP_MEMBER_COUNT] = {
      {"VK7", 117088, 2},      {"P_MAP", 368, 2},      {"P_SCENA", 10392, 2},   {"P_PLAYE", 884, 2},
      {"P_UB", 1360, 2},       {"TRIGGERS", 1607540, 2}, {"OBB", 86016, 2},     {"OBC", 950272, 2},
      {"OBI", 30720, 2},       {"AVATAR", 20240, 2},   {"MAP1", 262144, 2},     {"MAP2", 262144, 2},
      {"MAP3", 262144, 2},     {"BGI", 262144, 2},     {"FOGBGI", 262144, 2},   {"BRUSH", 4, 0},
      {"HILL", 4, 0},          {"FOGMAP3", 262144, 2}, {"VSBGI", 262144, 2},    {"AI", 40320, 2},
      {"US_FORCE", 272, 2},    {"US_UB", 35360, 2},    {"US_UPG", 72704, 2},    {"US_WEAPON", 4148, 2},
      {"US_MAGIC", 2392, 2},   {"RES2", 4, 0},         {"FORCES", 272, 2},      {"BRIFBIK_SRT", 1, 0},
      {"BRIFBIK_END", 1, 0},   {"DLG_MP3_INFO", 4, 0},
  };
  const std::string path = "Save\\_Vk7_03.sav";
  uint32_t stored = 0, unpacked = 0;
  // The call also leaves the header and the entry it read in gArchiveReader, so it has to come
  // before the checks that read them there, and once more for each index.
  ASSERT_TRUE(ArchiveEntrySizes(path, 0, &stored, &unpacked));
  // The capacity is larger than the 30 fixed members, which leaves room for voices added behind
  // them.
  EXPECT_EQ(gArchiveReader.Header().capacity, 50u);
  EXPECT_EQ(gArchiveReader.Header().usedCount, MAP_MEMBER_COUNT);
  for (uint32_t i = 0; i < MAP_MEMBER_COUNT; ++i) {
    ASSERT_TRUE(ArchiveEntrySizes(path, i, &stored, &unpacked));
    const ArchiveEntry& e = gArchiveReader.Entry();
    EXPECT_EQ(ArchiveEntryNameOf(e), expected[i].name) << i;
    EXPECT_EQ(e.unpackedSize, expected[i].size) << i;
    EXPECT_EQ(e.method, expected[i].method) << i;
    // Growth is checked in the member table: 20 for AVATAR and the two briefing members, 1 for AI
    // and 50 for the rest.
    EXPECT_EQ(kMapMembers[i].growth, i == 9 || i == 27 || i == 28 ? 20u : i == 19 ? 1u : 50u) << i;
  }
  const std::vector<Member> members = maptest::ReadMembers(path);
  EXPECT_EQ(members[15].bytes, std::string(4, '\0'));
  // The sv literal includes its zero byte, so this also checks that the title ends right after
  // "Ford".
  EXPECT_EQ(std::string_view(members[1].bytes).substr(0, 5), "Ford\0"sv);
  // The map time is the file-time clock's, little-endian at 116164.
  EXPECT_EQ(members[0].bytes.substr(116164, 8), std::string("\xBC\x9A\x78\x56\x34\x12\xDB\x01", 8));
  EXPECT_EQ(SaveSlotPath(0), "Save\\_Vk7_00.sav");
  EXPECT_EQ(SaveSlotPath(7), "Save\\_Vk7_07.sav");
}

TEST_F(MapContainerTest, SaveLoadSaveIsByteIdenticalAndTheWorldGoesOnAsItWas) {
  // The world reads the setup data's fog option, as the game binds it; the
  // game saved was played revealed.
  gWorldGameHooks.fogOption = SetupFogOption;
  ASSERT_EQ(FogOption(), 0u);
  gLocalGame = 1;
  gAlliedVictoryMask = 0x5;
  gViewX = 640;  // where the player looks: the load opens the game there
  gViewY = 352;
  ASSERT_TRUE(SaveGame("Save\\_Vk7_00.sav", "First")) << MapContainerError();
  // Taken after the save, so it holds the header as it stood once the file was written.
  const MapHeaderBlock before = gMapHeaderBlock;

  // Without another world in between, a load that did nothing would pass the comparisons below.
  maptest::MapTestWorld(200, 100, 40);  // a different world in force
  gLocalGame = 0;
  gCalls.clear();
  ASSERT_TRUE(LoadSavedGame("Save\\_Vk7_00.sav", 0)) << MapContainerError();
  EXPECT_EQ(gMapHeaderBlock.tick, before.tick);
  // Both generators have to continue from the saved state, or the next draws of the loaded game
  // would differ from those of the game that was saved.
  EXPECT_EQ(std::memcmp(&gMapHeaderBlock.gameRandom, &before.gameRandom, sizeof before.gameRandom), 0);
  EXPECT_EQ(std::memcmp(&gMapHeaderBlock.localRandom, &before.localRandom, sizeof before.localRandom), 0);
  EXPECT_EQ(gMapHeaderBlock.unitLive, before.unitLive);
  EXPECT_EQ(gMapHeaderBlock.unitFree, before.unitFree);
  EXPECT_EQ(gMapHeaderBlock.unitDying, before.unitDying);
  EXPECT_EQ(gLocalGame, 1u);
  EXPECT_EQ(gAlliedVictoryMask, 0x5u);
  EXPECT_EQ(gMapHeaderBlock.viewX, 640);
  EXPECT_EQ(gMapHeaderBlock.viewY, 352);
  EXPECT_EQ(gCurrentMap.path, "Save\\_Vk7_00.sav");
  EXPECT_EQ(FogOption(), 1u) << "a loaded game plays with fog of war";
  gWorldGameHooks.fogOption = nullptr;
  EXPECT_EQ(gMapProperties.width, 64);

  ASSERT_TRUE(SaveGame("Save\\_Vk7_01.sav", "First")) << MapContainerError();
  // The second file is written from the loaded world, so a field lost or changed by the load would
  // show here. The fog option differs between the two saves and leaves no trace in the files.
  EXPECT_TRUE(File("Save/_Vk7_00.sav") == File("Save/_Vk7_01.sav"));
}

TEST_F(MapContainerTest, LoadRunsItsStepsInOrder) {
  ASSERT_TRUE(SaveGame("m.qvk", "Steps"));
  gCalls.clear();
  ASSERT_TRUE(LoadSavedGame("m.qvk", 0));
  // Staging the tile set comes first, while a refusal can still leave the world as it was. The
  // steps after it belong to a load already accepted. The 2 is the tile set of the fixture's map
  // and the 1 is the local player's tribe.
  const std::vector<std::string> expected = {
      "tileset stage 2", "media reset", "tileset commit", "media path m.qvk", "avatars", "interface 1",
      "store counts",    "layout",         "minimap",     "animated cells",   "view",    "selection",
      "triggers",        "interface state"};
  EXPECT_EQ(gCalls, expected);

  // A refused interface fails the load after the world was committed.
  gMapContainerHooks.interfaceLoad = [](int32_t) { return false; };
  EXPECT_FALSE(LoadSavedGame("m.qvk", 0));
  EXPECT_NE(MapContainerError().find("interface of tribe 1"), std::string::npos) << MapContainerError();
}

TEST_F(MapContainerTest, EditorFormMapLoadsLikeASave) {
  ASSERT_TRUE(SaveGame("Maps\\game.qvk", "River"));
  // The hash is taken after a load, so the editor form is compared with another loaded world and
  // not with the world before saving.
  const uint64_t loadedFromSave = [&] {
    EXPECT_TRUE(LoadSavedGame("Maps\\game.qvk", 0));
    return maptest::WorldHash();
  }();
  std::vector<Member> members = maptest::ReadMembers("Maps\\game.qvk");
  // Both members are far larger than the four bytes of a save, and the second has another name.
  // The load accepts them, and their content does not reach the world that is hashed.
  members[15] = {"BRUSH", ARCHIVE_ZLIB, archive_test::NoiseBytes(1115136, 3)};
  members[16] = {"HILL_BRUSH", ARCHIVE_ZLIB, archive_test::NoiseBytes(34848, 4)};
  dir_.Write("Maps/editor.qvk", maptest::BuildContainer(members));
  maptest::MapTestWorld(100, 80, 12);  // another world in force
  // The map in force differs in its path only.
  ASSERT_TRUE(LoadSavedGame("Maps\\editor.qvk", 0)) << MapContainerError();
  gCurrentMap.path = "Maps\\game.qvk";
  EXPECT_EQ(maptest::WorldHash(), loadedFromSave);
}

TEST_F(MapContainerTest, FirstMemberShiftsTheIndexedMembers) {
  ASSERT_TRUE(SaveGame("m.qvk", "Shifted"));
  ASSERT_TRUE(LoadSavedGame("m.qvk", 0));
  // The hash takes in the map in force, whose path and first index differ between the two loads.
  // Clearing it on both sides leaves the world itself to compare.
  gCurrentMap = {};
  const uint64_t expected = maptest::WorldHash();
  // Members 0-19 from index 2 on; 20 on stay at their own indexes, where the
  // override tables now find blocks of other sizes and fall back to the
  // defaults.
  const std::vector<Member> members = maptest::ReadMembers("m.qvk");
  std::vector<Member> shifted = {{"X", 0, "x"}, {"Y", 0, "y"}};
  // Two fillers and 20 members take indexes 0 to 21, four copies of the 4-byte member 25 take 22
  // to 25, and the last four members keep their places: 2 + 20 + 4 + 4 = 30. Index 20 now holds
  // VSBGI with 262144 bytes, where a table of 272 is expected.
  shifted.insert(shifted.end(), members.begin(), members.begin() + 20);
  for (int i = 0; i < 4; ++i) shifted.push_back(members[25]);
  shifted.insert(shifted.end(), members.begin() + 26, members.end());
  ASSERT_EQ(shifted.size(), 30u);
  dir_.Write("shifted.qvk", maptest::BuildContainer(shifted));
  maptest::MapTestWorld(100, 80, 12);
  ASSERT_TRUE(LoadSavedGame("shifted.qvk", 2)) << MapContainerError();
  EXPECT_EQ(gCurrentMap.first, 2u);
  gCurrentMap = {};
  EXPECT_EQ(maptest::WorldHash(), expected);
}

TEST_F(MapContainerTest, LocalPlayerComesFromTheRoomTheBlockOrTheReplay) {
  gPlayerSlots.tribes[1] = 7;  // a tribe out of range counts as 0
  ASSERT_TRUE(SaveGame("m.qvk", "Slots"));
  struct Case {
    const char* what;
    bool multiplayer;
    uint32_t localGame;
    int32_t replayTribe;
    uint32_t slot, tribe;
    bool roomCleared;
  };
  // The block was saved with slot 1, and the loop below puts slot 5 with tribe 2 in place before
  // each load. The slot that comes out therefore tells which source was used.
  const Case cases[] = {
      {"a saved game: the block's slot, its tribe read as 0", false, 0, -1, 1, 0, true},
      {"a network game: the room's slot and tribe", true, 0, -1, 5, 2, false},
      {"a local game: the room's slot and tribe", false, 1, -1, 5, 2, false},
      {"a replay: the block's slot, the replay's tribe", false, 0, 3, 1, 3, true},
      {"a replay's tribe out of range", false, 0, 9, 1, 0, true},
  };
  // Static, because the hooks below cannot capture the case they serve.
  static bool multiplayer;
  static int32_t replayTribe;
  gMapContainerHooks.multiplayerGame = [] { return multiplayer; };
  gMapContainerHooks.replayTribe = [] { return replayTribe; };
  for (const Case& c : cases) {
    multiplayer = c.multiplayer;
    replayTribe = c.replayTribe;
    // A load writes to the slots and may clear the room, so each case sets them again.
    gLocalGame = c.localGame;
    gPlayerSlots.userPlayer = 5;
    gPlayerSlots.tribes[5] = 2;
    gRoomSettings.gameType = 3;
    ASSERT_TRUE(LoadSavedGame("m.qvk", 0)) << c.what << ": " << MapContainerError();
    EXPECT_EQ(gPlayerSlots.userPlayer, c.slot) << c.what;
    EXPECT_EQ(gPlayerSlots.tribes[c.slot], static_cast<int32_t>(c.tribe)) << c.what;
    // The room settings are cleared when the slot comes from the block and kept when it comes from
    // the room, which the game type of 3 makes visible.
    EXPECT_EQ(gRoomSettings.gameType, c.roomCleared ? 0u : 3u) << c.what;
    EXPECT_EQ(gLocalGame, c.localGame) << c.what;
  }
}

TEST_F(MapContainerTest, BlockLocalGameFlagTurnsTheGameLocal) {
  gLocalGame = 1;
  ASSERT_TRUE(SaveGame("m.qvk", "Local"));
  // With 0 in memory, a 1 after the load can come only from the file. The reverse does not hold: a
  // block without the flag leaves a game that is already local as it is.
  gLocalGame = 0;
  ASSERT_TRUE(LoadSavedGame("m.qvk", 0));
  EXPECT_EQ(gLocalGame, 1u);
  EXPECT_EQ(gMapHeaderBlock.localGame, 1u);
}

TEST_F(MapContainerTest, ShortTriggersLoadOverANewBlockAndShortAvatarsAndAiWithTheRestZero) {
  ASSERT_TRUE(SaveGame("m.qvk", "Short"));
  std::vector<Member> members = maptest::ReadMembers("m.qvk");
  // 100 bytes of 1607540, then 1012 of 20240 for the avatars and none of 40320 for AI. The load
  // has to accept each of these lengths and fill in the rest.
  members[5].bytes = std::string(100, '\x11');
  members[9].bytes = std::string(1012, '\x22');
  members[19].bytes = "";
  dir_.Write("short.qvk", maptest::BuildContainer(members));
  ASSERT_TRUE(LoadSavedGame("short.qvk", 0)) << MapContainerError();
  const std::string_view triggers = MapKeptBlock(MAP_MEMBER_TRIGGERS);
  ASSERT_EQ(triggers.size(), 1607540u);
  EXPECT_EQ(triggers.substr(0, 100), std::string(100, '\x11'));
  // The rest as a new map has it: every trigger enabled, all else zero.
  std::string rest(1607540, '\0');
  // The triggers start at 26484 and take 1544 bytes each, with the enabled mark in byte 3. The
  // 1024 of them end at 26484 + 1024 * 1544 = 1607540, exactly the end of the block.
  for (size_t i = 0; i < 1024; ++i) rest[26484 + i * 1544 + 3] = 1;
  EXPECT_EQ(triggers.substr(100), std::string_view(rest).substr(100));
  // The slice crosses the end of the 1012 bytes supplied: 12 bytes of data, then 8 zeros.
  EXPECT_EQ(MapKeptBlock(MAP_MEMBER_AVATARS).substr(1000, 20), std::string(12, '\x22') + std::string(8, '\0'));
  EXPECT_EQ(MapKeptBlock(MAP_MEMBER_AI), std::string(40320, '\0'));
}

TEST_F(MapContainerTest, MediaAreReadFromTheMapAndWrittenIntoTheSave) {
  ASSERT_TRUE(SaveGame("m.qvk", "Media"));
  std::vector<Member> members = maptest::ReadMembers("m.qvk");
  members[27] = {"intro.bik", 0, archive_test::NoiseBytes(5000, 9)};
  members[28] = {"BRIFBIK_END", 0, std::string("\x05\0\0\0", 4)};
  // A four-byte count and one record of 268 bytes. The file name starts at 8, and the index of the
  // voice's member in that file is in the record's last four bytes, at 4 + 264.
  std::string voices(4 + 268, '\0');
  voices[0] = 1;
  voices[4] = 2;
  std::memcpy(voices.data() + 8, "elsewhere.qvk", 13);
  // The index 77 and the name elsewhere.qvk both have to be replaced on saving. The voice becomes
  // the first member behind the 30 fixed ones, so its new index is 30.
  voices[4 + 264] = 77;
  members[29].bytes = voices;
  members.push_back({"voice1.mp3", 0, archive_test::NoiseBytes(3000, 10)});
  members.push_back({"Replay", 2, "a replay's own member"});
  dir_.Write("media.qvk", maptest::BuildContainer(members));
  ASSERT_TRUE(LoadSavedGame("media.qvk", 0)) << MapContainerError();
  ASSERT_TRUE(SaveGame("again.qvk", "Media"));
  const std::vector<Member> again = maptest::ReadMembers("again.qvk");
  ASSERT_EQ(again.size(), 31u);  // the replay's member stays behind
  // The stored start video and the voice are copied from the map, named
  // after it; the stock end video keeps its key; the voice is named as a
  // member of the file the save became.
  std::string written(4 + 268, '\0');
  written[0] = 1;
  written[4] = 2;
  std::memcpy(written.data() + 8, "again.qvk", 9);
  written[4 + 264] = 30;
  const Member expected[] = {{"media.qvk", 0, members[27].bytes}, members[28], {"DLG_MP3_INFO", 0, written},
                             {"media.qvk", 0, members[30].bytes}};
  // The expected list starts at member 27, hence i - 27. Method 0 is required of all four, so none
  // of them is compressed.
  for (uint32_t i = 27; i < 31; ++i) {
    EXPECT_EQ(again[i].name, expected[i - 27].name) << i;
    EXPECT_EQ(again[i].bytes, expected[i - 27].bytes) << i;
    EXPECT_EQ(again[i].method, 0) << i;
  }
  // The extraction names the new file and is the last call of the save.
  EXPECT_EQ(gCalls.back(), "media extract again.qvk");
}

// An owner that records its calls, standing in for the effect and map-object
// pools' owners.
class RecordingOwner : public MapMemberOwner {
 public:
  // With refuse set, Stage still reads its block and then fails, so the load is turned down after
  // the owner already holds data.
  explicit RecordingOwner(uint32_t member, bool refuse = false) : member_(member), refuse_(refuse) {}
  // Copies the block into the owner's own buffer and records effectFree from the header it is
  // handed, which shows that the header is available while the blocks are being staged. The buffer
  // gets its full size before the read, because ReadBlock writes into it.
  bool Stage(const MapStageView& view, std::string& reason) override {
    const MapMember& m = kMapMembers[member_];
    bytes_.assign(m.size, 0);
    gCalls.push_back(std::string("stage ") + m.name + " heads " + std::to_string(view.header.effectFree));
    if (!view.source.ReadBlock(view.source.Indexed(member_), m.name, bytes_.data(), m.size, true, reason)) return false;
    if (refuse_) reason = std::string(m.name) + " links are broken";
    return !refuse_;
  }
  // The data was read and judged in Stage, so nothing is left here that could fail.
  void Commit() override { gCalls.push_back(std::string("commit ") + kMapMembers[member_].name); }
  void Discard() override { gCalls.push_back(std::string("discard ") + kMapMembers[member_].name); }
  // Writes back the bytes that Stage read. Finding them unchanged in a new save shows that the
  // block passed through the owner both ways.
  bool Write(std::string_view path) override {
    gCalls.push_back(std::string("write ") + kMapMembers[member_].name);
    const MapMember& m = kMapMembers[member_];
    return ArchiveAddEntry(path, m.name, bytes_.data(), m.size, m.growth, m.method);
  }
  std::vector<uint8_t> bytes_;

 private:
  uint32_t member_;
  bool refuse_;
};

TEST_F(MapContainerTest, OwnersAreStagedCommittedDiscardedAndWrittenInTurn) {
  // Saved with the header, so both owners have to report 168 when they stage.
  gMapHeaderBlock.effectFree = 168;
  ASSERT_TRUE(SaveGame("m.qvk", "Pools"));
  std::vector<Member> members = maptest::ReadMembers("m.qvk");
  // Members 6 and 8 are OBB and OBI. Noise makes their bytes recognisable after the load and in
  // the next save.
  members[6].bytes = archive_test::NoiseBytes(86016, 21);
  members[8].bytes = archive_test::NoiseBytes(30720, 22);
  dir_.Write("pools.qvk", maptest::BuildContainer(members));

  RecordingOwner effects(MAP_MEMBER_EFFECTS), objects(MAP_MEMBER_MAP_OBJECTS);
  gMapMemberOwners.effects = &effects;
  gMapMemberOwners.mapObjects = &objects;
  gCalls.clear();
  ASSERT_TRUE(LoadSavedGame("pools.qvk", 0)) << MapContainerError();
  // Both owners stage before the tile set does. They commit only after the media reset, again
  // effects first, so a refusal at any staging step comes before the first commit.
  EXPECT_EQ(std::vector<std::string>(gCalls.begin(), gCalls.begin() + 4),
            (std::vector<std::string>{"stage OBB heads 168", "stage OBI heads 168", "tileset stage 2", "media reset"}));
  EXPECT_EQ(gCalls[4], "commit OBB");
  EXPECT_EQ(gCalls[5], "commit OBI");
  EXPECT_EQ(std::string(effects.bytes_.begin(), effects.bytes_.end()), members[6].bytes);
  gCalls.clear();
  ASSERT_TRUE(SaveGame("out.qvk", "Pools"));
  EXPECT_EQ(std::vector<std::string>(gCalls.begin() + 1, gCalls.end()),
            (std::vector<std::string>{"write OBB", "write OBI"}));
  EXPECT_EQ(maptest::ReadMembers("out.qvk")[8].bytes, members[8].bytes);

  // An owner that refuses its block: every owner staged so far is
  // discarded and the world stays as it was.
  RecordingOwner refusing(MAP_MEMBER_MAP_OBJECTS, true);
  // Only the second owner is exchanged. Both receive Discard, the refusing one included, so an
  // owner has to cope with Discard after its own Stage has failed.
  gMapMemberOwners.mapObjects = &refusing;
  const uint64_t before = maptest::WorldHash();
  gCalls.clear();
  EXPECT_FALSE(LoadSavedGame("pools.qvk", 0));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"stage OBB heads 168", "stage OBI heads 168", "discard OBB", "discard OBI"}));
  EXPECT_EQ(maptest::WorldHash(), before);
  EXPECT_NE(MapContainerError().find("pools.qvk: OBI links are broken"), std::string::npos) << MapContainerError();
  // The owners are locals of this test, so the global pointers to them have to be dropped before
  // they are destroyed.
  MapMemberOwnersReset();
}

TEST_F(MapContainerTest, TitleIsCutToThirtyOneBytesOnACharacterBoundary) {
  const std::string hangul = "\xB0\xA1";  // one two-byte character
  // After 30 letters the 31st byte would be half a character, so the whole character is dropped.
  // With 29 letters both of its bytes fit exactly, 29 + 2 = 31.
  std::string title = std::string(30, 'a') + hangul + "tail";
  ASSERT_TRUE(SaveGame("m.qvk", title));
  EXPECT_EQ(std::string(gMapProperties.title), std::string(30, 'a'));
  title = std::string(29, 'b') + hangul + "tail";
  ASSERT_TRUE(SaveGame("m.qvk", title));
  EXPECT_EQ(std::string(gMapProperties.title), std::string(29, 'b') + hangul);
}

TEST_F(MapContainerTest, RealTileSetIsStagedAndCommitted) {
  // Removes the recording hooks and empties the tile set and both stores, so what is found in them
  // afterwards came from this load.
  MapContainerHooksReset();
  SpriteStoreClear();
  PaletteStoreReset();
  FreeTileset();
  gMapProperties.tileSet = 0;
  const std::vector<uint8_t> tiles = maptest::IndexTileMember(TILESET_MIN_TILES);
  // Set 0 is read from this archive: the tile member goes in first and the doodads follow it in
  // order.
  ASSERT_TRUE(ArchiveAddEntry("VK7_03.QVC", "tiles", tiles.data(), static_cast<uint32_t>(tiles.size()), 100, 2));
  for (int d = 0; d < TILESET_DOODADS; ++d) {
    const std::string bytes = maptest::TestDoodadFile(d);
    ASSERT_TRUE(ArchiveAddEntry("VK7_03.QVC", "doodad", bytes.data(), static_cast<uint32_t>(bytes.size()), 100, 2));
  }
  ASSERT_TRUE(SaveGame("m.qvk", "Tiles"));
  ASSERT_TRUE(LoadSavedGame("m.qvk", 0)) << MapContainerError();
  EXPECT_EQ(gTileset.set, 0);
  EXPECT_EQ(gTileset.tileCount, TILESET_MIN_TILES);
  EXPECT_GT(gTileset.decorationSpriteCount, 0);

  // A map whose tile set does not load leaves the set, the stores and the
  // world as they were.
  std::vector<Member> members = maptest::ReadMembers("m.qvk");
  // Member 1 holds the map properties. Only the tile set number changes, to one for which this
  // test has written no archive, so staging fails before anything is committed.
  MapPropertiesBlock p = plat::LoadRecordAt<MapPropertiesBlock>(members[1].bytes.data());
  p.tileSet = 3;
  plat::StoreRecord(members[1].bytes.data(), p);
  dir_.Write("other.qvk", maptest::BuildContainer(members));
  const uint64_t before = maptest::WorldHash();
  EXPECT_FALSE(LoadSavedGame("other.qvk", 0));
  EXPECT_NE(MapContainerError().find("tile set 3"), std::string::npos) << MapContainerError();
  EXPECT_EQ(maptest::WorldHash(), before);
  SpriteStoreClear();
  PaletteStoreReset();
}

}  // namespace
