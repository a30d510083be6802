/*
 * Splits a unit bundle into its parts and builds one from them. The format has no separators or
 * part lengths, so the parser walks it with a Cursor: the counts in the record say how many files
 * come next, and each file's own contents say where it ends. The writer mirrors that order and
 * sets the counts from the lists it is given. Both run the same record check and the same length
 * functions.
 */
#include "world/records/unit_bundle.h"

#include "platform/records/packed.h"
#include "world/records/record_checks.h"

namespace {

BundleIssue Issue(BundleError error, int32_t group = 0, int32_t index = 0, const char* field = "") {
  return BundleIssue{error, group, index, field};
}

// Takes parts of `bytes` in order.
struct Cursor {
  std::span<const uint8_t> bytes;
  size_t at = 0;
  // The part of length `length(rest)` at the cursor; false when it is 0.
  template <class Length>
  bool Take(Length length, BundleSpan& part) {
    // `length` must not answer more than the rest holds, because subspan needs `at` to stay within
    // `bytes`.
    const size_t n = length(bytes.subspan(at));
    if (n == 0) return false;
    part = {at, n};
    at += n;
    return true;
  }
};

}  // namespace

BundleIssue UnitBundleParse(std::span<const uint8_t> bytes, bool withSounds, UnitBundleLayout& out,
                            bool checkRows) {
  // Clears a reused layout, whose lists would otherwise grow with each parse. After a fault it
  // keeps the parts found so far.
  out = UnitBundleLayout{};
  if (bytes.size() <= BUNDLE_EMPTY_MAX) return {};
  // The kind is still kEmpty when this fails, so a caller has to look at the issue before the
  // kind.
  if (!plat::LoadRecord(bytes, out.record)) return Issue(BundleError::kShort);
  if (bytes.size() == sizeof(UnitTypeRecord)) {
    out.kind = UnitBundleKind::kRecordOnly;
    return {};
  }
  out.kind = UnitBundleKind::kFull;
  // Comes before the counts in the record are used to walk the files.
  if (const char* field = UnitTypeRecordFault(out.record)) return Issue(BundleError::kRecord, 0, 0, field);
  Cursor cursor{bytes, sizeof(UnitTypeRecord)};
  if (!cursor.Take(BundlePaletteLength, out.palette)) return Issue(BundleError::kPalette);
  for (int32_t a = 0; a < UNIT_ACTION_COUNT; ++a) {
    // A count of 0 or less takes no part. The first sprite, if there is one, starts at 9404 + 1024
    // = 10428.
    const int32_t count = out.record.frameCount[a];
    for (int32_t i = 0; i < count; ++i) {
      BundleSpan part;
      if (!cursor.Take([checkRows](auto rest) { return BundleSpriteLength(rest, checkRows); }, part)) return Issue(BundleError::kSprite, a, i);
      out.frames[a].push_back(part);
    }
  }
  // The sound lists stay empty here even where the record's soundCount is not 0.
  if (!withSounds) return {};
  for (int32_t s = 0; s < UNIT_SOUND_KIND_COUNT; ++s) {
    const int32_t count = out.record.soundCount[s];
    for (int32_t i = 0; i < count; ++i) {
      BundleSpan part;
      if (!cursor.Take(BundleWaveLength, part)) return Issue(BundleError::kWave, s, i);
      out.sounds[s].push_back(part);
    }
  }
  return {};
}

BundleIssue UnitBundleWrite(const UnitBundleParts& parts, std::string& out) {
  // A copy, so the counts in the caller's record are neither used nor changed.
  UnitTypeRecord record = parts.record;
  bool media = !parts.palette.empty();
  for (int32_t a = 0; a < UNIT_ACTION_COUNT; ++a) {
    record.frameCount[a] = static_cast<int32_t>(parts.frames[a].size());
    media = media || !parts.frames[a].empty();
  }
  for (int32_t s = 0; s < UNIT_SOUND_KIND_COUNT; ++s) {
    record.soundCount[s] = static_cast<int32_t>(parts.sounds[s].size());
    media = media || !parts.sounds[s].empty();
  }
  // Runs after the counts are set, so it sees the record exactly as it will be stored.
  if (const char* field = UnitTypeRecordFault(record)) return Issue(BundleError::kRecord, 0, 0, field);
  std::string bundle(plat::RecordBytes(record));
  if (media) {
    if (parts.palette.empty()) return Issue(BundleError::kNoPalette);
    if (parts.palette.size() != PALETTE_BYTES) return Issue(BundleError::kPalette);
    bundle += parts.palette;
    for (int32_t a = 0; a < UNIT_ACTION_COUNT; ++a) {
      for (size_t i = 0; i < parts.frames[a].size(); ++i) {
        const std::string& f = parts.frames[a][i];
        // The measured length must be the whole string: a surplus byte would be taken as the start
        // of the next file and shift all that follow.
        if (f.size() != BundleSpriteLength(BundleBytes(f))) {
          return Issue(BundleError::kSprite, a, static_cast<int32_t>(i));
        }
        bundle += f;
      }
    }
    for (int32_t s = 0; s < UNIT_SOUND_KIND_COUNT; ++s) {
      for (size_t i = 0; i < parts.sounds[s].size(); ++i) {
        const std::string& w = parts.sounds[s][i];
        if (w.size() != BundleWaveLength(BundleBytes(w))) return Issue(BundleError::kWave, s, static_cast<int32_t>(i));
        bundle += w;
      }
    }
  }
  // Reached once all checks have passed; until then the bytes gather in a local string.
  out = std::move(bundle);
  return {};
}

UnitRecordFileError UnitRecordFileParse(std::span<const uint8_t> bytes, UnitTypeRecord& out) {
  UnitTypeRecord record;
  // The size test comes first and is exact, so a longer file is refused too.
  if (bytes.size() != sizeof record || !plat::LoadRecord(bytes, record)) return UnitRecordFileError::kSize;
  if (record.version != static_cast<uint32_t>(UNIT_TYPE_VERSION)) return UnitRecordFileError::kVersion;
  out = record;
  return UnitRecordFileError::kNone;
}
