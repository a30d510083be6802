/*
 * Plays one participant of a multiplayer room, host or joiner, by wiring a TCP server, UDP
 * endpoint, session object, room model and session together around a window for socket
 * notifications. Host, HostSession, Join or JoinSession opens the room; after that the owner keeps
 * pumping window messages and calling Poll. Poll moves received data into the room, carries a join
 * through its stages and ticks the handshake. The room answers through the view, which logs what
 * it is told and hands map and handshake hooks on to the machine's download and reachability
 * parts.
 */
#include "multiplayer/room/netpeer/room_peer_machine.h"

#include <cstdio>
#include <cstring>
#include <chrono>
#include <map>
#include <thread>

#include "multiplayer/room/create_game_rules.h"
#include "multiplayer/room/map_info_reader.h"
#include "multiplayer/room/room_lan_host.h"
#include "multiplayer/room/room_messages.h"
#include "multiplayer/room/tests/room_test_room.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace {

constexpr const char* kWindowClass = "RoomPeerMachine";

// Finds the machine for a window, since the window procedure is given no more than the handle. The
// constructor adds the entry and the destructor removes it.
std::map<plat::HWND, RoomPeerMachine*>& Machines() {
  static std::map<plat::HWND, RoomPeerMachine*> machines;
  return machines;
}

// Runs in the constructor's initialiser list, before the window is in Machines(), so messages sent
// during creation end in DefWindowProc.
plat::HWND MakeWindow() {
  plat::WNDCLASS wc;
  wc.lpfnWndProc = RoomPeerWindowProc;
  wc.lpszClassName = kWindowClass;
  plat::RegisterClass(wc);  // a second registration changes nothing
  return plat::CreateWindowEx(0, kWindowClass, "", plat::WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
}

// Turns a chat record into "name|text". Byte 7 holds the name's length n, the name starts at 8,
// byte 11 + n holds the text's length and the text starts at 12 + n. With n = 4 the name fills
// bytes 8 to 11, the text length is byte 15 and the text begins at 16. A record too short for this
// gives an empty string.
std::string ChatText(std::span<const uint8_t> line) {
  if (line.size() < 12) return {};
  const size_t n = line[7];
  if (line.size() < 12 + n) return {};
  const size_t m = line[11 + n];
  auto part = [&](size_t at, size_t len) {
    // The text's length comes from the record, so it is cut to the bytes present. The subtraction
    // cannot wrap, because 12 + n was checked against the size above.
    std::string s(reinterpret_cast<const char*>(line.data()) + at, std::min(len, line.size() - at));
    return std::string(s.c_str());  // up to its NUL
  };
  return part(8, n) + "|" + part(12 + n, m);
}

}  // namespace

// --- the view ----------------------------------------------------------------

