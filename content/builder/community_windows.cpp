/*
 * Supplies the archive members behind five community windows (account, ranking, profile, memo box,
 * user search) and a folder of small icons. Pictures come back as a map from member number to a
 * function that draws on demand; texts come back finished, as numbered lines and rectangle lists.
 * The two maps share no state but depend on each other: labels painted into a backdrop and the
 * sizes of button pictures have to match the rectangles in that window's layout text, so a field
 * moved in one must be moved in the other. The icons bypass both maps and go straight to disk.
 */
#include "content/builder/community_windows.h"

#include <fstream>
#include <string>
#include <vector>

#include "content/builder/layout_text.h"
#include "multiplayer/skin/layout_table.h"
#include "platform/cp949/cp949.h"

namespace content {

namespace {

// A text list of numbered lines, written in UTF-8 here and stored as CP949.
std::string CommunityLines(std::initializer_list<std::pair<int, const char*>> lines) {
  std::string text;
  for (const auto& [n, line] : lines) text += std::to_string(n) + " = \"" + line + "\"\r\n";
  return plat::cp949::FromUtf8(text);
}

// The y is the text's baseline, not its top: a label at y 55 belongs to the field whose rectangle
// starts at y 40 and is 20 high.
struct CommunityLabel {
  int32_t x, y;
  const char* text;
};

// A window's backdrop with its title and the labels beside its fields.
Canvas CommunityBackdrop(const UiPieces& p, int32_t width, int32_t height, const char* title,
                         std::initializer_list<CommunityLabel> labels) {
  Canvas c(width, height, p.panelDark);
  // One row in four, from row 0, is painted over the dark fill. The frames come after the stripes,
  // which would otherwise cut through them.
  for (int32_t y = 0; y < height; y += 4) c.FillRect(0, y, width, 1, p.panel);
  c.FrameRect(0, 0, width, height, p.goldDark);
  c.FrameRect(1, 1, width - 2, height - 2, p.gold);
  const uint8_t gold = p.gold, white = p.white;
  // TextWidth must be given the same height as DrawText, here 14, or the title sits off centre.
  c.DrawText((width - Canvas::TextWidth(14, title)) / 2, 22, 14, title, [gold](int32_t, int32_t) { return gold; });
  for (const CommunityLabel& l : labels) c.DrawText(l.x, l.y, 12, l.text, [white](int32_t, int32_t) { return white; });
  return c;
}

// A tab: chosen (gold frame) or not.
Canvas CommunityTab(const UiPieces& p, int32_t w, int32_t h, const char* label, bool chosen) {
  // Both states start from the unpressed button, so they share size and lettering; being chosen
  // adds a border two pixels thick on top.
  Canvas c = p.button(w, h, label, false);
  if (chosen) {
    c.FrameRect(0, 0, w, h, p.gold);
    c.FrameRect(1, 1, w - 2, h - 2, p.gold);
  }
  return c;
}

Canvas CommunityComboBox(const UiPieces& p, int32_t w, int32_t h) {
  Canvas c(w, h, p.track);
  c.FrameRect(0, 0, w, h, p.goldDark);
  // The drop square is as wide as the box is high: at w 200 and h 20 it starts at x 180.
  c.FillRect(w - h, 0, h, h, p.panel);
  // Five rows, each starting one pixel further in and two pixels narrower, make a triangle
  // pointing down. At h 20 the widths run 12, 10, 8, 6, 4; the last is h - 16, so a box 16 high or
  // less loses its tip.
  for (int32_t i = 0; i < 5; ++i) c.FillRect(w - h + 4 + i, 7 + i, h - 8 - 2 * i, 1, p.white);
  return c;
}

// The pairs (normal, pressed) of a button picture at `first`.
void CommunityButton(std::map<uint32_t, std::function<Canvas()>>& out, const UiPieces& p, uint32_t normal,
                     uint32_t pressed, int32_t w, int32_t h, const char* label) {
  // Capturing the reference p by value copies the whole UiPieces, so the function does not depend
  // on the caller's object. The label is kept as a bare pointer and must outlive the map, as
  // string literals do.
  out[normal] = [p, w, h, label] { return p.button(w, h, label, false); };
  out[pressed] = [p, w, h, label] { return p.button(w, h, label, true); };
}

}  // namespace

// Filling the map draws nothing: a canvas is made when an entry's function is called. Assigning a
// number twice would silently replace the earlier picture.
std::map<uint32_t, std::function<Canvas()>> CommunityWindowPictures(const UiPieces& pieces) {
  const UiPieces p = pieces;
  std::map<uint32_t, std::function<Canvas()>> out;
  // The account window.
  out[178] = [p] {
    return CommunityBackdrop(p, 440, 470, "계정 만들기",
                             {{20, 55, "아이디"}, {20, 81, "비밀번호"}, {20, 107, "비밀번호 확인"},
                              {20, 133, "한마디"}, {20, 159, "지역"}, {20, 185, "출생년도"}, {20, 211, "성별"}});
  };
  // The normal picture's number is passed first. In this window it is the higher of the pair (182
  // normal, 181 pressed); the windows below have it lower.
  CommunityButton(out, p, 182, 181, 96, 40, "확인");
  CommunityButton(out, p, 180, 179, 96, 40, "취소");
  // The size follows the sex field of layout 362, 200 wide and kClosedBoxHeight high.
  out[185] = [p] { return CommunityComboBox(p, 200, kClosedBoxHeight); };
  const char* avatars[4] = {"파워맨", "벨로시스", "레드엘프", "스켈레톤"};
  // The even number is the plain picture and the odd one the chosen: k = 3 gives 192 and 193.
  for (uint32_t k = 0; k < 4; ++k) {
    // Copying the pointer out lets the functions hold the literal itself; the local array is gone
    // by the time they run.
    const char* label = avatars[k];
    out[186 + 2 * k] = [p, label] { return p.button(64, 32, label, false); };
    out[187 + 2 * k] = [p, label] { return CommunityTab(p, 64, 32, label, true); };
  }
  // The rank view.
  out[208] = [p] {
    return CommunityBackdrop(p, 520, 470, "순위",
                             {{20, 84, "순위"}, {80, 84, "이름"}, {240, 84, "점수"}, {320, 84, "길드"}, {420, 84, "승률"}});
  };
  CommunityButton(out, p, 209, 210, 80, 36, "위로");
  CommunityButton(out, p, 211, 212, 80, 36, "아래로");
  CommunityButton(out, p, 213, 214, 80, 28, "찾기");
  CommunityButton(out, p, 215, 216, 80, 36, "닫기");
  CommunityButton(out, p, 217, 218, 120, 28, "순위 사이트");
  const char* tabs[3] = {"일반", "아바타", "길드"};
  // Here the chosen picture comes first, the reverse of the avatar buttons: k = 1 gives 221 chosen
  // and 222 plain.
  for (uint32_t k = 0; k < 3; ++k) {
    const char* label = tabs[k];
    out[219 + 2 * k] = [p, label] { return CommunityTab(p, 100, 30, label, true); };
    out[220 + 2 * k] = [p, label] { return CommunityTab(p, 100, 30, label, false); };
  }
  // The player profile.
  out[225] = [p] {
    return CommunityBackdrop(p, 420, 480, "프로필",
                             {{20, 55, "이름"}, {20, 81, "성별"}, {180, 81, "나이"}, {20, 107, "전적"},
                              {20, 133, "순위"}, {20, 159, "지역"}, {20, 185, "아바타 전적"}, {20, 211, "순위"},
                              {20, 235, "자기 소개"}});
  };
  CommunityButton(out, p, 226, 227, 80, 40, "확인");
  CommunityButton(out, p, 228, 229, 80, 40, "취소");
  CommunityButton(out, p, 230, 231, 80, 40, "거래");
  CommunityButton(out, p, 232, 233, 80, 40, "쪽지");
  // The memo window.
  out[313] = [p] { return CommunityBackdrop(p, 520, 470, "쪽지함", {}); };
  // Both list headings are drawn as chosen, at the 200 by 24 of the first rectangle after the
  // window in layout 370.
  out[314] = [p] { return CommunityTab(p, 200, 24, "친구 목록", true); };
  out[315] = [p] { return CommunityTab(p, 200, 24, "길드원 목록", true); };
  out[316] = [p] { return p.arrow(14, 14, false); };
  out[317] = [p] { return p.arrow(14, 14, true); };
  // The grey line covers columns 6 and 7, leaving six pixels on either side. Track, thumb and
  // arrows are 14 wide, like the two bar rectangles of layout 370.
  out[318] = [p] {
    Canvas c(14, 100, p.track);
    c.FillRect(6, 0, 2, 100, p.grey);
    return c;
  };
  out[319] = [p] {
    Canvas c(14, 20, p.thumb);
    c.FrameRect(0, 0, 14, 20, p.panelDark);
    return c;
  };
  CommunityButton(out, p, 320, 321, 80, 32, "삭제");
  CommunityButton(out, p, 322, 323, 96, 32, "친구 삭제");
  CommunityButton(out, p, 324, 325, 96, 32, "보내기");
  CommunityButton(out, p, 326, 327, 96, 32, "닫기");
  // The user search.
  out[329] = [p] {
    return CommunityBackdrop(p, 520, 420, "사용자 찾기",
                             {{20, 55, "성별"}, {200, 55, "나이"}, {346, 55, "~"}, {20, 81, "지역"}});
  };
  CommunityButton(out, p, 330, 331, 120, 28, "찾기");
  CommunityButton(out, p, 332, 333, 100, 36, "이전");
  CommunityButton(out, p, 334, 335, 100, 36, "다음");
  CommunityButton(out, p, 336, 337, 100, 36, "닫기");
  out[338] = [p] { return CommunityComboBox(p, 100, kClosedBoxHeight); };
  return out;
}

// Layout rectangles carry no names, so their place in the list identifies them, and the string
// after each list spells out that order. Inserting or swapping one shifts the meaning of those
// behind it. The numbered lines have their numbers written out because member 352 jumps from 3 to
// 10.
std::map<uint32_t, std::string> CommunityWindowTexts() {
  // In layout 364 the five columns are 60, 160, 80, 100 and 80 wide, adding up to the list's 480,
  // and they start at the same x as the headings on backdrop 208. The four lists of layout 373
  // join up likewise from x 20 to 500.
  return {
      {349, CommunityLines({{0, "지역"}, {1, "서울"}, {2, "부산"}, {3, "대구"}, {4, "인천"}, {5, "광주"},
                            {6, "대전"}, {7, "해외"}})},
      {350, CommunityLines({{0, "출생년도"}, {1, "1930"}, {2, "2010"}})},
      {351, CommunityLines({{0, "성별"}, {1, "남"}, {2, "여"}})},
      // The four starting avatars' unit types, the value labels, the level label.
      {352, CommunityLines({{0, "0"}, {1, "2"}, {2, "3"}, {3, "16"}, {10, "체력 : "}, {11, "마나 : "},
                            {12, "공격 : "}, {13, "방어 : "}, {14, "레벨 "}})},
      {362, LayoutText({{0, 0, 440, 470}, {140, 40, 200, 20}, {140, 66, 200, 20}, {140, 92, 200, 20},
                             {20, 280, 270, 60}, {110, 414, 96, 40}, {230, 414, 96, 40}, {140, 118, 200, 20},
                             {140, 144, 200, 20}, {140, 170, 200, 20}, {140, 196, 200, kClosedBoxHeight},
                             {20, 232, 64, 32}, {90, 232, 64, 32}, {160, 232, 64, 32}, {230, 232, 64, 32},
                             {310, 228, 38, 38}, {300, 276, 120, 64}},
                            "Account: window, ID, password, again, server text, OK, Cancel, fourth line, location, "
                            "year, sex, four avatars, portrait, values")},
      {364, LayoutText({{0, 0, 520, 470}, {20, 90, 480, 288}, {20, 390, 200, 20}, {20, 420, 80, 36},
                             {106, 420, 80, 36}, {230, 386, 80, 28}, {420, 420, 80, 36}, {316, 386, 120, 28},
                             {20, 36, 100, 30}, {124, 36, 100, 30}, {228, 36, 100, 30}, {20, 70, 60, 18},
                             {80, 70, 160, 18}, {240, 70, 80, 18}, {320, 70, 100, 18}, {420, 70, 80, 18}},
                            "ViewRank: window, list, search, Up, Down, Search, Close, site, three tabs, five columns")},
      {365, LayoutText({{0, 0, 420, 480}, {100, 40, 150, 20}, {100, 66, 60, 20}, {240, 66, 60, 20},
                             {100, 92, 120, 20}, {100, 118, 200, 20}, {20, 240, 380, 80}, {40, 426, 80, 40},
                             {130, 426, 80, 40}, {220, 426, 80, 40}, {310, 426, 80, 40}, {270, 38, 24, 24},
                             {300, 40, 100, 20}, {100, 144, 150, 20}, {100, 170, 120, 20}, {100, 196, 200, 20},
                             {20, 330, 46, 72}, {68, 330, 46, 72}, {116, 330, 46, 72}, {164, 330, 46, 72},
                             {212, 330, 46, 72}, {260, 330, 46, 72}, {308, 330, 46, 72}, {356, 330, 46, 72}},
                            "Player Profile: window, name, sex, age, scores, introduction, OK, Cancel, ItemDeal, Memo, "
                            "guild mark, its text, location, second scores, eight avatars")},
      {370, LayoutText({{0, 0, 520, 470}, {300, 40, 200, 24}, {300, 70, 98, 24}, {402, 70, 98, 24},
                             {20, 40, 250, 180}, {270, 40, 14, 180}, {20, 230, 264, 120}, {300, 100, 186, 200},
                             {486, 100, 14, 200}, {300, 310, 200, 80}, {20, 360, 80, 32}, {300, 400, 96, 32},
                             {404, 400, 96, 32}, {188, 360, 96, 32}},
                            "Memo: window, names shown, friends, guild, memos, bar, text, names, bar, new memo, "
                            "Delete, remove friend, send, close")},
      {373, LayoutText({{0, 0, 520, 420}, {80, 40, 100, kClosedBoxHeight}, {240, 40, 100, 20}, {360, 40, 100, 20},
                             {80, 66, 160, 20}, {20, 100, 160, 240}, {180, 100, 80, 240}, {260, 100, 80, 240},
                             {340, 100, 160, 240}, {380, 64, 120, 28}, {20, 360, 100, 36}, {130, 360, 100, 36},
                             {400, 360, 100, 36}},
                            "Search: window, sex, lowest age, highest age, location, four lists, search, previous, "
                            "next, close")},
  };
}

void WriteCommunityIcons(const std::filesystem::path& out, const std::function<std::string(const Canvas&)>& bitmap,
                         const UiPieces& p) {
  // Missing parent folders are made too, and an existing folder is accepted, so a repeated run
  // overwrites the icons.
  std::filesystem::create_directories(out / "Icons");
  const uint8_t inks[5] = {p.gold, p.white, p.thumb, p.grey, p.goldDark};
  for (int i = 0; i < 30; ++i) {
    Canvas c(16, 16, p.panelDark);
    // Frame and shape take different slots of the ink table. Icon 7 has frame slot 2 and, not
    // being a multiple of 3, a rectangle 11 by 5 in slot 4.
    c.FrameRect(0, 0, 16, 16, inks[i % 5]);
    // The shapes stay inside the frame: the largest radius is 6 around (8, 8), and the widest
    // rectangle covers columns 4 to 14 of 0 to 15.
    if (i % 3 == 0) c.FillCircle(8, 8, 2 + i % 5, inks[(i + 1) % 5]);
    else c.FillRect(4, 4, 4 + i % 8, 4 + i % 6, inks[(i + 2) % 5]);
    char name[16];
    std::snprintf(name, sizeof name, "Icon%02d.bmp", i);
    // Binary mode keeps line-feed bytes within the bitmap from being expanded on Windows.
    std::ofstream file(out / "Icons" / name, std::ios::binary);
    const std::string bytes = bitmap(c);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

}  // namespace content
