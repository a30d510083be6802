/*
 * Draws the end-of-game table into the back buffer, flips it to the display and hands over to the
 * next page. ResultScreen loads the background and sprites first, then has ResultStandingsOf rank
 * the players, and DrawRow paints one line for each listed row. Sprites are addressed relative to
 * the first index of the loaded group. The stores are cut back to their earlier counts before the
 * music and the next page start.
 */
#include "game/frontend/results/result_screen.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "game/frontend/results/result_standings.h"
#include "game/interface/layout_state.h"
#include "game/media/music_control.h"
#include "game/render/local_player.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/gdi/gdi_text.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/timer.h"
#include "w95_lib/sprites/archive_picture.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_group.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/text/text_tables.h"
#include "w95_lib/text/line_fill.h"

namespace {
constexpr uint32_t kBackgroundMember = 78;
constexpr uint32_t kSpriteGroupMember = 52;
constexpr uint32_t kSpriteGroupCount = 26;
constexpr int32_t kTitleSprite = 3;       // + result
constexpr int32_t kTribeMarkSprite = 7;   // + tribe
constexpr int32_t kElapsedLine = 232;
constexpr int32_t kMusicWin = 5, kMusicOther = 6;

struct Header {
  int32_t sprite, x;
};
constexpr Header kHeaders[] = {{11, 150}, {12, 305}, {13, 500}, {22, 610}};
constexpr int32_t kRowDecorationX[] = {150, 210, 255, 305, 355, 405, 510};  // sprites 14-20
// Number and bar x of each column.
constexpr int32_t kNumberX[kResultShownColumns] = {150, 200, 250, 300, 350, 400, 510};
constexpr int32_t kBarX[kResultShownColumns] = {148, 198, 248, 298, 348, 398, 513};

void GdiText(int32_t x, int32_t y, const char* text) {
  gGdiTextState.gdiFont = gGdiFonts[1];
  gGdiTextState.gdiTextColour = 0;
  gGdiTextState.gdiBackColour = 0;
  gGdiTextState.gdiX = x;
  gGdiTextState.gdiY = y;
  GdiPrintString(text);
}

void Number(int32_t font, int32_t x, int32_t y, int32_t value) {
  // The longest text is a space, a minus sign and ten digits, which with the terminator takes 13
  // of the 16 bytes.
  char text[16];
  std::snprintf(text, sizeof text, " %d", value);
  FontSelectNarrow(font);
  gTextState.textColour = 1;
  gTextState.textX = x;
  gTextState.textY = y;
  FontDrawString(text);
}

void DrawRow(const ResultRow& r, int32_t first, int32_t y) {
  const bool is555 = gDisplayState.is555 != 0;
  const uint16_t frame = is555 ? kResultBarFrame555 : kResultBarFrame565;
  const uint16_t fill = is555 ? kResultBarFill555 : kResultBarFill565;
  // A tribe outside 0 to 3 has no mark; drawing it would pick a sprite that belongs to something
  // else.
  if (r.tribe >= 0 && r.tribe < 4) BlitSpriteRle(first + kTribeMarkSprite + r.tribe, 10, y + 20);
  for (int i = 0; i < 7; ++i) BlitSpriteRle(first + 14 + i, kRowDecorationX[i], y);
  char name[20];
  std::memcpy(name, r.name, sizeof name);
  name[19] = '\0';
  GdiText(0, y + 3, name);
  // A column's number lies inside its bar's frame: the bars go first, so
  // that the numbers stay readable over them.
  for (int c = 0; c < kResultShownColumns; ++c) {
    const int32_t x = kBarX[c];
    // An empty bar gets no frame either, only its number.
    if (r.bar[c] <= 0) continue;
    // The corners are inclusive, hence the -1. A full bar of 36 in the first column of the row at
    // y 65 fills x 150 to 185 and y 87 to 97, inside a frame that spans 148 to 187 and 85 to 99.
    FillRect(x + 2, y + 22, x + 2 + r.bar[c] - 1, y + 22 + 11 - 1, fill);
    DrawRect(x, y + 20, 40, 15, frame);
  }
  for (int c = 0; c < kResultShownColumns; ++c) Number(1, kNumberX[c], y + 23, r.stats[kResultColumnStatistic[c]]);
  // Takes the bonus out again, so the score shown is the plain one although the order includes the
  // bonus. Unsigned arithmetic undoes the addition exactly even if the total wrapped.
  Number(2, 620, y + 23, static_cast<int32_t>(static_cast<uint32_t>(r.total) - static_cast<uint32_t>(r.bonus)));
}
}  // namespace

