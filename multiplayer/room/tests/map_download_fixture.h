// Two machines of a room, each with its own game folder, whose messages are
// queued and delivered when the test pumps; their views hand the map
// download's messages to each machine's download.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "multiplayer/room/map_download.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"
#include "multiplayer/room/room_quiet_view.h"

namespace roomtest {

struct Wire {
  uint32_t from;
  std::vector<uint8_t> bytes;
};

struct Side : RoomQuietView, RoomCarrier {
  explicit Side(uint32_t id, std::deque<Wire>& wire) : id(id), wire(wire) {}
  int32_t Send(uint32_t, uint32_t, const uint8_t* data, uint32_t size) override {
    wire.push_back({id, std::vector<uint8_t>(data, data + size)});
    return static_cast<int32_t>(size);
  }
  void RowRefresh(uint32_t) override {}
  void MapChunk(uint32_t offset, std::span<const uint8_t> bytes) override { download.OnChunk(offset, bytes, nowMs); }
  void MapNext(uint32_t slot, uint32_t offset) override { download.OnNext(slot, offset, caps); }
  void MapProgress(uint32_t, uint32_t) override {}
  void Box(uint32_t, const std::string& text) override { boxes.push_back(text); }
  void Leave() override { ++leaves; }

  uint32_t id;
  std::deque<Wire>& wire;
  testsupport::TempGameDir dir;
  RoomModel room{*this, *this};
  MapDownload download{room};
  uint32_t caps = 0, nowMs = 0;
  std::vector<std::string> boxes;
  int leaves = 0;
};

// A host (slot 0, id 100) and a seated joiner (slot 1, id 101) of `map`.
struct TwoRooms {
  explicit TwoRooms(uint32_t mode, const MapInfo& map) {
    for (Side* s : {&host, &joiner}) {
      s->room.mode = mode;
      s->room.hostId = 100;
      s->room.map = map;
      s->room.info.slotCount = 2;
      s->room.seated = true;
      s->room.players[0].record.connectionId = 100;
      s->room.players[1].record.connectionId = 101;
      std::snprintf(s->room.players[0].record.name, 32, "Host");
      std::snprintf(s->room.players[1].record.name, 32, "Jo");
      s->room.progress = {100, 100, 100, 100, 100, 100, 100, 100};
    }
    host.room.ownId = 100;
    host.room.host = true;
    joiner.room.ownId = 101;
    joiner.room.ownSlot = 1;
  }
  Side& Other(uint32_t from) { return from == host.id ? joiner : host; }
  bool Begin(Side& s) {
    ScopedGameFolder in(s.dir.path());
    return s.download.Begin(s.nowMs);
  }
  // Delivers up to `most` messages; the log keeps what went.
  void Pump(size_t most = SIZE_MAX) {
    for (size_t n = 0; n < most && !wire.empty(); ++n) {
      Wire w = wire.front();
      wire.pop_front();
      log.push_back(w);
      Side& to = Other(w.from);
      ScopedGameFolder in(to.dir.path());
      to.room.Dispatch(w.from, w.bytes);
    }
  }
  // The (type, a, b) of each logged message of `type` from `from`.
  std::vector<std::pair<uint32_t, uint32_t>> Sent(uint32_t from, uint32_t type) const {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const Wire& w : log) {
      uint32_t f[5] = {};
      std::memcpy(f, w.bytes.data(), std::min<size_t>(sizeof f, w.bytes.size()));
      if (w.from == from && f[0] == ROOM_KIND_MESSAGE && f[1] == type) out.push_back({f[3], f[4]});
    }
    return out;
  }

  std::deque<Wire> wire;
  std::vector<Wire> log;
  Side host{100, wire};
  Side joiner{101, wire};
};

}  // namespace roomtest
