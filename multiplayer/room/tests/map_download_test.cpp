/*
 * Drives a map download between a host and a joiner in one process, whose messages wait in a queue
 * until Pump delivers them. Open stores the map in the host's folder, describes it to both rooms
 * and begins the host's side; the joiner is begun by each test that needs it. What the joiner
 * asked for is read back with Sent, which sees delivered messages only, so a test pumps before it
 * looks. Download calls that touch files without going through Begin or Pump need a
 * ScopedGameFolder for that machine.
 */
#include "multiplayer/room/map_download.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "multiplayer/room/tests/map_download_fixture.h"
#include "multiplayer/room/tests/map_info_reader_fixture.h"

namespace {

using roomtest::TwoRooms;
using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

// Takes the place of the offset in the joiner's last MAP_NEXT, once it holds the map, whether
// downloaded or found in its own folder.
constexpr uint32_t kDone = 0xFFFFFFFF;
constexpr uint64_t kTime = 0x01DB4E2A'5C3F1200ull;  // a file time on a whole second

// Size and time must be those of the host's file, because a copy is judged by both. The time is
// stored low byte first: kTime gives 00 12 3F 5C 2A 4E DB 01.
MapInfo Describe(size_t size) {
  MapInfo m{};
  std::snprintf(m.path, sizeof m.path, "\\octagon.qvk");
  m.fileSize = static_cast<uint32_t>(size);
  for (int i = 0; i < 8; ++i) m.mapTime[i] = static_cast<uint8_t>(kTime >> (8 * i));
  return m;
}

// The size is a minimum: a map whose other members need more comes out longer. Pass another time
// for a copy that must not match Describe.
std::string MapOfSize(size_t size, uint64_t time = kTime) {
  roomtest::MapSpec spec;
  spec.mapTime = time;
  spec.padTo = size;
  return roomtest::MapFileBytes(spec);
}

class MapDownloadTest : public ::testing::Test {
 protected:
  void Open(uint32_t mode, const std::string& bytes) {
    map_ = bytes;
    // Described from the real length of the bytes, so the announced size is that of the host's
    // file. A second Open would replace the rooms and leave earlier references to them dangling.
    rooms_ = std::make_unique<TwoRooms>(mode, Describe(bytes.size()));
    rooms_->host.dir.Write("Maps/octagon.qvk", bytes);
    ASSERT_TRUE(rooms_->Begin(rooms_->host));
  }
  std::string JoinerFile() const { return rooms_->joiner.dir.Read("Maps/DownLoad/octagon.qvk"); }

  std::string map_;
  std::unique_ptr<TwoRooms> rooms_;
};

TEST_F(MapDownloadTest, WholeChunksOverTcpThenCompleteWithTheHostsTime) {
  const std::string bytes = MapOfSize(8 * 1024);
  ASSERT_EQ(bytes.size(), 8u * 1024);
  Open(1, bytes);
  TwoRooms& r = *rooms_;
  ASSERT_TRUE(r.Begin(r.joiner));
  EXPECT_EQ(r.joiner.download.State(), MapDownloadState::kDownloading);
  r.Pump();
  EXPECT_EQ(JoinerFile(), bytes);
  EXPECT_EQ(r.joiner.download.State(), MapDownloadState::kPresent);
  EXPECT_EQ(r.joiner.download.Received(), -1);
  Pairs asked = r.Sent(101, ROOM_MSG_MAP_NEXT);
  Pairs expected;
  // Slot 1 asks for 0, 1024 and so on up to 7168, each offset being the length its file has
  // reached, and then reports that it is done.
  for (uint32_t k = 0; k < 8; ++k) expected.push_back({1, k * 1024});
  expected.push_back({1, kDone});
  EXPECT_EQ(asked, expected);
  // Progress is that of each chunk's start: 100 only at completion.
  Pairs progress = r.Sent(101, ROOM_MSG_MAP_PROGRESS);
  ASSERT_EQ(progress.size(), 8u);
  // Chunk 1 starts at 1024 of 8192, 12.5 percent cut to 12; chunk 6 starts at 6144, exactly 75.
  // The last chunk starts at 87 percent but completes the file, so its entry is 100.
  EXPECT_EQ(progress[1].second, 12u);
  EXPECT_EQ(progress[6].second, 75u);
  EXPECT_EQ(progress[7].second, 100u);
  EXPECT_EQ(r.host.room.progress[1], 100u);
  // The downloaded copy carries the host's map time and now matches.
  const auto written = std::filesystem::last_write_time(r.joiner.dir / "Maps/DownLoad/octagon.qvk");
  const auto unix = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::file_clock::to_sys(written).time_since_epoch());
  // File times count 100-nanosecond steps from 1601, so dividing by 10000000 gives seconds, and
  // 11644473600 seconds lead from there to 1970.
  EXPECT_EQ(unix.count(), static_cast<int64_t>(kTime / 10000000) - 11644473600LL);
  ScopedGameFolder in(r.joiner.dir.path());
  EXPECT_TRUE(MapFileMatches("Maps\\DownLoad\\octagon.qvk", r.joiner.room.map.fileSize, r.joiner.room.map.mapTime));
}

