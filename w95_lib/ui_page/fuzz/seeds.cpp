// Seeds of the UI page fuzzer: the tests' demo page (palettes, sprites before
// and after WAVEs, sliders, a text field, movies) and a page of texts in the
// fuzzer's narrow, composing and syllable fonts, with line breaks, frames and
// a field holding Hangul, made with the tests' page writers.
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp949/cp949.h"
#include "testsupport/fuzz_seeds.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/ui_page/fuzz/fuzz_fonts.h"
#include "w95_lib/ui_page/tests/ui_page_fixtures.h"

namespace {

using ui_page_test::Control;

UiControl Text(int32_t top, const std::string& utf8, int32_t narrow, int32_t wide, uint32_t flags = 0) {
  UiControl c = Control(10, top, 300, top + 40, UI_CONTROL_TEXT | flags);
  const std::string text = plat::cp949::FromUtf8(utf8);
  std::memcpy(c.text, text.data(), std::min<size_t>(text.size(), UI_CONTROL_TEXT_BYTES - 1));
  c.narrowFontSlot = narrow;
  c.wideFontSlot = wide;
  c.textDx = 2;
  c.textDy = 3;
  c.colourNormal = 5;
  c.colourHover = 6;
  c.colourPressed = 7;
  return c;
}

std::string TextPage() {
  std::vector<UiControl> controls = {
      Text(10, "Start 시작", kFuzzFontNarrowFixed, kFuzzFontJohab, UI_CONTROL_FRAME),
      Text(60, "두 줄\r\n글자 똠방각하", kFuzzFontNarrowWidths, kFuzzFontSyllables),
      Text(110, "이름", kFuzzFontNarrowWidths, kFuzzFontJohab, UI_CONTROL_TEXT_FIELD),
  };
  controls[2].textLimit = 12;
  const std::string palette = ui_page_test::Palette(), sprite = ui_page_test::SolidSprite(30, 10, 3);
  const std::vector<UiPageChunk> chunks = {{UI_CHUNK_PALETTE, palette}, {UI_CHUNK_SPRITE, sprite}};
  return UiPageWrite(controls, chunks);
}

}  // namespace

testsupport::FuzzSeeds FuzzerSeeds() {
  testsupport::TempGameDir dir;
  const std::string held = ui_page_test::MovieBytes(dir.path(), 2, 16, 8);
  const std::string loop = ui_page_test::MovieBytes(dir.path(), 2, 16, 8);
  return {
      {"demo.page", ui_page_test::DemoPage(held, loop)},
      {"texts.page", TextPage()},
  };
}
