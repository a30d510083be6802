/*
 * Fills the icon banks and the sprite and palette stores with the local tribe's pictures, read
 * from the archives by member number. SideInterfaceLoad appends five palettes and the tables built
 * from them; SideInterfaceSprites cuts both stores back to noted counts and appends the panel, the
 * extras and the replay controls. Both keep store indexes in gSideInterface, so cutting a store
 * back makes the indexes at and above the cut stale until they are loaded again. A member that
 * fails is reported through ReportMember, and its loader then returns false.
 */
#include "game/ui/side_interface.h"

#include "game/interface/layout_state.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/services/window_requests.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/text/text_tables.h"

IconBanks gIconBanks;
SideInterface gSideInterface;
SideInterfaceCalls gSideInterfaceCalls;

namespace {

constexpr uint32_t kSpriteFailureLine = 65;

// ReportFatalFileError takes no arguments, so the file name, the member number and any caption
// must be in gAppContext before the call.
void ReportMember(const char* archive, uint32_t member, bool withCaption) {
  gAppContext.failingFileName = archive;
  gAppContext.failingFileNumber = member;
  if (withCaption) gAppContext.caption = gMessageLines.Line(kSpriteFailureLine);
  ReportFatalFileError();
}

// Both loaders multiply the result into a member number, so a tribe of 4 or more would reach past
// the four tribes' members.
uint32_t ClampTribe() {
  if (gLocalTribe >= 4) gLocalTribe = 0;
  return gLocalTribe;
}

bool LoadPalette(uint32_t member, int32_t& index) {
  index = PaletteLoadArchiveEntry(content::kInterfaceArchive, member);
  return index >= 0;
}

// A bank is read whole; a member that would not fit fails.
bool LoadBank(uint32_t member, uint8_t* bank, uint32_t size) {
  // The signed 64-bit size lets a negative result be told from a real one, and the comparison with
  // size cannot wrap. A member shorter than the bank passes.
  const int64_t bytes = ArchiveEntrySize(content::kInterfaceArchive, member);
  if (bytes < 0 || bytes > size) return false;
  return ArchiveReadEntry(content::kInterfaceArchive, member, bank);
}

}  // namespace

void SideInterfaceReset() { gSideInterface = SideInterface{}; }

bool SideInterfaceLoad() {
  SideInterface& s = gSideInterface;
  // A repeated load drops the previous load's palettes and whatever was stored after them, so
  // reloading does not pile up entries.
  if (s.firstPalette != -1) PaletteStoreTruncate(s.firstPalette);
  s.firstPalette = gPaletteStore.count;
  const uint32_t base = ClampTribe() * content::kIconBankMembersPerTribe;
  IconBanks& b = gIconBanks;
  struct Step {
    uint32_t offset;
    int32_t* palette;  // a palette, or
    uint8_t* bank;     // a bank of `size` bytes
    uint32_t size;
  };
  // Offsets 7 and 8 are not loaded here. Each step sets either palette or bank, and a null palette
  // pointer is what selects LoadBank in the loop.
  const Step steps[] = {{0, &s.palettes[0], nullptr, 0},         {1, nullptr, b.units, sizeof b.units},
                        {2, nullptr, b.largeUnits, sizeof b.largeUnits}, {3, &s.palettes[1], nullptr, 0},
                        {4, nullptr, b.commands, sizeof b.commands},   {5, &s.palettes[2], nullptr, 0},
                        {6, nullptr, b.magic, sizeof b.magic},         {9, &s.palettes[3], nullptr, 0},
                        {10, nullptr, b.upgrades, sizeof b.upgrades},  {11, &s.palettes[4], nullptr, 0},
                        {12, nullptr, b.items, sizeof b.items}};
  for (const Step& step : steps) {
    const uint32_t member = base + step.offset;
    const bool ok = step.palette ? LoadPalette(member, *step.palette) : LoadBank(member, step.bank, step.size);
    if (!ok) {
      ReportMember(content::kInterfaceArchive, member, false);
      return false;
    }
  }
  for (int i = 0; i < SIDE_PALETTES; ++i) {
    // The index kept is the builder's. PaletteAlloc follows every build and its own result is not
    // used.
    s.greyTables[i] = PaletteBuildGreyTable(s.palettes[i]);
    PaletteAlloc();
  }
  // Table 0 is the units palette itself, not a copy, so only tables 1 to 31 are built.
  s.damageTables[0] = s.palettes[0];
  for (int i = 1; i < DAMAGE_TABLES; ++i) {
    s.damageTables[i] = PaletteBuildRedBoostTable(s.palettes[0], static_cast<uint16_t>(i));
    PaletteAlloc();
  }
  return true;
}