void ResultScreen(uint32_t result, uint32_t mapPlayers, const MapHeaderBlock& header,
                  const PlayerSetupBlock& players) {
  // Copies first: the ranking never touches the game's own data.
  const auto headerCopy = std::make_unique<MapHeaderBlock>(header);
  const PlayerSetupBlock playersCopy = players;
  const uint32_t tribe = gLocalTribe < 4 ? gLocalTribe : 0;
  // A draw shares the winner's picture; a loss and every other result use the second one.
  const uint32_t w = result == RESULT_WIN || result == RESULT_DRAW ? 0 : 1;
  // The counts must be taken before anything is loaded, because release drops all entries stored
  // after them.
  const int32_t paletteMark = gPaletteStore.count, spriteMark = gSpriteStore.count;
  const auto release = [&] {
    SpriteStoreTruncate(spriteMark);
    PaletteStoreTruncate(paletteMark);
  };
  // The normal arrow over the screen and the page after it: a game left
  // while an order waited for its target would keep its targeting cursor.
  CursorSetImage(0);
  // Each tribe has four members, two for each outcome: tribe 1 with a loss gives 78 + 4 + 2 = 84.
  if (!ShowArchivePicture(content::kInterfaceArchive, kBackgroundMember + 4 * tribe + 2 * w)) return;
  const int32_t first = SpriteGroupLoad(content::kInterfaceArchive, kSpriteGroupMember, kSpriteGroupCount);
  if (first < 0) {
    release();
    return;
  }
  // Results past the known four count as undecided, which keeps the title sprite within the group.
  const uint32_t r = result < 4 ? result : RESULT_UNDECIDED;
  // Ranking waits until the picture and sprites are loaded, so a skipped screen leaves
  // gResultMaxima as it was.
  const ResultStandings s = ResultStandingsOf(r, mapPlayers, LocalPlayer(), *headerCopy, playersCopy);
  BlitSpriteRle(first + kTitleSprite + static_cast<int32_t>(r), 0, 0);
  if (gResultCalls.networkGame()) {
    const ResultElapsed t = ResultElapsedOf(TimerNow() - gGameStartTime);
    GdiText(460, 10,
            FillLine(gMessageLines.Line(kElapsedLine), {t.hours, t.minutes, t.seconds}).c_str());
  }
  for (const Header& h : kHeaders) BlitSpriteRle(first + h.sprite, h.x, 40);
  int32_t y = 65;
  for (uint32_t p = 0; p < s.count; ++p) {
    // Skipped players don't advance y, so the listed rows follow each other without gaps at 65,
    // 110, 155 and so on.
    if (!s.rows[p].listed) continue;
    DrawRow(s.rows[p], first, y);
    y += 45;
  }
  DisplayFlip();
  // The sprites are needed until the last row is drawn. After that the next page can load its own
  // from the same store positions.
  release();
  MusicSetType(r == RESULT_WIN ? kMusicWin : kMusicOther);
  if (gResultCalls.replayCanSave())
    gResultCalls.replaySavePage();
  else
    gResultCalls.continuePage();
}

void ResultScreenOfGame(uint32_t result, uint32_t mapPlayers) {
  PlayerSetupBlock copy;
  // The header keeps the player block as a plain copy, so a change in the size of either must stop
  // the build rather than cut the data short.
  static_assert(sizeof copy == sizeof gMapHeaderBlock.playerSetupCopy);
  std::memcpy(&copy, gMapHeaderBlock.playerSetupCopy, sizeof copy);
  ResultScreen(result, mapPlayers, gMapHeaderBlock, copy);
}
