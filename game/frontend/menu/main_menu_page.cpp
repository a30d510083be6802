/*
 * Shows the two top menus, each of which loads its page, runs it and returns the number of the
 * activated control. The main menu only adds the version text before a plain run. The
 * single-player menu drives the step and show loop itself, because its picture follows the
 * campaign button under the pointer.
 */
#include <string>

#include "game/frontend/menu/front_end_calls.h"
#include "game/frontend/menu/front_end_page.h"
#include "game/frontend/menu/menu_pages.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/text/line_fill.h"
#include "w95_lib/text/text_tables.h"

namespace {

constexpr char kCampaignArchive[] = "VK7_06.QVC";
constexpr int32_t kVersionControl = 6;
constexpr int32_t kFirstCampaign = 5, kLastCampaign = 8;
constexpr int32_t kPictureControl = 9;
constexpr int32_t kPictureIdle = 37, kPictureCampaignBase = 28;

// Asks only for the sizes of entry 0, so nothing is unpacked to find out whether the archive can
// be read.
bool CampaignReadable() {
  uint32_t stored = 0, unpacked = 0;
  return ArchiveEntrySizes(kCampaignArchive, 0, &stored, &unpacked);
}

void SetPicture(UiControl& picture, int32_t sprite) {
  picture.flags = UI_CONTROL_STATE_SPRITES;
  picture.spriteDisabled = sprite;
}

}  // namespace

int32_t MainMenuPage() {
  UiPage page;
  if (!FrontEndPageLoad(page, content::kInterfaceArchive, content::kMainMenuPage)) return 0;
  if (page.controlCount > kVersionControl) {
    // The version's three parts: the low 16 bits, then the third and the
    // fourth byte.
    const uint32_t v = FrontEndGameVersion();
    // For example, 0x02010005 fills the line with 5, 1 and 2.
    const std::string text = FillLine(gMessageLines.Line(LINE_VERSION), {v & 0xFFFF, (v >> 16) & 0xFF, v >> 24});
    FrontEndControlText(page.controls[kVersionControl], text, 1, 3);
  }
  const int32_t choice = FrontEndPageRun(page);
  FrontEndPageFree(page);
  return choice;
}

int32_t SinglePlayerPage() {
  UiPage page;
  // A failed load answers 4, the same value as an activated control 4.
  if (!FrontEndPageLoad(page, content::kInterfaceArchive, 95)) return 4;
  // A page without control 9 runs plainly, since the indexes used below reach up to 9.
  if (page.controlCount <= kPictureControl) {
    const int32_t choice = FrontEndPageRun(page);
    FrontEndPageFree(page);
    return choice;
  }
  if (!CampaignReadable()) {
    for (int32_t c = kFirstCampaign; c <= kLastCampaign; ++c) page.controls[c].state = UI_STATE_DISABLED;
  }
  UiControl& picture = page.controls[kPictureControl];
  // The disabled state matters: SetPicture changes only the sprite for that state.
  picture.state = UI_STATE_DISABLED;
  SetPicture(picture, kPictureIdle);
  int32_t choice = 0;
  while (!FrontEndPageStep(page, choice)) {
    FrontEndPageShow(page);
    const auto pointed = [&page](int32_t c) {
      const int32_t s = page.controls[c].state;
      return s == UI_STATE_HOVER || s == UI_STATE_PRESSED;
    };
    bool campaign = false;
    for (int32_t c = kFirstCampaign; c <= kLastCampaign && !campaign; ++c) {
      if (!pointed(c)) continue;
      // Control 5 gives sprite 33 and control 8 gives 36.
      SetPicture(picture, kPictureCampaignBase + c);
      campaign = true;
    }
    if (campaign) continue;
    // Only pointing at controls 1 to 4 brings the idle picture back; with the pointer elsewhere
    // the last campaign picture stays.
    for (int32_t c = 1; c < kFirstCampaign; ++c) {
      if (pointed(c)) SetPicture(picture, kPictureIdle);
    }
  }
  FrontEndPageFree(page);
  return choice;
}
