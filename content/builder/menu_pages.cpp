// The menu pages of the interface archive, members 94-141: the front end's
// main menu, single-player menu, load page, replay end, continue and outcome
// pages (94-101), and each tribe's in-game pages at 102 + 10t .. 111 + 10t
// (menu, load, save, quit, message, mission, options, alliances, chat
// recipients, waiting). Members 98 and 100, which nothing reads, are
// placeholders. Every page is a page file stored uncompressed: its palette,
// its sprites (numbered as the game's page code names them), one click sound,
// and its controls. Labels are drawn into the sprites; texts the game fills
// in (version, slots, names, messages) are text controls.
//
// Pictures keep their insides transparent: a sprite stores every opaque pixel,
// so frames and labels over what lies below keep the pages small.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/builder/archive_stage.h"
#include "content/builder/canvas.h"
#include "content/builder/content_builder.h"
#include "content/builder/palette_inks.h"
#include "content/builder/player_colours.h"
#include "content/builder/record_sources.h"
#include "content/builder/tribe_accents.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/ui_page/ui_page_writer.h"

namespace content {

namespace {

// ----- the page palette -------------------------------------------------------


// The page's accent: tribe t's (0-3), or the front end's blue.
constexpr int kFrontEnd = 4;
const PaletteEntry kFrontEndAccent = Rgb(90, 140, 240);

PaletteFile PagePalette(int accent) {
  PaletteFile p{};
  const PaletteEntry basic[16] = {Rgb(0, 0, 0),       Rgb(128, 0, 0),   Rgb(0, 128, 0),   Rgb(128, 128, 0),
                                  Rgb(0, 0, 128),     Rgb(128, 0, 128), Rgb(0, 128, 128), Rgb(192, 192, 192),
                                  Rgb(128, 128, 128), Rgb(255, 0, 0),   Rgb(0, 255, 0),   Rgb(255, 255, 0),
                                  Rgb(0, 0, 255),     Rgb(255, 0, 255), Rgb(0, 255, 255), Rgb(255, 255, 255)};
  std::copy(std::begin(basic), std::end(basic), p.entries);
  PaletteRamp(p, page_ink::kGold, page_ink::kGold + 15, Rgb(90, 60, 10), Rgb(255, 236, 150));
  const PaletteEntry a = accent == kFrontEnd ? kFrontEndAccent : kTribeAccents[accent];
  PaletteRamp(p, page_ink::kAccent, page_ink::kAccent + 15, Rgb(a.red / 5, a.green / 5, a.blue / 5), a);
  PaletteRamp(p, page_ink::kGrey, page_ink::kGrey + 15, Rgb(30, 30, 30), Rgb(200, 200, 200));
  p.entries[page_ink::kShadow] = Rgb(0, 0, 0);
  return p;
}

// ----- pictures ---------------------------------------------------------------

constexpr int32_t kLabelSize = 16;

void CentredText(Canvas& c, int32_t y, int32_t size, const std::string& text, uint8_t ink) {
  const int32_t x = (c.width() - Canvas::TextWidth(size, text)) / 2;
  c.DrawText(x + 1, y + 1, size, text, [](int32_t, int32_t) { return page_ink::kShadow; });
  c.DrawText(x, y, size, text, [ink](int32_t, int32_t) { return ink; });
}

// A panel: a frame in gold and the accent, the title underlined, the
// inside left transparent.
// A page's panel: its frame, title and notes; an in-game page's panel
// (`backdrop`) is filled dark inside its frame, so the page reads over the map.
std::string Panel(int32_t width, int32_t height, const std::string& title,
                  const std::vector<std::pair<std::array<int32_t, 2>, std::string>>& notes = {},
                  bool backdrop = false) {
  Canvas c(width, height);
  if (backdrop) c.FillRect(3, 3, width - 6, height - 6, page_ink::kAccent + 1);
  for (int k = 0; k < 3; ++k)
    c.FrameRect(k, k, width - 2 * k, height - 2 * k, static_cast<uint8_t>(page_ink::kGold + 6 + k * 4));
  c.FrameRect(5, 5, width - 10, height - 10, page_ink::kAccent + 10);
  if (!title.empty()) {
    const int32_t size = height >= 600 ? 40 : 22;
    c.FillRect(24, size + 18, width - 48, 1, page_ink::kGold + 8);
    CentredText(c, size + 8, size, title, page_ink::kGold + 15);
  }
  for (const auto& [at, text] : notes) {
    c.DrawText(at[0], at[1], 14, text, [](int32_t, int32_t) { return static_cast<uint8_t>(page_ink::kGold + 12); });
  }
  return CanvasSprite(c, 0, 0);
}

enum class Face { kNormal, kHover, kPressed, kDisabled };

// A button face with its label: framed, lit while hovered, sunk while
// pressed, grey while disabled.
std::string Button(int32_t width, int32_t height, const std::string& label, Face face) {
  Canvas c(width, height);
  const uint8_t edge = face == Face::kDisabled ? page_ink::kGrey + 6
                       : face == Face::kHover  ? page_ink::kGold + 15
                                               : page_ink::kGold + 9;
  c.FrameRect(0, 0, width, height, page_ink::kBlack);
  c.FrameRect(1, 1, width - 2, height - 2, edge);
  c.FrameRect(2, 2, width - 4, height - 4, face == Face::kPressed ? page_ink::kAccent + 4 : page_ink::kAccent + 12);
  if (face == Face::kPressed || face == Face::kHover) c.FillRect(3, 3, width - 6, 2, page_ink::kAccent + 8);
  const int32_t shift = face == Face::kPressed ? 1 : 0;
  Canvas text(width - 6, height - 6);
  CentredText(text, (height - 6) / 2 + kLabelSize / 2 - 2, kLabelSize, label,
              face == Face::kDisabled ? page_ink::kGrey + 8 : page_ink::kWhite);
  for (int32_t y = 0; y < text.height(); ++y)
    for (int32_t x = 0; x < text.width(); ++x)
      if (text.At(x, y) != 0) c.Set(x + 3 + shift, y + 3 + shift, text.At(x, y));
  return CanvasSprite(c, 0, 0);
}

// A check box: empty (off) or ticked (on).
std::string Toggle(bool on) {
  Canvas c(20, 20);
  c.FrameRect(0, 0, 20, 20, page_ink::kGold + 10);
  c.FrameRect(1, 1, 18, 18, page_ink::kBlack);
  if (on) {
    for (int k = 0; k < 6; ++k) c.FillRect(4 + k, 9 + k / 2, 2, 2, page_ink::kGold + 15);
    for (int k = 0; k < 8; ++k) c.FillRect(9 + k, 12 - k, 2, 2, page_ink::kGold + 15);
  }
  return CanvasSprite(c, 0, 0);
}

std::string Mark(int player) { return PlayerMark(player, 18); }

// A picture with a title and lines of text (the campaign descriptions, the
// outcome titles) on a dark ground.
std::string Picture(int32_t width, int32_t height, const std::string& title, const std::vector<std::string>& lines,
                    uint8_t ink) {
  // Opaque, so that a picture the page swaps in covers the one before.
  Canvas c(width, height, page_ink::kAccent + 1);
  c.FrameRect(0, 0, width, height, page_ink::kGold + 8);
  c.FrameRect(2, 2, width - 4, height - 4, page_ink::kAccent + 8);
  CentredText(c, 44, 28, title, ink);
  for (size_t i = 0; i < lines.size(); ++i) {
    c.DrawText(16, 80 + static_cast<int32_t>(i) * 22, 15, lines[i],
               [](int32_t, int32_t) { return static_cast<uint8_t>(page_ink::kGrey + 14); });
  }
  return CanvasSprite(c, 0, 0);
}

// Slider pieces: the track, the arrows (and held forms) and the thumb.
constexpr int32_t kArrowWidth = 16, kSliderHeight = 16, kTrackWidth = 160, kThumbWidth = 10;
std::string SliderTrack() {
  Canvas c(kTrackWidth, kSliderHeight);
  c.FillRect(0, 6, kTrackWidth, 4, page_ink::kGrey + 3);
  c.FillRect(0, 6, kTrackWidth, 1, page_ink::kGrey + 10);
  return CanvasSprite(c, 0, 0);
}
std::string SliderArrow(bool increase, bool held) {
  Canvas c(kArrowWidth, kSliderHeight);
  const uint8_t ink = held ? page_ink::kGold + 15 : page_ink::kGold + 9;
  for (int k = 0; k < 7; ++k) {
    const int32_t x = increase ? 4 + k : 11 - k;
    c.FillRect(x, 8 - (7 - k) + 1, 1, 2 * (7 - k) - 1, ink);
  }
  return CanvasSprite(c, 0, 0);
}
std::string SliderThumb() {
  Canvas c(kThumbWidth, kSliderHeight, page_ink::kAccent + 12);
  c.FrameRect(0, 0, kThumbWidth, kSliderHeight, page_ink::kGold + 12);
  return CanvasSprite(c, 0, 0);
}

// The scan code of Escape: the key that backs out of a page by its cancel
// or back control.
constexpr int32_t kEscapeKey = 1;

// ----- a page in the making ----------------------------------------------------

class PageMaker {
 public:
  PageMaker(int accent, int32_t width, int32_t height) : accent_(accent), width_(width), height_(height) {}

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