void RoomPeerView::TribeSelect(uint32_t slot, uint32_t tribe) {
  m_.Log("tribe " + std::to_string(slot) + " " + std::to_string(tribe));
}
void RoomPeerView::Box(uint32_t, const std::string& text) {
  boxes.push_back(text);
  m_.Log("box " + text);
}
void RoomPeerView::ChatLine(std::span<const uint8_t> line) {
  chat.push_back(ChatText(line));
  m_.Log("chat " + chat.back());
}
void RoomPeerView::CountdownStart() {
  ++countdowns;
  m_.Log("countdown");
}
void RoomPeerView::Leave() {
  m_.Log("leave");
  m_.download.Leave();
  m_.session.Leave();
}
bool RoomPeerView::MapCheckBegin() {
  if (!m_.downloads) return true;
  // The time is that of the last Poll, so a host opened before its first Poll begins at 0.
  const bool begun = m_.download.Begin(m_.nowMs);
  m_.Log(begun ? "map " + m_.download.Path() : "map check failed");
  return begun;
}
void RoomPeerView::MapChunk(uint32_t offset, std::span<const uint8_t> bytes) {
  if (!m_.downloads) return;
  m_.download.OnChunk(offset, bytes, m_.nowMs);
  if (m_.download.State() == MapDownloadState::kPresent) m_.Log("map complete");
}
void RoomPeerView::MapProgress(uint32_t slot, uint32_t percent) {
  m_.Log("progress " + std::to_string(slot) + " " + std::to_string(percent));
}
void RoomPeerView::MapNext(uint32_t slot, uint32_t offset) {
  if (!m_.downloads) return;
  // Signed, so that an offset of 0xFFFFFFFF is logged as -1.
  m_.Log("next " + std::to_string(slot) + " " + std::to_string(static_cast<int32_t>(offset)));
  // Stays 0 when there is no DirectPlay object or it refuses its capabilities; OnNext is still
  // called then.
  uint32_t caps = 0;
  plat::DPCAPS dpCaps;
  if (const auto dp = NetPlayObject(m_.netPlay.get()); dp && dp->GetCaps(&dpCaps, 0) == plat::DP_OK)
    caps = dpCaps.dwMaxBufferSize;
  m_.download.OnNext(slot, offset, caps);
}
void RoomPeerView::HandshakeStart() {
  m_.Log("handshake");
  m_.reach.Start();
}
void RoomPeerView::HandshakeStop() { m_.reach.Stop(); }
void RoomPeerView::HandshakeAsk(uint32_t from, uint32_t) { m_.reach.Probe(from); }
void RoomPeerView::HandshakeDone(uint32_t slot) { m_.reach.Done(slot); }

// --- the machine -------------------------------------------------------------

namespace {

// The deleter is chosen at run time: a borrowed object gets one that does nothing, an own object
// is deleted with the machine.
template <typename T>
RoomPeerMachine::Part<T> MachinePart(bool processWide, T& shared) {
  if (processWide) return {&shared, [](T*) {}};
  return {new T(), [](T* p) { delete p; }};
}

}  // namespace

// Members are built in the order the class declares them, not the order of this list. The room
// therefore receives a reference to a carrier that does not exist yet and may only keep it, while
// the session comes after the window and the parts it is given.
RoomPeerMachine::RoomPeerMachine(uint32_t m, std::string n, bool shared)
    : mode(m),
      name(std::move(n)),
      processWide(shared),
      tcp(MachinePart(shared, gTcpServer)),
      endpoint(MachinePart(shared, gUdpEndpoint)),
      netPlay(MachinePart(shared, gNetPlayState)),
      peers(shared ? UdpPeerAddresses : ownPeers),
      room(carrier, view),
      carrier(*tcp, netPlay.get(), room),
      window(MakeWindow()),
      session(RoomSessionParts{room, *tcp, netPlay.get(), *endpoint, udp, inbox, seated, window}) {
  Machines()[window] = this;
  std::memcpy(header.magic, ROOM_MAGIC, 4);
  header.netMode = mode;
  header.rankA = header.rankB = -1;
  // Stops one byte short of the field, so a longer name is cut and the last byte keeps its value
  // from header{}.
  std::strncpy(header.name, name.c_str(), sizeof header.name - 1);
  room.mode = mode;
}

// Unregisters first, so a socket notification arriving during the shutdown no longer reaches the
// session. The process's own TCP server and UDP endpoint are shut down here too; borrowing them
// only spares them the delete.
RoomPeerMachine::~RoomPeerMachine() {
  Machines().erase(window);
  TcpServerShutdown(*tcp);
  UdpShutdown(*endpoint);
  if (RoomModeDirectPlay(mode)) {
    NetPlayDestroyPlayer(netPlay.get());
    NetPlayRelease(netPlay.get());
  }
  plat::DestroyWindow(window);
}

void RoomPeerMachine::Log(const std::string& line) {
  log.push_back(line);
  if (onLog) onLog(line);
}

// With a map from HostMap, `slots` is ignored in favour of that map's room. Both seated flags are
// set only after the map check and the session's setup have succeeded.
bool RoomPeerMachine::Host(const RoomNetSettings& s, uint32_t slots, uint32_t version) {
  settings = s;
  version_ = version;
  header.version = version;
  room.OpenAsHost(mode, 0, version, header, downloads ? hostRoom : RoomTestInfo(slots),
                  downloads ? hostMap : RoomTestMap(slots));
  if (downloads && !view.MapCheckBegin()) return false;
  if (!session.Setup(settings, header)) return false;
  seated = room.seated = true;
  Log("hosting");
  return true;
}

