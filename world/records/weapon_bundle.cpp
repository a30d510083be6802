/*
 * Treats a bundle as one run of parts with no table of offsets. Reading moves a cursor from the
 * record through palette and sprites to the sounds, and each measured length gives the start of
 * the next part. Writing checks and appends the parts in the same order, and both directions ask
 * one palette rule, so they agree on the shape. A fault ends the walk at once, and a sprite or
 * sound fault carries its index.
 */
#include "world/records/weapon_bundle.h"

#include "platform/records/packed.h"
#include "world/records/record_checks.h"
#include "world/records/unit_bundle.h"

bool WeaponBundleHasPalette(WeaponBundleKind kind, int32_t frameCount) {
  return kind == WeaponBundleKind::kMagic || frameCount != 0;
}

BundleIssue WeaponBundleParse(std::span<const uint8_t> bytes, WeaponBundleKind kind, bool withSounds,
                              WeaponBundleLayout& out, bool checkRows) {
  // Clearing first keeps a reused layout from holding spans of an earlier bundle. A later fault
  // leaves the parts found so far in place.
  out = WeaponBundleLayout{};
  if (bytes.size() <= BUNDLE_EMPTY_MAX) return {};
  out.empty = false;
  if (!plat::LoadRecord(bytes, out.record)) return {BundleError::kShort};
  if (const char* field = WeaponRecordFault(out.record)) return {BundleError::kRecord, 0, 0, field};
  size_t at = sizeof(WeaponRecord);
  // With a palette the first sprite starts at 2780 + 1024 = 3804, without one at 2780.
  if (WeaponBundleHasPalette(kind, out.record.frameCount)) {
    if (BundlePaletteLength(bytes.subspan(at)) == 0) return {BundleError::kPalette};
    out.hasPalette = true;
    out.palette = {at, PALETTE_BYTES};
    at += PALETTE_BYTES;
  }
  for (int32_t i = 0; i < out.record.frameCount; ++i) {
    const size_t n = BundleSpriteLength(bytes.subspan(at), checkRows);
    if (n == 0) return {BundleError::kSprite, 0, i};
    out.frames.push_back({at, n});
    at += n;
  }
  if (!withSounds) return {};
  for (int32_t i = 0; i < out.record.soundCount; ++i) {
    const size_t n = BundleWaveLength(bytes.subspan(at));
    if (n == 0) return {BundleError::kWave, 0, i};
    out.sounds.push_back({at, n});
    at += n;
  }
  return {};
}

BundleIssue WeaponBundleWrite(const WeaponBundleParts& parts, WeaponBundleKind kind, std::string& out) {
  WeaponRecord record = parts.record;
  record.frameCount = static_cast<int32_t>(parts.frames.size());
  record.soundCount = static_cast<int32_t>(parts.sounds.size());
  if (const char* field = WeaponRecordFault(record)) return {BundleError::kRecord, 0, 0, field};
  std::string bundle(plat::RecordBytes(record));
  if (WeaponBundleHasPalette(kind, record.frameCount)) {
    if (parts.palette.empty()) return {BundleError::kNoPalette};
    if (parts.palette.size() != PALETTE_BYTES) return {BundleError::kPalette};
    bundle += parts.palette;
  }
  for (size_t i = 0; i < parts.frames.size(); ++i) {
    const std::string& f = parts.frames[i];
    // The measured length must be the whole string: the reader finds the next part by it, so
    // trailing bytes would shift everything after them.
    if (f.size() != BundleSpriteLength(BundleBytes(f))) return {BundleError::kSprite, 0, static_cast<int32_t>(i)};
    bundle += f;
  }
  for (size_t i = 0; i < parts.sounds.size(); ++i) {
    const std::string& w = parts.sounds[i];
    if (w.size() != BundleWaveLength(BundleBytes(w))) return {BundleError::kWave, 0, static_cast<int32_t>(i)};
    bundle += w;
  }
  out = std::move(bundle);
  return {};
}