  // A sprite at the page number the game names it by.
  void SpriteAt(int32_t number, std::string sprite) {
    if (!sprites_.emplace(number, std::move(sprite)).second) {
      throw std::runtime_error("page sprite " + std::to_string(number) + " given twice");
    }
  }
  // A sprite at the lowest number still free.
  int32_t Sprite(std::string sprite) {
    int32_t n = 0;
    while (sprites_.count(n) != 0) ++n;
    SpriteAt(n, std::move(sprite));
    return n;
  }

  // Control `index`, made (with the ones before it, blank) when it is new.
  UiControl& Control(int32_t index) {
    while (static_cast<int32_t>(controls_.size()) <= index) controls_.push_back(UiControlBlank());
    return controls_[static_cast<size_t>(index)];
  }

  // Control 0: the page's picture, which cannot be pressed.
  void Background(std::string sprite) { Picture(0, 0, 0, width_, height_, Sprite(std::move(sprite))); }

  // A labelled button with its own faces: normal, hover, pressed and (with
  // `disabledFace`) disabled; hover shares the normal face when `hoverFace`
  // is false. Clicks sound.
  UiControl& Button(int32_t index, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& label, char hot,
                    bool hoverFace = true, bool disabledFace = false) {
    const int32_t normal = Sprite(content::Button(w, h, label, Face::kNormal));
    const int32_t hover = hoverFace ? Sprite(content::Button(w, h, label, Face::kHover)) : normal;
    const int32_t pressed = Sprite(content::Button(w, h, label, Face::kPressed));
    const int32_t disabled = disabledFace ? Sprite(content::Button(w, h, label, Face::kDisabled)) : -1;
    UiControl& c = Sprites(index, x, y, w, h, normal, pressed, hover, hot);
    c.spriteDisabled = disabled;
    return c;
  }

