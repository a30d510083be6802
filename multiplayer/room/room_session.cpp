// The session's set-up and end, opening and closing the room to joiners, the
// chat input and leaving the room.
#include "multiplayer/room/room_session.h"

#include <cstring>
#include <vector>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/room/net_outer_calls.h"
#include "multiplayer/room/net_window_openers.h"
#include "multiplayer/skin/menu_text_table.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/net/sock_services.h"
#include "w95_lib/net/tcp_server.h"
#include "w95_lib/net/udp_endpoint.h"
#include "w95_lib/text/line_fill.h"

RoomNetSettings gRoomNetSettings;

namespace {

constexpr uint32_t kSendGuaranteed = 1;
constexpr uint32_t kBoxColour = 0x00FAFAFA;
constexpr uint32_t kOwnNameColour = 0x0014C814, kOwnTextColour = 0x00C8C8C8;  // (20, 200, 20), (200, 200, 200)
constexpr uint32_t kStatsNameColour = 0x00C8C800, kStatsTextColour = 0x00C8C8C8;
constexpr uint32_t kChatInputMax = 256;
constexpr uint32_t kTcpEvents = plat::FD_READ | plat::FD_WRITE | plat::FD_CONNECT | plat::FD_CLOSE;
// The size the session description had where these boxes were written.
constexpr uint32_t kDescriptionSizeShown = 80;

// Request 42: a chat line without its leading word, after the lobby's header.
std::string LobbyChatRequest(std::span<const uint8_t> line) {
  // The line must hold at least its four-byte kind, or the length would wrap. Both callers pass a
  // line that ChatLineBuild made.
  const std::string_view body(reinterpret_cast<const char*>(line.data()) + 4, line.size() - 4);
  return LobbyPacketWriter(kLobbyChatRequestType, kLobbyKindChat).Bytes(body).Finish();
}

bool LobbySendBytes(const std::string& packet) {
  return gNetOuterCalls.LobbySend({reinterpret_cast<const uint8_t*>(packet.data()), packet.size()});
}

// The record is copied into a real sockaddr_in because raw bytes need not be aligned for one.
// inet_ntoa reuses its buffer, so the result is returned as a string of its own.
std::string Dotted(const uint8_t record[16]) {
  plat::sockaddr_in a;
  std::memcpy(&a, record, 16);
  return plat::inet_ntoa(a.sin_addr);
}

// The port is stored in network byte order; the result is in the machine's own.
uint32_t PortOf(const uint8_t record[16]) {
  plat::sockaddr_in a;
  std::memcpy(&a, record, 16);
  return plat::ntohs(a.sin_port);
}

// Clearing the field first leaves a closing zero and no old bytes behind. A longer text is cut: a
// field of 16 takes at most 15 characters. The size must be at least 1.
void PutText(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(size - 1, text.size()));
}

// The server's dotted address: as given, else by name; empty when neither.
std::string ServerAddress(const std::string& server) {
  // inet_addr gives INADDR_NONE for text that is not a dotted address, and such text is then
  // looked up as a host name.
  if (plat::inet_addr(server.c_str()) != plat::INADDR_NONE) return server;
  plat::HostEntry host;
  if (!plat::GetHostByName(server.c_str(), &host) || host.addresses.empty()) return {};
  return plat::inet_ntoa(host.addresses.front());
}

// Null for other codes, and SetJoinable then shows no box with a name.
const char* ErrorName(plat::HRESULT r) {
  switch (r) {
    case plat::DPERR_BUFFERTOOSMALL: return "DPERR_BUFFERTOOSMALL";
    case plat::DPERR_INVALIDOBJECT: return "DPERR_INVALIDOBJECT";
    case plat::DPERR_INVALIDPARAMS: return "DPERR_INVALIDPARAMS";
    case plat::DPERR_NOCONNECTION: return "DPERR_NOCONNECTION";
    default: return nullptr;
  }
}

}  // namespace

// --- the handshake's endpoint ----------------------------------------------

bool RoomEndpointUdp::SendTo(const uint8_t* data, uint32_t size, const std::string& address, uint32_t port) {
  plat::sockaddr_in to;
  UdpMakeAddress(&to, address.c_str(), static_cast<uint16_t>(port));
  return UdpSendTo(endpoint_, size, data, &to);
}

