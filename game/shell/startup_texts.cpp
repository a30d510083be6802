#include "game/shell/startup_texts.h"

#include "platform/cp949/cp949.h"

std::string StartupText(int n) {
  switch (n) {
    case kLineAlreadyRunning:
      return plat::cp949::FromUtf8("%s 프로그램이 이미 실행 중입니다.");
    case kLineNoMouse:
      return plat::cp949::FromUtf8("마우스가 없어 게임을 실행할 수 없습니다.");
    case kLineNoMmx:
      return plat::cp949::FromUtf8("MMX를 지원하는 프로세서가 필요합니다.");
    case kLineCaption:
      return "Fenhold";
    case kLineInstanceName:
      return "Fenhold Instance";
    default:
      return {};
  }
}

std::string FormatLineWithText(std::string_view line, std::string_view argument) {
  std::string out;
  out.reserve(line.size() + argument.size());
  bool used = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '%' && i + 1 < line.size()) {
      if (line[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (line[i + 1] == 's' && !used) {
        out.append(argument);
        used = true;
        ++i;
        continue;
      }
    }
    out += line[i];
  }
  return out;
}