  // A control showing the page's sprites `normal` (also while disabled),
  // `pressed` and `hover`, optionally with a hot character; clicks sound.
  UiControl& Sprites(int32_t index, int32_t x, int32_t y, int32_t w, int32_t h, int32_t normal, int32_t pressed,
                     int32_t hover, char hot = 0) {
    UiControl& c = Place(index, x, y, w, h);
    c.flags = UI_CONTROL_STATE_SPRITES | UI_CONTROL_SOUNDS;
    c.spriteNormal = normal;
    c.spritePressed = pressed;
    c.spriteHover = hover;
    c.spriteDisabled = normal;
    c.soundPress = kClick;
    c.hotChar = hot;
    return c;
  }

  // A picture that cannot be pressed: `sprite` in every state.
  UiControl& Picture(int32_t index, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sprite) {
    UiControl& c = Place(index, x, y, w, h);
    c.state = UI_STATE_DISABLED;
    c.flags = UI_CONTROL_STATE_SPRITES;
    c.spriteNormal = c.spriteHover = c.spritePressed = c.spriteDisabled = sprite;
    return c;
  }

  // A control the game may enable that shows nothing and takes no click:
  // no picture and no area.
  UiControl& Unseen(int32_t index) { return Place(index, 0, 0, 0, 0); }

  // A text the game fills in, drawn with the bitmap fonts `narrow` and
  // `wide`, white in every state.
  UiControl& Text(int32_t index, int32_t x, int32_t y, int32_t w, int32_t h, int32_t narrow, int32_t wide,
                  const std::string& text = "") {
    UiControl& c = Place(index, x, y, w, h);
    c.state = UI_STATE_DISABLED;
    c.flags = UI_CONTROL_TEXT;
    c.narrowFontSlot = narrow;
    c.wideFontSlot = wide;
    c.textDx = 4;
    c.textDy = 4;
    c.colourNormal = 1;
    c.colourPressed = 1;
    c.colourHover = 1;
    c.colourDisabled = 1;
    if (text.size() >= sizeof c.text) throw std::runtime_error("page text too long");
    std::fill(std::begin(c.text), std::end(c.text), '\0');
    std::copy(text.begin(), text.end(), c.text);
    c.textLimit = UI_CONTROL_TEXT_BYTES;
    return c;
  }

