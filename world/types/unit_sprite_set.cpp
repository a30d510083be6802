/*
 * Replaces death frames in the sprite store in two stages. The alternative and the standard path
 * each collect NewFrame entries from their own archive, and ApplyFrames then writes them all or
 * puts back what it changed. The unit types must be loaded first, because their first sprite
 * indexes name the entries to fill. A toggle changes the sprite-set word, while boot just reads
 * it.
 */
#include "world/types/unit_sprite_set.h"

#include <string>
#include <vector>

#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/text/text_chars.h"
#include "w95_lib/text/text_member.h"
#include "world/records/unit_bundle.h"
#include "world/types/bundle_registry.h"
#include "world/types/type_loader_hooks.h"
#include "world/types/unit_types.h"

namespace {

// One frame to put into a store entry.
struct NewFrame {
  int32_t entry;
  std::vector<uint8_t> bytes;  // header and rows
};

bool Listed(const TextList& list, int32_t type) {
  return text_chars::EqualNoCase(list.GetItem(static_cast<uint32_t>(type)), "Yes");
}

// A copy of a store entry's header and data, to put back when a later
// replace fails.
struct OldFrame {
  int32_t entry;
  SpriteHeader header;
  std::vector<uint8_t> data;
};

// Puts every frame in place, or none.
bool ApplyFrames(const std::vector<NewFrame>& frames) {
  // All old frames are copied before the first replace, so an unusable entry is found while
  // nothing has changed yet.
  std::vector<OldFrame> old;
  old.reserve(frames.size());
  for (const NewFrame& f : frames) {
    const SpriteHeader* slot = SpriteSlot(f.entry);
    if (slot == nullptr || gSpriteStore.kinds[f.entry] != SpriteDataKind::kRle) return false;
    const uint8_t* data = gSpriteStore.data[f.entry].get();
    old.push_back({f.entry, *slot, std::vector<uint8_t>(data, data + slot->dataSize)});
  }
  for (size_t i = 0; i < frames.size(); ++i) {
    const auto bytes = std::span<const uint8_t>(frames[i].bytes);
    const auto header = plat::LoadRecordAt<SpriteHeader>(bytes.data());
    if (!SpriteStoreReplace(frames[i].entry, header, bytes.subspan(sizeof header))) {
      // When frame 2 fails, frames 1 and 0 are put back. Frame 2 itself is not, so this relies on
      // a failed replace leaving its entry alone.
      for (size_t k = i; k-- > 0;) SpriteStoreReplace(old[k].entry, old[k].header, old[k].data);
      return false;
    }
  }
  return true;
}

bool LoadList(TextList& list) {
  const std::unique_ptr<uint8_t[]> text = LoadTextMember(gArchiveReader, UNIT_SPRITE_SET_ARCHIVE, 0);
  return text && list.LoadText(MemberText(text));
}

bool ApplySet(bool standard) {
  TextList list;
  if (!LoadList(list)) return false;
  return standard ? UnitSpritesRestore(list) : UnitSpritesAlternative(list);
}

}  // namespace

bool UnitSpritesAlternative(const TextList& list) {
  std::vector<NewFrame> frames;
  // Member 0 is the list, so the frames start at 1.
  uint32_t member = 1;
  for (int32_t t = 0; t < UNIT_TYPE_COUNT; ++t) {
    if (!Listed(list, t)) continue;
    // The set holds the record's count of frames for every listed type; a
    // type whose bundle registered no frames passes its members over, so
    // that the types after it read their own.
    const int32_t count = gUnitTypes[t].frameCount[UNIT_DEATH_ACTION];
    const bool own = UnitDeathFrameCount(t) != 0;
    for (int32_t i = 0; i < count; ++i) {
      MemberBytes whole;
      // The index moves on even when the frame is not used. If types 96 and 97 count one frame
      // each and 97 has no sprites, type 98 still starts at member 3.
      if (!ReadWholeMember(UNIT_SPRITE_SET_ARCHIVE, member++, whole)) return false;
      // A member must be exactly one sprite, so spare bytes at its end are refused too.
      if (whole.size != BundleSpriteLength(whole.bytes())) return false;
      if (own)
        frames.push_back({gUnitFirstSprite[t][UNIT_DEATH_ACTION] + i, {whole.data.get(), whole.data.get() + whole.size}});
    }
  }
  return ApplyFrames(frames);
}

bool UnitSpritesRestore(const TextList& list) {
  std::vector<NewFrame> frames;
  for (int32_t t = 0; t < UNIT_TYPE_COUNT; ++t) {
    if (!Listed(list, t)) continue;
    const int32_t count = UnitDeathFrameCount(t);
    if (count == 0) continue;
    MemberBytes whole;
    if (!ReadWholeMember(UNIT_ARCHIVE, static_cast<uint32_t>(t), whole)) return false;
    const uint8_t* bytes = whole.data.get();
    UnitBundleLayout layout;
    // A true result from the parse means refusal. Sounds are left out, since just the frames are
    // needed.
    if (UnitBundleParse(whole.bytes(), false, layout) || layout.kind != UnitBundleKind::kFull) return false;
    const std::vector<BundleSpan>& death = layout.frames[UNIT_DEATH_ACTION];
    // Frames go to consecutive entries, so a bundle with more frames than the loaded count would
    // run into the sprites that follow.
    if (static_cast<int32_t>(death.size()) != count) return false;
    for (int32_t i = 0; i < count; ++i) {
      const uint8_t* p = bytes + death[i].offset;
      frames.push_back({gUnitFirstSprite[t][UNIT_DEATH_ACTION] + i, std::vector<uint8_t>(p, p + death[i].size)});
    }
  }
  return ApplyFrames(frames);
}

bool UnitSpriteSetToggle() {
  uint32_t* word = gTypeLoaderHooks.spriteSetWord;
  if (word == nullptr) return false;
  // A clear bit means the alternative set is showing. From 0x20 the toggle goes to the alternative
  // set and leaves 0; from 0 it goes back to standard and leaves 0x20.
  const bool toStandard = (*word & SPRITE_SET_STANDARD) == 0;
  // The word changes after the frames have, so it keeps naming the set that is shown.
  if (!ApplySet(toStandard)) return false;
  *word ^= SPRITE_SET_STANDARD;
  if (gTypeLoaderHooks.setupDataWrite) gTypeLoaderHooks.setupDataWrite();
  return true;
}

bool UnitSpriteSetAtBoot() {
  const uint32_t* word = gTypeLoaderHooks.spriteSetWord;
  if (word == nullptr) return false;
  return ApplySet((*word & SPRITE_SET_STANDARD) != 0);
}
