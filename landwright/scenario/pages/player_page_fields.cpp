/*
 * Loads the player setup and the header's level experience into the page's fields and writes them
 * back. Stored choices outside their range are shown as -1, and saving such a choice puts the
 * stored number back. The save therefore reads the old tribes and controllers before it clears the
 * arrays and fills the page's slots. Alliances and vision are unpacked from masks to matrices on
 * load and packed again on save.
 */
#include "landwright/scenario/pages/player_page_fields.h"

#include <cstring>

#include "platform/records/packed.h"

namespace {

int32_t Choice(int32_t stored, int32_t count) { return stored >= 0 && stored < count ? stored : -1; }
// With a stored tribe of 7 the page shows -1, and saving keeps 7.
int32_t Kept(int32_t shown, int32_t count, int32_t stored) { return shown >= 0 && shown < count ? shown : stored; }

}  // namespace

void PlayerPageLoadFromBlock(const PlayerSetupBlock& p, const MapHeaderBlock& h, PlayerPageFields& f) {
  f.userSlot = Choice(static_cast<int32_t>(p.userPlayer), PLAYER_PAGE_SLOTS);
  for (int i = 0; i < PLAYER_PAGE_SLOTS; ++i) {
    f.names[i] = std::string(plat::FieldText(p.names[i]));
    f.tribe[i] = Choice(p.tribes[i], PLAYER_TRIBE_CHOICES);
    f.controller[i] = Choice(p.types[i], PLAYER_CONTROLLER_CHOICES);
    f.berry[i] = static_cast<int32_t>(p.resourceA[i]);
    f.water[i] = static_cast<int32_t>(p.resourceB[i]);
    f.levelExp[i] = h.expReduction[i];
    for (int j = 0; j < PLAYER_PAGE_SLOTS; ++j) {
      // Row i is the slot that owns the mask, column j the bit within it.
      f.allies[i][j] = (p.allianceMask[i] >> j & 1) != 0;
      f.vision[i][j] = (p.visionMask[i] >> j & 1) != 0;
    }
  }
}

void PlayerPageSaveToBlock(const PlayerPageFields& f, PlayerSetupBlock& p, MapHeaderBlock& h) {
  p.userPlayer = static_cast<uint32_t>(Kept(f.userSlot, PLAYER_PAGE_SLOTS, static_cast<int32_t>(p.userPlayer)));
  // Taken before the clearing below; read afterwards, each kept value would be 0.
  int32_t tribes[PLAYER_PAGE_SLOTS], types[PLAYER_PAGE_SLOTS];
  for (int i = 0; i < PLAYER_PAGE_SLOTS; ++i) {
    tribes[i] = Kept(f.tribe[i], PLAYER_TRIBE_CHOICES, p.tribes[i]);
    types[i] = Kept(f.controller[i], PLAYER_CONTROLLER_CHOICES, p.types[i]);
  }
  // Clears the whole array, so any names past slot 7 go as well.
  std::memset(p.names, 0, sizeof p.names);
  std::memset(p.tribes, 0, sizeof p.tribes);
  std::memset(p.types, 0, sizeof p.types);
  std::memset(p.resourceA, 0, sizeof p.resourceA);
  std::memset(p.resourceB, 0, sizeof p.resourceB);
  // The size counts every setup slot, not just the eight on the page.
  std::memset(h.expReduction, 0, sizeof(int32_t) * PLAYER_SETUP_SLOTS);
  for (int i = 0; i < PLAYER_PAGE_SLOTS; ++i) {
    plat::SetFieldText(p.names[i], f.names[i], false);
    p.tribes[i] = tribes[i];
    p.types[i] = types[i];
    p.resourceA[i] = static_cast<uint32_t>(f.berry[i]);
    p.resourceB[i] = static_cast<uint32_t>(f.water[i]);
    h.expReduction[i] = f.levelExp[i];
    uint32_t allies = 0, vision = 0;
    for (int j = 0; j < PLAYER_PAGE_SLOTS; ++j) {
      // Slot 2 allied with slots 0 and 2 packs to 1 + 4 = 5.
      allies |= static_cast<uint32_t>(f.allies[i][j]) << j;
      vision |= static_cast<uint32_t>(f.vision[i][j]) << j;
    }
    p.allianceMask[i] = allies;
    p.visionMask[i] = vision;
  }
}

void PlayerPageCopyBerry(PlayerPageFields& f) {
  // Changes only the page's fields; the block follows at the next save.
  for (int i = 1; i < PLAYER_PAGE_SLOTS; ++i) f.berry[i] = f.berry[0];
}
