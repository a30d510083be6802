// Seeds of the CP949 fuzzer: texts in CP949 and in UTF-8, with Hangul,
// hanja, symbols, user-defined rows, and broken and cut-off characters,
// made with the module's own encoder.
#include <string>
#include <string_view>

#include "platform/cp949/cp949.h"
#include "testsupport/fuzz_seeds.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  using namespace std::string_view_literals;
  const std::string utf8 = "Fenhold 전략 게임: 똠방각하 漢字 ★ ① ㄱㅏ, 끝.";
  return {
      {"korean.cp949", plat::cp949::FromUtf8(utf8)},
      {"korean.utf8", utf8},
      {"user_rows.cp949", "\xC9\xA1\xC9\xFE\xFE\xA1\xFE\xFE ok"},
      {"broken.cp949", plat::cp949::FromUtf8("가나") + std::string("\x81\x20\xFF\xA1\x00\xB0\xA1\xB0"sv)},
      {"broken.utf8", "\xED\x9E\xA3 \xE2\x82 \xC0\xAF \xF4\x90\x80\x80 \xEF\xBF\xBD"},
  };
}
