// Small map files for the map reader, the Create Game window and the map
// download: the members the reader takes (header, properties, scenario,
// players), placeholders up to the forces, and the forces when asked for.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/session/scenario_block.h"
#include "w95_lib/archive/tests/archive_bytes.h"
#include "world/overrides/overrides.h"
#include "world/records/override_records.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"

namespace roomtest {

// The defaults describe a map the reader accepts, so a test changes just the field it is about.
struct MapSpec {
  char magic[5] = "VORN";
  uint32_t version = 151;
  uint32_t tileSet = 2;
  int32_t players = 4;
  int32_t width = 64, height = 48;
  uint32_t mark = 0;
  uint64_t mapTime = 0x01DB0000'12345678ull;
  int32_t unsetStart = -1;      // this player's start location is none
  int32_t types[8] = {0, 0, 0, 0, 0, 0, 0, 0};   // map controllers: 0 human, 1 computer
  int32_t tribes[8] = {4, 4, 4, 4, 4, 4, 4, 4};
  std::vector<ForceRecord> forces;  // empty: no forces member
  std::string title = "Octagon";
  size_t padTo = 0;  // a stored filler member makes the file at least this long
};

// Copies the record's memory as it stands, padding included, so T must be a plain record without
// pointers or owned members.
template <class T>
std::string Bytes(const T& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Builds the members in the order the reader expects and returns the archive's bytes; nothing is
// written to disk.
inline std::string MapFileBytes(const MapSpec& s) {
  auto header = std::make_unique<MapHeaderBlock>();
  // Clears the whole block, so fields not set below are zero in the file.
  std::memset(header.get(), 0, sizeof *header);
  std::memcpy(header->magic, s.magic, 4);
  header->version = s.version;
  // Low byte first, so that reading the eight bytes back on a little-endian machine gives mapTime
  // again.
  for (int i = 0; i < 8; ++i) header->mapTime[i] = static_cast<uint8_t>(s.mapTime >> (8 * i));
  MapPropertiesBlock properties{};
  std::snprintf(properties.title, sizeof properties.title, "%s", s.title.c_str());
  std::snprintf(properties.description, sizeof properties.description, "Eight sides, one river.");
  properties.tileSet = s.tileSet;
  properties.width = s.width;
  properties.height = s.height;
  properties.mapMark = s.mark;
  auto scenario = std::make_unique<ScenarioBlock>();
  std::memset(scenario.get(), 0, sizeof *scenario);
  scenario->playerCount = s.players;
  PlayerSetupBlock players{};
  for (int p = 0; p < 8; ++p) {
    players.types[p] = s.types[p];
    players.tribes[p] = s.tribes[p];
    // Player 1 starts at 48, 48, for example. Players beyond the count, and the one named by
    // unsetStart, get -1, -1, which stands for no start location.
    players.startLocations[p] = p < s.players && p != s.unsetStart ? StartLocation{32 * p + 16, 48} : StartLocation{-1, -1};
  }
  std::vector<archive_test::Member> members = {
      {"VK7", ARCHIVE_ZLIB, Bytes(*header)},
      {"P_MAP", ARCHIVE_ZLIB, Bytes(properties)},
      {"P_SCENA", ARCHIVE_ZLIB, Bytes(*scenario)},
      {"P_PLAYE", ARCHIVE_ZLIB, Bytes(players)},
  };
  // The forces must stand at index MAP_MEMBER_US_FORCE, so small placeholders fill the places
  // between the players and them. Without forces neither is added.
  if (!s.forces.empty()) {
    while (members.size() < MAP_MEMBER_US_FORCE) members.push_back({"PAD", ARCHIVE_STORED, std::string(4, '\0')});
    members.push_back({"US_FORCE", ARCHIVE_ZLIB,
                       std::string(reinterpret_cast<const char*>(s.forces.data()), s.forces.size() * sizeof(ForceRecord))});
  }
  std::string file = archive_test::BuildArchive(64, members);
  if (file.size() < s.padTo) {
    // The filler makes up the missing bytes, but its own entry in the archive adds some more. If a
    // file of 1000 bytes is to have 4096, the filler gets 3096 and the result is too long by that
    // entry.
    members.push_back({"FILL", ARCHIVE_STORED, std::string(s.padTo - file.size() - 0, 'x')});
    file = archive_test::BuildArchive(64, members);
    if (file.size() > s.padTo) {
      // Takes the excess off the filler. It is stored uncompressed, so each byte removed shortens
      // the file by one.
      members.back().bytes.resize(members.back().bytes.size() - (file.size() - s.padTo));
      file = archive_test::BuildArchive(64, members);
    }
  }
  return file;
}

// Bit p of members stands for player p: 0x3 holds players 0 and 1, 0xC players 2 and 3. A name too
// long for the field is cut.
inline ForceRecord Force(const char* name, uint32_t members) {
  ForceRecord f{};
  std::snprintf(f.name, sizeof f.name, "%s", name);
  f.members = members;
  return f;
}

}  // namespace roomtest
