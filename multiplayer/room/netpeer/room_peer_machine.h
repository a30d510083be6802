// One machine of a game room played without its window: its own TCP server,
// UDP endpoint, inbox, session and handshake, a window for its socket
// notifications, and a view that records what the room shows and runs the
// handshake's hooks as the room window does. Tests play several in one
// process; fen_netpeer plays one.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "multiplayer/room/map_download.h"
#include "multiplayer/room/room_carrier.h"
#include "multiplayer/room/room_reachability.h"
#include "multiplayer/room/room_session.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/net/tcp_server.h"
#include "w95_lib/net/udp_endpoint.h"

class RoomPeerMachine;

class RoomPeerView final : public RoomView {
 public:
  explicit RoomPeerView(RoomPeerMachine& machine) : m_(machine) {}
  void RowRefresh(uint32_t) override {}
  void SlotLostExpected(uint32_t) override {}
  void TribeSelect(uint32_t slot, uint32_t tribe) override;
  void BoxValue(uint32_t, uint32_t) override {}
  void Box(uint32_t colour, const std::string& text) override;
  void ChatLine(std::span<const uint8_t> line) override;
  void CountdownStart() override;
  void CountdownCancel(uint32_t) override {}
  // Without `downloads` the map is taken as present.
  bool MapCheckBegin() override;
  void SessionClose() override {}  // the leave that follows ends the session
  void Leave() override;
  int32_t OwnScreenSize() override { return 1; }
  void AvatarStore(uint32_t, std::span<const uint8_t>) override {}
  void AvatarSwap(uint32_t, uint32_t) override {}
  void HandshakeStart() override;
  void HandshakeStop() override;
  void HandshakeAsk(uint32_t from, uint32_t) override;
  void HandshakeDone(uint32_t slot) override;
  void MapChunk(uint32_t offset, std::span<const uint8_t> bytes) override;
  void MapProgress(uint32_t slot, uint32_t percent) override;
  void MapNext(uint32_t slot, uint32_t offset) override;

  std::vector<std::string> boxes;
  std::vector<std::string> chat;  // "name|text"
  int countdowns = 0;

 private:
  RoomPeerMachine& m_;
};

class RoomPeerMachine {
 public:
  // Needs the window system running; `netPlay` for the local-network modes.
  // A machine of its own process may take the process's TCP server, UDP
  // endpoint, peer addresses and session object (`processWide`), which the
  // game's command transport carries its records on once the room started.
  RoomPeerMachine(uint32_t mode, std::string name, bool processWide = false);
  ~RoomPeerMachine();
  RoomPeerMachine(const RoomPeerMachine&) = delete;
  RoomPeerMachine& operator=(const RoomPeerMachine&) = delete;

  // The map the host's room offers: "Maps\NAME" of the game folder, it and
  // the room (game type 0, the map's players) described as Create Game
  // describes them; the room then checks and downloads maps as the room
  // window does. False when it is no map.
  bool HostMap(const std::string& name);
  // Opens a room of `slots` slots (two groups, halves), or the room HostMap
  // described, and prepares its carrier.
  bool Host(const RoomNetSettings& settings, uint32_t slots, uint32_t version = 1);
  // Internet modes: connects to the host; the join request goes when the
  // connection stands, the session is prepared when the room's description came.
  bool Join(const RoomNetSettings& settings, const std::string& hostAddress, uint32_t port, uint32_t version = 1);
  // Local network: hosts a session, or joins the one at the host's discovery port.
  bool HostSession(uint32_t slots, uint32_t version = 1);
  bool JoinSession(uint16_t discoveryPort, uint32_t version = 1);
  uint16_t DiscoveryPort();

  // One turn of the machine's loop after the window messages: what the
  // session object holds, the inbox into the room, the joiner's next join
  // step, the handshake's tick every 300 ms of `nowMs`, and the host's start
  // block once everyone reached everyone.
  void Poll(uint32_t now);
  // Host: closes the room, sends the address book and starts the handshake.
  void Start();
  // The room's own chat input.
  void Chat(const std::string& text) { session.ChatSend(text, 0, name, 0xC8C800, 0xC8C8C8); }

  void Log(const std::string& line);
  std::function<void(const std::string&)> onLog;  // each line as it is logged
  std::vector<std::string> log;

  const uint32_t mode;
  const std::string name;
  RoomNetSettings settings;
  PlayerRecord header{};
  // Owned, or the process's (nothing deleted then).
  template <typename T>
  using Part = std::unique_ptr<T, void (*)(T*)>;
  const bool processWide;
  Part<TcpServer> tcp;
  Part<UdpEndpoint> endpoint;
  Part<NetPlayState> netPlay;
  plat::sockaddr_in ownPeers[ROOM_SLOT_COUNT] = {};
  plat::sockaddr_in* const peers;
  RoomEndpointUdp udp{*endpoint, peers};
  RoomInbox inbox;
  std::atomic<bool> seated{false};
  RoomPeerView view{*this};
  RoomModel room;
  RoomSessionCarrier carrier;
  RoomReachability reach{room, udp};
  plat::HWND window = 0;
  RoomSession session;
  MapDownload download{room};
  bool downloads = false;  // the map check and download run (HostMap, or a joiner told so)
  MapInfo hostMap{};
  RoomInfo hostRoom{};
  uint32_t nowMs = 0;      // of the last Poll
  bool settingsSent = false;
  bool asksSeat = true;  // false: a joiner that passed the checks never asks for its seat

 private:
  enum class Joining { kNone, kConnecting, kAsked, kDone } joining_ = Joining::kNone;
  uint32_t version_ = 1;
  uint32_t lastTick_ = 0;
  bool ticking_ = false;
  void DrainSession();
};

// The room's window messages for every machine's window.
plat::LRESULT RoomPeerWindowProc(plat::HWND window, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
