/*
 * Reads single members out of a container and keeps the default owners of those the container does
 * not copy as plain blocks. A load calls Stage on the owners in turn, then Commit on all of them,
 * or Discard on those already staged when something is refused; a save calls Write. Most owners
 * hold the new data privately until Commit. The overrides and the forces instead change the live
 * tables while staging and keep the old contents for Discard, and the media are not read until
 * Commit.
 */
#include "game/session/map_member_owner.h"

#include <cstring>
#include <memory>

#include "game/media/map_media.h"
#include "game/session/map_container.h"
#include "game/session/map_members.h"
#include "game/session/trigger_block_owner.h"
#include "scripting/triggers/trigger_block.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "platform/fs/names.h"
#include "world/effects/effect_pool.h"
#include "world/effects/effect_pool_file.h"
#include "world/map_objects/map_object_pool.h"
#include "world/overrides/overrides.h"

namespace {

// Common start of the refusal texts: index 7 with the name OBC gives member 7 "OBC".
std::string MemberText(uint32_t index, std::string_view name) {
  return "member " + std::to_string(index) + " \"" + std::string(name) + "\"";
}

}  // namespace

bool MapContainerSource::Open(std::string& reason) {
  if (!reader_.OpenEntry(path_, first_, origin_)) {
    // A name that leads to no file is said so, rather than blamed on content.
    if (plat::fs::ResolveForCreate(GameFolder(), path_, origin_) && !plat::fs::Resolve(GameFolder(), path_, origin_))
      reason = "no such file";
    else
      reason = "not a map or saved game (no readable member " + std::to_string(first_) + ")";
    return false;
  }
  used_ = reader_.Header().usedCount;
  return true;
}

// Fills `out`, which must have room for `size` bytes. With `exact` the member must have that size;
// without it a shorter one is accepted and the rest is zero. After a false result `out` may be
// partly written, so callers pass staging memory and not live data.
bool MapContainerSource::ReadBlock(uint32_t index, std::string_view name, void* out, uint32_t size, bool exact,
                                   std::string& reason) const {
  if (!Has(index)) {
    reason = MemberText(index, name) + " is missing";
    return false;
  }
  if (!reader_.SelectEntry(index)) {
    reason = MemberText(index, name) + ": its directory entry is damaged";
    return false;
  }
  // Used both before and after unpacking, with the size the entry claimed and then the size that
  // came out.
  const auto sizeFault = [&](uint32_t got) {
    reason = MemberText(index, name) + ": " + std::to_string(got) + " bytes, " +
             (exact ? "" : "at most ") + std::to_string(size) + " expected";
    return false;
  };
  const uint32_t unpacked = reader_.Entry().unpackedSize;
  // ReadSelected is given no buffer size, so this test has to come first to keep it inside `out`.
  // For a size of 100, an entry of 101 is refused either way, and one of 99 only when `exact` is
  // set.
  if (unpacked > size || (exact && unpacked != size)) return sizeFault(unpacked);
  // Must precede the read: it supplies the zeros behind a shorter member.
  if (!exact) std::memset(out, 0, size);
  if (!reader_.ReadSelected(out)) {
    reason = MemberText(index, name) + ": its data cannot be read or unpacked";
    return false;
  }
  // A stream that ends early unpacks to less than its entry claimed.
  const uint32_t got = reader_.Entry().unpackedSize;
  if (exact && got != size) return sizeFault(got);
  return true;
}

// Refers to the entry selected last, so it belongs to the latest ReadBlock and means nothing
// before one.
uint32_t MapContainerSource::ReadSize() const { return reader_.Entry().unpackedSize; }

bool MapContainerSource::ReadWhole(uint32_t index, std::vector<uint8_t>& out, std::string& name,
                                   std::string& reason) const {
  // Goes through the global archive reader and not reader_, so the name and size below have to be
  // taken before another archive read moves that reader on.
  const std::unique_ptr<uint8_t[]> bytes = ArchiveLoadEntryAlloc(path_, index, 0, origin_);
  // Taken before the null test because the failure text needs the name as well.
  name = std::string(ArchiveEntryNameOf(gArchiveReader.Entry()));
  if (!bytes) {
    reason = MemberText(index, name) + ": its data cannot be read or unpacked";
    return false;
  }
  out.assign(bytes.get(), bytes.get() + gArchiveReader.Entry().unpackedSize);
  return true;
}

