// Unit bundles: one unit or building type as archive 09 carries it (member
// = type). The record, then a 1024-byte palette, then for each action 0-13
// its frameCount sprite files (header and rows), then for each sound kind
// 0-8 its soundCount WAVE files; nothing between them. A member of 19 bytes
// or fewer is an empty type, and so is a member that holds the record alone.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "world/records/bundle_parts.h"
#include "world/records/unit_type_record.h"

inline constexpr size_t BUNDLE_EMPTY_MAX = 19;

enum class UnitBundleKind { kEmpty, kRecordOnly, kFull };

// Where the parts of a bundle lie in its bytes.
struct UnitBundleLayout {
  UnitBundleKind kind = UnitBundleKind::kEmpty;
  UnitTypeRecord record{};  // as stored (kRecordOnly, kFull)
  BundleSpan palette;
  std::vector<BundleSpan> frames[UNIT_ACTION_COUNT];
  std::vector<BundleSpan> sounds[UNIT_SOUND_KIND_COUNT];  // only with sounds read
};

// Finds and checks every part the game reads: the record's fields, the
// palette, every sprite, and (with `withSounds`) every WAVE, each inside the
// bytes. Bytes after the last part read are ignored, as the game ignores them.
// Without `checkRows` the sprites' rows are left to the caller, which checks
// each as it stores it (the sprite store does).
BundleIssue UnitBundleParse(std::span<const uint8_t> bytes, bool withSounds, UnitBundleLayout& out,
                            bool checkRows = true);

// A bundle in the making: the record and the whole files that follow it.
struct UnitBundleParts {
  UnitTypeRecord record{};
  std::string palette;  // empty when there is none
  std::vector<std::string> frames[UNIT_ACTION_COUNT];
  std::vector<std::string> sounds[UNIT_SOUND_KIND_COUNT];
};

// Sets the record's frameCount and soundCount from the parts, checks every
// part as the loaders will, and only then writes the bundle into `out`. With
// no palette, frames or sounds the bundle is the record alone. On a fault
// `out` is left as it was.
BundleIssue UnitBundleWrite(const UnitBundleParts& parts, std::string& out);

// A record file: exactly the 9404 bytes of the record.
enum class UnitRecordFileError { kNone, kSize, kVersion };
UnitRecordFileError UnitRecordFileParse(std::span<const uint8_t> bytes, UnitTypeRecord& out);
