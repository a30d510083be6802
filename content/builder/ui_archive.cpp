// "VK7_19.QVC": the pictures of the network, lobby and replay windows. The
// skinned message box and notice popup (173 background, 174/175 OK, 176/177
// Cancel) and the pieces the skinned controls are tried with: 102 a closed
// combo box, 103-106 a scroll bar (arrows, thumb, track), 107/108 a push
// button, 276/277 the spin list's arrows; the replay windows' pictures
// (111/112 folder and parent folder, 251-272) and layouts (371, 372); the
// Create Game and room windows' pictures and layouts (room_window_layouts);
// the Change Password window's background (203) and buttons (204-207).
// Members not drawn yet hold the text "NULL", which every reader takes for
// a missing member.
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/builder/archive_stage.h"
#include "content/builder/avatar_select_list.h"
#include "content/builder/avatar_window_content.h"
#include "content/builder/barter_window_content.h"
#include "content/builder/canvas.h"
#include "content/builder/community_windows.h"
#include "content/builder/content_builder.h"
#include "content/builder/direct_window_content.h"
#include "content/builder/game_list_windows.h"
#include "content/builder/lobby_windows.h"
#include "content/builder/net_window_pictures.h"
#include "content/builder/palette_inks.h"
#include "content/builder/room_window_layouts.h"
#include "content/builder/layout_text.h"
#include "multiplayer/skin/layout_table.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/bmp/bmp_writer.h"

