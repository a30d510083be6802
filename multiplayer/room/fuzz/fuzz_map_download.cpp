// A host's messages 22-24 into a joiner that downloads the map: whatever the
// host sends, the joiner writes one file only, below "Maps\DownLoad", never
// longer than the announced size, and reports progress of at most 100. The
// first two input bytes pick the announced size (in 64-byte steps); then
// each message is a two-byte length and that many bytes.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>

#include "multiplayer/room/map_download.h"
#include "testsupport/fuzz_folder.h"
#include "w95_lib/services/game_folder.h"
#include "multiplayer/room/room_quiet_view.h"

namespace {

using testsupport::FuzzCheck;

struct Joiner : RoomQuietView, RoomCarrier {
  int32_t Send(uint32_t, uint32_t, const uint8_t*, uint32_t size) override { return static_cast<int32_t>(size); }
  void RowRefresh(uint32_t slot) override { FuzzCheck(slot < ROOM_SLOT_COUNT); }
  void MapChunk(uint32_t offset, std::span<const uint8_t> bytes) override { download.OnChunk(offset, bytes, 0); }
  void MapProgress(uint32_t slot, uint32_t) override { FuzzCheck(slot < ROOM_SLOT_COUNT); }
  void MapNext(uint32_t, uint32_t) override {}
  void Box(uint32_t, const std::string&) override {}
  void Leave() override {}
  RoomModel room{*this, *this};
  MapDownload download{room};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const bool ready = [] {
    SetGameFolder(testsupport::FuzzFolder());
    return true;
  }();
  (void)ready;
  const std::filesystem::path& base = testsupport::FuzzFolder();
  std::error_code ignored;
  std::filesystem::remove_all(base / "Maps", ignored);

  Joiner j;
  RoomModel& room = j.room;
  room.mode = data[0] & 1 ? 1 : 3;
  room.ownId = 101;
  room.hostId = 100;
  room.ownSlot = 1;
  room.seated = true;
  room.info.slotCount = 2;
  room.players[0].record.connectionId = 100;
  room.players[1].record.connectionId = 101;
  room.map.fileSize = 64u * (1 + data[1]);
  std::memcpy(room.map.path, "\\octagon.qvk", 13);
  FuzzCheck(j.download.Begin(0));
  for (size_t at = 2; at + 2 <= size;) {
    const size_t n = std::min<size_t>(data[at] | data[at + 1] << 8, size - at - 2);
    room.Dispatch(100, std::span<const uint8_t>(data + at + 2, n));
    at += 2 + n;
    FuzzCheck(room.progress[1] <= 100);
  }
  size_t files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(base)) {
    if (!e.is_regular_file()) continue;
    ++files;
    FuzzCheck(e.path() == base / "Maps" / "DownLoad" / "octagon.qvk");
    FuzzCheck(e.file_size() <= room.map.fileSize);
  }
  FuzzCheck(files <= 1);
  return 0;
}
