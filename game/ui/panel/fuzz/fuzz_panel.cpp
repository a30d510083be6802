// Builds a world of selected units from arbitrary bytes (types with long or
// broken lists, states, queues, items, magic, avatars, the replay state) and
// runs the panel over it: the list builder, the interface pass and every
// tooltip kind over every entry. Nothing may be read outside a table, a
// bank or the list (the sanitizers watch), the list never holds more than
// its 96 entries, and nothing is drawn outside the screen, which lies in a
// larger buffer whose margin must stay as it was.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/interface/panel_state.h"
#include "game/render/game_blitters.h"
#include "game/ui/panel/interface_draw.h"
#include "game/ui/panel/panel_buttons.h"
#include "game/ui/panel/panel_calls.h"
#include "game/ui/panel/panel_draw.h"
#include "game/ui/panel/tests/panel_fakes.h"
#include "game/ui/panel/tooltips.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/fonts/font_format.h"
#include "w95_lib/fonts/text_state.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/text/text_tables.h"
#include "world/buildings/avatar_units.h"
#include "world/items/item_sums.h"
#include "world/items/item_table.h"
#include "world/overrides/overrides.h"
#include "world/testing/empty_world.h"
#include "world/testing/fog_option.h"
#include "world/types/weapon_tables.h"
#include "world/upgrades/upgrade_table.h"

using panel_test::gFake;