namespace content {

namespace {

const std::array<PaletteEntry, window_ink::kInkCount> kInks = {
    Rgb(0, 0, 0),     Rgb(255, 255, 255), Rgb(24, 32, 48),   Rgb(40, 56, 80),   Rgb(232, 192, 80),
    Rgb(152, 112, 40), Rgb(64, 96, 136),  Rgb(32, 56, 88),   Rgb(120, 160, 208), Rgb(16, 24, 40),
    Rgb(240, 240, 232), Rgb(200, 208, 224), Rgb(24, 24, 32), Rgb(120, 144, 176), Rgb(88, 88, 88)};

std::string Bitmap(const Canvas& canvas) {
  std::vector<BmpRgbQuad> colours;
  for (const PaletteEntry& e : kInks) colours.push_back(BmpRgbQuad{e.blue, e.green, e.red, 0});
  BmpPicture picture;
  picture.width = canvas.width();
  picture.height = canvas.height();
  picture.bitCount = 8;
  picture.colours = colours;
  picture.pixels = canvas.pixels();
  const std::vector<uint8_t> file = BmpEncode(picture);
  return std::string(file.begin(), file.end());
}

// A raised (or pressed) button face with a centred label.
Canvas ButtonPicture(int32_t width, int32_t height, const char* label, bool pressed) {
  Canvas c(width, height, pressed ? window_ink::kFacePressed : window_ink::kFace);
  c.FrameRect(0, 0, width, height, window_ink::kBlack);
  if (pressed) {
    c.FrameRect(1, 1, width - 2, height - 2, window_ink::kFaceShadow);
  } else {
    c.FillRect(1, 1, width - 2, 1, window_ink::kFaceLight);
    c.FillRect(1, 1, 1, height - 2, window_ink::kFaceLight);
    c.FillRect(1, height - 2, width - 2, 1, window_ink::kFaceShadow);
    c.FillRect(width - 2, 1, 1, height - 2, window_ink::kFaceShadow);
  }
  const int32_t shift = pressed ? 1 : 0;
  const int32_t x = (width - Canvas::TextWidth(14, label)) / 2 + shift;
  c.DrawText(x, height / 2 + 5 + shift, 14, label, [](int32_t, int32_t) { return window_ink::kLabel; });
  return c;
}

// An arrow pointing up (or down) in a square of the given size.
Canvas ArrowPicture(int32_t width, int32_t height, bool down) {
  Canvas c(width, height, window_ink::kFace);
  c.FrameRect(0, 0, width, height, window_ink::kBlack);
  const int32_t rows = height / 3;
  const int32_t top = (height - rows) / 2;
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t half = down ? rows - 1 - r : r;
    c.FillRect(width / 2 - half, top + r, 2 * half + 1, 1, window_ink::kArrow);
  }
  return c;
}

Canvas UiBackgroundPicture() {
  Canvas c(280, 152, window_ink::kPanelDark);
  for (int32_t y = 0; y < 152; y += 4) c.FillRect(0, y, 280, 1, window_ink::kPanel);
  c.FrameRect(0, 0, 280, 152, window_ink::kGoldDark);
  c.FrameRect(1, 1, 278, 150, window_ink::kGold);
  c.FrameRect(4, 4, 272, 144, window_ink::kGoldDark);
  return c;
}

Canvas ComboBox() {
  Canvas c(160, kClosedBoxHeight, window_ink::kTrack);
  c.FrameRect(0, 0, 160, kClosedBoxHeight, window_ink::kGoldDark);
  Canvas arrow = ArrowPicture(16, kClosedBoxHeight - 2, true);
  for (int32_t y = 0; y < arrow.height(); ++y)
    for (int32_t x = 0; x < 16; ++x) c.Set(143 + x, 1 + y, arrow.At(x, y));
  return c;
}

// As long as the track of a 150-pixel bar with 14-pixel arrows: the bar
// copies the whole track picture between its arrows.
Canvas TrackPicture() {
  Canvas c(14, 122, window_ink::kTrack);
  c.FillRect(6, 0, 2, 122, window_ink::kGrey);
  return c;
}

Canvas ThumbPicture() {
  Canvas c(14, 14, window_ink::kThumb);
  c.FrameRect(0, 0, 14, 14, window_ink::kFaceShadow);
  c.FillRect(3, 6, 8, 2, window_ink::kFaceLight);
  return c;
}

// The replay windows cover the screen as the game's pages do: a heading and
// a body centred on it, the body a list and its bar, a details panel beside
// it, and the buttons below; the save window has a name field under the
// list.
constexpr int32_t kScreenWidth = 800, kScreenHeight = 600;
constexpr int32_t kReplayWidth = 400, kReplayListHeight = 392, kReplaySaveHeight = 400;
constexpr int32_t kReplayBarHeight = 240, kReplayArrow = 14;
constexpr int32_t kReplayLeft = (kScreenWidth - kReplayWidth) / 2;
constexpr int32_t ReplayTop(int32_t height) { return (kScreenHeight - height) / 2; }

// The framed, lined panel of a window, drawn at (x, y) of `c`.
void DrawReplayBody(Canvas& c, int32_t x, int32_t y, int32_t height) {
  c.FillRect(x, y, kReplayWidth, height, window_ink::kPanelDark);
  for (int32_t row = 0; row < height; row += 4) c.FillRect(x, y + row, kReplayWidth, 1, window_ink::kPanel);
  c.FrameRect(x, y, kReplayWidth, height, window_ink::kGoldDark);
  c.FrameRect(x + 1, y + 1, kReplayWidth - 2, height - 2, window_ink::kGold);
}

Canvas ReplayBody(int32_t height) {
  Canvas c(kReplayWidth, height);
  DrawReplayBody(c, 0, 0, height);
  return c;
}

// The whole screen: dark, the window's heading centred above the body.
Canvas ReplayBackground(int32_t height, const char* heading) {
  Canvas c(kScreenWidth, kScreenHeight, window_ink::kBlack);
  const int32_t top = ReplayTop(height);
  DrawReplayBody(c, kReplayLeft, top, height);
  constexpr int32_t kHeadingSize = 20;
  c.DrawText((kScreenWidth - Canvas::TextWidth(kHeadingSize, heading)) / 2, top - 16, kHeadingSize, heading,
             [](int32_t, int32_t) { return static_cast<uint8_t>(window_ink::kGold); });
  return c;
}

// A replay window's rectangles: the window covers the screen, every control
// is placed in the body.
std::string ReplayLayout(int32_t height, std::initializer_list<LayoutRect> body, const char* comment) {
  LayoutTextWriter w;
  w.Comment(comment);
  w.Record({0, 0, kScreenWidth, kScreenHeight});
  const int32_t top = ReplayTop(height);
  for (const LayoutRect& r : body) w.Record({kReplayLeft + r.x, top + r.y, r.width, r.height});
  return w.Text();
}

// A 16-pixel icon: a folder (with an arrow up for the parent), a film strip
// for a replay, a note for a sound track, an eye for a view track.
Canvas IconPicture(char kind) {
  Canvas c(16, 16, window_ink::kBlack);
  switch (kind) {
    case 'f':
    case 'p':
      c.FillRect(1, 3, 6, 2, window_ink::kGoldDark);
      c.FillRect(1, 5, 14, 9, window_ink::kGold);
      if (kind == 'p') {
        c.FillRect(7, 7, 2, 6, window_ink::kBlack);
        c.FillRect(5, 8, 6, 1, window_ink::kBlack);
      }
      break;
    case 'r':
      c.FillRect(1, 2, 14, 12, window_ink::kGrey);
      for (int32_t x = 2; x < 15; x += 3)
        c.FillRect(x, 3, 1, 1, window_ink::kWhite), c.FillRect(x, 12, 1, 1, window_ink::kWhite);
      c.FillRect(4, 5, 8, 6, window_ink::kFaceLight);
      break;
    case 's':
      c.FillRect(9, 2, 2, 10, window_ink::kWhite);
      c.FillRect(5, 10, 5, 4, window_ink::kWhite);
      c.FillRect(11, 2, 3, 2, window_ink::kWhite);
      break;
    default:
      c.FillCircle(8, 8, 6, window_ink::kWhite);
      c.FillCircle(8, 8, 3, window_ink::kFace);
      c.FillCircle(8, 8, 1, window_ink::kBlack);
      break;
  }
  return c;
}

Canvas ReplayTrack() {
  const int32_t length = kReplayBarHeight - 2 * kReplayArrow;
  Canvas c(kReplayArrow, length, window_ink::kTrack);
  c.FillRect(6, 0, 2, length, window_ink::kGrey);
  return c;
}

std::map<uint32_t, std::string> ReplayLayouts() {
  return {
      {371, ReplayLayout(kReplayListHeight,
                         {{16, 16, 368, 20}, {16, 44, 160, kReplayBarHeight}, {176, 44, kReplayArrow, kReplayBarHeight},
                          {198, 44, 186, 272}, {96, 336, 96, 40}, {208, 336, 96, 40}},
                         "Replay: window, path, list, bar, details, OK, Cancel")},
      {372, ReplayLayout(kReplaySaveHeight,
                         {{16, 16, 368, 20}, {16, 44, 160, kReplayBarHeight}, {176, 44, kReplayArrow, kReplayBarHeight},
                          {16, 296, 174, 20}, {198, 44, 186, 272}, {96, 344, 96, 40}, {208, 344, 96, 40}},
                         "ReplaySave: window, path, list, bar, name, details, Save, Cancel")},
  };
}

// Adds `more` to `members`; a member number given twice is a fault of the
// builder's tables, named with `what`.
template <typename Value>
void AddMembers(std::map<uint32_t, Value>& members, std::map<uint32_t, Value> more, const char* what) {
  for (auto& [member, value] : more) {
    if (!members.emplace(member, std::move(value)).second) {
      throw std::runtime_error(std::string("ui archive: member ") + std::to_string(member) + " of " + what +
                               " is already taken");
    }
  }
}

}  // namespace