TEST_F(MapDownloadTest, LocalNetworkChunksFollowTheCarriersLimit) {
  Open(3, MapOfSize(10000));
  TwoRooms& r = *rooms_;
  // The host's limit is passed on with each ask, so setting it after Open is early enough. 10000
  // bytes then go as three chunks of 3000 and one of 1000.
  r.host.caps = 3000;
  ASSERT_TRUE(r.Begin(r.joiner));
  r.Pump();
  EXPECT_EQ(JoinerFile(), map_);
  EXPECT_EQ(r.Sent(101, ROOM_MSG_MAP_NEXT), (Pairs{{1, 0}, {1, 3000}, {1, 6000}, {1, 9000}, {1, kDone}}));

  TwoRooms big(3, Describe(map_.size()));
  big.host.dir.Write("Maps/octagon.qvk", map_);
  ASSERT_TRUE(big.Begin(big.host));
  big.host.caps = 9000;  // never above 4096
  ASSERT_TRUE(big.Begin(big.joiner));
  big.Pump();
  // The limit of 9000 is cut to 4096, which leaves 1808 bytes for the third chunk.
  EXPECT_EQ(big.Sent(101, ROOM_MSG_MAP_NEXT), (Pairs{{1, 0}, {1, 4096}, {1, 8192}, {1, kDone}}));
}

TEST_F(MapDownloadTest, AMatchingCopyIsUsedAndASameSizeCopyOfAnotherTimeIsNot) {
  Open(1, MapOfSize(4096));
  TwoRooms& r = *rooms_;
  // Same size but one second older, so the time alone tells the two apart.
  const std::string older = MapOfSize(4096, kTime - 10000000);
  r.joiner.dir.Write("Maps/octagon.qvk", older);
  ASSERT_TRUE(r.Begin(r.joiner));
  EXPECT_EQ(r.joiner.download.State(), MapDownloadState::kDownloading);
  r.Pump();
  EXPECT_EQ(JoinerFile(), map_);
  EXPECT_EQ(r.joiner.dir.Read("Maps/octagon.qvk"), older);  // the own map is never written

  TwoRooms again(1, Describe(map_.size()));
  again.joiner.dir.Write("Maps/octagon.qvk", map_);
  ASSERT_TRUE(again.Begin(again.joiner));
  EXPECT_EQ(again.joiner.download.State(), MapDownloadState::kPresent);
  EXPECT_EQ(again.joiner.download.Path(), "Maps\\octagon.qvk");
  // Begin has already queued the done message, but it is not in the log until it is delivered.
  EXPECT_EQ(again.Sent(101, ROOM_MSG_MAP_NEXT), Pairs{});
  again.Pump();
  EXPECT_EQ(again.Sent(101, ROOM_MSG_MAP_NEXT), (Pairs{{1, kDone}}));
}

TEST_F(MapDownloadTest, LeavingDeletesThePartialFile) {
  Open(1, MapOfSize(8192));
  TwoRooms& r = *rooms_;
  ASSERT_TRUE(r.Begin(r.joiner));
  // The whole map takes eight asks and eight chunks, so four messages are sure to leave it
  // unfinished.
  r.Pump(4);
  ASSERT_TRUE(std::filesystem::exists(r.joiner.dir / "Maps/DownLoad/octagon.qvk"));
  EXPECT_EQ(r.joiner.download.PendingNames(), "Jo");
  {
    // Leave deletes the file in the game folder set at that moment, so the joiner's folder must be
    // in force during the call.
    ScopedGameFolder in(r.joiner.dir.path());
    r.joiner.download.Leave();
  }
  EXPECT_FALSE(std::filesystem::exists(r.joiner.dir / "Maps/DownLoad/octagon.qvk"));
  EXPECT_EQ(r.joiner.download.State(), MapDownloadState::kUnchecked);
}

TEST_F(MapDownloadTest, PendingNamesTheUnfinishedConnectedPlayers) {
  Open(1, MapOfSize(4096));
  TwoRooms& r = *rooms_;
  r.host.room.info.slotCount = 4;
  r.host.room.players[2].record.connectionId = 102;
  std::snprintf(r.host.room.players[2].record.name, 32, "Kit");
  r.host.room.progress[1] = 40;
  // Anything below 100 is unfinished, even 99. Names come in slot order, joined by a comma and a
  // space.
  r.host.room.progress[2] = 99;
  r.host.room.progress[3] = 0;  // no player there
  EXPECT_EQ(r.host.download.PendingNames(), "Jo, Kit");
  r.host.room.progress[1] = r.host.room.progress[2] = 100;
  EXPECT_EQ(r.host.download.PendingNames(), "");
}