// Has three outcomes: true with a datagram, false with `error` unset when nothing is waiting, and
// false with `error` set when receiving failed.
bool RoomEndpointUdp::Next(Datagram& out, bool& error) {
  error = false;
  const int32_t n = UdpReceive(endpoint_);
  if (n < 0) error = true;
  if (n <= 0) return false;
  // The bytes are copied out before UdpConsume below empties the endpoint's buffer for the next
  // datagram.
  out.bytes.assign(endpoint_.buffer, endpoint_.buffer + endpoint_.fill);
  out.address = plat::inet_ntoa(endpoint_.sender.sin_addr);
  out.port = plat::ntohs(endpoint_.sender.sin_port);
  UdpConsume(endpoint_, endpoint_.fill);
  return true;
}

void RoomEndpointUdp::SetPeer(uint32_t slot, const std::string& address, uint32_t port) {
  // A slot outside the room is ignored, which keeps the write inside peers_.
  if (slot < ROOM_SLOT_COUNT) UdpMakeAddress(&peers_[slot], address.c_str(), static_cast<uint16_t>(port));
}

// --- set-up and end --------------------------------------------------------

bool RoomSession::Setup(const RoomNetSettings& settings, PlayerRecord& header) {
  RoomModel& room = p_.room;
  if (RoomModeTcp(room.mode)) {
    const std::string own = settings.ownAddress.empty() ? "0.0.0.0" : settings.ownAddress;
    if (UdpOpen(p_.endpoint, own.c_str(), static_cast<uint16_t>(settings.udpPort)) == plat::INVALID_SOCKET) {
      room.View().Box(kBoxColour, MenuText(ROOM_TEXT_UDP_PORT));
      // Leave does the whole clean-up and moves on to the next window, so a caller that gets false
      // must not leave the room again.
      Leave(ROOM_LEFT_NETWORK);
      return false;
    }
    // Both arrays hold a sockaddr_in as raw bytes: the address this socket has here, and the one
    // the server sees it under.
    uint8_t local[16], seen[16];
    std::memcpy(local, &p_.endpoint.address, 16);
    const std::string server = ServerAddress(settings.lobbyAddress);
    bool answered = false;
    if (server.empty()) {
      // Without a server to ask, the local address also stands as the seen one.
      std::memcpy(seen, local, 16);
    } else {
      answered = RoomAddressQuery(p_.udp, server, settings.addressPort, local, seen);
    }
    plat::sockaddr_in seenAddress;
    std::memcpy(&seenAddress, seen, 16);
    // Only an address that came from the server is tested. The local one may well be private, and
    // that alone does not end the set-up.
    if (answered && SockIsPrivateAddress(seenAddress.sin_addr)) {
      room.View().Box(kBoxColour, MenuText(ROOM_TEXT_PRIVATE_ADDRESS));
      Leave(ROOM_LEFT_NETWORK);
      return false;
    }
    PutText(room.localAddress, sizeof room.localAddress, own);
    // The port is read from the opened endpoint's address and turned to the machine's byte order.
    room.localPort = PortOf(local);
    PutText(room.seenAddress, sizeof room.seenAddress, Dotted(seen));
    room.seenPort = PortOf(seen);

    TcpServer& tcp = p_.tcp;
    if (room.Host()) {
      if (!TcpServerListen(tcp, static_cast<uint16_t>(settings.roomPort), p_.window, ROOM_WM_LISTEN)) {
        room.View().Box(kBoxColour, MenuText(ROOM_TEXT_UDP_PORT));
        Leave(ROOM_LEFT_NETWORK);
        return false;
      }
      // In the TCP modes a socket number serves as the connection id; the host uses its listening
      // socket for both ids.
      room.ownId = room.hostId = tcp.listenSocket;
    } else {
      plat::SOCKET connection = plat::INVALID_SOCKET;
      // A joiner has already connected by now, and the first slot in use is taken as that
      // connection.
      for (const TcpServerSlot& slot : tcp.slots)
        if (slot.used) {
          connection = slot.socket;
          break;
        }
      room.ownId = room.hostId = connection;
      // The connection's notifications come to the room window now; the
      // first FD_WRITE there sends the seat request.
      pendingSeatRequest = true;
      // A new WSAAsyncSelect replaces the socket's earlier window and events, so the full set is
      // named again. A socket that can already be written to gets a fresh FD_WRITE, which is why
      // pendingSeatRequest is set before this call.
      plat::WSAAsyncSelect(connection, p_.window, ROOM_WM_TCP, kTcpEvents);
    }
  } else if (RoomModeDirectPlay(room.mode)) {
    plat::DPSESSIONDESC2 desc;
    NetPlayState* state = p_.netPlay;
    // A joiner learns the host's id from dwUser4 of the session description; a host overwrites it
    // with its own id two lines further down.
    if (state != nullptr && NetPlaySessionDesc(*state, &desc)) room.hostId = desc.dwUser4;
    // Without a DirectPlay state the id is 0, which the player records read as no connected
    // player.
    room.ownId = state != nullptr ? state->localPlayer.load() : 0;
    if (room.Host()) room.hostId = room.ownId;
  }
  // The id goes into the caller's record before that record is copied to the room and, on the
  // host, to its own slot, so the copies all carry it.
  header.connectionId = room.ownId;
  room.self = header;
  if (room.Host()) room.players[room.ownSlot].record = header;
  p_.seated = room.seated;
  return true;
}