void BuildUiArchive(const BuildPaths& paths) {
  std::map<uint32_t, std::function<Canvas()>> pictures = {
      {102, ComboBox},
      {103, [] { return ArrowPicture(14, 14, false); }},
      {104, [] { return ArrowPicture(14, 14, true); }},
      {105, ThumbPicture},
      {106, TrackPicture},
      {107, [] { return ButtonPicture(96, 32, "만들기", false); }},
      {108, [] { return ButtonPicture(96, 32, "만들기", true); }},
      {173, UiBackgroundPicture},
      {174, [] { return ButtonPicture(72, 48, "확인", false); }},
      {175, [] { return ButtonPicture(72, 48, "확인", true); }},
      {176, [] { return ButtonPicture(88, 48, "취소", false); }},
      {177, [] { return ButtonPicture(88, 48, "취소", true); }},
      {203, [] { return ReplayBody(360); }},  // the Change Password window
      {204, [] { return ButtonPicture(96, 40, "확인", true); }},
      {205, [] { return ButtonPicture(96, 40, "확인", false); }},
      {206, [] { return ButtonPicture(96, 40, "취소", true); }},
      {207, [] { return ButtonPicture(96, 40, "취소", false); }},
      {276, [] { return ArrowPicture(16, 10, false); }},
      {277, [] { return ArrowPicture(16, 10, true); }},
      {111, [] { return IconPicture('f'); }},
      {112, [] { return IconPicture('p'); }},
      {251, [] { return ReplayBackground(kReplayListHeight, "리플레이 보기"); }},
      {252, [] { return ButtonPicture(96, 40, "보기", false); }},
      {253, [] { return ButtonPicture(96, 40, "보기", true); }},
      {254, [] { return ButtonPicture(96, 40, "취소", false); }},
      {255, [] { return ButtonPicture(96, 40, "취소", true); }},
      {256, [] { return IconPicture('r'); }},
      {257, [] { return ArrowPicture(kReplayArrow, kReplayArrow, false); }},
      {258, [] { return ArrowPicture(kReplayArrow, kReplayArrow, true); }},
      {259, ThumbPicture},
      {260, ReplayTrack},
      {261, [] { return IconPicture('s'); }},
      {262, [] { return IconPicture('v'); }},
      {263, [] { return ReplayBackground(kReplaySaveHeight, "리플레이 저장"); }},
      {264, [] { return ButtonPicture(96, 40, "저장", false); }},
      {265, [] { return ButtonPicture(96, 40, "저장", true); }},
      {266, [] { return ButtonPicture(96, 40, "취소", false); }},
      {267, [] { return ButtonPicture(96, 40, "취소", true); }},
      {268, [] { return IconPicture('r'); }},
      {269, [] { return ArrowPicture(kReplayArrow, kReplayArrow, false); }},
      {270, [] { return ArrowPicture(kReplayArrow, kReplayArrow, true); }},
      {271, ThumbPicture},
      {272, ReplayTrack},
  };
  const UiPieces pieces{ButtonPicture,         ArrowPicture,       IconPicture,
                        window_ink::kPanel,    window_ink::kPanelDark, window_ink::kGold,
                        window_ink::kGoldDark, window_ink::kTrack,     window_ink::kThumb,
                        window_ink::kGrey,     window_ink::kWhite};
  std::map<uint32_t, std::string> texts = ReplayLayouts();
  // The room; the Connect and login windows.
  AddMembers(pictures, RoomWindowPictures(pieces), "the room's pictures");
  AddMembers(pictures, NetWindowPictures(pieces), "the Connect and login windows' pictures");
  AddMembers(texts, RoomWindowLayouts(), "the room's layouts");
  AddMembers(texts, NetWindowTexts(), "the Connect and login windows' texts");
  // The game list windows: their layouts, texts and pictures.
  AddMembers(texts, GameListTexts(), "the game lists' texts");
  AddMembers(pictures, GameListPictures(pieces), "the game lists' pictures");
  // The map editor's avatar select list.
  AddMembers(texts, AvatarSelectTexts(), "the avatar select list");
  // The account, rank view, profile, memo and search windows, and the icons.
  AddMembers(pictures, CommunityWindowPictures(pieces), "the community windows' pictures");
  AddMembers(texts, CommunityWindowTexts(), "the community windows' texts");
  WriteCommunityIcons(paths.out, Bitmap, pieces);
  // The direct connection window.
  AddMembers(texts, DirectWindowTexts(), "the direct connection window's texts");
  AddMembers(pictures, DirectWindowPictures(pieces), "the direct connection window's pictures");
  // The lobby and Change Lobby windows and the emoticon sheet.
  AddMembers(texts, LobbyWindowTexts(), "the lobby windows' texts");
  AddMembers(pictures, LobbyWindowPictures(pieces), "the lobby windows' pictures");
  // The barter and avatar windows.
  AddMembers(texts, BarterWindowTexts(), "the barter window's texts");
  AddMembers(pictures, BarterWindowPictures(pieces), "the barter window's pictures");
  AddMembers(texts, AvatarWindowTexts(), "the avatar window's texts");
  AddMembers(pictures, AvatarWindowPictures(pieces), "the avatar window's pictures");
  for (const auto& [member, text] : texts) {
    if (pictures.contains(member)) {
      throw std::runtime_error("ui archive: member " + std::to_string(member) + " is both a text and a picture");
    }
  }
  ArchiveStage stage(paths.out, kUiArchive, ARCHIVE_ZLIB);
  const uint32_t last = std::max(pictures.rbegin()->first, texts.rbegin()->first);
  for (uint32_t member = 0; member <= last; ++member) {
    auto text = texts.find(member);
    if (text != texts.end()) {
      stage.Add(member, "ui" + std::to_string(member) + ".txt", text->second);
      continue;
    }
    const std::string name = "ui" + std::to_string(member) + ".bmp";
    auto it = pictures.find(member);
    stage.Add(member, name, it == pictures.end() ? std::string("NULL") : Bitmap(it->second()));
  }
  stage.Pack();
}

}  // namespace content
