// The owners of the container's members that the container does not hold as
// blocks of its own: the triggers, the effect and map-object pools, the
// avatars, the computer players' state, the scenario overrides and forces,
// and the map's media. A load stages every owner's members (read and checked,
// nothing in force changed), then commits every owner when all have passed,
// or discards every staged owner when one has not; a save asks each owner to
// write its members at their place in the member order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/names.h"
#include "w95_lib/archive/archive_reader.h"
#include "world/state/map_header_block.h"

// The container a load reads: its name, how the name resolves, the index of
// its first member and its directory's member count. The file is opened once,
// by Open, and its members are read from it for the rest of the load.
class MapContainerSource {
 public:
  MapContainerSource(std::string_view path, uint32_t first, plat::fs::Origin origin)
      : path_(path), first_(first), origin_(origin) {}

  // Reads the directory. False, with `reason`, when the file is not a
  // container this program can read.
  bool Open(std::string& reason);

  std::string_view Path() const { return path_; }
  plat::fs::Origin Origin() const { return origin_; }
  // The index of member N of the members read by index (0-19).
  uint32_t Indexed(uint32_t n) const { return first_ + n; }
  bool Has(uint32_t index) const { return index < used_; }

  // Reads member `index` (named `name` in messages) into `out`, which holds
  // `size` bytes: its unpacked size must be exactly `size` or, unless
  // `exact`, below it (the rest of `out` is then zero). The size the
  // directory claims is checked before anything is inflated.
  bool ReadBlock(uint32_t index, std::string_view name, void* out, uint32_t size, bool exact,
                 std::string& reason) const;
  // After a successful ReadBlock: how many bytes the member gave.
  uint32_t ReadSize() const;
  // Reads member `index` whole, with the name its slot carries.
  bool ReadWhole(uint32_t index, std::vector<uint8_t>& out, std::string& name, std::string& reason) const;

 private:
  std::string path_;
  uint32_t first_;
  plat::fs::Origin origin_;
  uint32_t used_ = 0;
  mutable ArchiveReader reader_;
};

// What an owner sees of a load: the container, and the header block as
// staged (the list heads of the pools live there).
struct MapStageView {
  const MapContainerSource& source;
  const MapHeaderBlock& header;
};

class MapMemberOwner {
 public:
  virtual ~MapMemberOwner() = default;
  // Reads and checks the owner's members into staging; nothing in force
  // changes. False, with `reason` naming the member and the fault.
  virtual bool Stage(const MapStageView& view, std::string& reason) = 0;
  // Puts the staged data in force. Cannot fail.
  virtual void Commit() = 0;
  // Forgets the staged data; what is in force stays as it was.
  virtual void Discard() = 0;
  // Appends the owner's members, in their order, to the container being
  // written at `archivePath` (a name of the program's own).
  virtual bool Write(std::string_view archivePath) = 0;
};

// The owner of each member group. The defaults check and take in the effect
// and map-object pools through their pools' readers, read and write the
// override tables and forces of the world's overrides module, and keep the
// other members' bytes whole (the triggers, the avatars, the computer
// players' state, and the media members from 27 on).
struct MapMemberOwners {
  MapMemberOwner* triggers;
  MapMemberOwner* effects;
  MapMemberOwner* mapObjects;
  MapMemberOwner* avatars;
  MapMemberOwner* ai;
  MapMemberOwner* overrides;  // 20-24
  MapMemberOwner* forces;     // 26
  MapMemberOwner* media;      // 27-29 and the voice members after them
  // Members 15 and 16 in the map editor's form of the container (its brush
  // tables whole). Null in the game: four-byte placeholders are written and
  // the members are never read.
  MapMemberOwner* brushTables = nullptr;
};
extern MapMemberOwners gMapMemberOwners;

// Every owner back to its default, the kept blocks emptied and the pools
// fresh (a new map; tests).
void MapMemberOwnersReset();

// The bytes the default owner of member `index` (5, 9 or 19) keeps in force,
// or an empty view for any other member.
std::string_view MapKeptBlock(uint32_t index);