// True means only that the connection attempt was started; Poll does the rest once the connection
// stands.
bool RoomPeerMachine::Join(const RoomNetSettings& s, const std::string& hostAddress, uint32_t port, uint32_t version) {
  settings = s;
  version_ = version;
  header.version = version;
  if (!TcpServerInit(*tcp)) return false;
  plat::SOCKET socket;
  if (!TcpConnect(*tcp, &socket, hostAddress.c_str(), static_cast<uint16_t>(port), window, ROOM_WM_TCP)) return false;
  joining_ = Joining::kConnecting;
  return true;
}

bool RoomPeerMachine::HostSession(uint32_t slots, uint32_t version) {
  const auto address = plat::MakeConnectionAddress(plat::DPSPGUID_IPX, "127.0.0.1", 0);
  if (NetPlayInitConnection(address.data(), static_cast<uint32_t>(address.size()), netPlay.get()) != plat::DP_OK)
    return false;
  // Described as the game describes its rooms, so that the game's own list
  // shows it, with a map description the list can read.
  plat::DPSESSIONDESC2 desc = RoomLanSessionDesc("room", nullptr, downloads ? hostRoom.slotCount : slots, version);
  // A copy, so the title and host name written below leave hostMap as it was.
  MapInfo map = hostMap;
  if (!downloads) {
    // Nine bytes: eight letters and the terminating NUL.
    std::memcpy(map.head.title, "Loopback", 9);
    map.head.width = map.head.height = 64;
    map.head.playerCount = static_cast<uint8_t>(slots);
  }
  std::snprintf(map.hostName, sizeof map.hostName, "%s", name.c_str());
  if (NetPlayHostSession(&desc, name.c_str(), &map, sizeof map, 0, netPlay.get()) != plat::DP_OK) return false;
  netPlay->host = 1;
  return Host(settings, slots, version);
}

uint16_t RoomPeerMachine::DiscoveryPort() {
  const auto dp = NetPlayObject(netPlay.get());
  return dp ? dp->DiscoveryPort() : 0;
}

