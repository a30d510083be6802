/*
 * Maps picture numbers to functions that each paint one canvas when called; building the map
 * paints nothing. Small helpers draw the backdrops, mode buttons and panels, while plain buttons
 * come straight from the shared pieces. Every closure holds its own copy of those pieces, so the
 * map can outlive the caller's argument. Canvas sizes repeat the rectangles of the window layouts
 * in net_window_texts.cpp, so a size must change in both places.
 */
#include "content/builder/net_window_pictures.h"

#include <string>

namespace content {

namespace {

// A window's backdrop: dark stripes in a gold frame, the title at the top.
Canvas Backdrop(const UiPieces& p, int32_t width, int32_t height, const char* title) {
  Canvas c(width, height, p.panelDark);
  // One-pixel lines on every fourth row; the frames come afterwards because the lines run the full
  // width and would cut through them.
  for (int32_t y = 0; y < height; y += 4) c.FillRect(0, y, width, 1, p.panel);
  c.FrameRect(0, 0, width, height, p.goldDark);
  c.FrameRect(1, 1, width - 2, height - 2, p.gold);
  const uint8_t gold = p.gold;
  // Its baseline 22 pixels down keeps the title inside the frame.
  c.DrawText((width - Canvas::TextWidth(14, title)) / 2, 22, 14, title, [gold](int32_t, int32_t) { return gold; });
  return c;
}

// A mode button: chosen (gold frame), not chosen (plain), or unavailable (grey).
enum class ModeLook { kChosen, kOther, kUnavailable };
Canvas ModeButton(const UiPieces& p, const char* label, ModeLook look) {
  constexpr int32_t kWidth = 190, kHeight = 48;
  // Painted from scratch, since the shared button would bring its normal face; the baseline is 48
  // / 2 + 5 = 29.
  if (look == ModeLook::kUnavailable) {
    Canvas c(kWidth, kHeight, p.grey);
    c.FrameRect(0, 0, kWidth, kHeight, p.panelDark);
    const uint8_t ink = p.panelDark;
    c.DrawText((kWidth - Canvas::TextWidth(14, label)) / 2, kHeight / 2 + 5, 14, label,
               [ink](int32_t, int32_t) { return ink; });
    return c;
  }
  Canvas c = p.button(kWidth, kHeight, label, false);
  // The two nested frames overwrite the button's outer two pixels, so the size stays 190 x 48 in
  // each look.
  if (look == ModeLook::kChosen) {
    c.FrameRect(0, 0, kWidth, kHeight, p.gold);
    c.FrameRect(1, 1, kWidth - 2, kHeight - 2, p.gold);
  }
  return c;
}

// The panel behind a mode's description.
Canvas DescriptionPanel(const UiPieces& p) {
  Canvas c(400, 170, p.track);
  c.FrameRect(0, 0, 400, 170, p.goldDark);
  return c;
}

// The login backdrop names its two fields beside the edits.
Canvas LoginBackdrop(const UiPieces& p) {
  Canvas c = Backdrop(p, 440, 400, "로그인");
  const uint8_t white = p.white;
  auto ink = [white](int32_t, int32_t) { return white; };
  // Baselines 55 and 87 lie 15 pixels below the tops of the layout's edits, at y 40 and 72.
  c.DrawText(20, 55, 13, "아이디", ink);
  c.DrawText(20, 87, 13, "비밀번호", ink);
  return c;
}

Canvas ServerPicture(const UiPieces& p) {
  Canvas c(120, 40, p.panel);
  c.FrameRect(0, 0, 120, 40, p.gold);
  const uint8_t gold = p.gold;
  c.DrawText((120 - Canvas::TextWidth(13, "RUDIRU")) / 2, 25, 13, "RUDIRU", [gold](int32_t, int32_t) { return gold; });
  return c;
}

}  // namespace

std::map<uint32_t, std::function<Canvas()>> NetWindowPictures(const UiPieces& pieces) {
  const UiPieces p = pieces;
  struct Mode {
    uint32_t first;   // chosen, not chosen, unavailable
    const char* label;
  };
  // Each mode takes three numbers in a row from its first: 1-3, 10-12, 7-9 and 4-6, which together
  // fill 1-12 between the backdrop 0 and the panel 13.
  const Mode modes[] = {{1, "로비 서버"}, {10, "1:1 연결"}, {7, "무료 게임 서버"}, {4, "근거리 (IPX)"}};
  // The button flag's order differs by window: true comes first in 14-17, false first in 91-98.
  std::map<uint32_t, std::function<Canvas()>> pictures = {
      {0, [p] { return Backdrop(p, 440, 420, "연결"); }},
      {13, [p] { return DescriptionPanel(p); }},
      {14, [p] { return p.button(96, 40, "확인", true); }},
      {15, [p] { return p.button(96, 40, "확인", false); }},
      {16, [p] { return p.button(96, 40, "취소", true); }},
      {17, [p] { return p.button(96, 40, "취소", false); }},
      {90, [p] { return LoginBackdrop(p); }},
      {91, [p] { return p.button(128, 36, "새 계정", false); }},
      {92, [p] { return p.button(128, 36, "새 계정", true); }},
      {93, [p] { return p.button(128, 36, "비밀번호 바꾸기", false); }},
      {94, [p] { return p.button(128, 36, "비밀번호 바꾸기", true); }},
      {95, [p] { return p.button(96, 40, "확인", false); }},
      {96, [p] { return p.button(96, 40, "확인", true); }},
      {97, [p] { return p.button(96, 40, "취소", false); }},
      {98, [p] { return p.button(96, 40, "취소", true); }},
      {99, [p] { return ServerPicture(p); }},
  };
  for (const Mode& m : modes) {
    // The closure captures this string by value, because `m` and `modes` are gone by the time it
    // is called.
    const std::string label = m.label;
    pictures[m.first] = [p, label] { return ModeButton(p, label.c_str(), ModeLook::kChosen); };
    pictures[m.first + 1] = [p, label] { return ModeButton(p, label.c_str(), ModeLook::kOther); };
    pictures[m.first + 2] = [p, label] { return ModeButton(p, label.c_str(), ModeLook::kUnavailable); };
  }
  return pictures;
}

}  // namespace content