namespace {

// A block held whole: a member read by index whose size is the block's, or
// at most the block's where the member may be shorter (the rest zero).
class KeptBlockOwner : public MapMemberOwner {
 public:
  KeptBlockOwner(uint32_t member, bool exact) : member_(member), exact_(exact) { Reset(); }

  // Leaves a block of zeros at the member's full size, so Bytes and Write work before any map was
  // loaded.
  void Reset() {
    current_.assign(kMapMembers[member_].size, 0);
    staged_.clear();
  }
  std::string_view Bytes() const { return {reinterpret_cast<const char*>(current_.data()), current_.size()}; }

  bool Stage(const MapStageView& view, std::string& reason) override {
    const MapMember& m = kMapMembers[member_];
    staged_.assign(m.size, 0);
    return view.source.ReadBlock(view.source.Indexed(member_), m.name, staged_.data(), m.size, exact_, reason);
  }
  void Commit() override {
    // Write reads the full member size from current_, so a Commit must follow a Stage, which gave
    // staged_ that size. Without one the swap would leave current_ empty.
    current_.swap(staged_);
    staged_.clear();
  }
  void Discard() override { staged_.clear(); }
  bool Write(std::string_view path) override {
    const MapMember& m = kMapMembers[member_];
    return ArchiveAddEntry(path, m.name, current_.data(), m.size, m.growth, m.method);
  }

 private:
  uint32_t member_;
  bool exact_;
  std::vector<uint8_t> current_;
  std::vector<uint8_t> staged_;
};

// The effect pool ("OBB") and the items lying on the map ("OBI"): checked
// with the list heads of the staged header block, put in force by their
// pools' own readers, written from the pools in force.
class EffectPoolOwner : public MapMemberOwner {
 public:
  bool Stage(const MapStageView& view, std::string& reason) override {
    const MapMember& m = kMapMembers[MAP_MEMBER_EFFECTS];
    staged_.assign(m.size, 0);
    if (!view.source.ReadBlock(view.source.Indexed(MAP_MEMBER_EFFECTS), m.name, staged_.data(), m.size, true, reason))
      return false;
    // The list heads are kept beside the bytes because Commit is not given the header and
    // EffectPoolRead needs both again.
    active_ = view.header.effectActive;
    free_ = view.header.effectFree;
    if (EffectPoolValidate(staged_, active_, free_)) return true;
    reason = "member 6 \"OBB\": the effect lists or an active effect are broken";
    return false;
  }
  void Commit() override {
    EffectPoolRead(staged_, active_, free_);  // checked when staged
    staged_.clear();
  }
  void Discard() override { staged_.clear(); }
  bool Write(std::string_view path) override {
    const MapMember& m = kMapMembers[MAP_MEMBER_EFFECTS];
    // Taken from the pool in force at the time of the save, not from what was last staged.
    const std::string pool = EffectPoolWrite();
    return ArchiveAddEntry(path, m.name, pool.data(), static_cast<uint32_t>(pool.size()), m.growth, m.method);
  }

 private:
  std::vector<uint8_t> staged_;
  uint32_t active_ = 0, free_ = 0;
};

// Works like the effect pool's owner, but keeps no list heads: they are used for the check only,
// and reach the game with the header block that the container copies.
class MapObjectPoolOwner : public MapMemberOwner {
 public:
  bool Stage(const MapStageView& view, std::string& reason) override {
    const MapMember& m = kMapMembers[MAP_MEMBER_MAP_OBJECTS];
    staged_.assign(m.size, 0);
    if (!view.source.ReadBlock(view.source.Indexed(MAP_MEMBER_MAP_OBJECTS), m.name, staged_.data(), m.size, true,
                               reason)) {
      return false;
    }
    if (MapObjectPoolCheck(staged_, view.header.mapObjectActive, view.header.mapObjectFree)) return true;
    reason = "member 8 \"OBI\": the map-object lists or an item lying on the map are broken";
    return false;
  }
  void Commit() override {
    // The span has a fixed length, so staged_ must hold at least MAP_OBJECT_POOL_BYTES, which
    // depends on the member table giving this member that size.
    MapObjectPoolCommit(std::span<const uint8_t, MAP_OBJECT_POOL_BYTES>(staged_.data(), MAP_OBJECT_POOL_BYTES));
    staged_.clear();
  }
  void Discard() override { staged_.clear(); }
  bool Write(std::string_view path) override {
    const MapMember& m = kMapMembers[MAP_MEMBER_MAP_OBJECTS];
    std::vector<uint8_t> pool(MAP_OBJECT_POOL_BYTES);
    MapObjectPoolWrite(std::span<uint8_t, MAP_OBJECT_POOL_BYTES>(pool.data(), MAP_OBJECT_POOL_BYTES));
    return ArchiveAddEntry(path, m.name, pool.data(), m.size, m.growth, m.method);
  }

