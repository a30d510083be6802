/*
 * Loads the fog shade tables and derives the channel masks from the display's pixel format. Both
 * tables wait in temporary buffers until their sizes are checked, so a failure leaves gFogShade
 * unchanged.
 */
#include "world/fog/fog_shade_masks.h"

#include <cstring>
#include <memory>

#include "w95_lib/members/content_members.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/display/display_state.h"

FogShade gFogShade;

bool LoadTerrainImages() {
  std::unique_ptr<uint8_t[]> tables[2];
  for (int t = 0; t < 2; ++t) {
    tables[t] = ArchiveLoadEntryAlloc(content::kInterfaceArchive, content::kFogShadeMembers[t], 0);
    if (!tables[t] || gArchiveReader.Entry().unpackedSize != static_cast<uint32_t>(FOG_SHADE_TABLE_BYTES)) return false;
  }
  for (int t = 0; t < 2; ++t) std::memcpy(gFogShade.masks[t * 256], tables[t].get(), FOG_SHADE_TABLE_BYTES);
  const bool is555 = gDisplayState.is555 != 0;
  gFogShade.redBlueMask = is555 ? 0x7C1F : 0xF81F;
  gFogShade.greenMask = is555 ? 0x03E0 : 0x07E0;
  // With 5-6-5 pixels this is 0xF81F07E0, and the swapped mask is 0x07E0F81F.
  gFogShade.pairMask = gFogShade.redBlueMask << 16 | gFogShade.greenMask;
  gFogShade.pairMaskSwapped = gFogShade.greenMask << 16 | gFogShade.redBlueMask;
  return true;
}
