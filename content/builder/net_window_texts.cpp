// The UI archive's texts of the network windows: the network settings, which
// point at a lobby server on this machine (the ports `lobbyd` listens on by
// default), the four mode descriptions, and the layouts of the Connect,
// login and Change Password windows.
#include <map>
#include <string>

#include "content/builder/content_builder.h"
#include "content/builder/layout_text.h"
#include "multiplayer/skin/layout_table.h"
#include "platform/cp949/cp949.h"

namespace content {

namespace {

// The game's texts are in its code page.
std::string Korean(const char* utf8) { return plat::cp949::FromUtf8(utf8); }

// No update key: the sample set never runs a downloaded program.
constexpr char kSettings[] =
    "; network settings\r\n"
    "23 = \"Update.exe\"\r\n"
    "24 = \"Update.dl\"\r\n"
    "40 = \"Fenhold net (this machine)\"\r\n"
    "41 = \"127.0.0.1\"\r\n"
    "42 = \"6110\"\r\n"
    "44 = \"6111\"\r\n"
    "45 = \"6120\"\r\n"
    "46 = \"6121\"\r\n"
    "48 = \"6112\"\r\n"
    "49 = \"\"\r\n";

}  // namespace

std::map<uint32_t, std::string> NetWindowTexts() {
  return {
      {339, kSettings},
      {340, Korean("펜홀드 넷 로비 서버에서 합니다: 채팅과 순위, 어디서나 모인 사람들과의 게임.")},
      {341, Korean("같은 근거리 네트워크의 컴퓨터들과 합니다.")},
      {344, Korean("고른 무료 인터넷 게임 서버에서 합니다.")},
      {345, Korean("다른 사람의 컴퓨터에 바로 연결합니다.")},
      {354, LayoutText({{0, 0, 400, 360}, {140, 60, 200, 20}, {140, 92, 200, 20}, {140, 124, 200, 20},
                    {140, 156, 200, 20}, {20, 196, 360, 90}, {96, 300, 96, 40}, {208, 300, 96, 40}},
                   "ChangePassword: window, ID, password, new, confirmation, notice, OK, Cancel")},
      {355, LayoutText({{0, 0, 440, 420}, {20, 32, 190, 48}, {230, 32, 190, 48}, {20, 88, 190, 48},
                    {230, 88, 190, 48}, {20, 150, 400, 170}, {112, 340, 96, 40}, {232, 340, 96, 40}},
                   "Connect: window, four modes, description, OK, Cancel")},
      {361, LayoutText({{0, 0, 440, 400}, {140, 40, 200, 20}, {140, 72, 200, 20}, {20, 110, 400, 170},
                    {20, 296, 128, 36}, {156, 296, 128, 36}, {20, 344, 96, 40}, {292, 344, 96, 40},
                    {300, 292, 120, 40}},
                   "Login: window, ID, password, notice, New Account, Change Password, OK, Cancel, server picture")},
  };
}

}  // namespace content