 private:
  std::vector<uint8_t> staged_;
};

// The override tables and the forces are read by the overrides module
// straight into the tables in force; staging keeps a copy of what they held,
// which a discard puts back.
class OverridesOwner : public MapMemberOwner {
 public:
  bool Stage(const MapStageView& view, std::string& reason) override {
    // The copies must be taken before ReadOverrides, which writes over the working tables even if
    // it fails halfway.
    saved_ = {gOverrides.forces.working, gOverrides.units.working, gOverrides.upgrades.working,
              gOverrides.weapons.working, gOverrides.magic.working};
    // Set before the read, so that a Discard after a failed read still puts the old tables back.
    staged_ = true;
    if (ReadOverrides(view.source.Path(), view.source.Origin())) return true;
    reason = "members 20-24 (scenario overrides): a table is missing, of the wrong size or unreadable";
    return false;
  }
  // The new tables are already in force. Dropping the mark keeps a later Discard from bringing the
  // old ones back.
  void Commit() override { staged_ = false; }
  void Discard() override {
    // Without a Stage before it, saved_ holds empty or outdated tables, and moving those in would
    // wipe the ones in force.
    if (!staged_) return;
    gOverrides.forces.working = std::move(saved_.forces);
    gOverrides.units.working = std::move(saved_.units);
    gOverrides.upgrades.working = std::move(saved_.upgrades);
    gOverrides.weapons.working = std::move(saved_.weapons);
    gOverrides.magic.working = std::move(saved_.magic);
    staged_ = false;
  }
  bool Write(std::string_view path) override { return WriteOverrides(path); }

 private:
  struct Saved {
    std::vector<ForceRecord> forces;
    std::vector<UnitOverride> units;
    std::vector<UpgradeOverride> upgrades;
    std::vector<WeaponOverride> weapons;
    std::vector<MagicOverride> magic;
  } saved_;
  bool staged_ = false;
};

// Same scheme as OverridesOwner, with a plain memory copy because the forces are a fixed array.
// The copy is made before ReadForces overwrites it, and a Discard without a Stage changes nothing.
class ForcesOwner : public MapMemberOwner {
 public:
  bool Stage(const MapStageView& view, std::string& reason) override {
    std::memcpy(saved_, gForces, sizeof gForces);
    staged_ = true;
    if (ReadForces(view.source.Path(), view.source.Origin())) return true;
    reason = "member 26 \"FORCES\": its data cannot be read or unpacked";
    return false;
  }
  void Commit() override { staged_ = false; }
  void Discard() override {
    if (staged_) std::memcpy(gForces, saved_, sizeof gForces);
    staged_ = false;
  }
  bool Write(std::string_view path) override { return WriteForces(path); }

