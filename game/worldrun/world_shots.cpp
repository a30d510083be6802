/*
 * Draws the running world into a 16-bit memory buffer and saves it as a PNG, using sprites taken
 * from loaded content. Opening comes first: it points the display at the buffer, loads the
 * content, keeps a copy of the types and first sprites, clears the live tables again and installs
 * the drawing callbacks. Each shot then swaps borrowed looks and one player's fog into the global
 * tables, renders, and restores them before the image is converted and written.
 */
#include "game/worldrun/world_shots.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "game/render/building_draw.h"
#include "game/render/fog_tiles.h"
#include "game/render/frame_render.h"
#include "game/render/render_calls.h"
#include "game/render/screen_setup.h"
#include "game/render/unit_draw.h"
#include "testsupport/png_writer.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/screenshot/screen_shot.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/palette_store.h"
#include "world/fog/fog_grids.h"
#include "world/fog/fog_shade_masks.h"
#include "world/map/tileset.h"
#include "world/services/game_hooks.h"
#include "world/services/map_view.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"

namespace {

// The content's types as loaded, and which of them lend their look: units
// and buildings with sprites of their own.
struct ContentLooks {
  // Both types and firstSprite are indexed by type number, while units and buildings hold type
  // numbers that index into them.
  std::vector<UnitTypeRecord> types;
  std::vector<std::array<int32_t, UNIT_ACTION_COUNT>> firstSprite;
  std::vector<int32_t> units, buildings;
};
ContentLooks gLooks;
// The display keeps drawing through the pointer it was given, so this must not be resized after
// WorldShotsOpen has handed it over.
std::vector<uint16_t> gScreen;

// The content type whose look type `type` borrows, or -1.
int32_t LookOf(int32_t type) {
  const std::vector<int32_t>& pool = type >= FIRST_BUILDING_TYPE ? gLooks.buildings : gLooks.units;
  // The remainder spreads types over the pool and gives a type the same look in every frame: with
  // a pool of 3, type 7 takes entry 1. The empty test also prevents a division by zero.
  return pool.empty() ? -1 : pool[static_cast<size_t>(type) % pool.size()];
}

// What the drawers read of a type to pick and place its frames.
void BorrowLook(UnitTypeRecord& to, const UnitTypeRecord& from) {
  std::memcpy(to.aniSequence, from.aniSequence, sizeof to.aniSequence);
  std::memcpy(to.frameCount, from.frameCount, sizeof to.frameCount);
  std::memcpy(to.directionStart, from.directionStart, sizeof to.directionStart);
  to.moveMethod = from.moveMethod;
  to.mirrorDirections = from.mirrorDirections;
  to.completeFlags = from.completeFlags;
  std::memcpy(to.completeBlend, from.completeBlend, sizeof to.completeBlend);
  to.fireBlend = from.fireBlend, to.explosionBlend = from.explosionBlend, to.fireDrawMode = from.fireDrawMode;
  to.hpBarX = from.hpBarX, to.hpBarY = from.hpBarY, to.hpBarWidth = from.hpBarWidth, to.hpBarHeight = from.hpBarHeight;
  to.circleSize = from.circleSize, to.circleX = from.circleX, to.circleY = from.circleY;
}

// The world's state that drawing a frame reads differently or may write,
// kept while the frame is drawn and put back after: the type table and first
// sprites (lent the content's looks), the first two fog grids (the first
// showing the view's player's sight) and the local player.
class FrameLoan {
 public:
  // The initializers copy the tables before the body changes them. The player number must stay
  // below 16, since the fog test shifts by 16 plus that number.
  explicit FrameLoan(uint32_t player)
      : types_(std::begin(gUnitTypes), std::end(gUnitTypes)),
        grid1_(std::begin(gFogGrid1), std::end(gFogGrid1)),
        grid2_(std::begin(gFogGrid2), std::end(gFogGrid2)),
        player_(gPlayerSlots.userPlayer) {
    std::memcpy(firstSprite_, gUnitFirstSprite, sizeof firstSprite_);
    for (int32_t t = 0; t < UNIT_TYPE_COUNT; ++t) {
      // A version of 0 marks an unused type slot, which gets no look, and neither does a used one
      // whose pool is empty. Both end up with -1 for every action's first sprite.
      const int32_t look = gUnitTypes[t].version != 0 ? LookOf(t) : -1;
      if (look < 0) {
        std::fill(std::begin(gUnitFirstSprite[t]), std::end(gUnitFirstSprite[t]), -1);
        continue;
      }
      BorrowLook(gUnitTypes[t], gLooks.types[static_cast<size_t>(look)]);
      std::copy(gLooks.firstSprite[static_cast<size_t>(look)].begin(), gLooks.firstSprite[static_cast<size_t>(look)].end(),
                gUnitFirstSprite[t]);
    }
    // Each player has two bits in the third grid, one for seeing now and one for having seen:
    // player 2 uses bits 2 and 18.
    const uint32_t seeing = 1u << player, seen = 1u << (16 + player);
    for (size_t c = 0; c < std::size(gFogGrid1); ++c) {
      uint32_t& w = gFogGrid1[c];
      // Both flags are cleared first, so what another player sees does not stay in the picture.
      // The cell's other bits are kept, and the third grid is only read here.
      w &= ~(FOG_VISIBLE | FOG_EXPLORED);
      if (gFogGrid3[c] & seeing) w |= FOG_VISIBLE | FOG_EXPLORED;
      else if (gFogGrid3[c] & seen) w |= FOG_EXPLORED;
    }
    gPlayerSlots.userPlayer = player;
  }
  // Puts back everything the constructor saved, whichever way the scope is left, so the next world
  // step starts from the state it had before the frame.
  ~FrameLoan() {
    std::copy(types_.begin(), types_.end(), gUnitTypes);
    std::memcpy(gUnitFirstSprite, firstSprite_, sizeof firstSprite_);
    std::copy(grid1_.begin(), grid1_.end(), gFogGrid1);
    std::copy(grid2_.begin(), grid2_.end(), gFogGrid2);
    gPlayerSlots.userPlayer = player_;
  }
  // A copy would write the saved state back a second time, perhaps over a world that had moved on.
  FrameLoan(const FrameLoan&) = delete;
  FrameLoan& operator=(const FrameLoan&) = delete;

