#include "game/shell/launch/launch_net_game.h"

#include <cstdio>
#include <string_view>

#include "game/shell/front_end_handover.h"
#include "game/shell/launch/game_result.h"
#include "game/shell/launch/launch_line.h"
#include "game/shell/main_window.h"
#include "multiplayer/room/room_session.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_message_box.h"
#include "platform/cp949/cp949.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/net/sock_services.h"
#include "w95_lib/services/game_folder.h"

LaunchNetCalls gLaunchNetCalls;

namespace {

constexpr uint32_t kMenuNoAddress = 90;
constexpr uint32_t kMenuConnectFailed = 34;
constexpr uint32_t kMenuConnecting = 97;
constexpr int kMapCheckMembers = 4;

void Box(const std::string& text) {
  if (gLaunchNetCalls.box)
    gLaunchNetCalls.box(text);
  else
    SkinMessageBoxShowOk(gAppContext.mainWindow, text.c_str(), kSkinErrorColour);
}

// The launch cannot go on: the result file, the box that says why (none
// when the network windows are missing), and the game thread back (which
// then ends the program).
void Fail(uint32_t reason, const std::string* text) {
  WriteGameResult(2, reason);
  if (text) Box(*text);
  ResumeGameFromLaunch();
}

void Host() {
  const std::string gameName = std::string(gLaunchFields.id) + "'s Game";
  if (const std::string problem = LaunchMapProblem(gLaunchFields.mapFile); !problem.empty()) {
    // The box goes when the program ends; the terminal keeps the reason.
    std::fprintf(stderr, "fenhold: %s\n", plat::cp949::ToUtf8(problem).c_str());
    std::fflush(stderr);
    const std::string text = "Map file '" + std::string(gLaunchFields.mapFile) + "' is Error !";
    return Fail(LAUNCH_MAP_ERROR, &text);
  }
  std::string hostName, address;
  const bool known = gLaunchNetCalls.localAddress ? gLaunchNetCalls.localAddress(&address)
                                                  : SockGetLocalHost(&hostName, &address);
  if (!known) {
    const std::string text = MenuText(kMenuNoAddress);
    return Fail(LAUNCH_NETWORK_ERROR, &text);
  }
  // The room opens the game's datagrams on this address and gives it to the
  // joiners, as the direct connection chosen in Connect does: without it
  // they are told no address they can reach and the start's check of the
  // players' connections never ends.
  gRoomNetSettings.ownAddress = address;
  // An unset room answers false: the launch ends with a network error.
  if (!gLaunchNetCalls.hostGame(gameName, gLaunchFields.password, gLaunchFields.mapFile, "Maps"))
    return Fail(LAUNCH_NETWORK_ERROR, nullptr);
}

void Join() {
  if (!gLaunchNetCalls.joinGame) {
    ++gLaunchNetCalls.joinGame.count;  // asked for, though nothing answers
    return Fail(LAUNCH_NETWORK_ERROR, nullptr);
  }
  // The direct-connection window stays open over the box; its cancel or
  // failure ends the launch with the connection's reason. Without the window
  // nothing would end it: the launch fails here.
  const int32_t joined = gLaunchNetCalls.joinGame(gLaunchFields.address, MenuText(kMenuConnecting));
  if (joined == kLaunchJoinNoWindow) return Fail(LAUNCH_NETWORK_ERROR, nullptr);
  if (joined < 0) {
    // A join that cannot start ends the launch like one that fails later:
    // the caller reads its reason from the result file, not an older one.
    std::fprintf(stderr, "fenhold: -IP:%s: the connection cannot start\n", plat::cp949::ToUtf8(gLaunchFields.address).c_str());
    std::fflush(stderr);
    const std::string text = MenuText(kMenuConnectFailed);
    Fail(LAUNCH_CONNECT_FAILED, &text);
  }
}

}  // namespace

std::string LaunchMapProblem(const char* mapFile) {
  const std::string_view name(mapFile);
  if (name.empty()) return "-MAP: names no map";
  if (plat::fs::LastComponent(name) != name) return std::string(name) + ": a map is named by its file name in Maps alone";
  const std::string path = "Maps\\" + std::string(name);
  // The terminal is told the file as this system names it.
  const std::string shown = "Maps/" + std::string(name);
  for (int i = 0; i < kMapCheckMembers; ++i) {
    ArchiveReader reader;
    if (reader.OpenEntry(path, static_cast<uint32_t>(i), plat::fs::Origin::kOutside)) continue;
    if (i == 0 && !plat::fs::Exists(GameFolder(), path, plat::fs::Origin::kOutside)) return shown + ": no such map file";
    return shown + ": not a map (member " + std::to_string(i) + " cannot be read)";
  }
  return "";
}

void LaunchNetGame() {
  gLaunchNetCalls.roomReset(gLaunchFields.id);
  if (gLaunchFields.host != 0)
    Host();
  else
    Join();
}

void ResumeGameFromLaunch() {
  gFrontEndBusy.store(0, std::memory_order_release);
  ResumeGameThreadFromWindow();
}
