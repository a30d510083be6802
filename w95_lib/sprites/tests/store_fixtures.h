// What the store tests share: a game folder with archives made by the
// archive writer, and the display pointed at a small buffer of the tests'
// own, as an editor points it at its window.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"

namespace store_test {

// A fresh game folder, empty stores and a display state at its defaults.
class StoreTest : public ::testing::Test {
 protected:
  StoreTest() : folder_(dir_.path()) {
    SpriteStoreClear();
    PaletteStoreReset();
    DisplayStateReset();
  }
  ~StoreTest() override {
    ArchiveClose();
    SpriteStoreClear();
    PaletteStoreReset();
    DisplayStateReset();
  }

  // Appends a stored member to the archive and checks that it was written.
  void AddMember(const std::string& archive, const std::string& bytes, uint8_t method = ARCHIVE_STORED) {
    ASSERT_TRUE(ArchiveAddEntry(archive, "m", bytes.data(), static_cast<uint32_t>(bytes.size()), 8, method));
  }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
};

inline std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// A sprite file or member: header fields and rows as given (dataSize = rows' size + delta).
inline std::string SpriteBytesOf(int32_t width, int32_t height, const std::string& rows, int32_t colourTable = 0,
                                 int dataSizeDelta = 0) {
  SpriteHeader h{};
  h.width = width;
  h.height = height;
  h.rx = 1;
  h.ry = 2;
  h.vx = 3;
  h.vy = 4;
  h.dataSize = static_cast<int32_t>(rows.size()) + dataSizeDelta;
  h.colourTable = colourTable;
  std::string out;
  plat::AppendRecord(out, h);
  return out + rows;
}

inline std::string GoodSprite() { return SpriteBytesOf(3, 2, Bytes({2, 0, 0, 3, 3, 0, 1, 0, 2})); }

inline std::span<const uint8_t> AsSpan(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace store_test
