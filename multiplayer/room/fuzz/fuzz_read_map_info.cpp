// Map files from outside through the map reader: whatever the bytes, the
// reader answers without reading outside its buffers, and what it accepts
// has this game's magic, version, a tile set of 0-5 and 1-8 players.
#include <cstdint>
#include <cstring>

#include "multiplayer/room/map_info_reader.h"
#include "testsupport/fuzz_folder.h"
#include "w95_lib/services/game_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using testsupport::FuzzCheck;
  static const bool ready = [] {
    SetGameFolder(testsupport::FuzzFolder());
    return true;
  }();
  (void)ready;
  testsupport::FuzzWriteFile(testsupport::FuzzFolder() / "map.qvk", testsupport::FuzzBytes(data, size));
  MapFileInfo info;
  MapFileInfoInit(info);
  MapInfoSetup setup;
  const bool ok = ReadMapInfo(info, "map.qvk", &setup, plat::fs::Origin::kOutside);
  FuzzCheck(info.busy == (ok ? 0 : 1));
  if (ok) {
    FuzzCheck(std::memcmp(info.head.magic, "VORN", 4) == 0 && info.head.version == 151);
    FuzzCheck(info.head.tileSet <= 5 && info.head.playerCount >= 1 && info.head.playerCount <= 8);
    FuzzCheck(info.fileSize == size);
  }
  return 0;
}
