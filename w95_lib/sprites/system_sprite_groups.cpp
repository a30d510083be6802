/*
 * Loads the runs of sprite groups in table order and keeps, for each run, the index of its first
 * group's first sprite.
 */
#include "w95_lib/sprites/system_sprite_groups.h"

#include <iterator>

#include "w95_lib/members/content_members.h"
#include "w95_lib/sprites/sprite_group.h"

SystemSpriteBases gSystemSpriteBases;

void SystemSpriteBasesReset() { gSystemSpriteBases = SystemSpriteBases{}; }

bool SystemSpriteGroupsLoad() {
  SystemSpriteBases& b = gSystemSpriteBases;
  // Entries pair with kSystemSpriteGroups by position. The assertion compares only the lengths, so
  // a reordering must be made in both.
  int32_t* const bases[] = {&b.terrainEffects, &b.unusedGroup, &b.bushes, &b.fires,
                            &b.explosions,     &b.rubble,      &b.items};
  static_assert(std::size(bases) == std::size(content::kSystemSpriteGroups));
  for (size_t r = 0; r < std::size(bases); ++r) {
    const content::SpriteGroupRun& run = content::kSystemSpriteGroups[r];
    for (uint32_t g = 0; g < run.groups; ++g) {
      // Groups sit `members` apart: with 4 members from member 20, group 2 starts at member 28.
      const int32_t first = SpriteGroupLoad(content::kDirectionArchive, run.first + g * run.members, run.members);
      if (first < 0) return false;
      if (g == 0) *bases[r] = first;
    }
  }
  return true;
}