 private:
  ForceRecord saved_[FORCE_COUNT];
  bool staged_ = false;
};

// The map's media: the start and end videos, the dialog voice table and the
// voices' data members, read when a load commits (media never refuse a map:
// malformed members read as none or an empty table) and written through the
// map media module at their place in the member order.
class MediaOwner : public MapMemberOwner {
 public:
  bool Stage(const MapStageView& view, std::string&) override {
    // Notes only where the media are. Reading them now would be lost work, since the container
    // resets the media between staging and commit.
    staged_ = Source{std::string(view.source.Path()), view.source.Indexed(0)};
    return true;
  }
  void Commit() override {
    MapMediaReadStartVideo(staged_.path, staged_.first);
    MapMediaReadEndVideo(staged_.path, staged_.first);
    DialogVoiceTableRead(staged_.path, staged_.first);
    staged_ = Source{};
  }
  void Discard() override { staged_ = Source{}; }
  bool Write(std::string_view path) override {
    // Written in member order, stopping at the first failure. The voice table also gets the save's
    // target name, because `path` is the temporary file.
    return MapMediaWriteStartVideo(path) && MapMediaWriteEndVideo(path) &&
           DialogVoiceTableWrite(path, MapSaveTarget());
  }

 private:
  struct Source {
    std::string path;
    uint32_t first = 0;
  };
  Source staged_;
};

// The computer players' block ("AI"): a shorter member leaves the rest
// zero; a block whose unit references or indexes are out of range is
// refused, naming the field.
class AiStateOwner : public MapMemberOwner {
 public:
  bool Stage(const MapStageView& view, std::string& reason) override {
    staged_ = std::make_unique<AiState>();
    // Gives a shorter member its zero tail and leaves no undefined bytes in the structure, which
    // Commit copies whole.
    std::memset(staged_.get(), 0, sizeof(AiState));
    if (!view.source.ReadBlock(view.source.Indexed(MAP_MEMBER_AI), "AI", staged_.get(), AI_STATE_SIZE, false, reason))
      return false;
    std::string field;
    // AiStateCheck puts the name of the offending field into `field`, which becomes part of the
    // refusal text.
    if (AiStateCheck(*staged_, field)) return true;
    reason = "member 19 \"AI\": " + field + " is out of range";
    return false;
  }
  void Commit() override {
    // With nothing staged, the state in force stays as it is.
    if (staged_) std::memcpy(&gAiState, staged_.get(), sizeof gAiState);
    staged_.reset();
  }
  void Discard() override { staged_.reset(); }
  bool Write(std::string_view path) override { return AiStateSave(path); }

 private:
  std::unique_ptr<AiState> staged_;
};

EffectPoolOwner gEffectPoolOwner;
MapObjectPoolOwner gMapObjectPoolOwner;
// The `false` lets this member be shorter than its block.
KeptBlockOwner gKeptAvatars(MAP_MEMBER_AVATARS, false);
AiStateOwner gAiStateOwner;
OverridesOwner gOverridesOwner;
ForcesOwner gForcesOwner;
MediaOwner gMediaOwner;

// Filled by position, so the entries must keep the order of the fields in MapMemberOwners. The
// last one leaves brushTables unset, and a save then writes zero placeholders for members 15 and
// 16.
const MapMemberOwners kDefaultOwners{&TriggerBlockMemberOwner(), &gEffectPoolOwner, &gMapObjectPoolOwner, &gKeptAvatars,
                                     &gAiStateOwner,  &gOverridesOwner, &gForcesOwner,     &gMediaOwner,
                                     nullptr};

}  // namespace

// Must stay below kDefaultOwners: objects in one source file are initialised from top to bottom,
// and this one copies it.
MapMemberOwners gMapMemberOwners = kDefaultOwners;

void MapMemberOwnersReset() {
  // Also drops owners the program put in itself, a brush-table owner included.
  gMapMemberOwners = kDefaultOwners;
  gKeptAvatars.Reset();
  TriggerBlockReset();
  AiStateClear();
  MapMediaReset();
  EffectPoolFresh();
  MapObjectPoolFresh();
}

// Returns a view of live memory and not a copy. The avatar view ends with the next commit or
// reset, which replaces its buffer; the other two point at globals whose contents change with each
// load. An index other than these three gives an empty view.
std::string_view MapKeptBlock(uint32_t index) {
  switch (index) {
    case MAP_MEMBER_TRIGGERS: return {reinterpret_cast<const char*>(&gTriggerBlock), sizeof gTriggerBlock};
    case MAP_MEMBER_AVATARS: return gKeptAvatars.Bytes();
    case MAP_MEMBER_AI: return {reinterpret_cast<const char*>(&gAiState), sizeof gAiState};
    default: return {};
  }
}
