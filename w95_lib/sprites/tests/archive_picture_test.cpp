/*
 * Runs ShowArchivePicture from archive to screen: archives are built member by member, the display
 * is pointed at a 4 by 3 buffer, and the call has to read a palette member and then the pixel
 * member right after it. The first test compares the drawn pixels in both 16-bit layouts; the
 * second checks that a refused picture leaves the screen and the palette store as they were.
 */
#include "w95_lib/sprites/archive_picture.h"

#include <gtest/gtest.h>

#include "testsupport/golden.h"
#include "w95_lib/sprites/tests/store_fixtures.h"

namespace {

class ArchivePictureTest : public store_test::StoreTest {
 protected:
  static std::string Palette() {
    PaletteFile p{};
    p.entries[0] = {0, 0, 0, 0};
    p.entries[1] = {255, 255, 255, 0};
    p.entries[2] = {8, 4, 8, 0};
    p.entries[7] = {255, 0, 0, 0};
    return PaletteFileEncode(p);
  }
};

TEST_F(ArchivePictureTest, ShowsThePictureThroughItsPaletteAndReleasesThePalette) {
  for (bool is555 : {false, true}) {
    SCOPED_TRACE(is555);
    std::vector<uint16_t> screen(4 * 3, 0x1234);
    DisplayUseMemory(screen.data(), 4, 3, 4, is555);
    const std::string archive = is555 ? "B.QVC" : "A.QVC";
    ASSERT_EQ(PaletteAlloc(), 0);  // one palette already in use
    AddMember(archive, "unused");
    AddMember(archive, Palette());
    AddMember(archive, store_test::Bytes({1, 2, 7, 0, 0, 0, 0, 0, 7, 2, 1, 1}), ARCHIVE_ZLIB);
    ASSERT_TRUE(ShowArchivePicture(archive, 1));
    // Entry 2 tells the layouts apart: green 4 becomes 0 in five bits but 1 in six, so {8, 4, 8}
    // is 0x0401 in 555 and 0x0821 in 565.
    const uint16_t w = is555 ? 0x7FFF : 0xFFFF, g = is555 ? 0x0401 : 0x0821, r = is555 ? 0x7C00 : 0xF800;
    const std::vector<uint16_t> expected = {w, g, r, 0, 0, 0, 0, 0, r, g, w, w};
    EXPECT_TRUE(testsupport::Pixels16Equal("picture", screen, expected, 4, 3,
                                           is555 ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565));
    // What remains is the palette claimed beforehand; the reset then lets the next pass claim
    // index 0 again.
    EXPECT_EQ(gPaletteStore.count, 1);
    PaletteStoreReset();
  }
}

TEST_F(ArchivePictureTest, PicturesOfAnyOtherSizeAndMissingMembersAreRefused) {
  std::vector<uint16_t> screen(4 * 3, 0x1234);
  DisplayUseMemory(screen.data(), 4, 3, 4, false);
  AddMember("P.QVC", Palette());
  AddMember("P.QVC", std::string(11, '\1'));
  AddMember("P.QVC", Palette());
  AddMember("P.QVC", std::string(13, '\1'));
  AddMember("P.QVC", Palette().substr(4));
  AddMember("P.QVC", std::string(12, '\1'));
  AddMember("P.QVC", Palette());
  // These members start pairs with one defect apiece: 11 pixels, 13 pixels, a palette of 1020
  // bytes, and no member 7 to hold pixels.
  for (uint32_t member : {0u, 2u, 4u, 6u}) EXPECT_FALSE(ShowArchivePicture("P.QVC", member)) << member;
  EXPECT_EQ(screen, std::vector<uint16_t>(12, 0x1234));
  EXPECT_EQ(gPaletteStore.count, 0);
}

}  // namespace