void RoomSession::Close() {
  RoomModel& room = p_.room;
  TcpServer& tcp = p_.tcp;
  // At most one branch runs, chosen by the room's mode; a local room has no connection to end
  // here.
  if (RoomModeLobby(room.mode)) {
    TcpServerShutdown(tcp);
    LobbySendBytes(LobbyBuildLeaveRoom(gNetOuterCalls.CountryName()));
  } else if (room.mode == 1) {
    TcpServerShutdown(tcp);
    gNetOuterCalls.LobbyTargetClear();
  } else if (RoomModeDirectPlay(room.mode)) {
    gNetOuterCalls.LobbyTargetClear();
    // Tells the other players to drop this one's slot, so it has to run while the session is still
    // there.
    room.SendValue(ROOM_MSG_REMOVE, room.ownSlot);
  }
  if (!room.Host()) gNetOuterCalls.MapDownloadDiscard();
}

// Takes the player out of the seat, closes the connection by mode, then opens the window the
// player came from. Setup also calls it when the network cannot be set up.
void RoomSession::Leave(uint32_t reason) {
  RoomModel& room = p_.room;
  // Seat and countdown are cleared before Close, so the room no longer counts as occupied while
  // its connection is taken down.
  room.seated = false;
  p_.seated = false;
  room.countdown = false;
  gNetOuterCalls.FrontEndResult(2);
  Close();
  room.left = true;
  if (room.mode == 1) {
    gNetOuterCalls.RoomWindowDestroy();
    // A game started from the command line has no menu to go back to, so it writes its result
    // instead. `reason` is used on this path only.
    if (gNetOuterCalls.LaunchedFromCommandLine()) {
      gNetOuterCalls.ResumeGameFromLaunch();
      gNetOuterCalls.WriteGameResult(2, reason);
    } else {
      // The window is opened before the box is shown, because the box takes that window as its
      // argument.
      gNetWindowOpeners.PeerToPeer();
      gNetOuterCalls.RoomLeftBoxShow(gNetOuterCalls.PeerWindow());
    }
  } else if (RoomModeDirectPlay(room.mode)) {
    gNetOuterCalls.RoomWindowDestroy();
    gNetWindowOpeners.LanList();
    gNetOuterCalls.RoomLeftBoxShow(gNetOuterCalls.LanListWindow());
  } else if (room.mode == ROOM_MODE_LOCAL) {
    // A local room goes straight back to the Create Game window, without a box about having left.
    gNetOuterCalls.RoomWindowDestroy();
    gNetWindowOpeners.CreateGame();
  }
  // Modes 0 and 2: the room closes when the lobby answers the leave.
}

// --- joinable --------------------------------------------------------------

plat::HRESULT RoomSessionDescReadOnce(NetPlayState* state, void* data, uint32_t* size) {
  // Holding the shared pointer keeps the DirectPlay object alive for the length of the call.
  const std::shared_ptr<plat::DirectPlay> dp = state ? NetPlayObject(state) : nullptr;
  if (!dp) return plat::DPERR_INVALIDOBJECT;
  return dp->GetSessionDesc(data, size);
}

int32_t RoomSession::CloseToJoiners() { return SetJoinable(false); }
int32_t RoomSession::OpenToJoiners() { return SetJoinable(true); }

