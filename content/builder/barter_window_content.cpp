/*
 * Lays out a 480 x 390 window for a two-sided trade and draws its pictures. BarterItems is the
 * single source of positions: the layout text records it in order, and the face paints dark fields
 * behind some of its entries. Pictures are handed back as functions keyed by member number, and
 * nothing is drawn until one is called.
 */
#include "content/builder/barter_window_content.h"

#include <vector>

#include "multiplayer/skin/layout_table.h"

namespace content {

namespace {

constexpr int32_t kBarterWidth = 480, kBarterHeight = 390, kBarterSlot = 40, kBarterStep = 44;
constexpr int32_t kBarterButtonWidth = 80, kBarterButtonHeight = 30;

// Items 1-29 in layout order: name, gold, nine inventory slots, four own and
// four partner offer slots, insert, delete, gold offered, partner's gold,
// ok, cancel, readyok, close, item panel, partner panel.
std::vector<LayoutRect> BarterItems() {
  std::vector<LayoutRect> items = {{20, 20, 200, 20}, {20, 48, 200, 20}};
  // A 3 x 3 grid: k = 5 is column 2 of row 1, at x 20 + 88 = 108 and y 84 + 44 = 128.
  for (int32_t k = 0; k < 9; ++k)
    items.push_back({20 + kBarterStep * (k % 3), 84 + kBarterStep * (k / 3), kBarterSlot, kBarterSlot});
  for (int32_t i = 0; i < 4; ++i) items.push_back({200 + kBarterStep * i, 84, kBarterSlot, kBarterSlot});
  for (int32_t i = 0; i < 4; ++i) items.push_back({200 + kBarterStep * i, 176, kBarterSlot, kBarterSlot});
  const int32_t bw = kBarterButtonWidth, bh = kBarterButtonHeight;
  // These ten follow the 19 entries above and become items 20-29, so their order must stay that of
  // the list in the comment above.
  items.insert(items.end(), {{200, 134, bw, bh}, {290, 134, bw, bh}, {380, 94, 80, 20}, {380, 186, 80, 20},
                             {20, 340, bw, bh}, {110, 340, bw, bh}, {200, 340, bw, bh}, {380, 340, bw, bh},
                             {20, 230, 210, 90}, {240, 230, 220, 90}});
  return items;
}

Canvas BarterFace(const UiPieces& p) {
  Canvas c(kBarterWidth, kBarterHeight, p.panel);
  c.FillRect(0, 0, kBarterWidth, 6, p.goldDark);
  const std::vector<LayoutRect> items = BarterItems();
  // Zero-based indexes of name, gold, the two gold offers (items 22 and 23) and the two panels (28
  // and 29). They must follow any change in the item order.
  for (size_t i : {0u, 1u, 21u, 22u, 27u, 28u}) {
    const LayoutRect& r = items[i];
    c.FillRect(r.x - 2, r.y - 2, r.width + 4, r.height + 4, p.panelDark);
    c.FrameRect(r.x - 2, r.y - 2, r.width + 4, r.height + 4, p.goldDark);
  }
  c.FrameRect(0, 0, kBarterWidth, kBarterHeight, p.goldDark);
  c.FrameRect(2, 2, kBarterWidth - 4, kBarterHeight - 4, p.gold);
  return c;
}

Canvas BarterSlot(const UiPieces& p, bool selected) {
  Canvas c(kBarterSlot, kBarterSlot, p.panelDark);
  c.FrameRect(0, 0, kBarterSlot, kBarterSlot, selected ? p.gold : p.grey);
  return c;
}

}  // namespace

std::map<uint32_t, std::string> BarterWindowTexts() {
  LayoutTextWriter w;
  w.Comment("Barter: window, then its 29 controls in order");
  w.Record(LayoutRect{0, 0, kBarterWidth, kBarterHeight});
  for (const LayoutRect& r : BarterItems()) w.Record(r);
  return {{369, w.Text()}};
}

std::map<uint32_t, std::function<Canvas()>> BarterWindowPictures(const UiPieces& p) {
  // The label is kept as a bare pointer, so it has to outlive the returned function; string
  // literals do.
  auto button = [p](const char* label, bool pressed) {
    return [p, label, pressed] { return p.button(kBarterButtonWidth, kBarterButtonHeight, label, pressed); };
  };
  // In the ready pair the pressed face comes first, 309 before 310, and the two labels differ; the
  // other button pairs put the unpressed face first.
  return {
      {298, [p] { return BarterFace(p); }},
      {299, [p] { return BarterSlot(p, true); }},   {300, [p] { return BarterSlot(p, false); }},
      {301, button("넣기", false)},  {302, button("넣기", true)},
      {303, button("빼기", false)},  {304, button("빼기", true)},
      {305, button("확인", false)},  {306, button("확인", true)},
      {307, button("취소", false)},  {308, button("취소", true)},
      {309, button("준비됨", true)}, {310, button("준비", false)},
      {311, button("닫기", false)},  {312, button("닫기", true)},
  };
}

}  // namespace content
