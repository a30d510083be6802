// The network settings and the mode's providers.
#include "multiplayer/windows/net_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "multiplayer/room/room_session.h"
#include "multiplayer/windows/net_mode.h"

namespace {

// A setting is a line of number = "text", and a leading semicolon marks a comment line. Entry 48
// holds a word where a port belongs, for the case of text that does not convert.
constexpr char kSettings[] =
    "; network settings\r\n"
    "23 = \"Update.exe\"\r\n24 = \"Update.tmp\"\r\n"
    "40 = \"Fenhold net\"\r\n41 = \"lobby.example.net\"\r\n42 = \"7000\"\r\n"
    "44 = \"7001\"\r\n45 = \"7002\"\r\n46 = \"7003\"\r\n48 = \"seven\"\r\n"
    "49 = \"0011\"\r\n50 = \"10.0.0.255\"\r\n51 = \"47700\"\r\n";

TEST(NetSettings, LinesAreReadOnceAndNullIsRetried) {
  // The settings are globals shared with other tests, and a load is skipped once one has
  // succeeded, so the test has to start from a reset and leave one behind.
  NetConfigReset();
  EXPECT_FALSE(NetConfigLoadText("null"));
  EXPECT_FALSE(NetConfigLoadText(""));
  // Neither refused text counts as loaded; if it did, the real text below would be skipped.
  EXPECT_FALSE(gNetSettingsLoaded);
  ASSERT_TRUE(NetConfigLoadText(kSettings));
  const NetSettings& s = gNetSettings;
  EXPECT_EQ(s.updateProgram, "Update.exe");
  EXPECT_EQ(s.updateDownload, "Update.tmp");
  EXPECT_EQ(s.serverName, "Fenhold net");
  EXPECT_EQ(s.serverAddress, "lobby.example.net");
  EXPECT_EQ(s.lobbyPort, 7000);
  EXPECT_EQ(s.addressPort, 7001);
  EXPECT_EQ(s.roomPort, 7002);
  EXPECT_EQ(s.udpPort, 7003);
  EXPECT_EQ(s.updatePort, 0) << "text that is no number reads as 0";
  EXPECT_EQ(s.updateKey, "0011");
  EXPECT_EQ(s.lanDiscoveryAddress, "10.0.0.255");
  EXPECT_EQ(s.lanDiscoveryPort, 47700);
  // The room's session reads its ports and the address service's host from
  // the same lines: a host listens where a direct joiner connects.
  EXPECT_EQ(gRoomNetSettings.lobbyAddress, "lobby.example.net");
  EXPECT_EQ(gRoomNetSettings.addressPort, 7001u);
  EXPECT_EQ(gRoomNetSettings.roomPort, 7002u);
  EXPECT_EQ(gRoomNetSettings.udpPort, 7003u);
  // Loaded once: a later text changes nothing.
  EXPECT_TRUE(NetConfigLoadText("42 = \"1\"\r\n"));
  // The true from the second call means that settings are loaded, not that this text was read: the
  // port stays 7000 and does not become 1.
  EXPECT_EQ(gNetSettings.lobbyPort, 7000);
  NetConfigReset();
}

TEST(NetMode, ProvidersMakeModesAvailable) {
  NetGuid tcp{};
  // One nonzero byte is enough for the GUID to count as a provider; the empty NetGuid{} stands for
  // none.
  tcp[3] = 1;
  NetProvidersSet(tcp, NetGuid{});
  EXPECT_TRUE(NetModeAvailable(kNetModeCompanyLobby));
  EXPECT_TRUE(NetModeAvailable(kNetModePeerToPeer));
  EXPECT_TRUE(NetModeAvailable(kNetModeFreeServer));
  EXPECT_FALSE(NetModeAvailable(kNetModeLanIpx)) << "no IPX provider";
  EXPECT_FALSE(NetModeAvailable(kNetModeModem));
  EXPECT_FALSE(NetModeAvailable(kNetModeLocalRoom));
  EXPECT_FALSE(NetModeAvailable(-1));
  // The first argument is the TCP provider and the second the IPX one, so the same GUID moved
  // across turns the company lobby off and LAN IPX on.
  NetProvidersSet(NetGuid{}, tcp);
  EXPECT_FALSE(NetModeAvailable(kNetModeCompanyLobby));
  EXPECT_TRUE(NetModeAvailable(kNetModeLanIpx));
  EXPECT_TRUE(GuidEqual(tcp, tcp));
  NetGuid other = tcp;
  other[15] = 9;
  EXPECT_FALSE(GuidEqual(tcp, other));
  NetProvidersSet(NetGuid{}, NetGuid{});
}

TEST(NetMode, SessionHeaderAndPlayerTable) {
  gSessionHeader = PlayerRecord{};
  gSessionHeader.netMode = 2;
  SessionHeaderInit(1203);
  EXPECT_EQ(std::string(gSessionHeader.magic, 4), "VORN");
  EXPECT_EQ(gSessionHeader.version, 1203u);
  EXPECT_EQ(gSessionHeader.netMode, 2u) << "the mode is the Connect window's to write";

  std::array<RoomPlayerSlot, ROOM_SLOT_COUNT> slots{};
  for (auto& slot : slots) {
    // A filler other than zero shows both sides of the reset: the record's bytes must turn to 0
    // and the spare bytes behind it must keep 0x5A.
    std::memset(&slot, 0x5A, sizeof slot);
  }
  RoomPlayerTableReset(slots);
  for (const auto& slot : slots) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&slot.record);
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(PlayerRecord), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(slot.spare[0], 0x5A) << "only the record's 414 bytes";
  }
}

}  // namespace
