// The campaign briefing pages of the voice archive (member 20 x campaign +
// 80 x stage): an 800 x 600 page with the stage's orders, an animated map
// whose movie is the page's raw block 0, and three buttons: 2 shows the
// animation again, 3 backs out, 4 starts the stage.
#include <stdexcept>
#include <string>
#include <vector>

#include "content/builder/canvas.h"
#include "content/builder/content_builder.h"
#include "content/builder/palette_inks.h"
#include "platform/media/media_writer.h"
#include "w95_lib/ui_page/ui_page_writer.h"

namespace content {

namespace {

// The movie's frames and the map control share this size, so the animation fills its control
// exactly.
constexpr int32_t kMovieWidth = 160, kMovieHeight = 120;

// The page's sprites and the movie's frames both take their colours from here: the sprites through
// the palette chunk, the frames by conversion to RGB. Entries outside the white and the two
// 16-step ramps stay zero.
PaletteFile BriefingPalette() {
  PaletteFile p{};
  p.entries[page_ink::kWhite] = Rgb(255, 255, 255);
  PaletteRamp(p, page_ink::kGold, page_ink::kGold + 15, Rgb(90, 60, 10), Rgb(255, 236, 150));
  PaletteRamp(p, page_ink::kAccent, page_ink::kAccent + 15, Rgb(20, 14, 8), Rgb(190, 130, 70));
  return p;
}

// Lines are not wrapped, and what passes the canvas edge is dropped. Baselines step by 28 from
// 300, so the eighth line, at 496, is the last above the buttons, whose top is at 520.
std::string Background(const std::string& title, const std::vector<std::string>& lines) {
  Canvas c(800, 600, page_ink::kAccent + 1);
  for (int k = 0; k < 3; ++k)
    c.FrameRect(k, k, 800 - 2 * k, 600 - 2 * k, static_cast<uint8_t>(page_ink::kGold + 6 + k * 4));
  c.DrawText((800 - Canvas::TextWidth(32, title)) / 2, 70, 32, title,
             [](int32_t, int32_t) { return uint8_t{page_ink::kGold + 15}; });
  for (size_t i = 0; i < lines.size(); ++i)
    c.DrawText(60, 300 + static_cast<int32_t>(i) * 28, 18, lines[i], [](int32_t, int32_t) { return page_ink::kWhite; });
  return CanvasSprite(c, 0, 0);
}

std::string ButtonFace(const std::string& label, bool lit) {
  Canvas c(150, 40, page_ink::kAccent + (lit ? 8 : 4));
  c.FrameRect(0, 0, 150, 40, lit ? page_ink::kGold + 15 : page_ink::kGold + 9);
  c.DrawText((150 - Canvas::TextWidth(16, label)) / 2, 26, 16, label,
             [](int32_t, int32_t) { return page_ink::kWhite; });
  return CanvasSprite(c, 0, 0);
}

// A route drawn across a small map, one more step each frame.
std::string RouteMovie(const std::filesystem::path& folder, int stage) {
  plat::media::MovieSpec spec;
  spec.width = kMovieWidth;
  spec.height = kMovieHeight;
  // Twelve frames at 8 a second make a movie of 1.5 seconds.
  spec.frameCount = 12;
  spec.fpsNum = 8;
  spec.fpsDen = 1;
  const PaletteFile palette = BriefingPalette();
  auto paint = [&](uint32_t frame, uint8_t* rgb) {
    Canvas c(kMovieWidth, kMovieHeight, page_ink::kAccent + 6);
    c.FrameRect(0, 0, kMovieWidth, kMovieHeight, page_ink::kGold + 10);
    // Each frame starts from an empty canvas, so the earlier dots are drawn again. The last, i =
    // 11, is centred at x 12 + 132 = 144 and still fits the 160 pixels; the remainder by 60 keeps
    // the rise below 60. The stage number steepens the route: at i = 11 it rises 33 for stage 0
    // and 44 for stage 1.
    for (uint32_t i = 0; i <= frame; ++i)
      c.FillCircle(12 + static_cast<int32_t>(i) * 12, 90 - static_cast<int32_t>((i * (3 + stage)) % 60), 3,
                   page_ink::kGold + 15);
    const std::vector<uint8_t> pixels = c.ToRgb(palette);
    std::copy(pixels.begin(), pixels.end(), rgb);
  };
  // The movie passes through a temporary file in the folder, named by stage alone, so two runs for
  // one stage must not share a folder at the same time.
  const std::filesystem::path file = folder / ("route" + std::to_string(stage) + ".avi");
  if (!plat::media::WriteMovieFile(file, spec, paint, nullptr, 0))
    throw std::runtime_error("cannot encode " + file.string());
  std::string bytes = ReadSourceFile(file);
  std::filesystem::remove(file);
  return bytes;
}

// Right and bottom are inclusive: a button at x 130 of width 150 ends at 279.
UiControl Placed(int32_t x, int32_t y, int32_t w, int32_t h) {
  UiControl c = UiControlBlank();
  c.left = x;
  c.top = y;
  c.right = x + w - 1;
  c.bottom = y + h - 1;
  return c;
}

}  // namespace

// The order of controls gives them their numbers: background 0, map 1, then buttons 2-4, the
// numbers by which the page's buttons are known. Sprites are likewise referred to by their place
// in the list.
std::string BriefingPage(const std::filesystem::path& workFolder, int stage, const std::string& title,
                         const std::vector<std::string>& lines) {
  std::vector<UiControl> controls;
  UiControl background = Placed(0, 0, 800, 600);
  background.state = UI_STATE_DISABLED;
  background.flags = UI_CONTROL_STATE_SPRITES;
  // Since the control is disabled, every state gets the same sprite and the background shows
  // whichever is picked.
  background.spriteNormal = background.spriteHover = background.spritePressed = background.spriteDisabled = 0;
  controls.push_back(background);
  UiControl map = Placed(320, 110, kMovieWidth, kMovieHeight);
  map.state = UI_STATE_DISABLED;
  map.flags = UI_CONTROL_ANIMATION;
  // Counts raw chunks only, so the movie is 0 although it is the last chunk of the page.
  map.animationBlock = 0;
  map.animationHold = 1;
  controls.push_back(map);
  const char* labels[3] = {"다시 보기", "돌아가기", "시작"};
  const char hot[3] = {'R', 'B', 'S'};
  for (int i = 0; i < 3; ++i) {
    UiControl button = Placed(130 + 200 * i, 520, 150, 40);
    button.flags = UI_CONTROL_STATE_SPRITES;
    // Sprite 0 is the background, and each button then owns an unlit and a lit face: button 2 uses
    // 5 and 6.
    button.spriteNormal = button.spriteDisabled = 1 + 2 * i;
    button.spriteHover = button.spritePressed = 2 + 2 * i;
    button.hotChar = hot[i];
    controls.push_back(button);
  }
  const std::string palette = PaletteFileEncode(BriefingPalette());
  // The push order must match the sprite numbers given to the controls above.
  std::vector<std::string> sprites = {Background(title, lines)};
  for (const char* label : labels) {
    sprites.push_back(ButtonFace(label, false));
    sprites.push_back(ButtonFace(label, true));
  }
  const std::string movie = RouteMovie(workFolder, stage);
  std::vector<UiPageChunk> chunks = {{UI_CHUNK_PALETTE, palette}};
  for (const std::string& s : sprites) chunks.push_back({UI_CHUNK_SPRITE, s});
  chunks.push_back({UI_CHUNK_RAW, movie});
  return UiPageWrite(controls, chunks);
}

}  // namespace content
