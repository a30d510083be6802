/*
 * Turns a doodad file's bytes into a record with views of its palettes and sprites, and builds
 * such bytes again. The reader moves one offset forward through the chunks and takes each
 * payload's length from its own format, while the writer records the payload sizes in the chunk
 * headers. The parsed result only views the caller's buffer, which must therefore outlive it.
 */
#include "world/map/doodad_file.h"

#include "w95_lib/sprite_format/palette_file.h"
#include "w95_lib/sprite_format/sprite_header.h"
#include "world/records/bundle_parts.h"

namespace {

struct FEN_PACKED ChunkHeader {
  uint32_t kind;
  uint32_t size;
};
FEN_RECORD_SIZE(ChunkHeader, 8);

void AppendChunk(std::string& out, uint32_t kind, std::string_view payload) {
  const ChunkHeader header{kind, static_cast<uint32_t>(payload.size())};
  out.append(reinterpret_cast<const char*>(&header), sizeof header);
  out.append(payload);
}

}  // namespace

// On an error `out` keeps whatever was read up to that point, with `used` still 0.
DoodadFileError DoodadFileParse(std::span<const uint8_t> bytes, DoodadFile& out) {
  out = DoodadFile{};
  if (!plat::LoadRecord(bytes, out.record)) return DoodadFileError::kShortRecord;
  size_t at = sizeof(DoodadRecord);
  int32_t lastPalette = -1;
  for (;;) {
    ChunkHeader chunk;
    if (!plat::LoadRecord(bytes.subspan(at), chunk)) return DoodadFileError::kShortChunk;
    at += sizeof chunk;
    if (chunk.kind == DOODAD_CHUNK_END) break;
    if (chunk.kind == DOODAD_CHUNK_PALETTE) {
      if (bytes.size() - at < PALETTE_FILE_SIZE) return DoodadFileError::kShortChunk;
      lastPalette = static_cast<int32_t>(out.palettes.size());
      out.palettes.push_back(bytes.subspan(at, PALETTE_FILE_SIZE));
      at += PALETTE_FILE_SIZE;
    } else if (chunk.kind == DOODAD_CHUNK_SPRITE) {
      // The header's data size says how far the sprite reaches; the chunk's
      // size is not consulted.
      SpriteHeader header;
      const std::span<const uint8_t> rest = bytes.subspan(at);
      // The order of the tests matters. The subtraction needs a loaded header, and a negative size
      // must be refused before the cast would make it huge.
      if (!plat::LoadRecord(rest, header) || header.dataSize < 0 ||
          static_cast<size_t>(header.dataSize) > rest.size() - sizeof header) {
        return DoodadFileError::kShortChunk;
      }
      const size_t length = BundleSpriteLength(rest);
      if (length == 0) return DoodadFileError::kSprite;
      out.sprites.push_back({rest.first(length), lastPalette});
      at += length;
    }
    // Any other kind carries nothing: the next chunk header follows.
  }
  out.used = at;
  return DoodadFileError::kNone;
}

const char* DoodadFileErrorText(DoodadFileError error) {
  switch (error) {
    case DoodadFileError::kNone:
      return "no error";
    case DoodadFileError::kShortRecord:
      return "shorter than a doodad record";
    case DoodadFileError::kShortChunk:
      return "a chunk runs past the end, or the end chunk is missing";
    case DoodadFileError::kSprite:
      return "a sprite's rows do not match its header";
  }
  return "unknown error";
}

std::string DoodadFileEncode(const DoodadRecord& record, std::string_view palette,
                             const std::vector<std::string>& sprites) {
  std::string out(sizeof record, '\0');
  plat::StoreRecord(out.data(), record);
  // The reader steps over exactly PALETTE_FILE_SIZE bytes here, so a palette of another length
  // would make it look for the next chunk header in the wrong place.
  if (!palette.empty() && !sprites.empty()) AppendChunk(out, DOODAD_CHUNK_PALETTE, palette);
  for (const std::string& sprite : sprites) AppendChunk(out, DOODAD_CHUNK_SPRITE, sprite);
  AppendChunk(out, DOODAD_CHUNK_END, {});
  return out;
}