 private:
  std::vector<UnitTypeRecord> types_;
  int32_t firstSprite_[UNIT_TYPE_COUNT][UNIT_ACTION_COUNT];
  std::vector<uint32_t> grid1_, grid2_;
  uint32_t player_;
};

// The member the archive reader stopped at, and what was being read.
std::string Failed(const std::filesystem::path& folder, const char* what) {
  // Reads the archive reader's current position, so call it right after the failed load and before
  // another read moves it.
  return (folder / gArchiveReader.ArchivePath()).string() + " member " + std::to_string(gArchiveReader.MemberIndex()) +
         ": cannot read " + what;
}

}  // namespace

bool WorldShotsOpen(const std::filesystem::path& folder, std::string& error) {
  SetGameFolder(folder);
  // The buffer gets its final size before its address goes to the display.
  gScreen.assign(static_cast<size_t>(SHOT_WIDTH) * SHOT_HEIGHT, 0);
  DisplayUseMemory(gScreen.data(), SHOT_WIDTH, SHOT_HEIGHT, SHOT_WIDTH, false);
  DisplaySetShadowMask();
  ScreenSetupForMode();
  if (PaletteLoadArchiveEntry(content::kSystemArchive, content::kMainPaletteMember) < 0) {
    error = Failed(folder, "the main palette");
    return false;
  }
  if (!LoadUnitTypes()) {
    error = Failed(folder, "the unit types");
    return false;
  }
  // The copy has to be made before UnitTypesReset below clears the live table.
  gLooks.types.assign(std::begin(gUnitTypes), std::end(gUnitTypes));
  gLooks.firstSprite.resize(UNIT_TYPE_COUNT);
  for (int32_t t = 0; t < UNIT_TYPE_COUNT; ++t) {
    std::copy(std::begin(gUnitFirstSprite[t]), std::end(gUnitFirstSprite[t]), gLooks.firstSprite[t].begin());
    // Only a used type whose first action has a sprite joins a pool, so LookOf does not hand out a
    // look without pictures.
    if (gUnitTypes[t].version == 0 || gUnitFirstSprite[t][0] < 0) continue;
    (t >= FIRST_BUILDING_TYPE ? gLooks.buildings : gLooks.units).push_back(t);
  }
  // The world reads the first sprites (whether a type has death frames):
  // it sees them as it does in a run without frames.
  UnitTypesReset();
  std::memset(gUnitFirstSprite, 0, sizeof gUnitFirstSprite);
  if (!LoadTerrainImages()) {
    error = Failed(folder, "the fog masks");
    return false;
  }
  if (!LoadTileset(content::kTilesetArchive, 0)) {
    error = Failed(folder, "tile set 0");
    return false;
  }
  gWorldGameHooks.drawFogTileShade = DrawFogTileShade;
  gRenderFrameCalls.drawUnits = DrawUnits;
  gRenderFrameCalls.drawDyingUnits = DrawDyingUnits;
  gRenderFrameCalls.drawUnitRecord = DrawUnitRecord;
  gRenderFrameCalls.drawRememberedBuilding = DrawRememberedBuilding;
  // Presenting does nothing, because the finished frame is read straight from gScreen.
  gRenderFrameCalls.present = [] {};
  return true;
}

bool WorldShotWrite(const std::filesystem::path& file, const ShotView& view, std::string& error) {
  {
    // The inner block ends the loan right after rendering, so a failed PNG write still leaves the
    // world's tables restored.
    FrameLoan loan(view.player);
    gViewX = view.x;
    gViewY = view.y;
    // Clears the last frame, so pixels this one does not draw come out as 0 and not as old
    // picture.
    std::fill(gScreen.begin(), gScreen.end(), 0);
    RenderFrame();
  }
  testsupport::RgbImage image;
  image.width = SHOT_WIDTH;
  image.height = SHOT_HEIGHT;
  // Three bytes a pixel: 640 x 480 gives 921,600 bytes.
  image.rgb.resize(gScreen.size() * 3);
  ScreenToRgb24(image.rgb.data(), gScreen.data(), SHOT_WIDTH, SHOT_HEIGHT);
  for (size_t i = 0; i < image.rgb.size(); i += 3) std::swap(image.rgb[i], image.rgb[i + 2]);  // blue-green-red
  if (!testsupport::WritePng(file, image)) {
    error = file.string() + ": cannot write the frame";
    return false;
  }
  return true;
}