// Blocks while it looks for the session, up to 200 tries 20 ms apart, about 4 seconds. There is no
// connection to wait for afterwards, so the join goes straight to kAsked.
bool RoomPeerMachine::JoinSession(uint16_t discoveryPort, uint32_t version) {
  version_ = version;
  header.version = version;
  const auto address = plat::MakeConnectionAddress(plat::DPSPGUID_IPX, "127.0.0.1", discoveryPort);
  if (NetPlayInitConnection(address.data(), static_cast<uint32_t>(address.size()), netPlay.get()) != plat::DP_OK)
    return false;
  for (int tries = 0; tries < 200; ++tries) {
    if (NetPlayEnumSessions(nullptr, netPlay.get()) == plat::DP_OK && !gNetSessionList.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (gNetSessionList.empty()) return false;
  // Takes the first session listed, as a copy independent of the global list.
  const NetSessionNode node = gNetSessionList.front();
  if (NetPlayJoinSession(&node, nullptr, name.c_str(), nullptr, 0, 0, netPlay.get()) != plat::DP_OK) return false;
  plat::DPSESSIONDESC2 desc;
  if (!NetPlaySessionDesc(*netPlay, &desc)) return false;
  room.OpenAsJoiner(mode, netPlay->localPlayer.load(), desc.dwUser4, version, header);
  room.SendJoinRequest(desc.dwUser4, name, "");
  joining_ = Joining::kAsked;
  return true;
}

// Call it before Host or HostSession, which read the descriptions stored here. A failed read
// changes nothing in the machine.
bool RoomPeerMachine::HostMap(const std::string& mapName) {
  MapFileInfo file;
  MapFileInfoInit(file);
  MapInfoSetup setup;
  if (!ReadMapInfo(file, "Maps\\" + mapName, &setup)) return false;
  hostMap = MapInfoBuild(file, "Maps", {0, 0, name, "9:00 PM"});
  hostRoom = RoomInfoBuild(hostMap, "room", "", mode, 10, setup);
  downloads = true;
  return true;
}

void RoomPeerMachine::DrainSession() {
  const auto dp = NetPlayObject(netPlay.get());
  if (!dp) return;
  std::vector<uint8_t> buffer(plat::kDpMaxMessageSize);
  for (;;) {
    plat::DPID from = 0, to = 0;
    // Reset on each pass, because Receive replaces it with the length of the message it delivered.
    uint32_t size = static_cast<uint32_t>(buffer.size());
    if (dp->Receive(&from, &to, 0, buffer.data(), &size) != plat::DP_OK) return;
    RoomReceiveTo(inbox, seated, netPlay.get(), buffer.data(), size, from);
  }
}

void RoomPeerMachine::Poll(uint32_t now) {
  nowMs = now;
  // Comes before Deliver, so what was received this turn also reaches the room this turn.
  if (RoomModeDirectPlay(mode)) DrainSession();
  if (joining_ == Joining::kConnecting && tcp->clientCount == 1) {
    // The one connection may sit in either of the first two slots.
    const plat::SOCKET connection = tcp->slots[0].used ? tcp->slots[0].socket : tcp->slots[1].socket;
    room.OpenAsJoiner(mode, connection, connection, version_, header);
    room.SendJoinRequest(connection, name, "");
    joining_ = Joining::kAsked;
  }
  session.Deliver();
  // A nonzero slot count shows that the room's description has arrived. The state moves on before
  // Setup, so a failed setup is not tried again.
  if (joining_ == Joining::kAsked && room.info.slotCount != 0 && !room.left) {
    joining_ = Joining::kDone;
    if (session.Setup(settings, header)) {
      Log("in the room");
      // Over TCP the seat request waits for the connection's FD_WRITE.
      if (!asksSeat) {
        session.pendingSeatRequest = false;
      } else if (RoomModeDirectPlay(mode)) {
        room.SendSeatRequest();
      }
    }
  }
  if (reach.running) {
    // The first Poll of a running handshake only notes the time. Started at 1000, the first step
    // comes at the first Poll from 1300 on; if that is 1450, the next is due at 1750, so late
    // polls cause no burst of steps.
    if (!ticking_) {
      ticking_ = true;
      lastTick_ = nowMs;
    }
    if (nowMs - lastTick_ >= ROOM_HANDSHAKE_PERIOD_MS) {
      lastTick_ = nowMs;
      reach.Step();
    }
  } else {
    ticking_ = false;
  }
  // The flag makes this happen once per machine, even though `complete` is looked at on every
  // Poll.
  if (room.Host() && reach.complete && !settingsSent) {
    settingsSent = true;
    room.SendSettings(room.settings);
  }
}

// The joiners are shut out and the address book is sent before the handshake begins. Poll must
// keep running afterwards, as it does the stepping.
void RoomPeerMachine::Start() {
  session.CloseToJoiners();
  RoomSendAddressBook(room);
  view.HandshakeStart();
}

// wParam carries the socket and lParam the event and error, as Winsock posts them. Windows without
// a machine and all other messages get the default handling.
plat::LRESULT RoomPeerWindowProc(plat::HWND window, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) {
  const auto it = Machines().find(window);
  if (it != Machines().end()) {
    RoomSession& session = it->second->session;
    const auto socket = static_cast<plat::SOCKET>(wParam);
    if (message == ROOM_WM_LISTEN) {
      session.ListenNotify(socket, plat::WSAGETSELECTEVENT(lParam));
      return 0;
    }
    if (message == ROOM_WM_TCP) {
      session.TcpNotify(socket, plat::WSAGETSELECTEVENT(lParam), plat::WSAGETSELECTERROR(lParam));
      return 0;
    }
  }
  return plat::DefWindowProc(window, message, wParam, lParam);
}
