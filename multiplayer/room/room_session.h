// One machine's room session: its carrier's set-up when the room opens, the
// notifications of its TCP connections and of the lobby connection, the
// room's chat input, opening and closing the room to joiners, and leaving.
// What arrives is posted to the machine's inbox; the room window drains it
// into the room (RoomSession::Deliver) on the window thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "multiplayer/room/room_model.h"
#include "multiplayer/room/room_reachability.h"
#include "multiplayer/room/room_receive.h"
#include "platform/net/winsock.h"
#include "platform/netplay/dp_results.h"

struct NetPlayState;
struct TcpServer;
struct UdpEndpoint;

// The network settings the room reads (lines 41 and 44 to 46), the mode
// chosen and the player's own address text; the mode chooser, the login and
// the peer-to-peer window fill them.
struct RoomNetSettings {
  uint32_t mode = ROOM_MODE_LOCAL;
  std::string lobbyAddress;   // dotted address or host name
  uint32_t addressPort = 0;   // the address service on the lobby server's host
  uint32_t roomPort = 0;      // a hosting player's room listens here
  uint32_t udpPort = 0;       // the in-game transport's UDP port
  std::string ownAddress;     // this machine's address as the player is known
};
extern RoomNetSettings gRoomNetSettings;

// Window messages of the room window.
inline constexpr uint32_t ROOM_WM_COUNTDOWN = 1285, ROOM_WM_MAP_NEXT = 1288;
inline constexpr uint32_t ROOM_WM_LISTEN = 1294, ROOM_WM_TCP = 1295, ROOM_WM_HANDSHAKE = 1296;

// Menu texts of the session.
inline constexpr uint32_t ROOM_TEXT_LOBBY_LOST = 5, ROOM_TEXT_UDP_PORT = 25, ROOM_TEXT_PRIVATE_ADDRESS = 98;

// The handshake's UDP over a WinSock endpoint; the peer addresses go to
// `peers` (the game's: UdpPeerAddresses).
class RoomEndpointUdp final : public RoomUdp {
 public:
  RoomEndpointUdp(UdpEndpoint& endpoint, plat::sockaddr_in* peers) : endpoint_(endpoint), peers_(peers) {}
  bool SendTo(const uint8_t* data, uint32_t size, const std::string& address, uint32_t port) override;
  bool Next(Datagram& out, bool& error) override;
  void SetPeer(uint32_t slot, const std::string& address, uint32_t port) override;

 private:
  UdpEndpoint& endpoint_;
  plat::sockaddr_in* peers_;
};

// The parts of one machine. The game's are process-wide; a test builds
// several.
struct RoomSessionParts {
  RoomModel& room;
  TcpServer& tcp;
  NetPlayState* netPlay;
  UdpEndpoint& endpoint;
  RoomUdp& udp;
  RoomInbox& inbox;
  std::atomic<bool>& seated;
  plat::HWND window;  // the room window: socket notifications go to it
};

// One read of the session service's description: into `data`, which holds
// `*size` bytes (none when null); `*size` comes back as the size it needs.
using RoomSessionDescRead = plat::HRESULT (*)(NetPlayState* state, void* data, uint32_t* size);
plat::HRESULT RoomSessionDescReadOnce(NetPlayState* state, void* data, uint32_t* size);

class RoomSession {
 public:
  explicit RoomSession(const RoomSessionParts& parts) : p_(parts) {}

  // The room window opened (the room already holds its mode and side):
  // prepares the carrier, fills the connection ids and copies `header`, with
  // the own id, into the own record. False when the player had to leave.
  bool Setup(const RoomNetSettings& settings, PlayerRecord& header);
  // This player leaves the carrier.
  void Close();
  // The room stops or starts taking players; on the local network the
  // session too. Close gives the session's result (0 elsewhere).
  int32_t CloseToJoiners();
  int32_t OpenToJoiners();

  // Socket notifications: the listening socket (1294), a connection (1295).
  void ListenNotify(plat::SOCKET socket, uint32_t event);
  void TcpNotify(plat::SOCKET socket, uint32_t event, uint32_t error = 0);
  // The lobby connection's notification, with the packet framed at the head
  // of its buffer.
  void LobbyNotify(uint32_t event, std::span<const uint8_t> head);

  // The chat input: `text` to `to` (0: everyone), or to the lobby as a
  // command when it begins with '/'. The own copy is posted to the inbox.
  void ChatSend(std::string_view text, uint32_t to, std::string_view name, uint32_t nameColour, uint32_t textColour);
  // Asks the lobby for a player's statistics (modes 0 and 2).
  void StatsRequest(std::string_view ownName, std::string_view player);
  // Leaves the room and returns to the window of the mode, which shows the
  // message the room was left with; `reason` says why (ROOM_LEFT_...).
  void Leave(uint32_t reason = ROOM_LEFT_BY_HOST);

  // Hands what the inbox holds to the room, in order.
  void Deliver();

  RoomSessionDescRead sessionDescRead = RoomSessionDescReadOnce;
  bool pendingSeatRequest = false;  // a TCP joiner's seat request waits for the first FD_WRITE

 private:
  int32_t SetJoinable(bool open);
  void ReadConnection(plat::SOCKET socket);
  void ConnectionClosed(plat::SOCKET socket);
  void Post(uint32_t message, uint32_t sender, std::span<const uint8_t> bytes);

  RoomSessionParts p_;
};

// The game's session, while the room window is open.
extern RoomSession* gRoomSession;
void RoomListenNotify(plat::SOCKET socket, uint32_t event);
void RoomTcpNotify(plat::SOCKET socket, uint32_t event, uint32_t error = 0);
void RoomLobbyNotify(uint32_t event);
void RoomLeave(uint32_t reason = ROOM_LEFT_BY_HOST);
