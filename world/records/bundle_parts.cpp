/*
 * Measures the palette, sprite or WAVE at the start of a byte span and puts a failed check into
 * words. A length covers the whole part, header included, and 0 means refused; bytes after the
 * part are allowed, since other parts may follow.
 */
#include "world/records/bundle_parts.h"

#include <cstdio>

#include "w95_lib/sprite_format/palette_file.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "w95_lib/wave_format/wave_format.h"

std::string BundleIssueText(const BundleIssue& issue) {
  char line[160];
  switch (issue.error) {
    case BundleError::kNone:
      return "no fault";
    case BundleError::kShort:
      return "the bundle ends inside its record";
    case BundleError::kRecord:
      std::snprintf(line, sizeof line, "record field %s is out of range", issue.field);
      return line;
    case BundleError::kNoPalette:
      return "frames or sounds but no palette";
    case BundleError::kPalette:
      return "the palette is not 1024 bytes";
    case BundleError::kSprite:
      std::snprintf(line, sizeof line, "sprite %d of group %d is not a whole, valid sprite file", issue.index,
                    issue.group);
      return line;
    case BundleError::kWave:
      std::snprintf(line, sizeof line,
                    "sound %d of group %d is not a PCM WAVE with \"fmt \" then \"data\" ending at its RIFF size",
                    issue.index, issue.group);
      return line;
  }
  // Reached only by a value outside the enumeration, as each enumerator returns above.
  return "unknown fault";
}

size_t BundlePaletteLength(std::span<const uint8_t> bytes) {
  return bytes.size() < PALETTE_FILE_SIZE ? 0 : PALETTE_FILE_SIZE;
}

size_t BundleSpriteLength(std::span<const uint8_t> bytes, bool checkRows) {
  SpriteHeader header;
  if (!plat::LoadRecord(bytes, header)) return 0;
  // The subtraction needs the load above to have found a whole header, or it would wrap to a huge
  // limit. With a 32-byte header and 100 bytes, dataSize may be 0 to 68.
  if (header.dataSize < 0 || static_cast<size_t>(header.dataSize) > bytes.size() - sizeof header) return 0;
  // Clears the word in the local copy only, so that the row check cannot depend on it; the
  // bundle's bytes stay as they are.
  header.colourTable = 0;
  if (checkRows && SpriteRleValidate(header, bytes.subspan(sizeof header, static_cast<size_t>(header.dataSize))) !=
      SpriteRleError::kNone) {
    return 0;
  }
  return sizeof header + static_cast<size_t>(header.dataSize);
}

size_t BundleWaveLength(std::span<const uint8_t> bytes) { return WaveBundleLength(bytes); }