  // A horizontal slider of `range` positions with the page's slider pieces.
  UiControl& Slider(int32_t index, int32_t x, int32_t y, int32_t range) {
    if (trackSprite_ < 0) {
      trackSprite_ = Sprite(SliderTrack());
      decreaseSprite_ = Sprite(SliderArrow(false, false));
      decreaseHeldSprite_ = Sprite(SliderArrow(false, true));
      increaseSprite_ = Sprite(SliderArrow(true, false));
      increaseHeldSprite_ = Sprite(SliderArrow(true, true));
      thumbSprite_ = Sprite(SliderThumb());
    }
    UiControl& c = Place(index, x, y, 2 * kArrowWidth + kTrackWidth, kSliderHeight);
    c.flags = UI_CONTROL_SLIDER;
    c.sliderRange = range;
    c.sliderValue = range / 2;
    c.spriteTrack = trackSprite_;
    c.spriteDecrease = decreaseSprite_;
    c.spriteDecreaseHeld = decreaseHeldSprite_;
    c.spriteIncrease = increaseSprite_;
    c.spriteIncreaseHeld = increaseHeldSprite_;
    c.spriteThumb = thumbSprite_;
    return c;
  }

  // The page file: palette, sprites 0 .. the highest number (a number no
  // picture was given for holds an empty 1 x 1 sprite), the click, controls.
  std::string Bytes() const {
    const std::string palette = PaletteFileEncode(PagePalette(accent_));
    const std::string empty = CanvasSprite(Canvas(1, 1), 0, 0);
    const std::string click = ToneWave(88, 0.03, Wave::kSquare);
    std::vector<UiPageChunk> chunks = {{UI_CHUNK_PALETTE, palette}};
    const int32_t last = sprites_.empty() ? -1 : sprites_.rbegin()->first;
    for (int32_t n = 0; n <= last; ++n) {
      const auto it = sprites_.find(n);
      chunks.push_back({UI_CHUNK_SPRITE, it == sprites_.end() ? empty : it->second});
    }
    chunks.push_back({UI_CHUNK_WAVE, click});
    return UiPageWrite(controls_, chunks);
  }

 private:
  static constexpr int32_t kClick = 0;  // the page's one sound

  UiControl& Place(int32_t index, int32_t x, int32_t y, int32_t w, int32_t h) {
    UiControl& c = Control(index);
    c.left = x;
    c.top = y;
    c.right = x + w - 1;
    c.bottom = y + h - 1;
    return c;
  }

