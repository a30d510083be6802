/*
 * Turns the numbered settings text into gNetSettings once, then copies the host and the three
 * ports the room needs into gRoomNetSettings. NetConfigLoad fetches the text from the archive and
 * hands it to NetConfigLoadText. Both return at once while gNetSettingsLoaded is set, so a
 * different text has no effect until NetConfigReset is called.
 */
#include "multiplayer/windows/net_settings.h"

#include <cstdlib>

#include "multiplayer/room/room_session.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/text/text_chars.h"
#include "w95_lib/text/text_list.h"
#include "w95_lib/text/text_member.h"

NetSettings gNetSettings;
bool gNetSettingsLoaded = false;

namespace {

// Plain decimal conversion; a number that is no port reads as 0.
uint16_t Port(const TextList& list, uint32_t line) {
  // Text after the digits is ignored: "4000x" gives 4000, while "70000", "-5" and "abc" all give
  // 0.
  const long value = std::strtol(list.GetItem(line), nullptr, 10);
  return value > 0 && value <= 65535 ? static_cast<uint16_t>(value) : 0;
}

}  // namespace

bool NetConfigLoadText(const char* text) {
  if (gNetSettingsLoaded) return true;
  if (text == nullptr || text_chars::IsNullText(text)) return false;
  TextList list;
  if (!list.LoadText(text)) return false;
  NetSettings s;
  s.updateProgram = list.GetItem(23);
  s.updateDownload = list.GetItem(24);
  s.serverName = list.GetItem(40);
  s.serverAddress = list.GetItem(41);
  s.lobbyPort = Port(list, 42);
  s.addressPort = Port(list, 44);
  s.roomPort = Port(list, 45);
  s.udpPort = Port(list, 46);
  s.updatePort = Port(list, 48);
  s.updateKey = list.GetItem(49);
  s.lanDiscoveryAddress = list.GetItem(50);
  s.lanDiscoveryPort = Port(list, 51);
  gNetSettings = std::move(s);
  gNetSettingsLoaded = true;
  // The room reads its ports and the address service's host from here; the
  // login puts the server it chose over the host.
  gRoomNetSettings.lobbyAddress = gNetSettings.serverAddress;
  gRoomNetSettings.addressPort = gNetSettings.addressPort;
  gRoomNetSettings.roomPort = gNetSettings.roomPort;
  gRoomNetSettings.udpPort = gNetSettings.udpPort;
  return true;
}

bool NetConfigLoad() {
  if (gNetSettingsLoaded) return true;
  ArchiveReader reader;
  const std::unique_ptr<uint8_t[]> text = LoadTextMember(reader, kUiArchive, kNetSettingsMember);
  return text && NetConfigLoadText(MemberText(text));
}

// gRoomNetSettings keeps its values here; the next successful load writes its host and three ports
// again.
void NetConfigReset() {
  gNetSettings = NetSettings{};
  gNetSettingsLoaded = false;
}
