/*
 * Makes the texts and pictures of the window for joining or hosting a game by address. One
 * rectangle table feeds both the painted face and the layout text, so the wells and the fields
 * cannot drift apart. Texts are built at once, while pictures are functions that draw when called.
 */
#include "content/builder/direct_window_content.h"

#include "multiplayer/skin/layout_table.h"
#include "platform/cp949/cp949.h"

namespace content {

namespace {

constexpr int32_t kDirectWidth = 440, kDirectHeight = 330;
// The three edits, the information panel and the three buttons.
constexpr LayoutRect kDirectItems[] = {{150, 20, 260, 20},  {150, 48, 260, 20},  {150, 76, 260, 20},
                                       {20, 112, 400, 140}, {300, 270, 120, 40}, {20, 270, 120, 40},
                                       {160, 270, 120, 40}};
// Matched by index to the first three rectangles above.
constexpr const char* kDirectLabels[] = {"이름", "내 주소", "방장 주소"};

Canvas DirectFace(const UiPieces& p) {
  Canvas c(kDirectWidth, kDirectHeight, p.panel);
  c.FillRect(0, 0, kDirectWidth, 6, p.goldDark);
  // Covers the edits and the information panel; the buttons have pictures of their own. The well
  // reaches two pixels beyond the item, so {150, 20, 260, 20} is painted as 148, 18, 264, 24.
  for (int i = 0; i < 4; ++i) {
    const LayoutRect& r = kDirectItems[i];
    c.FillRect(r.x - 2, r.y - 2, r.width + 4, r.height + 4, p.panelDark);
    c.FrameRect(r.x - 2, r.y - 2, r.width + 4, r.height + 4, p.goldDark);
  }
  for (int i = 0; i < 3; ++i)
    c.DrawText(20, kDirectItems[i].y + 15, 13, kDirectLabels[i], [&](int32_t, int32_t) { return p.white; });
  c.FrameRect(0, 0, kDirectWidth, kDirectHeight, p.goldDark);
  c.FrameRect(2, 2, kDirectWidth - 4, kDirectHeight - 4, p.gold);
  return c;
}

}  // namespace

std::map<uint32_t, std::string> DirectWindowTexts() {
  LayoutTextWriter w;
  w.Comment("P2P: window, name, own address, host address, Info, Cancel, Host, Join");
  w.Record(LayoutRect{0, 0, kDirectWidth, kDirectHeight});
  // The window comes first, then the items in table order, as the comment record lists them.
  for (const LayoutRect& r : kDirectItems) w.Record(r);
  return {
      // The information, in the game's code page.
      {347, plat::cp949::FromUtf8("게임을 열려면 만들기를 누르고 내 주소를 다른 사람들에게 알려 주십시오. "
                                  "참가하려면 방장이 알려 준 주소를 넣고 참가를 누르십시오.")},
      {363, w.Text()},
  };
}

std::map<uint32_t, std::function<Canvas()>> DirectWindowPictures(const UiPieces& p) {
  // The 120 by 40 size must equal the last three rectangles of kDirectItems.
  auto button = [p](const char* label, bool pressed) {
    return [p, label, pressed] { return p.button(120, 40, label, pressed); };
  };
  return {
      {83, [p] { return DirectFace(p); }},
      {84, button("취소", false)}, {85, button("취소", true)},
      {86, button("만들기", false)}, {87, button("만들기", true)},
      {88, button("참가", false)}, {89, button("참가", true)},
  };
}

}  // namespace content
