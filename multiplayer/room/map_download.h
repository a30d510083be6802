// The room's map download. A joiner looks for the host's map in "Maps" and
// in "Maps\DownLoad" (size and map time must match); without a match it asks
// the host for the file chunk by chunk and writes it into "Maps\DownLoad",
// reporting its progress to the room. The host answers each request with the
// chunk at the asked offset of its own map.
//
// Everything the host names is taken with care: only the last component of
// its path is used, it must be a map (".qvk"), and it is written and deleted
// only below "Maps\DownLoad". Chunks are taken only while downloading, at the
// file's current length and within the announced size, and a size beyond
// the largest map or the disk's free space is not downloaded at all.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "multiplayer/room/room_model.h"
#include "platform/fs/file.h"
#include "platform/fs/names.h"

inline constexpr uint32_t MAP_DOWNLOAD_TCP_CHUNK = 1024;
inline constexpr uint32_t MAP_DOWNLOAD_CHUNK_MAX = 4096;
inline constexpr uint32_t MAP_DOWNLOAD_STALL_MS = 30000;
inline constexpr uint32_t MAP_DOWNLOAD_TEXT_WRITE_FAILED = 76;
inline constexpr uint32_t MAP_DOWNLOAD_TEXT_PENDING = 24, MAP_DOWNLOAD_TEXT_PENDING_END = 27;
inline constexpr uint32_t MAP_DOWNLOAD_TEXT_STALLED = 26;
inline constexpr uint32_t MAP_DOWNLOAD_COLOUR_WAIT = 0x0AFAFA, MAP_DOWNLOAD_COLOUR_ERROR = 0x1414FA;

enum class MapDownloadState : uint8_t { kUnchecked, kPresent, kDownloading };

// True when the map file `name` (below the game folder) has `size` bytes and
// carries `mapTime` in its header.
bool MapFileMatches(std::string_view name, uint32_t size, const uint8_t (&mapTime)[8],
                    plat::fs::Origin origin = plat::fs::Origin::kOutside);

// The download's name for the host's map path: "Maps\DownLoad\" and its last
// component; empty when that is no map name.
std::string MapDownloadTarget(std::string_view hostPath);

class MapDownload {
 public:
  explicit MapDownload(RoomModel& room) : room_(room) {}

  // The room opened (the host) or the join was accepted (a joiner). False
  // when a message to the host could not be sent, or the host's map cannot
  // be taken at all (its name is no map): the player leaves.
  bool Begin(uint32_t nowMs);
  // Message 22 on a joiner: a chunk of the host's file at `offset`. False
  // when the file cannot be written: the player has been told to leave.
  bool OnChunk(uint32_t offset, std::span<const uint8_t> bytes, uint32_t nowMs);
  // Message 24 on the host: `offset` asked by `slot`, or -1 complete.
  void OnNext(uint32_t slot, uint32_t offset, uint32_t chunkCaps = 0);
  // The download has stalled when no chunk came for a while; true once.
  bool Stalled(uint32_t nowMs);
  // The player leaves the room: a partial file is deleted.
  void Leave();

  // The names of the connected players below the slot count whose download
  // is unfinished, joined with ", "; empty when none.
  std::string PendingNames() const;

  MapDownloadState State() const { return state_; }
  int64_t Received() const { return received_; }
  const std::string& Path() const { return path_; }
  static uint32_t Percent(uint64_t offset, uint64_t size) {
    return size == 0 ? 100 : static_cast<uint32_t>(offset * 100 / size);
  }

 private:
  void Complete();
  uint32_t ChunkSize(uint32_t offset, uint32_t caps) const;

  RoomModel& room_;
  MapDownloadState state_ = MapDownloadState::kUnchecked;
  int64_t received_ = 0;
  std::string path_;
  uint32_t lastChunkMs_ = 0;
  // Kept open between chunks: the file being written, and on the host its
  // own map.
  plat::fs::File target_, source_;
};
