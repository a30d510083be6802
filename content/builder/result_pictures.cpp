// The result screen's pictures in the interface archive: the sprite group at
// 52 (its palette, then sprites 53 + n for n = 0-24) and, from 78, a palette
// and a full-screen picture for each tribe after a win or draw (78 + 4t) and
// after a loss (80 + 4t). The screen uses sprites 3-6 (the outcome titles),
// 7 + t (the tribes' marks), 11, 12, 13 and 22 (the column headers)
// and 14-20 (each row's names of its seven columns, drawn along the row's
// top above the column's number and bar: under the units heading what the
// player has, killed and lost, under the buildings heading what it has,
// lost and destroyed, under the resources heading what it gathered); the
// other numbers hold an empty sprite.
#include <string>

#include "content/builder/archive_stage.h"
#include "content/builder/canvas.h"
#include "content/builder/content_builder.h"
#include "content/builder/palette_inks.h"
#include "content/builder/tribe_accents.h"

namespace content {

namespace {

constexpr uint32_t kSpriteGroupMember = 52, kSprites = 25, kBackgroundMember = 78;
constexpr int32_t kScreenWidth = 800, kScreenHeight = 600;
// The plate behind a row's name: up to the first column, in a light entry
// above the row bands' ramp.
constexpr uint8_t kNamePlate = 250;
constexpr int32_t kNamePlateWidth = 144;

// 1 the shadow index, 2-9 the tribes' marks (two shades each), 15 white,
// 16-31 gold.
PaletteFile SpritePalette() {
  PaletteFile p{};
  p.entries[result_ink::kShadow] = Rgb(0, 0, 0);
  for (int t = 0; t < 4; ++t) {
    const PaletteEntry c = kTribeAccents[t];
    p.entries[2 + 2 * t] = c;
    p.entries[3 + 2 * t] = Rgb(c.red / 3, c.green / 3, c.blue / 3);
  }
  p.entries[result_ink::kWhite] = Rgb(255, 255, 255);
  PaletteRamp(p, result_ink::kGold, result_ink::kGold + 15, Rgb(90, 60, 10), Rgb(255, 236, 150));
  return p;
}

std::string Label(int32_t width, int32_t size, const std::string& text, uint8_t ink) {
  Canvas c(width, size + 8);
  c.DrawText((width - Canvas::TextWidth(size, text)) / 2, size, size, text, [ink](int32_t, int32_t) { return ink; });
  return CanvasSprite(c, 0, 0);
}

std::string Sprite(uint32_t n) {
  static const char* kTitles[4] = {"승리", "패배", "무승부", "결판 없음"};
  static const char* kHeaders[4] = {"유닛", "건물", "자원", "점수"};
  if (n >= 3 && n <= 6) {  // the outcome title across the top
    Canvas c(kScreenWidth, 40);
    c.FillRect(0, 34, kScreenWidth, 2, result_ink::kGold + 8);
    const std::string title = kTitles[n - 3];
    c.DrawText((kScreenWidth - Canvas::TextWidth(28, title)) / 2, 30, 28, title,
               [](int32_t, int32_t) { return static_cast<uint8_t>(result_ink::kGold + 15); });
    return CanvasSprite(c, 0, 0);
  }
  if (n >= 7 && n <= 10) {  // tribe t's mark: the first syllable of its name on its colour
    // The mark stands for the tribe, not for the player's colour on the
    // map: players of one tribe share it, so it says which tribe it is.
    static const char* kTribeInitials[4] = {"원", "엘", "티", "데"};
    const uint8_t t = static_cast<uint8_t>(n - 7);
    Canvas c(20, 20, static_cast<uint8_t>(2 + 2 * t));
    c.FrameRect(0, 0, 20, 20, static_cast<uint8_t>(3 + 2 * t));
    const std::string initial = kTribeInitials[t];
    c.DrawText((20 - Canvas::TextWidth(14, initial)) / 2, 16, 14, initial,
               [t](int32_t, int32_t) { return static_cast<uint8_t>(3 + 2 * t); });
    return CanvasSprite(c, 0, 0);
  }
  if (n == 11 || n == 12 || n == 13) return Label(140, 14, kHeaders[n - 11], result_ink::kGold + 14);
  if (n == 22) return Label(120, 14, kHeaders[3], result_ink::kGold + 14);
  if (n >= 14 && n <= 20) {  // a column's name, centred over its bar
    static const char* kColumns[7] = {"보유", "처치", "손실", "보유", "손실", "파괴", "채집"};
    return Label(36, 12, kColumns[n - 14], result_ink::kGold + 12);
  }
  return CanvasSprite(Canvas(1, 1), 0, 0);
}

// Tribe t's colour fading from the top into the dark (a loss darker), with
// a band of the colour's light shade behind the rows.
PaletteFile BackgroundPalette(int tribe, bool lost) {
  const PaletteEntry c = kTribeAccents[tribe];
  const int keep = lost ? 2 : 1;
  PaletteFile p{};
  PaletteRamp(p, 0, 127, Rgb(c.red / (3 * keep), c.green / (3 * keep), c.blue / (3 * keep)), Rgb(8, 8, 12));
  PaletteRamp(p, 128, 255, Rgb(20, 20, 28), Rgb(c.red / (2 * keep), c.green / (2 * keep), c.blue / (2 * keep)));
  p.entries[kNamePlate] = Rgb(226, 214, 180);
  return p;
}

std::string BackgroundPicture(int tribe) {
  Canvas c(kScreenWidth, kScreenHeight);
  for (int32_t y = 0; y < kScreenHeight; ++y) c.FillRect(0, y, kScreenWidth, 1, static_cast<uint8_t>(y * 127 / kScreenHeight));
  for (int32_t row = 0; row < 8; ++row) {
    const int32_t y = 65 + 45 * row;
    c.FillRect(0, y, kScreenWidth, 43, static_cast<uint8_t>(140 + 8 * row + 4 * tribe));
    // The screen writes each player's name in black at the row's top left:
    // a light plate there keeps it readable.
    c.FillRect(0, y + 1, kNamePlateWidth, 18, kNamePlate);
  }
  // No outcome word here: one picture serves a win and a draw, the other a
  // loss and an undecided end; the title sprite names the outcome.
  const std::vector<uint8_t>& pixels = c.pixels();
  return std::string(pixels.begin(), pixels.end());
}

}  // namespace

void AddResultPictures(ArchiveStage& stage) {
  stage.Add(kSpriteGroupMember, "result.pal", PaletteFileEncode(SpritePalette()));
  for (uint32_t n = 0; n < kSprites; ++n)
    stage.Add(kSpriteGroupMember + 1 + n, "result" + std::to_string(n) + ".spr", Sprite(n));
  for (int tribe = 0; tribe < 4; ++tribe) {
    for (int lost = 0; lost < 2; ++lost) {
      const uint32_t member = kBackgroundMember + 4 * tribe + 2 * lost;
      const std::string name = "result" + std::to_string(tribe) + (lost ? "l" : "w");
      stage.Add(member, name + ".pal", PaletteFileEncode(BackgroundPalette(tribe, lost != 0)));
      stage.Add(member + 1, name + ".pic", BackgroundPicture(tribe));
    }
  }
}

}  // namespace content
