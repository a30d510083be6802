/*
 * Carries the settings of a new map between the map's properties block, the brush defaults and a
 * NewMapChoice. NewMapChoiceOfMap reads them out for the dialog and NewMapApply writes an accepted
 * choice back. Sizes travel as indexes into kNewMapSizes, not as cell counts.
 */
#include "landwright/editor/app/new_map.h"

#include <algorithm>
#include <cstring>

#include "landwright/editor/mapdata/brush_map.h"
#include "platform/cp949/cp949.h"
#include "w95_lib/members/content_members.h"
#include "world/state/map_properties_block.h"

namespace {

// `text` into a field of `size` bytes: at most size - 1 bytes, cut on a
// character boundary, and zeros after it.
void PutText(char* field, size_t size, std::string_view text) {
  std::memset(field, 0, size);
  // `size` must be at least 1, or size - 1 would wrap to a huge limit.
  const std::string_view cut = plat::cp949::CutToBytes(text, size - 1);
  std::memcpy(field, cut.data(), cut.size());
}

}  // namespace

int32_t NewMapSizeChoice(int32_t width) {
  // A width of 176 gives 3; 160 is not in the list and gives -1.
  const auto* at = std::find(std::begin(kNewMapSizes), std::end(kNewMapSizes), width);
  return at == std::end(kNewMapSizes) ? -1 : static_cast<int32_t>(at - std::begin(kNewMapSizes));
}

NewMapChoice NewMapChoiceOfMap(const BrushMap& brush) {
  NewMapChoice c;
  c.terrainSet = static_cast<int32_t>(gMapProperties.tileSet);
  c.size = NewMapSizeChoice(gMapProperties.width);
  // strnlen stops at the field's end even if no zero byte is found in it.
  c.title.assign(gMapProperties.title, strnlen(gMapProperties.title, MAP_TITLE_SIZE));
  c.description.assign(gMapProperties.description, strnlen(gMapProperties.description, MAP_DESCRIPTION_SIZE));
  c.defaultTerrain = brush.BaseTerrain();
  c.defaultHeight = brush.BaseLevel();
  return c;
}

bool NewMapApply(const NewMapChoice& choice, BrushMap& brush,
                 bool (*loadTileset)(std::string_view archive, int32_t set)) {
  bool loaded = true;
  // No set chosen (the map's own was none of the six) keeps the one in force.
  const uint32_t set = choice.terrainSet >= 0 && choice.terrainSet < 6 ? static_cast<uint32_t>(choice.terrainSet)
                                                                        : gMapProperties.tileSet;
  if (set != gMapProperties.tileSet) {
    // The new number is in place before the loader runs and stays there if loading fails.
    gMapProperties.tileSet = set;
    loaded = loadTileset(content::kTilesetArchive, static_cast<int32_t>(set));
  }
  gMapProperties.tileSet = set;
  gMapProperties.mapMark = 0;
  // The test also keeps the index inside the table. Choice 4 makes the map 208 x 208, while 6 and
  // -1 leave both sides alone.
  if (choice.size >= 0 && choice.size < kUserSizeChoice) {
    gMapProperties.width = gMapProperties.height = kNewMapSizes[choice.size];
  }
  PutText(gMapProperties.title, MAP_TITLE_SIZE, choice.title);
  PutText(gMapProperties.description, MAP_DESCRIPTION_SIZE, choice.description);
  brush.SetBaseTerrain(choice.defaultTerrain);
  brush.SetBaseLevel(choice.defaultHeight);
  return loaded;
}
