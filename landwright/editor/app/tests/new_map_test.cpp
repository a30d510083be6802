/*
 * Checks that a New Map choice is read from the map in force and written back into it. The fixture
 * puts known values into the global gMapProperties and its own BrushMap; NewMapChoiceOfMap turns
 * them into a choice, a test alters it, and NewMapApply writes it out. Tile sets load through a
 * callback, so RecordLoad can note each request and answer with gLoadResult.
 */
#include "landwright/editor/app/new_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "landwright/editor/mapdata/brush_map.h"
#include "world/state/map_properties_block.h"

namespace {

std::vector<int32_t> gLoads;
bool gLoadResult = true;
bool RecordLoad(std::string_view, int32_t set) {
  gLoads.push_back(set);
  return gLoadResult;
}

class NewMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLoads.clear();
    gLoadResult = true;
    gMapProperties = MapPropertiesBlock{};
    std::strcpy(gMapProperties.title, "Old");
    gMapProperties.tileSet = 2;
    gMapProperties.width = gMapProperties.height = 128;
    gMapProperties.mapMark = 7;
    brush_.SetBaseTerrain(3);
    brush_.SetBaseLevel(1);
  }
  BrushMap brush_;
};

TEST_F(NewMapTest, TheDialogOpensOnTheMapInForce) {
  const NewMapChoice c = NewMapChoiceOfMap(brush_);
  EXPECT_EQ(c.terrainSet, 2);
  EXPECT_EQ(c.size, 2);
  EXPECT_EQ(c.title, "Old");
  EXPECT_EQ(c.defaultTerrain, 3);
  EXPECT_EQ(c.defaultHeight, 1);
  // Sizes: only the six squares have a choice.
  const struct {
    int32_t width, choice;
  } widths[] = {{64, 0}, {96, 1}, {128, 2}, {176, 3}, {208, 4}, {256, 5}, {100, -1}, {0, -1}, {160, -1}};
  for (const auto& w : widths) EXPECT_EQ(NewMapSizeChoice(w.width), w.choice) << w.width;
}

TEST_F(NewMapTest, AnAcceptedChoiceWritesTheMapsProperties) {
  // A set or size of -1 means nothing was chosen. In the third row the load of set 5 fails, yet
  // tileSet becomes 5 and the width 176; only the result tells of the failure.
  const struct {
    const char* what;
    int32_t set, size;
    bool loadSucceeds;
    std::vector<int32_t> loads;
    int32_t width;
    uint32_t tileSet;
    bool result;
  } cases[] = {
      {"the set in force is not reloaded", 2, 0, true, {}, 64, 2, true},
      {"another set is loaded", 4, 5, true, {4}, 256, 4, true},
      {"a failed load still writes the rest", 5, 3, false, {5}, 176, 5, false},
      {"user size keeps the size", 2, kUserSizeChoice, true, {}, 128, 2, true},
      {"no size chosen keeps the size", 2, -1, true, {}, 128, 2, true},
      {"no set chosen keeps the set", -1, 1, true, {}, 96, 2, true},
  };
  for (const auto& c : cases) {
    // Every row needs the starting state again: set 2, width 128 and an empty load list. Otherwise
    // the loads of earlier rows would add up, and the rows that keep the size would find the width
    // of the row before.
    SetUp();
    gLoadResult = c.loadSucceeds;
    NewMapChoice choice = NewMapChoiceOfMap(brush_);
    choice.terrainSet = c.set;
    choice.size = c.size;
    choice.defaultTerrain = 6;
    choice.defaultHeight = 2;
    EXPECT_EQ(NewMapApply(choice, brush_, RecordLoad), c.result) << c.what;
    EXPECT_EQ(gLoads, c.loads) << c.what;
    EXPECT_EQ(gMapProperties.width, c.width) << c.what;
    EXPECT_EQ(gMapProperties.height, c.width) << c.what;
    EXPECT_EQ(gMapProperties.tileSet, c.tileSet) << c.what;
    // SetUp left 7 here, so 0 shows that applying a choice clears the mark, even after a failed
    // load.
    EXPECT_EQ(gMapProperties.mapMark, 0u) << c.what;
    EXPECT_EQ(brush_.BaseTerrain(), 6) << c.what;
    EXPECT_EQ(brush_.BaseLevel(), 2) << c.what;
  }
}

TEST_F(NewMapTest, TitleAndDescriptionAreCutOnACharacterBoundary) {
  const std::string hangul = "\xB0\xA1";  // one two-byte character
  // The fields take at most 31 and 319 bytes of text. Thirty letters and the two-byte character
  // make 32 bytes; a cut at 31 would leave half a character, so 30 remain.
  const struct {
    std::string title, description;
    size_t titleBytes, descriptionBytes;
  } cases[] = {
      {std::string(32, 't'), std::string(320, 'd'), 31, 319},
      {std::string(31, 't'), std::string(319, 'd'), 31, 319},
      {std::string(30, 't') + hangul, std::string(318, 'd') + hangul, 30, 318},
      {"", "", 0, 0},
  };
  for (const auto& c : cases) {
    // With both fields full of x beforehand, a byte that NewMapApply leaves unwritten shows up in
    // the comparisons.
    std::memset(gMapProperties.title, 'x', sizeof gMapProperties.title);
    std::memset(gMapProperties.description, 'x', sizeof gMapProperties.description);
    NewMapChoice choice = NewMapChoiceOfMap(brush_);
    choice.title = c.title;
    choice.description = c.description;
    NewMapApply(choice, brush_, RecordLoad);
    EXPECT_EQ(std::string(gMapProperties.title), c.title.substr(0, c.titleBytes));
    EXPECT_EQ(std::string(gMapProperties.description), c.description.substr(0, c.descriptionBytes));
    // Zeros after the text, to the end of the field.
    for (size_t i = c.titleBytes; i < sizeof gMapProperties.title; ++i) ASSERT_EQ(gMapProperties.title[i], 0) << i;
  }
}

}  // namespace
