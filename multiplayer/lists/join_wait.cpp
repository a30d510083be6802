/*
 * Sorts what a host sends to a joining player. Bytes from a TCP host connection are cut into whole
 * messages, put in an inbox and announced to the window. The window then hands each message to the
 * wait record, which checks sender, kind and size before storing it, and turns a stored result
 * code into text. The wait must be begun with the host's id first, or every message is ignored.
 */
#include "multiplayer/lists/join_wait.h"

#include <cstring>

#include "multiplayer/room/room_messages.h"
#include "multiplayer/room/room_receive.h"
#include "multiplayer/room/room_stream.h"
#include "multiplayer/skin/menu_text_table.h"
#include "platform/win/message_pump.h"
#include "w95_lib/net/tcp_server.h"
#include "w95_lib/text/line_fill.h"

namespace {

// Copied with memcpy because the bytes may sit at an address not aligned for T. The caller must
// have checked that the message holds at least sizeof(T) bytes.
template <class T>
T ReadRecord(std::span<const uint8_t> message) {
  T out;
  std::memcpy(&out, message.data(), sizeof out);
  return out;
}

}  // namespace

void JoinWait::Begin(uint32_t host) {
  *this = JoinWait{};
  hostId = host;
}

JoinWait::Taken JoinWait::Take(uint32_t sender, std::span<const uint8_t> message) {
  // A wait that has not begun has hostId 0 and takes nothing, even from a sender numbered 0. The
  // header size is checked before the header is read.
  if (sender == 0 || sender != hostId || message.size() < sizeof(RoomMessageHeader)) return kNothing;
  const auto header = ReadRecord<RoomMessageHeader>(message);
  if (header.kind != ROOM_KIND_MESSAGE) return kNothing;
  switch (header.type) {
    case ROOM_MSG_ROOM_INFO: {
      if (message.size() < sizeof(RoomInfo)) return kNothing;
      const auto room = ReadRecord<RoomInfo>(message);
      // The whole description is refused before anything is stored, so info keeps its last good
      // value. With slotCount 4, for example, a receiverSlot of 4 fails; OpenRoom in the
      // local-network window takes its own slot from this field.
      if (room.slotCount > ROOM_SLOT_COUNT || room.groupCount > ROOM_GROUP_COUNT || room.receiverSlot >= room.slotCount)
        return kNothing;
      info = room;
      roomArrived = true;
      return kRoomInfo;
    }
    case ROOM_MSG_JOIN_RESULT: {
      if (message.size() < sizeof(RoomPairMessage)) return kNothing;
      const auto pair = ReadRecord<RoomPairMessage>(message);
      hostVersion = pair.a;
      resultCode = pair.b;
      return kJoinResult;
    }
    case ROOM_MSG_MAP_INFO:
      if (message.size() < sizeof(RoomMapInfoMessage)) return kNothing;
      map = ReadRecord<RoomMapInfoMessage>(message).map;
      mapArrived = true;
      return kMapInfo;
    case ROOM_MSG_SLOT_RECORD: {
      if (message.size() < sizeof(RoomPlayerMessage)) return kNothing;
      const auto m = ReadRecord<RoomPlayerMessage>(message);
      // The slot number comes from the message and indexes players, so it must be in range before
      // the write.
      if (m.slot >= ROOM_SLOT_COUNT) return kNothing;
      players[m.slot] = m.record;
      return kPlayer;
    }
    default:
      return kNothing;
  }
}

std::string JoinResultText(uint32_t code, uint32_t ownVersion, uint32_t hostVersion) {
  constexpr uint32_t kFirst = 42;
  if (code <= 6 || code == 8 || code == 9) return MenuText(kFirst + code);
  if (code != 7) return {};
  // Own version 0x04030201 fills in as 513, 3, 4: 0x0201, then 0x03, then 0x04. The host's three
  // numbers follow in the same order.
  return FillLine(MenuText(kFirst + 7), {ownVersion & 0xFFFF, ownVersion >> 16 & 0xFF, ownVersion >> 24,
                                         hostVersion & 0xFFFF, hostVersion >> 16 & 0xFF, hostVersion >> 24});
}

bool JoinHostRead(plat::SOCKET socket, RoomInbox& inbox, plat::HWND window, uint32_t message) {
  TcpServerSlot* slot = TcpServerReceive(socket);
  while (slot != nullptr && slot->received > 3) {
    const RoomStreamCut cut = RoomStreamNext({slot->receiveBuffer, slot->received});
    // An incomplete message stays in the receive buffer, and a later call goes on from there once
    // more bytes have come.
    if (cut.status == RoomStreamCut::kWait) return true;
    if (cut.status == RoomStreamCut::kClose) return false;
    if (cut.status == RoomStreamCut::kMessage) {
      // The bytes are copied into the post before TcpServerConsume takes them off the buffer, and
      // the post is in the inbox before the window is told to look.
      inbox.Post(RoomPost{message, socket, {slot->receiveBuffer, slot->receiveBuffer + cut.size}});
      plat::PostMessage(window, message, socket, 0);
    }
    TcpServerConsume(slot, cut.size);
  }
  return true;
}
