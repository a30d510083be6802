// Arbitrary bytes as a doodad file. The reader must stay inside the bytes; a
// file it accepts holds only sprites whose rows check, palettes of exactly
// 1024 bytes, and written out again (record, first palette, sprites) it
// reads back to the same record and sprites.
#include <cstring>
#include <string>
#include <vector>

#include "testsupport/fuzz_folder.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "world/map/doodad_file.h"

using testsupport::FuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  DoodadFile file;
  if (DoodadFileParse(bytes, file) != DoodadFileError::kNone) return 0;
  FuzzCheck(file.used <= size);
  std::vector<std::string> sprites;
  for (const DoodadFile::Sprite& sprite : file.sprites) {
    FuzzCheck(sprite.bytes.data() >= data && sprite.bytes.data() + sprite.bytes.size() <= data + size);
    FuzzCheck(sprite.palette < static_cast<int32_t>(file.palettes.size()));
    SpriteHeader header;
    FuzzCheck(plat::LoadRecord(sprite.bytes, header));
    header.colourTable = 0;
    FuzzCheck(SpriteRleValidate(header, sprite.bytes.subspan(sizeof header)) == SpriteRleError::kNone);
    sprites.emplace_back(reinterpret_cast<const char*>(sprite.bytes.data()), sprite.bytes.size());
  }
  for (const std::span<const uint8_t> palette : file.palettes) FuzzCheck(palette.size() == 1024);

  const std::string palette =
      file.palettes.empty() ? std::string() : std::string(reinterpret_cast<const char*>(file.palettes[0].data()), 1024);
  const std::string again = DoodadFileEncode(file.record, palette, sprites);
  DoodadFile reread;
  FuzzCheck(DoodadFileParse({reinterpret_cast<const uint8_t*>(again.data()), again.size()}, reread) ==
            DoodadFileError::kNone);
  FuzzCheck(std::memcmp(&reread.record, &file.record, sizeof file.record) == 0);
  FuzzCheck(reread.sprites.size() == file.sprites.size());
  for (size_t i = 0; i < sprites.size(); ++i) {
    FuzzCheck(reread.sprites[i].bytes.size() == sprites[i].size());
    FuzzCheck(std::memcmp(reread.sprites[i].bytes.data(), sprites[i].data(), sprites[i].size()) == 0);
  }
  return 0;
}
