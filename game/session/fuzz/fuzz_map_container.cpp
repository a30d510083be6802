// Arbitrary bytes as a map from outside, loaded into a running world. A
// refused map must leave everything a load may change exactly as it was; an
// accepted one must save, and the saved file load back to the same world.
// Run with -max_len=131072 (kMapFuzzMaxInput).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/media/map_media.h"
#include "game/session/fuzz/map_container_fuzz.h"
#include "game/session/tests/map_fixture.h"
#include "testsupport/fuzz_folder.h"
#include "w95_lib/services/game_folder.h"

namespace {

// What a load leaves in force, without the name of the file it came from: a
// saved file loads back under its own name.
uint64_t LoadedWorld() {
  const CurrentMap kept = gCurrentMap;
  gCurrentMap = {};
  const uint64_t hash = maptest::WorldHash();
  gCurrentMap = kept;
  return hash;
}

// Worlds remembered as saved and loaded back: a table of their keys, each
// in the slot its value picks (a newer key takes the slot over).
constexpr size_t kRememberedWorlds = 1u << 16;

// The world in force between inputs, kept whole with the file it was
// loaded from: most inputs are refused, and comparing the world with its
// copy reads it faster than hashing it.
class KeptWorld {
 public:
  void Keep() {
    const std::vector<std::string_view> now = maptest::WorldBytes();
    bytes_.resize(now.size());
    for (size_t i = 0; i < now.size(); ++i) bytes_[i].assign(now[i]);
    origin_ = gCurrentMap.origin;
  }
  bool Unchanged() const {
    const std::vector<std::string_view> now = maptest::WorldBytes();
    if (now.size() != bytes_.size() || gCurrentMap.origin != origin_) return false;
    for (size_t i = 0; i < now.size(); ++i)
      if (now[i] != bytes_[i]) return false;
    return true;
  }

 private:
  std::vector<std::string> bytes_;
  plat::fs::Origin origin_ = plat::fs::Origin::kLocal;
};

// The key of a world in force whose media all come from the game's own stock
// (none is read from the file the map came from when it is saved): the
// world and its media. Nothing for any other.
std::optional<uint64_t> SaveKey(uint64_t world) {
  maptest::Hash key;
  key.Add(&world, sizeof world);
  for (const MapVideo* video : {&gMapMedia.startVideo, &gMapMedia.endVideo}) {
    if (video->kind != MEDIA_NONE && video->kind != MEDIA_STOCK) return std::nullopt;
    key.Add(&video->kind, sizeof video->kind).Add(video->path).Add(&video->member, sizeof video->member);
  }
  for (const DialogVoiceEntry& voice : gMapMedia.voices)
    if (voice.kind != MEDIA_NONE && voice.kind != MEDIA_STOCK) return std::nullopt;
  return key.AddVector(gMapMedia.voices).Value();
}

// The loader reads files: each input goes to one file kept open, written in
// place and cut to its size (its memory pages stay with it).
void WriteInput(const uint8_t* data, size_t size) {
  static const int file =
      open((testsupport::FuzzFolder() / "fuzz.qvk").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  testsupport::FuzzCheck(file >= 0 && pwrite(file, data, size, 0) == static_cast<ssize_t>(size) &&
                         ftruncate(file, static_cast<off_t>(size)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static KeptWorld& before = *[] {
    SetGameFolder(testsupport::FuzzFolder());
    maptest::MapTestWorld(40, 30, 8);
    maptest::FakeTileset();
    auto* kept = new KeptWorld;
    kept->Keep();
    return kept;
  }();
  if (size > kMapFuzzMaxInput) return 0;
  WriteInput(data, size);
  if (!LoadSavedGame("fuzz.qvk", 0, plat::fs::Origin::kOutside)) {
    testsupport::FuzzCheck(before.Unchanged());
    testsupport::FuzzCheck(!MapContainerError().empty());
    return 0;
  }
  // A world already saved and loaded back saves the same bytes again (but
  // for the time of saving): only worlds not seen before make the round trip.
  if (const std::optional<uint64_t> key = SaveKey(LoadedWorld())) {
    static std::vector<uint64_t> saved(kRememberedWorlds);
    uint64_t& slot = saved[*key % kRememberedWorlds];
    if (slot == *key) {
      before.Keep();
      return 0;
    }
    slot = *key;
  }
  const std::string_view title(gMapProperties.title, strnlen(gMapProperties.title, sizeof gMapProperties.title));
  testsupport::FuzzCheck(SaveGame("again.qvk", std::string(title)));
  const uint64_t written = LoadedWorld();
  testsupport::FuzzCheck(LoadSavedGame("again.qvk", 0));
  testsupport::FuzzCheck(LoadedWorld() == written);
  before.Keep();
  return 0;
}