// Sets the room's own flag in every mode. A DirectPlay session must also be told: its description
// is read, the join flag and player limit are changed, and it is written back. Returns 0 in other
// modes and on success, else the failing code.
int32_t RoomSession::SetJoinable(bool open) {
  RoomModel& room = p_.room;
  room.joinable = open;
  if (!RoomModeDirectPlay(room.mode)) return 0;
  RoomView& view = room.View();
  const char* readFailed = open ? "Game start cancel error(1) - Now other player not joinable." : "Game start error(1)";
  const char* writeFailed = open ? "Game start cancel error(2) - Now other player not joinable." : "Game start error(2)";
  // Shows the message, then the error's name if it has one, then the two sizes if the buffer was
  // too small, and hands the code back so that callers can return it directly.
  const auto fail = [&](plat::HRESULT r, const char* text, const char* sizes, uint32_t size) {
    view.Box(kBoxColour, text);
    if (const char* name = ErrorName(r)) {
      view.Box(kBoxColour, name);
      if (r == plat::DPERR_BUFFERTOOSMALL)
        view.Box(kBoxColour, FillLine(sizes, {kDescriptionSizeShown, size}));
    }
    return r;
  };
  uint32_t size = 0;
  // A null buffer only asks for the size, so DPERR_BUFFERTOOSMALL is the expected answer and not a
  // failure.
  plat::HRESULT r = sessionDescRead(p_.netPlay, nullptr, &size);
  if (r != plat::DPERR_BUFFERTOOSMALL && r != plat::DP_OK) return fail(r, readFailed, "DPSD2=%d,  BFS=%d", size);
  // Never smaller than the fixed structure, even if the reported size is 0, so the copy into
  // `desc` below stays inside the buffer.
  std::vector<uint8_t> buffer(std::max<uint32_t>(size, sizeof(plat::DPSESSIONDESC2)));
  size = static_cast<uint32_t>(buffer.size());
  r = sessionDescRead(p_.netPlay, buffer.data(), &size);
  if (r != plat::DP_OK) return fail(r, readFailed, "DPSD2=%d,  BFS=%d", size);
  const std::shared_ptr<plat::DirectPlay> dp = p_.netPlay ? NetPlayObject(p_.netPlay) : nullptr;
  if (!dp) return fail(plat::DPERR_INVALIDOBJECT, writeFailed, "", 0);
  plat::DPSESSIONDESC2 desc;
  // DirectPlay places the texts that the description points to in the same buffer, so `buffer` has
  // to live until SetSessionDesc has returned.
  std::memcpy(&desc, buffer.data(), sizeof desc);
  desc.dwMaxPlayers = room.info.slotCount;
  // Only the join flag is changed; the session's other flags go back as they were read.
  desc.dwFlags = open ? desc.dwFlags & ~plat::DPSESSION_JOINDISABLED : desc.dwFlags | plat::DPSESSION_JOINDISABLED;
  r = dp->SetSessionDesc(desc, 0);
  if (r != plat::DP_OK) return fail(r, writeFailed, "DPSD2=%d, BFS=%d", size);
  return r;
}

// --- chat input ------------------------------------------------------------

void RoomSession::ChatSend(std::string_view text, uint32_t to, std::string_view name, uint32_t nameColour,
                           uint32_t textColour) {
  // Longer input is cut to its first 256 bytes, and empty input sends nothing.
  text = text.substr(0, std::min<size_t>(text.size(), kChatInputMax));
  if (text.empty()) return;
  RoomModel& room = p_.room;
  const std::string shownName = FillLine("%s> ", {name});
  const auto line = ChatLineBuild(nameColour, shownName, textColour, text);
  // A line that cannot be built is dropped whole, without the local echo.
  if (!line) return;
  // Outside a local room, text that starts with a slash, such as "/stats Bob", goes to the lobby
  // instead of to `to`.
  if (text.front() == '/' && room.mode != ROOM_MODE_LOCAL) {
    LobbySendBytes(LobbyChatRequest(*line));
  } else {
    room.SendRaw(to, kSendGuaranteed, line->data(), static_cast<uint32_t>(line->size()));
  }
  // The sender's own copy is built again in fixed colours and posted to this room on both paths,
  // so a slash command is echoed too.
  if (const auto own = ChatLineBuild(kOwnNameColour, shownName, kOwnTextColour, text)) Post(ROOM_POST_CHAT, 0, *own);
}

// Sends the same request as typing "/stats Bob" in the chat, but only in the lobby modes and
// without an echo in the player's own chat.
void RoomSession::StatsRequest(std::string_view ownName, std::string_view player) {
  if (!RoomModeLobby(p_.room.mode)) return;
  const auto line = ChatLineBuild(kStatsNameColour, FillLine("%s> ", {ownName}), kStatsTextColour,
                                  FillLine("/stats %s", {player}));
  if (line) LobbySendBytes(LobbyChatRequest(*line));
}
