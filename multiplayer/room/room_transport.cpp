// The session's receive paths: the listening socket, the room's TCP
// connections, the lobby connection, and the inbox drained into the room.
#include <cstring>

#include "multiplayer/room/net_outer_calls.h"
#include "multiplayer/room/net_window_openers.h"
#include "multiplayer/room/room_session.h"
#include "multiplayer/room/room_stream.h"
#include "multiplayer/skin/menu_text_table.h"
#include "w95_lib/net/tcp_server.h"

namespace {

constexpr uint32_t kHostGoneColour = 0x001414FA;
constexpr uint32_t kLobbyLostColour = 0x00FAFAFA;
constexpr uint32_t kLobbyRoomLeft = 34;  // the lobby's answer to the room's leave request

bool HasSlot(const TcpServer& tcp, plat::SOCKET socket) {
  for (const TcpServerSlot& slot : tcp.slots)
    if (slot.used && slot.socket == socket) return true;
  return false;
}

}  // namespace

RoomSession* gRoomSession = nullptr;

void RoomSession::Post(uint32_t message, uint32_t sender, std::span<const uint8_t> bytes) {
  p_.inbox.Post({message, sender, std::vector<uint8_t>(bytes.begin(), bytes.end())});
}

void RoomSession::Deliver() {
  for (RoomPost& post : p_.inbox.Drain()) {
    // A line with no sender is this machine's own or the lobby's: shown as it is.
    if (post.message == ROOM_POST_CHAT && post.sender == 0) {
      p_.room.View().ChatLine(post.bytes);
    } else {
      p_.room.Dispatch(post.sender, post.bytes);
    }
    p_.seated = p_.room.seated;
  }
}

void RoomSession::ListenNotify(plat::SOCKET, uint32_t event) {
  if (event == plat::FD_ACCEPT) TcpServerAccept(p_.tcp, p_.window, ROOM_WM_TCP);
}

void RoomSession::TcpNotify(plat::SOCKET socket, uint32_t event, uint32_t error) {
  TcpServer& tcp = p_.tcp;
  switch (event) {
    case plat::FD_READ:
      ReadConnection(socket);
      break;
    case plat::FD_WRITE:
      TcpServerSend(tcp, 0, nullptr, socket);  // what the socket would not take before
      if (pendingSeatRequest) {
        pendingSeatRequest = false;
        p_.room.SendSeatRequest();
      }
      break;
    case plat::FD_CONNECT:
      if (error != 0) {
        plat::closesocket(socket);
        break;
      }
      TcpServerAddClient(tcp, socket);
      break;
    case plat::FD_CLOSE:
      ConnectionClosed(socket);
      break;
    default:
      break;
  }
}

void RoomSession::ReadConnection(plat::SOCKET socket) {
  TcpServer& tcp = p_.tcp;
  const bool known = HasSlot(tcp, socket);
  TcpServerSlot* slot = TcpServerReceive(tcp, socket);
  if (slot == nullptr) {
    if (known) ConnectionClosed(socket);  // the read failed and closed it
    return;
  }
  for (;;) {
    const RoomStreamCut cut = RoomStreamNext({slot->receiveBuffer, slot->received});
    if (cut.status == RoomStreamCut::kWait) return;
    if (cut.status == RoomStreamCut::kClose) {
      // Bytes no peer of the room sends: the stream cannot be cut any further.
      ConnectionClosed(socket);
      return;
    }
    Post(cut.status == RoomStreamCut::kChat ? ROOM_POST_CHAT : ROOM_POST_MESSAGE, socket,
         {slot->receiveBuffer, cut.size});
    TcpServerConsume(slot, cut.size);
  }
}

void RoomSession::ConnectionClosed(plat::SOCKET socket) {
  TcpServerCloseClient(p_.tcp, socket);
  RoomModel& room = p_.room;
  // Whatever the room is doing, the connection's admission ends with it.
  if (room.Host()) room.ConnectionGone(socket);
  if (room.countdown || room.left) return;
  if (!room.Host()) {
    if (!room.seated) return;
    room.View().HandshakeStop();
    room.View().Box(kHostGoneColour, MenuText(ROOM_TEXT_HOST_LEFT));
    Leave();
    return;
  }
  for (uint32_t s = 0; s < room.info.slotCount && s < ROOM_SLOT_COUNT; ++s) {
    if (s == room.ownSlot || room.players[s].record.connectionId != socket) continue;
    room.SendValue(ROOM_MSG_REMOVE, s);
    room.RemovePlayer(s);
    room.SendValue(ROOM_MSG_SLOT_OPEN, s);
    room.SetState(s, ROOM_SLOT_OPEN);
  }
}

void RoomSession::LobbyNotify(uint32_t event, std::span<const uint8_t> head) {
  if (event == plat::FD_CLOSE) {
    Leave(ROOM_LEFT_NETWORK);
    p_.room.View().Box(kLobbyLostColour, MenuText(ROOM_TEXT_LOBBY_LOST));
    gNetOuterCalls.LobbyClose();
    gNetOuterCalls.LobbyLoginClear();
    gNetOuterCalls.LobbyTargetClear();
    gNetWindowOpeners.Connect();
    return;
  }
  if (event != plat::FD_READ || head.size() < 8) return;
  uint32_t kind, type;
  std::memcpy(&kind, head.data(), 4);
  std::memcpy(&type, head.data() + 4, 4);
  if (kind == ROOM_KIND_CHAT) {
    // The buffer may hold more after the line: it ends where its lengths say.
    const size_t n = head[7];
    if (head.size() < 12 + n) return;
    const size_t size = 12 + n + head[11 + n];
    if (head.size() >= size) Post(ROOM_POST_CHAT, 0, head.first(size));
  } else if (type == kLobbyRoomLeft) {
    gNetOuterCalls.LobbyTargetClear();
    gNetOuterCalls.RoomWindowDestroy();
    gNetWindowOpeners.Lobby(true);
    // Why the room was left, over the lobby.
    gNetOuterCalls.RoomLeftBoxShow(gNetOuterCalls.LobbyWindow());
  }
}

void RoomListenNotify(plat::SOCKET socket, uint32_t event) {
  if (gRoomSession) gRoomSession->ListenNotify(socket, event);
}

void RoomTcpNotify(plat::SOCKET socket, uint32_t event, uint32_t error) {
  if (gRoomSession) gRoomSession->TcpNotify(socket, event, error);
}

void RoomLobbyNotify(uint32_t event) {
  if (gRoomSession) gRoomSession->LobbyNotify(event, gNetOuterCalls.LobbyHead());
}

void RoomLeave(uint32_t reason) {
  if (gRoomSession) gRoomSession->Leave(reason);
}
