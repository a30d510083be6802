/*
 * Lays out a 640 x 480 window and draws its pictures. One list of rectangles, AvatarItems, feeds
 * both the layout text and the painted face, so a control and the dark field behind it move
 * together. The text is built at once, while the pictures are returned as functions that draw when
 * called. Those functions capture the UiPieces by value, so the caller's argument need not outlive
 * the call.
 */
#include "content/builder/avatar_window_content.h"

#include <vector>

#include "multiplayer/skin/layout_table.h"

namespace content {

namespace {

constexpr int32_t kAvatarWidth = 640, kAvatarHeight = 480, kAvatarSlot = 40, kAvatarStep = 44;
constexpr int32_t kAvatarButtonWidth = 76, kAvatarButtonHeight = 30, kAvatarTabWidth = 60;

// Items 1-43 in layout order (see the window's table of controls).
std::vector<LayoutRect> AvatarItems() {
  const int32_t bw = kAvatarButtonWidth, bh = kAvatarButtonHeight, by = 436;
  std::vector<LayoutRect> items = {
      {20, by, bw, bh}, {100, by, bw, bh}, {180, by, bw, bh}, {260, by, bw, bh}, {340, by, bw, bh},
      {544, by, bw, bh},  // 1 Delete, 2 Buy, 3 Sell, 4 Equip, 5 UnEquip, 6 QUIT
  };
  // Items 7-14, two rows of four: r = 5 is column 1 of the second row, at x 20 + 44 = 64 and y 20
  // + 64 = 84.
  for (int32_t r = 0; r < 8; ++r) items.push_back({20 + kAvatarStep * (r % 4), 20 + 64 * (r / 4), kAvatarSlot, 60});
  items.push_back({200, 84, 30, 20});  // 15 growth
  items.push_back({20, 186, 120, 20});  // 16 growth points
  // Position in the list sets the control number, not the place on screen: gold comes after growth
  // points but sits above them.
  items.push_back({20, 160, 120, 20});  // 17 gold
  items.push_back({200, 20, 160, 20});  // 18 avatar name
  items.push_back({200, 110, 160, 80}); // 19 avatar panel
  for (int32_t s = 0; s < 6; ++s) items.push_back({20 + kAvatarStep * s, 220, kAvatarSlot, kAvatarSlot});
  items.push_back({20, 362, 340, 66});  // 26 item panel
  // Items 27-35 run six to a row, so k = 6 starts the second row at x 20, y 314.
  for (int32_t k = 0; k < 9; ++k) items.push_back({20 + kAvatarStep * (k % 6), 270 + kAvatarStep * (k / 6), kAvatarSlot, kAvatarSlot});
  items.push_back({380, 20, 4 * kAvatarTabWidth, 24});  // 36 tab header
  // The four tabs divide the header's rectangle exactly, the last one ending at 380 + 240 = 620.
  for (int32_t t = 0; t < 4; ++t) items.push_back({380 + kAvatarTabWidth * t, 20, kAvatarTabWidth, 24});
  items.push_back({380, 50, 224, 352});  // 41 list
  items.push_back({604, 50, 16, 352});   // 42 scroll bar
  items.push_back({380, 406, 240, 20});  // 43 new name
  return items;
}

Canvas AvatarFace(const UiPieces& p) {
  Canvas c(kAvatarWidth, kAvatarHeight, p.panel);
  c.FillRect(0, 0, kAvatarWidth, 6, p.goldDark);
  const std::vector<LayoutRect> items = AvatarItems();
  // Indexes count from 0 but items from 1, so 15 is item 16. Inserting an item ahead of these
  // means renumbering this list as well.
  for (size_t i : {15u, 16u, 17u, 18u, 25u, 40u, 42u}) {
    const LayoutRect& r = items[i];
    // The field is two pixels larger on each side, which keeps its frame outside the control's own
    // rectangle.
    c.FillRect(r.x - 2, r.y - 2, r.width + 4, r.height + 4, p.panelDark);
    c.FrameRect(r.x - 2, r.y - 2, r.width + 4, r.height + 4, p.goldDark);
  }
  c.FrameRect(0, 0, kAvatarWidth, kAvatarHeight, p.goldDark);
  c.FrameRect(2, 2, kAvatarWidth - 4, kAvatarHeight - 4, p.gold);
  return c;
}

Canvas AvatarTabs(const UiPieces& p, int32_t tab) {
  static const char* const kTabNames[] = {"아바타", "무기", "방어구", "기타"};
  Canvas c(4 * kAvatarTabWidth, 24, p.panelDark);
  for (int32_t t = 0; t < 4; ++t) {
    // Filling 58 of the 60 pixels leaves a two-pixel dark gap after each tab.
    c.FillRect(t * kAvatarTabWidth, 0, kAvatarTabWidth - 2, 24, t == tab ? p.goldDark : p.panel);
    c.DrawText(t * kAvatarTabWidth + 8, 17, 12, kTabNames[t], [&](int32_t, int32_t) { return p.white; });
  }
  return c;
}

}  // namespace

std::map<uint32_t, std::string> AvatarWindowTexts() {
  LayoutTextWriter w;
  w.Comment("Avatar: window, then its 43 controls in order");
  w.Record(LayoutRect{0, 0, kAvatarWidth, kAvatarHeight});
  for (const LayoutRect& r : AvatarItems()) w.Record(r);
  return {{368, w.Text()}};
}

std::map<uint32_t, std::function<Canvas()>> AvatarWindowPictures(const UiPieces& p) {
  auto button = [p](const char* label, bool pressed) {
    return [p, label, pressed] { return p.button(kAvatarButtonWidth, kAvatarButtonHeight, label, pressed); };
  };
  std::map<uint32_t, std::function<Canvas()>> pictures = {
      {273, [p] { return AvatarFace(p); }},
      // 274-277 (slots and arrows) are the room's and the spin lists' pieces.
      {278, [p] { Canvas c(16, 320, p.track); return c; }}, {279, [p] { Canvas c(16, 24, p.thumb); return c; }},
      {280, [p] { return p.button(30, 20, "+", false); }}, {281, [p] { return p.button(30, 20, "+", true); }},
      {282, button("지우기", false)}, {283, button("지우기", true)}, {284, button("사기", false)},
      {285, button("사기", true)},    {286, button("팔기", false)},  {287, button("팔기", true)},
      {288, button("장착", false)},   {289, button("장착", true)},   {290, button("해제", false)},
      {291, button("해제", true)},    {292, button("나가기", false)}, {293, button("나가기", true)},
  };
  // Pictures 294-297 are whole headers, one for each tab that can be selected.
  for (int32_t tab = 0; tab < 4; ++tab) pictures[294 + tab] = [p, tab] { return AvatarTabs(p, tab); };
  return pictures;
}

}  // namespace content
