/*
 * Supplies the layout texts and pictures of four game list windows, both keyed by archive member
 * number. The layouts are written out at once, while each picture is a closure that paints its
 * canvas only when it is called. Nothing in the code ties the two together: wells, bars and
 * buttons repeat the sizes of the layout rectangles as plain numbers, so a change to a layout has
 * to be carried over to the pictures by hand. The shared pieces give the inks, buttons and arrows,
 * and the helpers here paint the rest from them.
 */
#include "content/builder/game_list_windows.h"

#include <initializer_list>

#include "content/builder/layout_text.h"
#include "multiplayer/skin/layout_table.h"
#include "platform/cp949/cp949.h"

namespace content {

namespace {

// A list window's face: a dark field with a gold band along the top and a
// double frame; `wells` are the darker places of its lists and panels.
Canvas ListFace(const UiPieces& p, int32_t width, int32_t height, std::initializer_list<LayoutRect> wells) {
  Canvas c(width, height, p.panel);
  c.FillRect(0, 0, width, 6, p.goldDark);
  // Each well is painted two pixels beyond its rectangle on every side, so its frame stays clear
  // of what is placed there: {20, 84, 260, 200} is painted from (18, 82) at 264 x 204.
  for (const LayoutRect& r : wells) {
    c.FillRect(r.x - 2, r.y - 2, r.width + 4, r.height + 4, p.panelDark);
    c.FrameRect(r.x - 2, r.y - 2, r.width + 4, r.height + 4, p.goldDark);
  }
  // The outer frames come last because the band covers rows 0 to 5 and would hide their top edges.
  c.FrameRect(0, 0, width, height, p.goldDark);
  c.FrameRect(2, 2, width - 4, height - 4, p.gold);
  return c;
}

Canvas BarTrack(const UiPieces& p, int32_t length) {
  Canvas c(14, length, p.track);
  c.FillRect(6, 0, 2, length, p.grey);
  return c;
}

Canvas BarThumb(const UiPieces& p) {
  Canvas c(14, 14, p.thumb);
  c.FrameRect(0, 0, 14, 14, p.gold);
  return c;
}

// The size is that of the Info picture's rectangle in layout 358.
Canvas InfoPlate(const UiPieces& p) {
  Canvas c(340, 124, p.panelDark);
  c.FrameRect(0, 0, 340, 124, p.gold);
  c.FillCircle(324, 108, 8, p.goldDark);
  return c;
}

Canvas TypeBox(const UiPieces& p) {
  Canvas c(200, kClosedBoxHeight, p.track);
  c.FrameRect(0, 0, 200, kClosedBoxHeight, p.goldDark);
  // The arrow is two pixels lower than the box and is copied to (183, 1). It fills columns 183 to
  // 198, so the frame stays visible at column 199 and in the top and bottom rows.
  const Canvas arrow = p.arrow(16, kClosedBoxHeight - 2, true);
  for (int32_t y = 0; y < arrow.height(); ++y)
    for (int32_t x = 0; x < arrow.width(); ++x) c.Set(183 + x, 1 + y, arrow.At(x, y));
  return c;
}

// A track takes the height its list leaves after two 14-pixel arrows: 172 for the lists of 200 and
// 192 for the server list of 220.
constexpr int32_t kListBarLength = 200 - 28, kServerBarLength = 220 - 28;

}  // namespace

// A rectangle is known only by its position, so each list must keep the order its comment string
// names.
std::map<uint32_t, std::string> GameListTexts() {
  return {
      // The name window's information, in the game's code page.
      {346, plat::cp949::FromUtf8("같은 근거리 네트워크의 다른 사람들에게 보일 이름을 넣고 확인을 누르십시오.")},
      {357, LayoutText("RUZE: window, list, bar, name, address, Add, Delete, Connect, Cancel",
                       {{0, 0, 560, 390}, {20, 20, 500, 220}, {520, 20, 14, 220}, {120, 256, 300, 20},
                        {120, 284, 300, 20}, {20, 330, 120, 40}, {150, 330, 120, 40}, {280, 330, 120, 40},
                        {410, 330, 120, 40}})},
      {358, LayoutText("IPX: window, name, Info picture, OK, Cancel",
                       {{0, 0, 360, 240}, {100, 146, 220, 20}, {10, 10, 340, 124}, {60, 186, 96, 40},
                        {204, 186, 96, 40}})},
      {359, LayoutText("IPX Game: window, game name, password, list, bar, Game infos, Create Game, Join Game, Cancel",
                       {{0, 0, 480, 360}, {130, 20, 200, 20}, {130, 48, 200, 20}, {20, 84, 246, 200},
                        {266, 84, 14, 200}, {290, 84, 170, 200}, {20, 300, 128, 40}, {176, 300, 128, 40},
                        {332, 300, 128, 40}})},
      {360, LayoutText("Join Game: window, game name, password, list, bar, Game infos, Join Game, Cancel, type box",
                       {{0, 0, 480, 400}, {130, 20, 200, 20}, {130, 48, 200, 20}, {20, 120, 246, 200},
                        {266, 120, 14, 200}, {290, 120, 170, 200}, {100, 340, 128, 40}, {252, 340, 128, 40},
                        {130, 84, 200, kClosedBoxHeight}})},
  };
}

std::map<uint32_t, std::function<Canvas()>> GameListPictures(const UiPieces& p) {
  // The height is fixed at 40, as in the button rectangles of all four layouts. The closure keeps
  // its own copy of the pieces and only a pointer to the label, so labels must be string literals.
  auto button = [p](int32_t width, const char* label, bool pressed) {
    return [p, width, label, pressed] { return p.button(width, 40, label, pressed); };
  };
  // Pairs run normal, then pressed, except 120 and 121, where the pressed picture comes first. A
  // face's well spans a list and its bar together, as in 246 + 14 = 260.
  return {
      // the name window
      {77, [p] { return ListFace(p, 360, 240, {{100, 146, 220, 20}}); }},
      {78, [p] { return InfoPlate(p); }},
      {79, button(96, "확인", false)}, {80, button(96, "확인", true)},
      {81, button(96, "취소", false)}, {82, button(96, "취소", true)},
      // Join Game
      {119, [p] { return ListFace(p, 480, 400, {{20, 120, 260, 200}, {290, 120, 170, 200}}); }},
      {120, button(128, "참가", true)}, {121, button(128, "참가", false)},
      {122, button(128, "취소", false)}, {123, button(128, "취소", true)},
      {124, [p] { return p.arrow(14, 14, false); }}, {127, [p] { return p.arrow(14, 14, true); }},
      {125, [p] { return BarThumb(p); }}, {126, [p] { return BarTrack(p, kListBarLength); }},
      {128, [p] { return TypeBox(p); }},
      // the local-network game list
      {162, [p] { return ListFace(p, 480, 360, {{20, 84, 260, 200}, {290, 84, 170, 200}}); }},
      {163, button(128, "만들기", false)}, {164, button(128, "만들기", true)},
      {165, button(128, "참가", false)}, {166, button(128, "참가", true)},
      {167, button(128, "취소", false)}, {168, button(128, "취소", true)},
      {169, [p] { return p.arrow(14, 14, false); }}, {170, [p] { return p.arrow(14, 14, true); }},
      {171, [p] { return BarThumb(p); }}, {172, [p] { return BarTrack(p, kListBarLength); }},
      // the game server list
      {238, [p] { return ListFace(p, 560, 390, {{20, 20, 514, 220}}); }},
      {239, button(120, "추가", false)}, {240, button(120, "추가", true)},
      {241, button(120, "삭제", false)}, {242, button(120, "삭제", true)},
      {243, button(120, "접속", false)}, {244, button(120, "접속", true)},
      {245, button(120, "취소", false)}, {246, button(120, "취소", true)},
      {247, [p] { return p.arrow(14, 14, false); }}, {250, [p] { return p.arrow(14, 14, true); }},
      {248, [p] { return BarThumb(p); }}, {249, [p] { return BarTrack(p, kServerBarLength); }},
  };
}

}  // namespace content
