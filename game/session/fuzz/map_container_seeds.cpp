// Seeds of the container loader's fuzzer: a saved game in the game's own form
// (every block packed), and the same game with its smaller checked blocks
// stored as they are, so that byte mutations reach the map's properties, the
// players, the availability table and the map-object pool rather than a
// packed stream (the fuzzer's own mutator reaches inside the packed header,
// unit and effect pools). One more is the map as the map editor writes it:
// its brush and hill tables whole in members 15 and 16 where the game writes
// placeholders. The last seeds carry an "AVATAR" member of odd sizes (empty,
// part of a record, a record and a byte, whole, one byte too many) in both
// forms, with unit types and items in and out of range, for the avatar
// block's reader. Every seed stays below the fuzzer's input bound.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "game/session/fuzz/map_container_fuzz.h"
#include "game/session/tests/map_fixture.h"
#include "testsupport/fuzz_folder.h"
#include "testsupport/fuzz_seeds.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"
#include "world/terrain_edit/brush_tables.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  ScopedGameFolder folder(testsupport::FuzzFolder());
  maptest::MapTestWorld(40, 30, 8);
  maptest::FakeTileset();
  testsupport::FuzzCheck(SaveGame("seed.qvk", "Seed"));
  const std::vector<archive_test::Member> members = maptest::ReadMembers("seed.qvk");
  const auto storedForm = [&members](std::initializer_list<uint32_t> stored) {
    std::vector<archive_test::Member> form = members;
    for (uint32_t i : stored) form[i].method = ARCHIVE_STORED;
    return maptest::BuildContainer(form);
  };
  const std::string packed = maptest::BuildContainer(members);
  const std::string blocks = storedForm(
      {MAP_MEMBER_PROPERTIES, MAP_MEMBER_SCENARIO, MAP_MEMBER_PLAYERS, MAP_MEMBER_AVAILABILITY, MAP_MEMBER_MAP_OBJECTS});
  std::vector<archive_test::Member> editor = members;
  editor[MAP_MEMBER_BRUSH_TABLE] = {"BRUSH", ARCHIVE_ZLIB, std::string(BRUSH_TABLE_BYTES, '\0')};
  editor[MAP_MEMBER_HILL_TABLE] = {"HILL_BRUSH", ARCHIVE_ZLIB, std::string(HILL_BRUSH_TABLE_BYTES, '\0')};
  for (size_t i = 0; i < BRUSH_TABLE_BYTES; ++i) editor[MAP_MEMBER_BRUSH_TABLE].bytes[i] = static_cast<char>(i * 7 / 5);
  for (size_t i = 0; i < HILL_BRUSH_TABLE_BYTES; ++i) editor[MAP_MEMBER_HILL_TABLE].bytes[i] = static_cast<char>(i % 4);
  const std::string editorForm = maptest::BuildContainer(editor);
  testsupport::FuzzSeeds seeds = {
      {"game_form.qvk", packed}, {"stored_blocks.qvk", blocks}, {"editor_form.qvk", editorForm}};

  // The avatar block: records of 1,012 bytes, eight avatars of 116 bytes
  // each at their start, an avatar's unit type at +20 and its six items from
  // +52. Unit types and items cycle through values in and out of range.
  constexpr size_t kRecord = 1012, kAvatar = 116, kUnitType = 20, kItems = 52;
  constexpr int32_t kTypes[] = {-2, -1, 0, 95, 96, 169, 170, INT32_MAX, INT32_MIN};
  constexpr int32_t kItemValues[] = {0, 1, 149, 150, -1, 1000};
  const auto avatarMember = [&](size_t size, uint8_t method) {
    std::string block(size, '\0');
    const auto put = [&block](size_t at, int32_t v) {
      if (at + 4 <= block.size()) std::memcpy(block.data() + at, &v, 4);
    };
    for (size_t r = 0, n = 0; r * kRecord < size; ++r)
      for (size_t a = 0; a < 8; ++a, ++n) {
        const size_t at = r * kRecord + a * kAvatar;
        put(at + kUnitType, kTypes[n % std::size(kTypes)]);
        for (size_t i = 0; i < 6; ++i) put(at + kItems + 4 * i, kItemValues[(n + i) % std::size(kItemValues)]);
      }
    std::vector<archive_test::Member> form = members;
    form[MAP_MEMBER_AVATARS] = {"AVATAR", method, block};
    return maptest::BuildContainer(form);
  };
  const struct {
    const char* name;
    size_t size;
    uint8_t method;
  } avatarSeeds[] = {{"avatar_empty.qvk", 0, ARCHIVE_ZLIB},       {"avatar_one_item.qvk", 117, ARCHIVE_ZLIB},
                     {"avatar_record_and_byte.qvk", 1013, ARCHIVE_STORED},
                     {"avatar_whole.qvk", AVATAR_BLOCK_SIZE, ARCHIVE_STORED},
                     {"avatar_whole_packed.qvk", AVATAR_BLOCK_SIZE, ARCHIVE_ZLIB},
                     {"avatar_too_long.qvk", AVATAR_BLOCK_SIZE + 1, ARCHIVE_STORED}};
  for (const auto& a : avatarSeeds) seeds.push_back({a.name, avatarMember(a.size, a.method)});

  // Every seed loads but the over-long avatar block, which is refused:
  // mutations start from maps on both sides of the checks.
  for (const auto& [name, seed] : seeds) {
    testsupport::FuzzCheck(seed.size() <= kMapFuzzMaxInput);
    testsupport::WriteFileBytes(testsupport::FuzzFolder() / "seed.qvk", seed);
    const bool refused = name == "avatar_too_long.qvk";
    testsupport::FuzzCheck(LoadSavedGame("seed.qvk", 0, plat::fs::Origin::kOutside) != refused);
  }
  MapContainerHooksReset();
  return seeds;
}