  int accent_;
  int32_t width_, height_;
  std::map<int32_t, std::string> sprites_;
  std::vector<UiControl> controls_;
  int32_t trackSprite_ = -1, decreaseSprite_ = -1, decreaseHeldSprite_ = -1, increaseSprite_ = -1,
          increaseHeldSprite_ = -1, thumbSprite_ = -1;
};

// Buttons stacked in a column, centred in the page, from `top` on.
constexpr int32_t kButtonWidth = 220, kButtonHeight = 40, kSmallWidth = 120, kSmallHeight = 30;

// ----- the front end -------------------------------------------------------------

std::string MainMenu() {
  PageMaker p(kFrontEnd, 800, 600);
  p.Background(Panel(800, 600, "Fenhold", {{{24, 580}, "네 부족의 땅"}}));
  const char* labels[5] = {"혼자 하기", "네트워크 게임", "오프닝 보기", "엔딩 보기", "나가기"};
  const char hot[5] = {'S', 'N', 'O', 'E', 'Q'};
  for (int i = 0; i < 5; ++i) p.Button(1 + i, 290, 200 + i * 64, kButtonWidth, 48, labels[i], hot[i]);
  p.Text(6, 560, 566, 224, 20, 1, 3);
  return p.Bytes();
}

std::string SinglePlayerMenu() {
  PageMaker p(kFrontEnd, 800, 600);
  p.Background(Panel(800, 600, "혼자 하기"));
  const char* labels[8] = {"리플레이", "컴퓨터와 대전", "불러오기", "돌아가기",
                           "원시 부족 이야기", "엘프 이야기", "티라노 이야기", "데몬 이야기"};
  const char hot[8] = {'R', 'G', 'L', 'B', 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    const int32_t y = i < 4 ? 120 + i * 56 : 380 + (i - 4) * 50;
    p.Button(1 + i, 90, y, kButtonWidth, 42, labels[i], hot[i], true, true);
  }
  // The campaign descriptions the picture shows while a campaign is pointed
  // at (28 + the campaign's control), and the picture shown otherwise.
  const char* tribes[4] = {"원시 부족", "엘프", "티라노", "데몬"};
  const char* lines[4][3] = {{"돌과 불로 땅을 일군", "첫 부족의 이야기.", "여덟 단계."},
                             {"숲을 지키는 궁수들의", "이야기.", "여덟 단계."},
                             {"공룡과 함께 사는", "부족의 이야기.", "여덟 단계."},
                             {"어둠에서 올라온", "군대의 이야기.", "여덟 단계."}};
  for (int c = 0; c < 4; ++c) {
    p.SpriteAt(33 + c, Picture(320, 260, tribes[c], {lines[c][0], lines[c][1], lines[c][2]}, page_ink::kGold + 15));
  }
  p.SpriteAt(37, Picture(320, 260, "이야기", {"왼쪽 아래에서", "캠페인을 고르세요."}, page_ink::kGold + 12));
  p.Picture(9, 400, 200, 320, 260, 37);
  return p.Bytes();
}

// The save slots 1-8 and the two buttons of a load or save page.
void SlotPage(PageMaker& p, int32_t x, int32_t y, int32_t w, const char* action, bool typed) {
  for (int i = 0; i < 8; ++i) {
    UiControl& c = p.Text(1 + i, x, y + i * 34, w, 28, 4, 4);
    c.state = UI_STATE_NORMAL;
    c.flags |= UI_CONTROL_SOUNDS;
    c.soundPress = 0;
    if (typed) {
      c.flags |= UI_CONTROL_TEXT_FIELD;
      c.textLimit = 32;
    }
  }
  const int32_t by = y + 8 * 34 + 12;
  p.Button(9, x + w / 2 - kSmallWidth - 10, by, kSmallWidth, kSmallHeight, action, 0);
  p.Button(10, x + w / 2 + 10, by, kSmallWidth, kSmallHeight, "돌아가기", 0).hotKey = kEscapeKey;
}

std::string FrontEndLoad() {
  PageMaker p(kFrontEnd, 800, 600);
  p.Background(Panel(800, 600, "불러오기"));
  SlotPage(p, 200, 130, 400, "불러오기", false);
  return p.Bytes();
}

// A small panel with a text the game fills in and one button. Both such
// pages (an in-game message, the end of a replay) come over the game, so
// the panel hides it.
std::string Notice(int accent, const std::string& title, int32_t textControl, int32_t narrow, const char* button) {
  PageMaker p(accent, 420, 220);
  p.Background(Panel(420, 220, title, {}, true));
  p.Button(1, 150, 170, kSmallWidth, kSmallHeight, button, 0).hotKey = kEscapeKey;
  if (textControl == 3) p.Picture(2, 20, 50, 1, 1, -1);
  if (textControl > 0) p.Text(textControl, 20, 50, 380, 110, narrow, 3);
  return p.Bytes();
}

std::string Outcome() {
  PageMaker p(kFrontEnd, 480, 260);
  p.Background(Panel(480, 260, ""));
  p.Button(1, 180, 210, kSmallWidth, kSmallHeight, "확인", 0);
  const char* titles[4] = {"승리", "패배", "무승부", "결판 없음"};
  const uint8_t inks[4] = {page_ink::kGold + 15, 9, page_ink::kWhite, page_ink::kGrey + 12};
  for (int r = 0; r < 4; ++r) {
    const int32_t sprite = p.Sprite(Picture(400, 150, titles[r], {}, inks[r]));
    p.Picture(2 + r, 40, 40, 400, 150, sprite);
  }
  return p.Bytes();
}

// ----- the in-game pages of one tribe --------------------------------------------
// Each is centred in the game view above the panel, 421 rows high at the
// least (800 x 600, the third tribe): no page is taller than 420 rows.

std::string InGameMenu(int tribe) {
  PageMaker p(tribe, 300, 420);
  p.Background(Panel(300, 420, "메뉴", {}, true));
  const char* labels[6] = {"저장하기", "불러오기", "설정", "임무", "나가기", "돌아가기"};
  const char hot[6] = {'S', 'L', 'O', 'M', 'Q', 'B'};
  for (int i = 0; i < 6; ++i) {
    p.Button(1 + i, 40, 60 + i * 48, kButtonWidth, kButtonHeight, labels[i], hot[i], false, true);
  }
  p.Control(6).hotKey = kEscapeKey;
  // The pause control's faces: pause (19, 20), none left (21), resume (22, 23).
  p.SpriteAt(19, Button(kButtonWidth, kButtonHeight, "일시 정지", Face::kNormal));
  p.SpriteAt(20, Button(kButtonWidth, kButtonHeight, "일시 정지", Face::kPressed));
  p.SpriteAt(21, Button(kButtonWidth, kButtonHeight, "일시 정지", Face::kDisabled));
  p.SpriteAt(22, Button(kButtonWidth, kButtonHeight, "계속하기", Face::kNormal));
  p.SpriteAt(23, Button(kButtonWidth, kButtonHeight, "계속하기", Face::kPressed));
  UiControl& pause = p.Sprites(7, 40, 60 + 6 * 48, kButtonWidth, kButtonHeight, 21, 21, 21, 'P');
  pause.state = UI_STATE_DISABLED;
  pause.spriteDisabled = 21;
  return p.Bytes();
}

std::string InGameSlots(int tribe, bool save) {
  PageMaker p(tribe, 460, 400);
  p.Background(Panel(460, 400, save ? "저장하기" : "불러오기", {}, true));
  SlotPage(p, 30, 50, 400, save ? "저장" : "불러오기", save);
  return p.Bytes();
}

std::string QuitPage(int tribe) {
  PageMaker p(tribe, 300, 300);
  // The leave control's faces in a network game: 13/14 leaving without a
  // result, 15/16 leaving as a loss.
  p.SpriteAt(13, Button(kButtonWidth, kButtonHeight, "무효로 나가기", Face::kNormal));
  p.SpriteAt(14, Button(kButtonWidth, kButtonHeight, "무효로 나가기", Face::kPressed));
  p.SpriteAt(15, Button(kButtonWidth, kButtonHeight, "항복하고 나가기", Face::kNormal));
  p.SpriteAt(16, Button(kButtonWidth, kButtonHeight, "항복하고 나가기", Face::kPressed));
  p.Background(Panel(300, 300, "나가기", {}, true));
  const char* labels[4] = {"다시 시작", "게임 나가기", "프로그램 끝내기", "돌아가기"};
  const char hot[4] = {'R', 'E', 'X', 'B'};
  for (int i = 0; i < 4; ++i) p.Button(1 + i, 40, 60 + i * 56, kButtonWidth, kButtonHeight, labels[i], hot[i], true, true);
  p.Control(4).hotKey = kEscapeKey;
  return p.Bytes();
}

std::string MissionPage(int tribe) {
  PageMaker p(tribe, 520, 400);
  p.Background(Panel(520, 400, "임무", {}, true));
  p.Text(2, 24, 56, 472, 280, 2, 3);
  p.Button(1, 200, 350, kSmallWidth, kSmallHeight, "확인", 0).hotKey = kEscapeKey;
  return p.Bytes();
}

std::string OptionsPage(int tribe) {
  PageMaker p(tribe, 520, 400);
  // The catch-up control: off (21/22, 'F') or on (6/7, 'S'); the unit
  // picture set: 23/24 or 25/26.
  constexpr int32_t kWide = 200;
  p.SpriteAt(6, Button(kWide, kSmallHeight, "따라잡기: 켬", Face::kNormal));
  p.SpriteAt(7, Button(kWide, kSmallHeight, "따라잡기: 켬", Face::kPressed));
  p.SpriteAt(21, Button(kWide, kSmallHeight, "따라잡기: 끔", Face::kNormal));
  p.SpriteAt(22, Button(kWide, kSmallHeight, "따라잡기: 끔", Face::kPressed));
  p.SpriteAt(23, Button(kWide, kSmallHeight, "유닛 그림: 둘째", Face::kNormal));
  p.SpriteAt(24, Button(kWide, kSmallHeight, "유닛 그림: 둘째", Face::kPressed));
  p.SpriteAt(25, Button(kWide, kSmallHeight, "유닛 그림: 기본", Face::kNormal));
  p.SpriteAt(26, Button(kWide, kSmallHeight, "유닛 그림: 기본", Face::kPressed));
  const char* sliders[5] = {"게임 속도", "화면 이동 속도", "음악", "효과음", "기타"};
  std::vector<std::pair<std::array<int32_t, 2>, std::string>> notes;
  for (int i = 0; i < 5; ++i) notes.push_back({{40, 74 + i * 40}, sliders[i]});
  p.Background(Panel(520, 400, "설정", notes, true));
  for (int i = 0; i < 5; ++i) p.Slider(4 + i, 250, 60 + i * 40, 16);
  p.Sprites(1, 40, 270, kWide, kSmallHeight, 21, 22, 21, 'F');
  p.Sprites(14, 280, 270, kWide, kSmallHeight, 25, 26, 25);
  p.Button(2, 120, 340, kSmallWidth, kSmallHeight, "적용", 'A', false);
  p.Button(3, 280, 340, kSmallWidth, kSmallHeight, "취소", 'C', false).hotKey = kEscapeKey;
  // Controls 9-13 only close the page: the player needs none of them.
  for (int i = 0; i < 5; ++i) p.Unseen(9 + i);
  return p.Bytes();
}

// Toggles (5 off, 6 on) and the player marks from sprite `firstMark` on.
void TogglesAndMarks(PageMaker& p, int32_t firstMark) {
  p.SpriteAt(5, Toggle(false));
  p.SpriteAt(6, Toggle(true));
  for (int m = 0; m < 8; ++m) p.SpriteAt(firstMark + m, Mark(m));
}

// OK and cancel (controls 1 and 2) at sprites 1-4.
void OkCancel(PageMaker& p, int32_t y) {
  p.SpriteAt(1, Button(kSmallWidth, kSmallHeight, "확인", Face::kNormal));
  p.SpriteAt(2, Button(kSmallWidth, kSmallHeight, "확인", Face::kPressed));
  p.SpriteAt(3, Button(kSmallWidth, kSmallHeight, "취소", Face::kNormal));
  p.SpriteAt(4, Button(kSmallWidth, kSmallHeight, "취소", Face::kPressed));
  const int32_t x = p.width() / 2;
  p.Sprites(1, x - kSmallWidth - 10, y, kSmallWidth, kSmallHeight, 1, 2, 1);
  p.Sprites(2, x + 10, y, kSmallWidth, kSmallHeight, 3, 4, 3).hotKey = kEscapeKey;
}

std::string AlliancePage(int tribe) {
  PageMaker p(tribe, 520, 420);
  TogglesAndMarks(p, 7);
  OkCancel(p, 380);
  p.Background(Panel(520, 420, "동맹",
                     {{{60, 64}, "이름"}, {{300, 64}, "동맹"}, {{370, 64}, "시야 공유"}, {{60, 362}, "함께 이기기"}}, true));
  for (int r = 0; r < 8; ++r) {
    const int32_t y = 76 + r * 34;
    p.Sprites(3 + r, 306, y, 20, 20, 5, 6, 5);
    p.Sprites(11 + r, 386, y, 20, 20, 5, 6, 5);
    p.Text(19 + r, 60, y - 2, 220, 24, 4, 4);
    p.Picture(27 + r, 30, y + 1, 18, 18, 7 + r);
  }
  p.Sprites(35, 200, 346, 20, 20, 5, 6, 5);
  return p.Bytes();
}

std::string ChatPage(int tribe) {
  PageMaker p(tribe, 480, 420);
  TogglesAndMarks(p, 8);
  // The mark of the chosen recipients.
  Canvas chosen(20, 20);
  chosen.FillCircle(10, 10, 6, page_ink::kGold + 15);
  p.SpriteAt(7, CanvasSprite(chosen, 0, 0));
  OkCancel(p, 380);
  const char* modes[4] = {"모두에게", "동맹에게", "적에게", "고른 사람에게"};
  std::vector<std::pair<std::array<int32_t, 2>, std::string>> notes;
  for (int m = 0; m < 4; ++m) notes.push_back({{64 + (m % 2) * 200, 72 + (m / 2) * 30}, modes[m]});
  p.Background(Panel(480, 420, "대화 상대", notes, true));
  for (int m = 0; m < 4; ++m) {
    UiControl& c = p.Sprites(3 + m, 36 + (m % 2) * 200, 56 + (m / 2) * 30, 20, 20, -1, -1, -1);
    c.spriteDisabled = -1;
  }
  for (int r = 0; r < 7; ++r) {
    const int32_t y = 130 + r * 34;
    p.Sprites(7 + r, 36, y, 20, 20, 5, 6, 5);
    p.Text(14 + r, 100, y - 2, 240, 24, 4, 4);
    p.Picture(21 + r, 70, y + 1, 18, 18, 8 + r);
  }
  return p.Bytes();
}

std::string WaitingPage(int tribe) {
  PageMaker p(tribe, 460, 380);
  for (int m = 0; m < 8; ++m) p.SpriteAt(4 + m, Mark(m));
  p.Background(Panel(460, 380, "기다리는 중", {}, true));
  UiControl& drop = p.Button(1, 170, 330, kSmallWidth, kSmallHeight, "내보내기", 'D', false, true);
  drop.state = UI_STATE_DISABLED;
  // Seven rows, a text and a colour mark each: the local player is never
  // waited for. Any player's mark (sprites 4-11) may stand in any row.
  for (int r = 0; r < 7; ++r) {
    p.Text(2 + r, 60, 56 + r * 34, 360, 24, 4, 4);
    p.Picture(9 + r, 30, 58 + r * 34, 18, 18, 4 + r);
  }
  return p.Bytes();
}

}  // namespace

namespace {

// The pages after the result screen are shown where they lie (not
// centred): a panel below the standings' rows, which stay in view.
constexpr int32_t kBelowLeft = 180, kBelowTop = 440, kBelowWidth = 440, kBelowHeight = 150;
constexpr int32_t kBelowButtonY = kBelowTop + 100;

PageMaker BelowStandings(const std::string& title, const std::string& text) {
  PageMaker p(kFrontEnd, 800, 600);
  p.Picture(0, kBelowLeft, kBelowTop, kBelowWidth, kBelowHeight,
            p.Sprite(Panel(kBelowWidth, kBelowHeight, title, {{{60, 80}, text}})));
  return p;
}

// Control 1 goes on to the menus.
std::string ContinueAfterResults() {
  PageMaker p = BelowStandings("결과", "메뉴로 돌아갑니다.");
  p.Button(1, kBelowLeft + (kBelowWidth - kSmallWidth) / 2, kBelowButtonY, kSmallWidth, kSmallHeight, "계속", 0)
      .hotKey = kEscapeKey;
  return p.Bytes();
}

}  // namespace

std::string ReplayOfferPage() {
  // Control 1 saves the game's replay, control 2 goes on without.
  PageMaker p = BelowStandings("리플레이 저장", "이 게임을 리플레이로 저장할까요?");
  p.Button(1, kBelowLeft + 80, kBelowButtonY, kSmallWidth, kSmallHeight, "저장", 'S');
  p.Button(2, kBelowLeft + 240, kBelowButtonY, kSmallWidth, kSmallHeight, "계속", 'C');
  return p.Bytes();
}

void AddMenuPages(ArchiveStage& stage) {
  const std::string placeholder(4, '\0');
  stage.Add(kMainMenuPage, "p094.pag", MainMenu());
  stage.Add(95, "p095.pag", SinglePlayerMenu());
  stage.Add(96, "p096.pag", FrontEndLoad());
  stage.Add(kReplayEndPage, "p097.pag", Notice(kFrontEnd, "리플레이 끝", 2, 2, "확인"));
  stage.Add(98, "p098.nul", placeholder);
  stage.Add(99, "p099.pag", ContinueAfterResults());
  stage.Add(100, "p100.nul", placeholder);
  stage.Add(101, "p101.pag", Outcome());
  for (int tribe = 0; tribe < static_cast<int>(kInGamePageTribes); ++tribe) {
    const uint32_t base = kInGamePagesFirst + kInGamePagesPerTribe * static_cast<uint32_t>(tribe);
    auto name = [&](uint32_t m) { return "p" + std::to_string(m) + ".pag"; };
    stage.Add(base + 0, name(base + 0), InGameMenu(tribe));
    stage.Add(base + 1, name(base + 1), InGameSlots(tribe, false));
    stage.Add(base + 2, name(base + 2), InGameSlots(tribe, true));
    stage.Add(base + 3, name(base + 3), QuitPage(tribe));
    stage.Add(base + 4, name(base + 4), Notice(tribe, "알림", 3, 1, "확인"));
    stage.Add(base + 5, name(base + 5), MissionPage(tribe));
    stage.Add(base + 6, name(base + 6), OptionsPage(tribe));
    stage.Add(base + 7, name(base + 7), AlliancePage(tribe));
    stage.Add(base + 8, name(base + 8), ChatPage(tribe));
    stage.Add(base + 9, name(base + 9), WaitingPage(tribe));
  }
}

std::string PlayerMark(int player, int32_t side) {
  // Drawn through the main palette, in the player's own team colour.
  Canvas c(side, side, TeamColourEntry(player & 7, kMarkShade));
  c.FrameRect(0, 0, side, side, page_ink::kBlack);
  return CanvasSprite(c, 0, 0);
}

}  // namespace content
