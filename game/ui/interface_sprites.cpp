/*
 * Loads the shared sprite groups in a fixed order and derives the drawing indexes from each
 * group's first sprite. A failure stops the sequence at once, so later groups are not tried.
 */
#include "game/ui/interface_sprites.h"

#include "w95_lib/members/content_members.h"
#include "w95_lib/sprites/sprite_group.h"

InterfaceSprites gInterfaceSprites;

namespace {

// Shared group g; its first sprite or -1.
int32_t LoadGroup(int g) {
  const content::SpriteGroupRun& run = content::kInterfaceSpriteGroups[g];
  return SpriteGroupLoad(content::kInterfaceArchive, run.first, run.members, &gInterfaceSprites.palettes[g]);
}

}  // namespace

void InterfaceSpritesReset() { gInterfaceSprites = InterfaceSprites{}; }

bool InterfaceSpriteGroups() {
  InterfaceSprites& s = gInterfaceSprites;
  const int32_t characters = LoadGroup(0);
  // Tested before the 6 is added, because -1 + 6 would give 5 and pass for a real index.
  if (characters < 0) return false;
  s.characters = characters + 6;
  const int32_t markers = LoadGroup(1);
  if (markers < 0) return false;
  s.ownerMarkers = markers;
  const int32_t status = LoadGroup(2);
  if (status < 0) return false;
  s.status = status;
  // With a first sprite of 100, resourceA is 132 and resourceB 135.
  s.resourceA = status + 32;
  s.tooltipA = status + 33;
  s.tooltipB = status + 34;
  s.resourceB = status + 35;
  const int32_t orders = LoadGroup(3);
  if (orders < 0) return false;
  s.orderMarkers = orders;
  return true;
}