void SideInterfaceNoteCounts() {
  SideInterface& s = gSideInterface;
  // The panel is this set's first sprite, so its index is where the set begins. With 200 sprites
  // stored and the panel at 150 this notes 150; with no panel loaded it notes 200.
  s.notedSprites = s.panel >= 0 && s.panel < gSpriteStore.count ? s.panel : gSpriteStore.count;
  s.notedPalettes = s.panelPalette >= 0 && s.panelPalette < gPaletteStore.count ? s.panelPalette : gPaletteStore.count;
}

bool SideInterfaceSprites() {
  SideInterface& s = gSideInterface;
  if (s.notedSprites < 0) SideInterfaceNoteCounts();
  SpriteStoreTruncate(s.notedSprites);
  PaletteStoreTruncate(s.notedPalettes);
  // Cleared before loading, so that a failure part way leaves -1 instead of an index into the
  // truncated store.
  s.panel = s.panelPalette = s.extras = s.replayPalette = s.replayControls = -1;

  const uint32_t first = content::kPanelGroupFirst + content::kPanelGroupMembers * ClampTribe();
  const auto fail = [](const char* archive, uint32_t member) {
    ReportMember(archive, member, true);
    return false;
  };
  const int32_t palette = PaletteLoadArchiveEntry(content::kInterfaceArchive, first);
  if (palette < 0) return fail(content::kInterfaceArchive, first);
  const int32_t panel = SpriteLoadRawArchiveEntry(content::kInterfaceArchive, first + 1);
  if (panel < 0) return fail(content::kInterfaceArchive, first + 1);
  SpriteSetColourTable(panel, palette);
  for (uint32_t m = first + 2; m < first + content::kPanelGroupMembers; ++m) {
    const int32_t sprite = SpriteLoadArchiveEntry(content::kInterfaceArchive, m);
    if (sprite < 0) return fail(content::kInterfaceArchive, m);
    SpriteSetColourTable(sprite, palette);
  }
  // Stored only after the whole group has loaded; a failure above leaves both at -1.
  s.panelPalette = palette;
  s.panel = panel;

  const int32_t main = gSideInterfaceCalls.mainPalette ? gSideInterfaceCalls.mainPalette() : 0;
  for (uint32_t m = 0; m < content::kPanelExtraSprites; ++m) {
    const int32_t sprite = SpriteLoadArchiveEntry(content::kPanelExtrasArchive, m);
    if (sprite < 0) return fail(content::kPanelExtrasArchive, m);
    SpriteSetColourTable(sprite, main);
    // Only the first index is kept; the other extras follow it in member order.
    if (m == 0) s.extras = sprite;
  }

  if (gSideInterfaceCalls.replayPlaying && gSideInterfaceCalls.replayPlaying()) {
    const uint32_t pm = content::kReplayControlsPalette;
    const int32_t replayPalette = PaletteLoadArchiveEntry(content::kPanelExtrasArchive, pm);
    if (replayPalette < 0) return fail(content::kPanelExtrasArchive, pm);
    s.replayPalette = replayPalette;
    for (uint32_t m = pm + 1; m <= pm + content::kReplayControlSprites; ++m) {
      const int32_t sprite = SpriteLoadArchiveEntry(content::kPanelExtrasArchive, m);
      if (sprite < 0) return fail(content::kPanelExtrasArchive, m);
      SpriteSetColourTable(sprite, replayPalette);
      if (m == pm + 1) s.replayControls = sprite;
    }
  }
  return true;
}
