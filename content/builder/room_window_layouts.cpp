#include "content/builder/room_window_layouts.h"

#include <initializer_list>
#include <utility>

#include "content/builder/layout_text.h"
#include "multiplayer/skin/layout_table.h"

namespace content {

namespace {

// The window's backdrop: dark stripes in a gold frame.
Canvas RoomBackdrop(const UiPieces& p, int32_t width, int32_t height) {
  Canvas c(width, height, p.panelDark);
  for (int32_t y = 0; y < height; y += 4) c.FillRect(0, y, width, 1, p.panel);
  c.FrameRect(0, 0, width, height, p.goldDark);
  c.FrameRect(1, 1, width - 2, height - 2, p.gold);
  return c;
}

// The Create Game window's backdrop with the labels of its two text fields,
// the game's name and its password (their places are in layout 356).
Canvas CreateGameBackdrop(const UiPieces& p) {
  Canvas c = RoomBackdrop(p, 800, 600);
  constexpr struct {
    int32_t fieldY;
    const char* label;
  } kLabels[] = {{60, "게임 이름"}, {92, "비밀번호"}};
  for (const auto& l : kLabels) c.DrawText(30, l.fieldY + 16, 14, l.label, [&p](int32_t, int32_t) { return p.white; });
  return c;
}

// A closed box of the given size: a framed field with its arrow at the
// right; a disabled box is grey and has no arrow.
Canvas Box(const UiPieces& p, int32_t width, int32_t height, bool enabled) {
  Canvas c(width, height, enabled ? p.track : p.panelDark);
  c.FrameRect(0, 0, width, height, enabled ? p.goldDark : p.grey);
  if (!enabled) return c;
  const Canvas arrow = p.arrow(16, height - 2, true);
  for (int32_t y = 0; y < arrow.height(); ++y)
    for (int32_t x = 0; x < arrow.width(); ++x) c.Set(width - 17 + x, 1 + y, arrow.At(x, y));
  return c;
}

// A button nobody here may press: the disabled box with its label in grey
// (a joiner's Start, which only the host can use).
Canvas GreyedButton(const UiPieces& p, int32_t width, int32_t height, const char* label) {
  Canvas c = Box(p, width, height, false);
  const int32_t x = (width - Canvas::TextWidth(14, label)) / 2;
  c.DrawText(x, height / 2 + 5, 14, label, [&p](int32_t, int32_t) { return p.grey; });
  return c;
}

Canvas ScrollTrack(const UiPieces& p, int32_t width, int32_t height) {
  Canvas c(width, height, p.track);
  if (width < height)
    c.FillRect(width / 2 - 1, 0, 2, height, p.grey);
  else
    c.FillRect(0, height / 2 - 1, width, 2, p.grey);
  return c;
}

Canvas Thumb(const UiPieces& p, int32_t size) {
  Canvas c(size, size, p.thumb);
  c.FrameRect(0, 0, size, size, p.goldDark);
  return c;
}

// The canvas turned a quarter: an arrow up becomes an arrow left.
Canvas Turned(const Canvas& in) {
  Canvas c(in.height(), in.width());
  for (int32_t y = 0; y < in.height(); ++y)
    for (int32_t x = 0; x < in.width(); ++x) c.Set(y, x, in.At(x, y));
  return c;
}

// An avatar slot: a framed square, gold when selected.
Canvas AvatarSlot(const UiPieces& p, bool selected) {
  Canvas c(40, 40, p.panelDark);
  c.FrameRect(0, 0, 40, 40, selected ? p.gold : p.grey);
  if (selected) c.FrameRect(1, 1, 38, 38, p.gold);
  return c;
}

}  // namespace

std::map<uint32_t, std::function<Canvas()>> RoomWindowPictures(const UiPieces& p) {
  return {
      // Create Game: backdrop, folder button, Cancel, map and folder icons,
      // the level spin lists' panel.
      {100, [p] { return CreateGameBackdrop(p); }},
      {101, [p] { return Box(p, 356, 24, false); }},
      {109, [p] { return p.button(96, 32, "취소", false); }},
      {110, [p] { return p.button(96, 32, "취소", true); }},
      {113, [p] { return p.icon('r'); }},
      {114, [p] { return p.icon('f'); }},
      {115, [p] { return RoomBackdrop(p, 198, 70); }},
      // The room: backdrop, group heading, slot and tribe boxes, Start,
      // Cancel, the chat and speed bars, the boxes of the host's choices,
      // the game type 8 label and the avatar slots.
      {129, [p] { return RoomBackdrop(p, 800, 600); }},
      {130, [p] { return RoomBackdrop(p, 332, 38); }},
      {131, [p] { return Box(p, 162, 23, true); }},
      {132, [p] { return Box(p, 162, 23, false); }},
      {133, [p] { return Box(p, 102, 23, true); }},
      {134, [p] { return Box(p, 102, 23, false); }},
      {135, [p] { return p.button(80, 40, "시작", false); }},
      {136, [p] { return p.button(80, 40, "시작", true); }},
      {137, [p] { return GreyedButton(p, 80, 40, "시작"); }},
      {138, [p] { return p.button(80, 40, "취소", false); }},
      {139, [p] { return p.button(80, 40, "취소", true); }},
      {141, [p] { return p.arrow(16, 16, false); }},
      {142, [p] { return p.arrow(16, 16, true); }},
      {143, [p] { return Thumb(p, 16); }},
      {144, [p] { return ScrollTrack(p, 16, 96); }},
      {145, [p] { return Turned(p.arrow(16, 16, false)); }},
      {146, [p] { return Turned(p.arrow(16, 16, true)); }},
      {147, [p] { return Thumb(p, 16); }},
      {148, [p] { return ScrollTrack(p, 138, 16); }},
      {149, [p] { return Box(p, 170, 22, true); }},
      {150, [p] { return Box(p, 170, 22, false); }},
      {151, [p] { return RoomBackdrop(p, 180, 20); }},
      {152, [p] { return Box(p, 170, 22, true); }},
      {153, [p] { return Box(p, 170, 22, false); }},
      {274, [p] { return AvatarSlot(p, true); }},
      {275, [p] { return AvatarSlot(p, false); }},
  };
}

std::map<uint32_t, std::string> RoomWindowLayouts() {
  return {
      {356, LayoutText("Create Game: window, name, password, map list, bar, folder, game type, screen size, "
                   "spin panel, level start, level end, spare, map infos, Create, Cancel",
                   {{0, 0, 800, 600},     {120, 60, 190, 22},   {120, 92, 110, 22},   {30, 160, 340, 330},
                    {370, 160, 16, 330},  {30, 128, 356, 24},   {420, 60, 200, 22},   {640, 60, 130, 22},
                    {538, 202, 198, 70},  {560, 232, 70, 22},   {650, 232, 70, 22},   {0, 0, 0, 0},
                    {420, 290, 350, 200}, {560, 520, 96, 32},   {670, 520, 96, 32}})},
      {367, LayoutText("Game room: window, chat list, chat bar, chat edit, game infos, Start, Cancel, start resource, "
                   "screen size, speed bar, value box, heading, slot row, tribe box, avatar slots 0-7, avatar info",
                   {{0, 0, 800, 600},    {20, 420, 560, 128},  {580, 420, 16, 128},  {20, 556, 576, 22},
                    {420, 94, 360, 110}, {610, 540, 80, 40},   {700, 540, 80, 40},   {420, 214, 170, 22},
                    {610, 214, 170, 22}, {420, 250, 170, 16},  {610, 250, 170, 22},  {60, 94, 332, 38},
                    {86, 134, 162, 23},  {252, 134, 102, 23},  {420, 300, 40, 40},   {465, 300, 40, 40},
                    {510, 300, 40, 40},  {555, 300, 40, 40},   {600, 300, 40, 40},   {645, 300, 40, 40},
                    {690, 300, 40, 40},  {735, 300, 40, 40},   {420, 350, 360, 60}})},
  };
}

}  // namespace content