namespace {

// The screen is 320 by 240 inside a buffer of 328 by 248, and the pitch counts pixels, not bytes.
constexpr int kW = 320, kH = 240, kMargin = 4, kPitch = kW + 2 * kMargin;
constexpr uint16_t kGuard = 0xABCD;

// Allocated once and kept for the whole process, since the display and the text target hold raw
// pointers into it.
std::vector<uint16_t> gBuffer(static_cast<size_t>(kPitch) * (kH + 2 * kMargin), kGuard);
PanelLayoutView gLayout;
std::vector<uint8_t> gBankPixels[PANEL_BANK_COUNT];
constexpr int32_t kBankCounts[PANEL_BANK_COUNT] = {170, 170, 42, 32, 59, 263};
std::vector<uint16_t> gTints(32 * 256);
std::vector<uint8_t> gGlyphs;

// The avatar entries of player 0 that exist, and what they hold.
AvatarUnit gAvatars[8] = {};
uint8_t gAvatarMask = 0;

// Reads the input as a stream of values. Past the end each byte is 0, so an input of any length,
// even an empty one, builds a complete world.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t U8() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(U8()) << (8 * i);
    return v;
  }
  int32_t S32() { return static_cast<int32_t>(U32()); }
  // Mostly small values, sometimes any.
  int32_t Small() {
    // Bytes below 240 give 0 to 39, for instance 45 gives 5. The other sixteen take four more
    // bytes as any 32-bit value, negative ones included.
    const uint8_t b = U8();
    return b < 0xF0 ? b % 40 : S32();
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Loads count solid pictures, each filled with its own palette index from 5 up, and returns the
// first one's slot, or -1 for a count of 0. Callers reach the others by adding to that slot, so
// the store has to hand out consecutive numbers.
int32_t Sprites(int count, int w, int h) {
  int32_t first = -1;
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> picture(static_cast<size_t>(w) * h, static_cast<uint8_t>(5 + i));
    SpriteHeader header{};
    header.width = w;
    header.height = h;
    header.colourTable = 1;
    const std::string file = *SpriteFileEncode(header, picture);
    const int32_t s = SpriteLoadFromMemory({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
    if (i == 0) first = s;
  }
  return first;
}

// Prepares what stays the same for all inputs: the screen, palettes, sprites, fonts, text lines
// and the hooks the panel calls. The views hand out raw pointers to the global vectors, so none of
// these may be resized afterwards.
void SetUpOnce() {
  SpriteStoreClear();
  PaletteStoreReset();
  DisplayStateReset();
  // Skips four rows and four columns, 4 * 328 + 4 = 1316 pixels, so that a margin surrounds the
  // screen on all sides.
  DisplayUseMemory(gBuffer.data() + kMargin * kPitch + kMargin, kW, kH, kPitch, false);
  DisplaySetShadowMask();
  BlitClipToScreen();
  BlitSetChannelMasks();
  // Two palettes are needed because the icon banks use colour table 0 as the normal one and table
  // 1 as the grey one.
  for (int p = 0; p < 2; ++p) {
    for (int i = 0; i < 256; ++i) gPaletteStore.palettes[p].entries[i] = {static_cast<uint8_t>(i), 7, static_cast<uint8_t>(p * 9), 0};
    PaletteAlloc();
    PaletteBuildColourTable(p);
  }
  for (int b = 0; b < PANEL_BANK_COUNT; ++b) {
    const int size = b == BANK_LARGE_UNIT ? 50 : 38;
    // Each bank is exactly as large as its icons need, so reading an icon past its count leaves
    // the allocation and the sanitizer reports it.
    gBankPixels[b].assign(static_cast<size_t>(kBankCounts[b]) * size * size, static_cast<uint8_t>(b * 40));
  }
  for (size_t i = 0; i < gTints.size(); ++i) gTints[i] = static_cast<uint16_t>(i * 37);
  gLayout.screenWidth = kW;
  gLayout.screenHeight = kH;
  gLayout.letterSprites = Sprites(43, 6, 7);
  gLayout.panelSprites = Sprites(7, 12, 12);
  gLayout.replaySprites = Sprites(18, 12, 12);
  gLayout.statusSprites = Sprites(37, 8, 9);
  gLayout.costIcons[1] = Sprites(4, 12, 12);
  // The four cost icons were loaded together, so kinds 2 to 4 follow kind 1's slot directly.
  for (int k = 2; k <= 4; ++k) gLayout.costIcons[k] = gLayout.costIcons[1] + k - 1;
  TextStateReset();
  TextSetTarget(gBuffer.data() + kMargin * kPitch + kMargin, kPitch, kW, kH);
  gGlyphs.assign(FontDataBytes(FONT_TYPE_NARROW_FIXED, 4, 6), 1);
  for (int slot : {0, 1, 4}) FontRegister(slot, FONT_TYPE_NARROW_FIXED, 4, 6, gGlyphs.data());
  std::string lines;
  for (int n = 0; n < 300; ++n) lines += "Line " + std::to_string(n) + "\r\n";
  gMessageLines.LoadText(lines);

  gPanelLayoutCalls.layout = [] { return static_cast<const PanelLayoutView*>(&gLayout); };
  gPanelLayoutCalls.iconBank = [](int32_t b) {
    IconBankView v;
    // A bank number out of range gets a default view, so the panel also meets a bank without
    // pixels.
    if (b < 0 || b >= PANEL_BANK_COUNT) return v;
    v.pixels = gBankPixels[b].data();
    v.count = kBankCounts[b];
    v.size = b == BANK_LARGE_UNIT ? 50 : 38;
    v.normal = gPaletteStore.colourTables[0].data();
    v.grey = gPaletteStore.colourTables[1].data();
    // Banks numbered above BANK_LARGE_UNIT have no tints, which exercises drawing with a null tint
    // table.
    v.tints = b <= BANK_LARGE_UNIT ? gTints.data() : nullptr;
    v.palette = 1;
    return v;
  };
  panel_test::InstallSelectionAndReplayFakes();
  gAvatarHooks.entry = [](int32_t p, int32_t s, AvatarUnit& out) {
    // Only player 0 has avatars, one for each set bit: a mask of 5 means slots 0 and 2. Otherwise
    // out is left untouched.
    if (p != 0 || s < 0 || s >= 8 || !(gAvatarMask >> s & 1)) return false;
    out = gAvatars[s];
    return true;
  };
}

void Layout(Bytes& in) {
  // Always takes one byte, so the later fields read the same input positions whichever branch is
  // chosen. A byte of 0xE0 gives 320, 240, just past the corner; 0xE8 gives 288, 245, below the
  // screen.
  const auto point = [&in](PanelPoint& p, int32_t x, int32_t y) {
    const uint8_t b = in.U8();
    // Mostly inside; sometimes at or past the edges.
    p = b < 0xE0 ? PanelPoint{x, y} : PanelPoint{kW - (b & 15) * 4, kH - (b & 7) * 8 - (b & 8 ? -5 : 0)};
  };
  for (int i = 0; i < 16; ++i) point(gLayout.commandSlots[i], 8 + 39 * (i % 7), 150 + 39 * (i / 8));
  // The steps of 51 here and 39 in the other grids are one pixel more than the 50 and 38 pixel
  // icons.
  for (int i = 0; i < 6; ++i) point(gLayout.largeSlots[i], 8 + 51 * i, 150);
  for (int i = 0; i < 14; ++i) point(gLayout.portraits[i], 8 + 39 * (i % 7), 62 + 39 * (i / 7));
  for (int i = 0; i < 5; ++i) point(gLayout.queue[i], 120 + 39 * i, 62);
  for (int i = 0; i < 7; ++i) point(gLayout.equipment[i], 200 + 20 * i, 120);
  point(gLayout.statusPanel, 4, 2);
  for (PanelElement& e : gLayout.elements) {
    point(e.draw, 200, 2);
    // The hot rectangle starts at the draw point, and 12 by 12 matches the panel sprites loaded in
    // SetUpOnce.
    e.hot = e.draw;
    e.width = e.height = 12;
  }
  gLayout.barX = in.Small();
  gLayout.barY = in.Small() + 10;
  gLayout.barBottom = gLayout.barY + 4;
  gLayout.barLength = in.U8();
  gLayout.barColour = 0x07E0;
}

// Overwrites a few random records of the type, magic, item and upgrade tables. The caller resets
// most of these tables before each input, and the same record may be drawn twice, in which case
// the later values stand.
void Tables(Bytes& in) {
  for (int n = in.U8() % 12; n > 0; --n) {
    UnitTypeRecord& t = gUnitTypes[in.U8() % UNIT_TYPE_COUNT];
    t.hotkey = static_cast<char>(in.U8());
    t.buildingClass = in.Small();
    t.targetFlags = in.U32();
    t.abilityFlags = in.U32();
    t.buildTime = in.Small();
    t.foodUsed = in.Small();
    // These counts reach 19 though only 16 entries are filled below, and itemCount reaches 255, so
    // a reader going by the count alone would leave the list.
    t.requiredCount = in.U32() % 20;
    t.buildableCount = in.U32() % 20;
    t.producibleCount = in.U32() % 20;
    t.upgradeCount = in.U32() % 20;
    t.itemCount = in.U8();
    for (int i = 0; i < 16; ++i) {
      t.requiredTypes[i] = in.Small() * 4;
      t.buildableTypes[i] = 90 + in.Small() * 2;
      t.producibleTypes[i] = in.Small() * 3;
      t.upgradeTypes[i] = in.Small() * 2;
      t.itemTypes[i] = in.U8();
    }
    std::memset(t.name, 'n', sizeof t.name);  // a name without its NUL
  }
  for (int n = in.U8() % 8; n > 0; --n) {
    MagicRecord& m = gMagicTable[in.U8() % MAGIC_COUNT];
    m.mpCost = in.Small();
    m.hpCost = in.Small();
    // Usually -1 to 38, so having no upgrade is covered too.
    m.upgradeNo = in.Small() - 1;
    m.needLevel = in.Small();
    m.hotkey = in.U8();
  }
  for (int n = in.U8() % 8; n > 0; --n) {
    ItemRecord& r = gItemTable[in.U8() % ITEM_TABLE_CAPACITY];
    r.icon = in.Small() * 10;
    r.magic = in.Small() - 1;
    r.buildTime = in.Small();
    r.hotkey = in.U8();
  }
  for (int n = in.U8() % 8; n > 0; --n) {
    UpgradeRecord& u = gUpgradeTable[in.U8() % UPGRADE_TABLE_CAPACITY];
    u.maxLevel = in.Small();
    // The signed remainder gives -39 to 39, which covers negative counts and counts above the 32
    // entries filled.
    u.buildingCount = in.S32() % 40;
    for (int i = 0; i < 32; ++i) u.buildingTypes[i] = in.Small() * 5;
  }
  gAvatarMask = in.U8();
  for (AvatarUnit& a : gAvatars) {
    a.type = in.U8() % 96;
    a.level = in.Small();
  }
  ItemSumRulesBuild();
}

// Allocates up to 23 units with arbitrary fields and returns their offsets, fewer when the pool
// gives out, which UnitAlloc reports as 0.
std::vector<uint32_t> Units(Bytes& in) {
  std::vector<uint32_t> units;
  for (int n = in.U8() % 24; n > 0; --n) {
    const uint32_t u = UnitAlloc();
    if (u == 0) break;
    units.push_back(u);
    UnitRecord& r = UnitAt(u);
    // The links made by UnitAlloc are saved across the clearing of the record; without them the
    // unit would drop out of the pool's list.
    const uint32_t prev = r.prev, next = r.next;
    r = UnitRecord{};
    r.prev = prev, r.next = next;
    r.type = in.U8() % UNIT_TYPE_COUNT;
    r.owner = in.U8() % 12;
    r.selection = in.U8() & 0x80;
    r.life = in.U32();
    const uint32_t states[] = {0, 69, 77, 78, 80, 81, 91, 96, 130, 131};
    const uint8_t s = in.U8();
    // 200 of the 256 byte values choose from the ten listed states, for example 43 gives entry 3,
    // state 78. The rest take any state from 0 to 137.
    r.state = s < 200 ? states[s % 10] : in.U32() % 138;
    r.abilities = in.U32();
    r.toggles = in.U32();
    r.status = in.U32();
    r.magics = in.U32();
    for (int i = 0; i < 4; ++i) r.bag[i] = in.Small();
    r.weaponItem = in.Small();
    r.armourItem = in.Small();
    r.progress = in.Small() * 37;
    r.hp = in.Small() * 5;
    r.maxHp = in.Small() * 5;
    r.mp = in.Small();
    r.maxMp = in.Small();
    r.level = in.Small();
    r.exp = in.Small();
    r.op = in.Small();
    r.dp = in.Small();
    r.carry = in.Small() % 6;
    r.nameIndex = in.Small() * 8;
    r.stateTimer = in.U32() % 500;
    const uint8_t t = in.U8();
    // This unit is already in the list, so it may target itself, and the first one does whenever t
    // is below 128. Other values give a raw number up to 299 that need not be a unit's offset.
    r.target = t < 128 && !units.empty() ? units[t % units.size()] : in.U32() % 300;
    r.targetY = in.Small() % 10;
    r.queueCount = in.U32() % 16;
    for (OrderSlot& o : r.queue) {
      const uint8_t c = in.U8();
      // Three quarters of the bytes give one of three fixed codes, and the rest stand for
      // themselves: 6 gives 0x17, 7 stays 7.
      o.code = c % 4 == 0 ? 0x10 : c % 4 == 1 ? 0x22 : c % 4 == 2 ? 0x17 : c;
      o.target = in.U32();
      o.y = in.Small() % 10;
    }
    // Cells 0 to 63 times 32 pixels keep the unit on the 64 by 64 map.
    r.x = r.cellX = (in.U8() % 64) * 32;
    r.y = r.cellY = (in.U8() % 64) * 32;
  }
  return units;
}

// Aborts on the first changed margin pixel, so the margin never needs refilling between inputs.
// Writes beyond the whole buffer are left to the sanitizer.
void CheckMargin() {
  for (int row = 0; row < kH + 2 * kMargin; ++row)
    for (int col = 0; col < kPitch; ++col) {
      const bool inside = row >= kMargin && row < kH + kMargin && col >= kMargin && col < kW + kMargin;
      if (!inside && gBuffer[static_cast<size_t>(row) * kPitch + col] != kGuard) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A static initialiser runs SetUpOnce on the first input only; the world and the tables are
  // reset for each one.
  static const bool ready = (SetUpOnce(), true);
  (void)ready;
  // The order of the reads from here on gives each byte its meaning, so moving one changes what
  // existing inputs build.
  Bytes in(data, size);
  EmptyWorld(64, 64);
  UnitTypesReset();
  WeaponTablesReset();
  ItemTableReset();
  UpgradeTableReset();
  gItemCount = ITEM_TABLE_CAPACITY;
  std::memset(gUnitAvailabilityTable, in.U8() & 1, sizeof gUnitAvailabilityTable);
  SetFogOption(in.U8() & 1);
  for (uint32_t& w : gFogGrid1) w = FOG_EXPLORED | FOG_VISIBLE;
  gPlayerSlots.userPlayer = in.U8() % 8;
  // Types 0 to 2 include 2, the observer, for whom the resource counters are not drawn.
  gPlayerSlots.types[gPlayerSlots.userPlayer] = in.U8() % 3;
  PanelStateReset();
  TooltipReset();
  gFake = {};
  Layout(in);
  Tables(in);
  const std::vector<uint32_t> units = Units(in);

  // Mostly a real unit; otherwise, or when there are no units, any 32-bit number, so the panel
  // also meets a primary that is no valid offset.
  gFake.primary = in.U8() < 240 && !units.empty() ? units[in.U8() % units.size()] : in.U32();
  // Chosen apart from the units' own selection bits, so the count and the actual selection may
  // disagree.
  gFake.selected = in.U8() % 20;
  gFake.targeting = in.U8() < 30 ? 5 : 0;
  gPanelPage = in.U8() % 5;
  gFake.replay = in.U8() & 1, gFake.paused = in.U8() & 1, gFake.soundTrack = in.U8() & 1, gFake.viewTrack = in.U8() & 1;
  gFake.speed = in.U8() % 8, gFake.soundOn = in.S32(), gFake.followView = in.S32(), gFake.length = in.U32() % 3000;
  gMapHeaderBlock.tick = in.U32() % 4000;
  gPressedButton = {static_cast<int32_t>(in.U32() % 800) - 30, in.U32() % 4};
  gFake.dragging = in.U8() & 1;
  for (int32_t& d : gFake.drag) d = in.S32() % 2000;
  gMapHeaderBlock.viewX = in.Small() * 32;
  gMapHeaderBlock.viewY = in.Small() * 32;
  for (int i = 0; i < 64; ++i) gMapSeenObjects[in.U8() * 64 + in.U8()] = in.U32();

  BuildPanelButtons();
  // Checked before the loop below, which would itself read past an overfull list.
  if (gPanelButtonCount > PANEL_BUTTON_CAPACITY) std::abort();
  for (int i = 0; i < gPanelButtonCount; ++i)
    if (gPanelButtons[i].id >= PANEL_BUTTON_IDS) std::abort();
  DrawSelectionBox();
  DrawInterfacePass();
  // Runs one round more than there are entries. The extra round hovers over arbitrary data, so
  // tooltips are tried even when the list is empty.
  for (int i = 0; i <= gPanelButtonCount; ++i) {
    const bool entry = i < gPanelButtonCount;
    gFake.hoverId = entry ? gPanelButtons[i].id : in.U32() % 800;
    gFake.hoverObject = entry ? gPanelButtons[i].argument : in.U32() % 40000;
    gFake.hoverFlags = entry ? gPanelButtons[i].flags : in.U32();
    for (uint32_t kind = 0; kind <= 24; ++kind) {
      // Small values put x between -20 and 331 and y between -10 and 263, so tooltips cross all
      // four screen edges.
      TooltipShowNow(kind, in.Small() * 9 - 20, in.Small() * 7 - 10);
      TooltipDraw();
    }
  }
  // One check after all the drawing covers the interface pass and every tooltip together.
  CheckMargin();
  return 0;
}