TEST_F(MapDownloadTest, AHostileHostWritesOnlyMapsIntoTheDownloadFolder) {
  // Only the part after the last backslash is kept, and it needs a name before a .qvk ending in
  // either case. An empty target means the path is refused.
  const struct {
    const char* hostPath;
    const char* target;
  } names[] = {
      {"\\Duel\\octagon.qvk", "Maps\\DownLoad\\octagon.qvk"},
      {"\\..\\..\\etc\\x.QVK", "Maps\\DownLoad\\x.QVK"},
      {"..\\..\\setup.ini", ""},
      {"\\Duel\\..", ""},
      {"\\", ""},
      {"\\.qvk", ""},
  };
  for (const auto& n : names) EXPECT_EQ(MapDownloadTarget(n.hostPath), n.target) << n.hostPath;

  Open(1, MapOfSize(4096));
  TwoRooms& r = *rooms_;
  std::snprintf(r.joiner.room.map.path, sizeof r.joiner.room.map.path, "\\..\\Vk7_19.qvc");
  EXPECT_FALSE(r.Begin(r.joiner));
  // The refusal comes before the folder is made, so a refused map leaves nothing on the disk.
  EXPECT_FALSE(std::filesystem::exists(r.joiner.dir / "Maps/DownLoad"));
  std::snprintf(r.joiner.room.map.path, sizeof r.joiner.room.map.path, "\\octagon.qvk");
  // No size: progress divides by it; a size no map has (up to 4 GB) would
  // fill the joiner's disk.
  for (const uint32_t size : {0u, (256u << 20) + 1, 0xFFFFFFFFu}) {
    r.joiner.room.map.fileSize = size;
    EXPECT_FALSE(r.Begin(r.joiner)) << size;
    EXPECT_FALSE(std::filesystem::exists(r.joiner.dir / "Maps/DownLoad")) << size;
  }
}

TEST_F(MapDownloadTest, ChunksOutOfPlaceOrUnaskedAreNotWritten) {
  Open(1, MapOfSize(4096));
  TwoRooms& r = *rooms_;
  ScopedGameFolder in(r.joiner.dir.path());
  const std::vector<uint8_t> chunk(1024, 0xAB);
  EXPECT_TRUE(r.joiner.download.OnChunk(0, chunk, 0));  // not downloading yet
  EXPECT_FALSE(std::filesystem::exists(r.joiner.dir / "Maps/DownLoad/octagon.qvk"));
  ASSERT_TRUE(r.joiner.download.Begin(0));
  // Drops the messages queued by both Begins, so that the asks logged later come from the chunks
  // below.
  r.wire.clear();
  r.joiner.download.OnChunk(512, chunk, 0);        // not at the file's length
  r.joiner.download.OnChunk(0, std::vector<uint8_t>(5000, 1), 0);  // above any chunk
  r.joiner.download.OnChunk(3584, chunk, 0);       // past the announced size
  EXPECT_EQ(r.joiner.dir.Read("Maps/DownLoad/octagon.qvk"), "");
  r.joiner.download.OnChunk(0, chunk, 0);
  EXPECT_EQ(r.joiner.download.Received(), 1024);
  // Every answer asks again for what the file holds.
  r.Pump();
  // The first ask answers the refused chunk at 512 and names offset 0, the length the file still
  // had.
  EXPECT_EQ(r.Sent(101, ROOM_MSG_MAP_NEXT).front(), (std::pair<uint32_t, uint32_t>{1, 0}));
}

TEST_F(MapDownloadTest, AStalledDownloadTimesOutOnce) {
  Open(1, MapOfSize(4096));
  TwoRooms& r = *rooms_;
  r.joiner.nowMs = 1000;
  ASSERT_TRUE(r.Begin(r.joiner));
  // No chunk arrives, so the time runs from Begin at 1000. The limit itself already counts as
  // stalled, and later calls return false, so a caller sees the stall once.
  EXPECT_FALSE(r.joiner.download.Stalled(1000 + MAP_DOWNLOAD_STALL_MS - 1));
  EXPECT_TRUE(r.joiner.download.Stalled(1000 + MAP_DOWNLOAD_STALL_MS));
  EXPECT_FALSE(r.joiner.download.Stalled(1000 + MAP_DOWNLOAD_STALL_MS + 1));
}

}  // namespace
