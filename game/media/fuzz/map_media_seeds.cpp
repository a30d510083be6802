// Seeds of the map media fuzzer: containers whose members 0-26 are small
// fillers, then a stock start video, a stored end video, a voice table of a
// stored, a stock and a stored voice, and the two voices' data; and the same
// with no media (one zero byte each and a count of 0).
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/media/map_media.h"
#include "testsupport/fuzz_folder.h"
#include "testsupport/fuzz_seeds.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"

namespace {

std::string Container(const char* name, const std::vector<std::string>& media) {
  const std::filesystem::path file = testsupport::FuzzFolder() / name;
  std::filesystem::remove(file);
  for (int i = 0; i < 27; ++i) testsupport::FuzzCheck(ArchiveAddEntry(name, "FILL", "x", 1, 50, ARCHIVE_STORED));
  for (const std::string& m : media) {
    testsupport::FuzzCheck(ArchiveAddEntry(name, "MEDIA", m.data(), static_cast<uint32_t>(m.size()), 50, ARCHIVE_STORED));
  }
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Entry(uint32_t kind, const char* path, int32_t member) {
  DialogVoiceEntry e{};
  e.kind = kind;
  std::strncpy(e.path, path, sizeof e.path - 1);
  e.member = member;
  return std::string(reinterpret_cast<const char*>(&e), sizeof e);
}

}  // namespace

testsupport::FuzzSeeds FuzzerSeeds() {
  ScopedGameFolder folder(testsupport::FuzzFolder());
  const std::string table = std::string("\x03\0\0\0", 4) + Entry(MEDIA_MEMBER, "seed.qvk", 30) +
                            Entry(MEDIA_STOCK, "stock voice", 2) + Entry(MEDIA_FILE, "C:\\voice.mp3", 0);
  const std::string media =
      Container("seed.qvk", {std::string("\x01\0\0\0", 4), std::string(40, 'v'), table, "voice one", "voice two"});
  const std::string none = Container("none.qvk", {std::string(1, '\0'), std::string(1, '\0'), std::string(4, '\0')});
  return {{"media.qvk", media}, {"no_media.qvk", none}};
}
