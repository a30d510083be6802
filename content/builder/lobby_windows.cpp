/*
 * Makes the layout texts and pictures of the lobby and Change Lobby windows, keyed by archive
 * member number, and the sheet of emoticons. Texts are built at once from rectangle lists, while
 * pictures are closures that paint when called. The lobby's four groups of command buttons reuse
 * one row of places, both in the layout and in the size of their pictures. Picture sizes repeat
 * those of the rectangles by hand, so the two must be changed together.
 */
#include "content/builder/lobby_windows.h"

#include <initializer_list>
#include <tuple>
#include <vector>

#include "multiplayer/skin/layout_table.h"

namespace content {

namespace {

// The lobby's command buttons sit in five places of one row.
constexpr LayoutRect kSlot[5] = {
    {20, 540, 110, 36}, {134, 540, 110, 36}, {248, 540, 110, 36}, {362, 540, 110, 36}, {476, 540, 110, 36}};
// The tabs stand 92 pixels apart and are 90 wide, which leaves a gap of two. The last ends at 386,
// and the tab background in the lobby's layout starts at 388.
constexpr LayoutRect kTab[4] = {{20, 505, 90, 26}, {112, 505, 90, 26}, {204, 505, 90, 26}, {296, 505, 90, 26}};

// A window's face: dark, a gold band on top, framed, with darker wells
// under its lists and labels written on it.
struct LobbyLabel {
  int32_t x, baseline;
  const char* text;
};
// Paints from back to front: field, band, wells, labels, then the outer frame, which therefore
// stays whole over the band. Wells reach two pixels past their rectangles so that the frame
// surrounds the list and does not cover it.
Canvas Face(const UiPieces& p, int32_t width, int32_t height, std::initializer_list<LayoutRect> wells,
            std::initializer_list<LobbyLabel> labels = {}) {
  Canvas c(width, height, p.panel);
  c.FillRect(0, 0, width, 6, p.gold);
  for (const LayoutRect& r : wells) {
    c.FillRect(r.x - 2, r.y - 2, r.width + 4, r.height + 4, p.panelDark);
    c.FrameRect(r.x - 2, r.y - 2, r.width + 4, r.height + 4, p.gold);
  }
  for (const LobbyLabel& l : labels) c.DrawText(l.x, l.baseline, 12, l.text, [&p](int32_t, int32_t) { return p.white; });
  c.FrameRect(0, 0, width, height, p.goldDark);
  return c;
}

// Serves for scroll bar thumbs, tracks and the tab background alike; only the size and ink differ.
Canvas Strip(const UiPieces& p, int32_t width, int32_t height, uint8_t ink) {
  Canvas c(width, height, ink);
  c.FrameRect(0, 0, width, height, p.goldDark);
  return c;
}

// A button that cannot be pressed: grey, its label dim.
Canvas Disabled(const UiPieces& p, int32_t width, int32_t height, const char* label) {
  Canvas c(width, height, p.panelDark);
  c.FrameRect(0, 0, width, height, p.grey);
  // The label is centred by its measured width: one of 60 pixels on a 110-pixel button starts at
  // 25. The baseline sits five pixels below the middle, at 23 for a height of 36.
  const int32_t w = Canvas::TextWidth(12, label);
  c.DrawText((width - w) / 2, height / 2 + 5, 12, label, [&p](int32_t, int32_t) { return p.grey; });
  return c;
}

// 32 faces of 28 x 14 in 8 columns: each a gold face whose mouth and
// cheeks differ, with its cell number in dots along the bottom.
Canvas EmoticonSheet(const UiPieces& p) {
  Canvas c(8 * 28, 4 * 14, p.white);
  for (int32_t i = 0; i < 32; ++i) {
    // Cells are numbered along the rows, so cell 13 is column 5 of row 1 and starts at (140, 14).
    const int32_t x = (i % 8) * 28, y = (i / 8) * 14;
    // With radius 6 around row 6 the face ends at row 12, which leaves row 13 of the cell for the
    // dots.
    c.FillCircle(x + 14, y + 6, 6, i % 2 == 0 ? p.gold : p.goldDark);
    c.Set(x + 11, y + 4, p.panelDark);
    c.Set(x + 17, y + 4, p.panelDark);
    // Mouths are 2 to 6 pixels wide and move down by one in every second group of five. Cell 13
    // gets width 5 at the upper height. The pattern repeats after ten cells, so cells 3 and 13
    // differ only in their dots.
    const int32_t mouth = 2 + i % 5;
    c.FillRect(x + 14 - mouth / 2, y + 8 + (i / 5) % 2, mouth, 1, p.panelDark);
    // Five bits are enough for 0 to 31, lowest bit at the left: 13 is 8 + 4 + 1 and puts dots at x
    // + 2, x + 6 and x + 8.
    for (int32_t bit = 0; bit < 5; ++bit) {
      if (i & (1 << bit)) c.Set(x + 2 + bit * 2, y + 13, p.panelDark);
    }
  }
  return c;
}

}  // namespace

std::map<uint32_t, std::string> LobbyWindowTexts() {
  // The order must match the names in the comment string below. Send is given a single pixel at
  // the corner. The friends, guild and personal buttons repeat the places of the main commands, so
  // two groups shown together would overlap.
  const std::vector<LayoutRect> lobby = {
      {0, 0, 800, 600},    {20, 20, 556, 24},    {600, 60, 164, 400}, {764, 60, 16, 400},
      {20, 60, 540, 400},  {560, 60, 16, 400},   {20, 470, 460, 22},  {0, 0, 1, 1},
      {490, 468, 64, 26},  {560, 468, 36, 26},   kTab[0],             kTab[1],
      kTab[2],             kTab[3],              {388, 505, 392, 26}, kSlot[0],
      kSlot[1],            kSlot[2],             kSlot[3],            kSlot[4],
      {680, 540, 100, 36}, kSlot[0],             kSlot[1],            kSlot[2],
      kSlot[3],            kSlot[4],             kSlot[0],            kSlot[1],
      kSlot[2],            kSlot[3],             kSlot[0],            kSlot[1],
      kSlot[2],            kSlot[3]};
  const std::vector<LayoutRect> change = {{0, 0, 400, 360},    {120, 30, 260, 20}, {120, 60, 160, 20},
                                          {20, 100, 344, 180}, {364, 100, 16, 180}, {90, 300, 96, 40},
                                          {214, 300, 96, 40}};
  std::map<uint32_t, std::string> out;
  // The lists are passed by address, which avoids copying them; both outlive the loop.
  for (const auto& [member, comment, rects] :
       {std::tuple{366u, "Lobby: window, title, user list, its bar, chat view, its bar, chat input, Send, Whisper, "
                         "Emoticons, four tabs, tab background, Change Lobby, Create Game, Join Game, My Avatar, View "
                         "Rank, Quit, five friends buttons, four guild buttons, four personal buttons",
                   &lobby},
        std::tuple{353u, "Change Lobby: window, name, password, lobby list, its bar, Change, Cancel", &change}}) {
    LayoutTextWriter w;
    w.Comment(comment);
    for (const LayoutRect& r : *rects) w.Record(r);
    out[member] = w.Text();
  }
  return out;
}

std::map<uint32_t, std::function<Canvas()>> LobbyWindowPictures(const UiPieces& p) {
  // A 16-pixel arrow at each end of a bar leaves the tracks 400 - 32 = 368 and 180 - 32 = 148
  // long. Most pairs run normal, then pressed, but 197 is the pressed Change button and 198 the
  // normal one.
  std::map<uint32_t, std::function<Canvas()>> out = {
      {18, [p] { return Face(p, 800, 600, {{20, 60, 556, 400}, {600, 60, 180, 400}, {20, 470, 460, 22}}); }},
      {19, [p] { return p.arrow(16, 16, false); }},
      {20, [p] { return p.arrow(16, 16, true); }},
      {21, [p] { return Strip(p, 16, 16, p.thumb); }},
      {22, [p] { return Strip(p, 16, 368, p.track); }},
      {23, [p] { return Strip(p, 16, 368, p.track); }},
      {24, [p] { return p.button(64, 26, "귓말", false); }},
      {25, [p] { return p.button(64, 26, "귓말", true); }},
      {26, [p] { return p.button(36, 26, ":)", false); }},
      {27, [p] { return p.button(36, 26, ":)", true); }},
      {36, [p] { return Strip(p, 392, 26, p.panelDark); }},
      {41, [p] { return Disabled(p, 110, 36, "게임 만들기"); }},
      {44, [p] { return Disabled(p, 110, 36, "게임 참가"); }},
      {49, [p] { return p.button(100, 36, "나가기", false); }},
      {50, [p] { return p.button(100, 36, "나가기", true); }},
      {194, [p] {
         // The baselines 45 and 75 fall within the input rows at y 30 and 60, left of the fields
         // at x 120. The well covers the list and its bar, 344 + 16 wide.
         return Face(p, 400, 360, {{20, 100, 360, 180}}, {{20, 45, "로비 이름"}, {20, 75, "비밀번호"}});
       }},
      {195, [p] { return p.button(96, 40, "취소", false); }},
      {196, [p] { return p.button(96, 40, "취소", true); }},
      {197, [p] { return p.button(96, 40, "바꾸기", true); }},
      {198, [p] { return p.button(96, 40, "바꾸기", false); }},
      {199, [p] { return p.arrow(16, 16, false); }},
      {200, [p] { return p.arrow(16, 16, true); }},
      {201, [p] { return Strip(p, 16, 16, p.thumb); }},
      {202, [p] { return Strip(p, 16, 148, p.track); }},
      {328, [p] { return EmoticonSheet(p); }},
  };
  // The tabs: the first picture shows the tab in front.
  const char* tabs[4] = {"메인", "친구", "길드", "개인"};
  // Fills members 28 to 35, two for each tab: the third tab, i = 2, gets 32 and 33.
  for (uint32_t i = 0; i < 4; ++i) {
    const char* label = tabs[i];
    out[28 + 2 * i] = [p, label] { return p.button(90, 26, label, true); };
    out[29 + 2 * i] = [p, label] { return p.button(90, 26, label, false); };
  }
  // The command buttons, a pair each (normal, pressed).
  const std::pair<uint32_t, const char*> commands[] = {
      {37, "로비 바꾸기"}, {39, "게임 만들기"}, {42, "게임 참가"},  {45, "아바타"},    {47, "순위"},
      {51, "친구 보기"},   {53, "친구 추가"},   {55, "친구 삭제"},  {57, "친구에게"},  {59, "친구 쪽지"},
      {61, "길드 보기"},   {63, "길드 홈"},     {65, "길드에게"},   {67, "길드 쪽지"}, {69, "내 프로필"},
      {71, "사용자 찾기"}, {73, "쪽지함"},      {75, "도움말"}};
  // The numbers skip 41, 44, 49 and 50, which are set above; a pair that ran into them would
  // replace those pictures. The label is captured by an initialiser because a structured binding
  // cannot be captured directly before C++20.
  for (const auto& [member, label] : commands) {
    out[member] = [p, label = label] { return p.button(110, 36, label, false); };
    out[member + 1] = [p, label = label] { return p.button(110, 36, label, true); };
  }
  return out;
}

}  // namespace content
