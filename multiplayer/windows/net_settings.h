// The network settings: a numbered text (a member of the UI archive) naming
// the lobby server, its ports, the update program and the key that signs it.
// Loaded once per run; a missing or "NULL" text leaves them unloaded, and the
// next attempt reads it again.
#pragma once

#include <cstdint>
#include <string>

struct NetSettings {
  std::string updateProgram;    // line 23: the program that updates the game
  std::string updateDownload;   // line 24: the name the download is written under
  std::string serverName;       // line 40: the lobby server's display name
  std::string serverAddress;    // line 41: dotted address or host name
  uint16_t lobbyPort = 0;       // line 42
  uint16_t addressPort = 0;     // line 44: the address service, on the lobby's host
  uint16_t roomPort = 0;        // line 45: a hosting player's game room
  uint16_t udpPort = 0;         // line 46: the in-game transport
  uint16_t updatePort = 0;      // line 48
  std::string updateKey;        // line 49: the update signer's public key, 64 hex digits
  // Lines 50 and 51: where the local-network list asks for games, for a
  // network without broadcast; port 0 (the default) broadcasts on the
  // session service's own port.
  std::string lanDiscoveryAddress;
  uint16_t lanDiscoveryPort = 0;
};

inline constexpr uint32_t kNetSettingsMember = 339;

extern NetSettings gNetSettings;
extern bool gNetSettingsLoaded;

// Parses a settings text into gNetSettings, and the room's ports and lobby
// host into gRoomNetSettings; true when loaded (also when it
// was before). The text "NULL" in any letter case, or one that does not
// parse, fails and leaves the settings unloaded.
bool NetConfigLoadText(const char* text);
// Reads the member from the UI archive and loads it.
bool NetConfigLoad();
void NetConfigReset();
