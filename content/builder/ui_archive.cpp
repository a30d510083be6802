// "VK7_19.QVC": the pictures of the network, lobby and replay windows. The
// skinned message box and notice popup (173 background, 174/175 OK, 176/177
// Cancel) and the pieces the skinned controls are tried with: 102 a closed
// combo box, 103-106 a scroll bar (arrows, thumb, track), 107/108 a push
// button, 276/277 the spin list's arrows. Members not drawn yet hold the
// text "NULL", which every reader takes for a missing member.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/builder/archive_stage.h"
#include "content/builder/canvas.h"
#include "content/builder/content_builder.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/bmp/bmp_writer.h"

namespace content {

namespace {

enum Ink : uint8_t {
  kBlack, kWhite, kPanelDark, kPanel, kGold, kGoldDark, kFace, kFacePressed,
  kFaceLight, kFaceShadow, kLabel, kArrow, kTrack, kThumb, kGrey, kInkCount
};

const std::array<PaletteEntry, kInkCount> kInks = {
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
Canvas Button(int32_t width, int32_t height, const char* label, bool pressed) {
  Canvas c(width, height, pressed ? kFacePressed : kFace);
  c.FrameRect(0, 0, width, height, kBlack);
  if (pressed) {
    c.FrameRect(1, 1, width - 2, height - 2, kFaceShadow);
  } else {
    c.FillRect(1, 1, width - 2, 1, kFaceLight);
    c.FillRect(1, 1, 1, height - 2, kFaceLight);
    c.FillRect(1, height - 2, width - 2, 1, kFaceShadow);
    c.FillRect(width - 2, 1, 1, height - 2, kFaceShadow);
  }
  const int32_t shift = pressed ? 1 : 0;
  const int32_t x = (width - Canvas::TextWidth(14, label)) / 2 + shift;
  c.DrawText(x, height / 2 + 5 + shift, 14, label, [](int32_t, int32_t) { return kLabel; });
  return c;
}

// An arrow pointing up (or down) in a square of the given size.
Canvas Arrow(int32_t width, int32_t height, bool down) {
  Canvas c(width, height, kFace);
  c.FrameRect(0, 0, width, height, kBlack);
  const int32_t rows = height / 3;
  const int32_t top = (height - rows) / 2;
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t half = down ? rows - 1 - r : r;
    c.FillRect(width / 2 - half, top + r, 2 * half + 1, 1, kArrow);
  }
  return c;
}

Canvas Background() {
  Canvas c(280, 152, kPanelDark);
  for (int32_t y = 0; y < 152; y += 4) c.FillRect(0, y, 280, 1, kPanel);
  c.FrameRect(0, 0, 280, 152, kGoldDark);
  c.FrameRect(1, 1, 278, 150, kGold);
  c.FrameRect(4, 4, 272, 144, kGoldDark);
  return c;
}

Canvas ComboBox() {
  Canvas c(160, 20, kTrack);
  c.FrameRect(0, 0, 160, 20, kGoldDark);
  Canvas arrow = Arrow(16, 18, true);
  for (int32_t y = 0; y < 18; ++y)
    for (int32_t x = 0; x < 16; ++x) c.Set(143 + x, 1 + y, arrow.At(x, y));
  return c;
}

// As long as the track of a 150-pixel bar with 14-pixel arrows: the bar
// copies the whole track picture between its arrows.
Canvas Track() {
  Canvas c(14, 122, kTrack);
  c.FillRect(6, 0, 2, 122, kGrey);
  return c;
}

Canvas Thumb() {
  Canvas c(14, 14, kThumb);
  c.FrameRect(0, 0, 14, 14, kFaceShadow);
  c.FillRect(3, 6, 8, 2, kFaceLight);
  return c;
}

}  // namespace

void BuildUiArchive(const BuildPaths& paths) {
  std::map<uint32_t, std::function<Canvas()>> pictures = {
      {102, ComboBox},
      {103, [] { return Arrow(14, 14, false); }},
      {104, [] { return Arrow(14, 14, true); }},
      {105, Thumb},
      {106, Track},
      {107, [] { return Button(96, 32, "만들기", false); }},
      {108, [] { return Button(96, 32, "만들기", true); }},
      {173, Background},
      {174, [] { return Button(72, 48, "확인", false); }},
      {175, [] { return Button(72, 48, "확인", true); }},
      {176, [] { return Button(88, 48, "취소", false); }},
      {177, [] { return Button(88, 48, "취소", true); }},
      {276, [] { return Arrow(16, 10, false); }},
      {277, [] { return Arrow(16, 10, true); }},
  };
  ArchiveStage stage(paths.out, kUiArchive, ARCHIVE_ZLIB);
  const uint32_t last = pictures.rbegin()->first;
  for (uint32_t member = 0; member <= last; ++member) {
    const std::string name = "ui" + std::to_string(member) + ".bmp";
    auto it = pictures.find(member);
    stage.Add(member, name, it == pictures.end() ? std::string("NULL") : Bitmap(it->second()));
  }
  stage.Pack();
}

}  // namespace content
