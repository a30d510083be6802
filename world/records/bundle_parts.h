// What unit, weapon and magic bundles share: a palette, sprite files and WAVE
// files laid back to back after the record, with no sizes of their own but
// the sprite headers' and the RIFF chunks'. The checks here are the ones the
// game's loaders and the editor's writers both apply, so that a bundle the
// writer accepts is one the loaders read, and a loader never reads a part
// past its member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Where a part lies in a bundle's bytes.
struct BundleSpan {
  size_t offset = 0;
  size_t size = 0;
};

enum class BundleError {
  kNone,
  kShort,         // the member ends inside the record
  kRecord,        // a record field is outside what the loaders accept
  kNoPalette,     // frames or sounds without a palette
  kPalette,       // the palette is not exactly 1024 bytes, or is cut short
  kSprite,        // a sprite's header and rows do not check, or are cut short
  kWave,          // a WAVE the game cannot read, or one running past the member
};

// A failed check: what failed and which part. `group` is the action or sound
// kind of a unit bundle (0 for weapons and magic), `index` the part's place
// within it; `field` names the record field that failed.
struct BundleIssue {
  BundleError error = BundleError::kNone;
  int32_t group = 0;
  int32_t index = 0;
  const char* field = "";
  explicit operator bool() const { return error != BundleError::kNone; }
};

// A line in English for terminal messages and tests: the part and the reason.
std::string BundleIssueText(const BundleIssue& issue);

inline std::span<const uint8_t> BundleBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

inline constexpr size_t PALETTE_BYTES = 1024;

// The length of the palette at the start of `bytes`: 1024, or 0 when fewer
// bytes are left.
size_t BundlePaletteLength(std::span<const uint8_t> bytes);
// The length of the sprite file at the start of `bytes` (32 + its data
// size), or 0 when it runs past the bytes or (with `checkRows`) its rows do
// not check. The header's colour-table word is not looked at: loaders give
// every frame of a bundle the bundle's palette.
size_t BundleSpriteLength(std::span<const uint8_t> bytes, bool checkRows = true);
// The length of the WAVE at the start of `bytes` (its RIFF size + 8), or 0.
size_t BundleWaveLength(std::span<const uint8_t> bytes);
