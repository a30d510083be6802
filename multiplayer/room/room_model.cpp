#include "multiplayer/room/room_model.h"

#include <algorithm>
#include <cstring>

#include "multiplayer/room/room_reachability.h"
#include "multiplayer/skin/menu_text_table.h"
#include "w95_lib/text/line_fill.h"

namespace {

constexpr uint32_t kGuaranteed = 1;
constexpr uint32_t kAnnounceColour = 0x0000FAFA;  // (250, 250, 0) as 0x00BBGGRR
constexpr uint32_t kOwnRemovedColour = 0x0000FAFA;
constexpr uint32_t kHostLeftColour = 0x001414FA;
constexpr uint32_t kJoinResultColour = 0x00FAFAFA;

template <class T>
T Read(std::span<const uint8_t> data) {
  T out{};
  std::memcpy(&out, data.data(), std::min(sizeof out, data.size()));
  return out;
}

// The 32-bit field at `at`, 0 beyond the end.
uint32_t Word(std::span<const uint8_t> data, size_t at) {
  uint32_t v = 0;
  if (data.size() >= at + 4) std::memcpy(&v, data.data() + at, 4);
  return v;
}

std::string Text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

void CopyText(char* field, size_t size, std::string_view text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size));
}

// Types that have no sender in this system: whatever arrives with them
// changes nothing.
bool Senderless(uint32_t type) {
  switch (type) {
    case 5: case 6: case 7: case 15: case 16: case 20: case 25: case 26: case 27: case 28:
    case 31: case 33: case 35: case 42:
      return true;
    default:
      return type == 0 || type > ROOM_MESSAGE_TYPES;
  }
}

// Types whose first field names the slot whose player alone (or the host)
// may send them.
bool SlotScoped(uint32_t type) {
  switch (type) {
    case 14: case 17: case 19: case 23: case 24: case 30: case 36: case 37: case 39: case 41:
      return true;
    default:
      return false;
  }
}

}  // namespace

void RoomModel::OpenAsHost(uint32_t m, uint32_t own, uint32_t v, const PlayerRecord& me, const RoomInfo& room,
                           const MapInfo& mapInfo) {
  static_cast<RoomState&>(*this) = RoomState{};
  mode = m;
  ownId = hostId = own;
  host = true;
  version = v;
  self = me;
  self.connectionId = own;
  info = room;
  map = mapInfo;
  ownSlot = expectedSlot = room.receiverSlot < ROOM_SLOT_COUNT ? room.receiverSlot : 0;
  players[ownSlot].record = self;
  info.slotState[ownSlot] = ROOM_SLOT_PLAYER;
  seated = true;
}

void RoomModel::OpenAsJoiner(uint32_t m, uint32_t own, uint32_t host, uint32_t v, const PlayerRecord& me) {
  static_cast<RoomState&>(*this) = RoomState{};
  mode = m;
  ownId = own;
  hostId = host;
  version = v;
  self = me;
  self.connectionId = own;
  seated = false;
  left = false;
}

int32_t RoomModel::FirstOpen() const {
  for (uint32_t s = 0; s < info.slotCount && s < ROOM_SLOT_COUNT; ++s)
    if (info.slotState[s] == ROOM_SLOT_OPEN) return static_cast<int32_t>(s);
  return -1;
}

int32_t RoomModel::SlotOf(uint32_t connection) const {
  if (connection == 0) return -1;
  // A TCP host knows a joiner by the connection that passed the join checks:
  // a later connection on the same socket handle holds no slot.
  if (host && RoomModeTcp(mode) && connection != ownId && !Listed(admitted, connection)) return -1;
  for (uint32_t s = 0; s < ROOM_SLOT_COUNT; ++s)
    if (players[s].record.connectionId == connection) return static_cast<int32_t>(s);
  return -1;
}

// --- sending -------------------------------------------------------------

int32_t RoomModel::SendMessage(uint32_t to, uint32_t flags, void* message, uint32_t total) {
  if (mode == ROOM_MODE_LOCAL) return 0;
  auto* header = static_cast<RoomMessageHeader*>(message);
  header->kind = ROOM_KIND_MESSAGE;
  header->total = total;
  return carrier_.Send(to, flags, static_cast<const uint8_t*>(message), total);
}

int32_t RoomModel::SendRaw(uint32_t to, uint32_t flags, const uint8_t* data, uint32_t size) {
  if (mode == ROOM_MODE_LOCAL) return 0;
  return carrier_.Send(to, flags, data, size);
}

void RoomModel::RelayChat(std::span<const uint8_t> line, uint32_t except) {
  for (uint32_t s = 0; s < ROOM_SLOT_COUNT; ++s) {
    const uint32_t c = players[s].record.connectionId;
    if (c != 0 && c != except && c != ownId) SendRaw(c, kGuaranteed, line.data(), static_cast<uint32_t>(line.size()));
  }
}

int32_t RoomModel::SendJoinRequest(uint32_t host, std::string_view name, std::string_view password) {
  RoomJoinRequest r{};
  r.header.type = ROOM_MSG_JOIN_REQUEST;
  r.playerId = ownId;
  std::memcpy(r.magic, self.magic, 4);
  r.version = self.version;
  r.netMode = self.netMode;
  CopyText(r.name, sizeof r.name, name);
  // On the local network the session itself has proven the password.
  if (!RoomModeDirectPlay(mode)) CopyText(r.password, sizeof r.password, password);
  return SendMessage(host, kGuaranteed, &r, sizeof r);
}

int32_t RoomModel::SendValue(uint32_t type, uint32_t value, uint32_t to) {
  RoomValueMessage m{};
  m.header.type = type;
  m.value = value;
  return SendMessage(to, kGuaranteed, &m, sizeof m);
}

int32_t RoomModel::SendPair(uint32_t type, uint32_t a, uint32_t b, uint32_t to) {
  RoomPairMessage m{};
  m.header.type = type;
  m.a = a;
  m.b = b;
  return SendMessage(to, kGuaranteed, &m, sizeof m);
}

int32_t RoomModel::SendPlayer(uint32_t type, uint32_t slot, uint32_t to) {
  RoomPlayerMessage m{};
  m.header.type = type;
  m.slot = slot;
  m.record = players[slot].record;
  return SendMessage(to, kGuaranteed, &m, sizeof m);
}

int32_t RoomModel::SendSeatRequest() {
  RoomPlayerMessage m{};
  m.header.type = ROOM_MSG_PLAYER;
  m.slot = ownSlot;
  m.record = self;
  return SendMessage(hostId, kGuaranteed, &m, sizeof m);
}

int32_t RoomModel::SendAvatar(std::span<const uint8_t> items) {
  RoomAvatarMessage m{};
  m.header.type = ROOM_MSG_AVATAR;
  m.slot = ownSlot;
  std::memcpy(m.items, items.data(), std::min<size_t>(items.size(), sizeof m.items));
  return SendMessage(0, kGuaranteed, &m, sizeof m);
}

int32_t RoomModel::SendSettings(const RoomSettings& s) {
  RoomSettings copy = s;
  copy.messageType = ROOM_MSG_SETTINGS;
  const int32_t sent = SendMessage(0, kGuaranteed, &copy, sizeof copy);
  if (sent >= 0) {
    settings = copy;  // as every joiner receives it
    countdown = true;
    view_.CountdownStart();
  }
  return sent;
}

void RoomModel::SendFullState(uint32_t to, bool answer) {
  for (uint32_t s = 0; s < info.slotCount && s < ROOM_SLOT_COUNT; ++s) {
    const uint32_t state = info.slotState[s];
    if (state == ROOM_SLOT_PLAYER) {
      SendPlayer(answer ? ROOM_MSG_PLAYER : ROOM_MSG_SLOT_RECORD, s, to);
    } else if (state <= ROOM_SLOT_COMPUTER) {
      SendValue(state, s, to);  // 1 open, 2 closed, 3 computer
    }
    SendPair(ROOM_MSG_TRIBE, s, info.tribe[s], to);
  }
  if (!answer) return;
  SendValue(ROOM_MSG_START_RESOURCES, info.startResources, to);
  SendValue(ROOM_MSG_RELAY_VALUE, info.relayChoice, to);
  SendValue(ROOM_MSG_SPEED, info.speedBar, to);
}

// --- slot changes --------------------------------------------------------

void RoomModel::SetState(uint32_t slot, uint32_t state) {
  if (!SlotOk(slot)) return;
  info.slotState[slot] = state;
  view_.RowRefresh(slot);
}

void RoomModel::ShowPlayer(uint32_t slot) { SetState(slot, ROOM_SLOT_PLAYER); }

void RoomModel::RemovePlayer(uint32_t slot) {
  if (!SlotOk(slot) || players[slot].record.connectionId == 0) return;
  players[slot].record.connectionId = 0;
  if (slot == ownSlot && seated) {
    view_.SessionClose();
    view_.Box(kOwnRemovedColour, MenuText(ROOM_TEXT_OWN_REMOVED));
    LeaveRoom();
    return;
  }
  const std::string name = Text(players[slot].record.name, sizeof players[slot].record.name);
  const auto line = ChatLineAnnouncement(kAnnounceColour, FillLine(MenuText(ROOM_TEXT_REMOVED), {name}));
  view_.ChatLine(line);
  players[slot].record = PlayerRecord{};
}

void RoomModel::Exchange(uint32_t a, uint32_t b) {
  if (!SlotOk(a) || !SlotOk(b) || a == b) return;
  // Packed fields are exchanged by value.
  const uint32_t state = info.slotState[a];
  info.slotState[a] = info.slotState[b];
  info.slotState[b] = state;
  std::swap(players[a], players[b]);
  std::swap(progress[a], progress[b]);
  std::swap(settings.firstAddress[a], settings.firstAddress[b]);
  std::swap(settings.secondAddress[a], settings.secondAddress[b]);
  const uint32_t firstPort = settings.firstPort[a], secondPort = settings.secondPort[a];
  settings.firstPort[a] = settings.firstPort[b];
  settings.secondPort[a] = settings.secondPort[b];
  settings.firstPort[b] = firstPort;
  settings.secondPort[b] = secondPort;
  if (ownSlot == a) {
    ownSlot = b;
  } else if (ownSlot == b) {
    ownSlot = a;
  }
  view_.RowRefresh(a);
  view_.RowRefresh(b);
  view_.AvatarSwap(a, b);
}

void RoomModel::GroupMove(uint32_t slot, uint32_t group) {
  if (!SlotOk(slot)) return;
  const uint32_t n = info.slotCount;
  for (uint32_t i = 1; i < n; ++i) {
    const uint32_t s = (slot + i) % n;
    if (info.slotGroup[s] == group && info.slotState[s] == ROOM_SLOT_OPEN) {
      Exchange(slot, s);
      SendPair(ROOM_MSG_EXCHANGE, slot, s);
      return;
    }
  }
}

void RoomModel::LeaveRoom() {
  left = true;
  view_.Leave();
}

// --- receiving -----------------------------------------------------------

void RoomModel::Dispatch(uint32_t sender, std::span<const uint8_t> data) {
  if (data.size() < 4 || left) return;
  uint32_t kind;
  std::memcpy(&kind, data.data(), 4);
  if (kind == ROOM_KIND_CHAT) {
    // Chat from a seated player (or the host); on the local network a line
    // from someone not seated yet is dropped.
    if (!ChatLineWellFormed(data) || sender == 0 || (sender != hostId && SlotOf(sender) < 0)) return;
    view_.ChatLine(data);
    if (Host() && !RoomModeDirectPlay(mode)) RelayChat(data, sender);
    return;
  }
  if (kind != ROOM_KIND_MESSAGE || data.size() < sizeof(RoomMessageHeader)) return;
  const uint32_t type = Word(data, 4);
  if (Senderless(type) || sender == 0 || data.size() < RoomMessageMinimum(type)) return;
  if (RoomMessageHostOnly(type) && (sender != hostId || Host())) return;
  // The first two fields after the header: most types' slot and value.
  const uint32_t slot = Word(data, 12), second = Word(data, 16);
  if (SlotScoped(type)) {
    if (!SlotOk(slot)) return;
    if (sender != hostId && players[slot].record.connectionId != sender) return;
  }

  switch (type) {
    case ROOM_MSG_SLOT_OPEN:
    case ROOM_MSG_SLOT_CLOSED:
    case ROOM_MSG_SLOT_COMPUTER:
      if (!SlotOk(slot)) break;
      // The host removes a player before it changes the slot's state; a
      // player still shown here was missed (a full state answer repairs
      // that), and one slot is never both empty and held.
      if (players[slot].record.connectionId != 0) RemovePlayer(slot);
      if (!left) SetState(slot, type);
      break;
    case ROOM_MSG_START_RESOURCES:
      info.startResources = slot;
      view_.BoxValue(type, slot);
      break;
    case ROOM_MSG_SPEED:
      info.speedBar = slot;
      view_.BoxValue(type, slot);
      break;
    case ROOM_MSG_RELAY_VALUE:
      info.relayChoice = slot;
      view_.BoxValue(type, slot);
      break;
    case ROOM_MSG_JOIN_REQUEST:
      if (Host()) OnJoinRequest(sender, Read<RoomJoinRequest>(data));
      break;
    case ROOM_MSG_FULL_STATE_ASK:
      // Only the host answers, and only a player seated in its room: the
      // records and choices are no one else's to read.
      if (Host() && sender != ownId && SlotOf(sender) >= 0) SendFullState(sender, true);
      break;
    case ROOM_MSG_ROOM_INFO: {
      const auto room = Read<RoomInfo>(data);
      if (room.slotCount > ROOM_SLOT_COUNT || room.groupCount > ROOM_GROUP_COUNT || room.receiverSlot >= room.slotCount) {
        LeaveRoom();  // a description no room can have fails the join
        break;
      }
      info = room;
      ownSlot = expectedSlot = room.receiverSlot;
      break;
    }
    case ROOM_MSG_JOIN_RESULT:
      if (!Host()) OnJoinResult(slot, second);
      break;
    case ROOM_MSG_PLAYER: {
      const auto m = Read<RoomPlayerMessage>(data);
      if (Host()) {
        OnSeatRequest(sender, m.slot, m.record);
      } else if (SlotOk(m.slot) && !(seated && m.slot == ownSlot)) {
        // From the host, or a local-network joiner's own record once seated:
        // only for an open slot, one slot a connection. Before its own seat a
        // joiner takes records for the slot it expected too: another may
        // have been seated there first.
        if (sender != hostId && (info.slotState[m.slot] != ROOM_SLOT_OPEN || SlotOf(sender) >= 0)) break;
        // The record's connection becomes the sender's. On the local network
        // a player's id is the same on every machine, so a record the host
        // sends on for another player (its full state) keeps that player's:
        // taking the host's would hand the host that player's slot.
        const bool keepsId = sender == hostId && RoomModeDirectPlay(mode) && m.record.connectionId != 0;
        players[m.slot].record = m.record;
        if (!keepsId) players[m.slot].record.connectionId = sender;
        ShowPlayer(m.slot);
      }
      break;
    }
    case ROOM_MSG_REMOVE:
      if (!Host() && mode == 3 && players[slot].record.connectionId == hostId) {
        view_.Box(kHostLeftColour, MenuText(ROOM_TEXT_HOST_LEFT));
        LeaveRoom();
        break;
      }
      RemovePlayer(slot);
      if (!left) SetState(slot, ROOM_SLOT_OPEN);
      // On TCP a joiner's message reaches the host alone: the host tells the
      // others, or they would keep showing a player who has gone.
      if (Host() && RoomModeTcp(mode)) SendValue(ROOM_MSG_REMOVE, slot);
      break;
    case ROOM_MSG_GROUP_MOVE:
      if (Host() && second < ROOM_GROUP_COUNT) GroupMove(slot, second);
      break;
    case ROOM_MSG_EXCHANGE:
      Exchange(slot, second);
      break;
    case ROOM_MSG_TRIBE:
      if (second > ROOM_TRIBE_RANDOM) break;
      if (Host()) SendPair(ROOM_MSG_TRIBE, slot, second);
      info.tribe[slot] = second;
      view_.TribeSelect(slot, second);
      break;
    case ROOM_MSG_MAP_INFO:
      map = Read<RoomMapInfoMessage>(data).map;
      break;
    case ROOM_MSG_MAP_CHUNK: {
      const auto head = Read<RoomMapChunkHead>(data);
      if (head.length <= data.size() - sizeof head) view_.MapChunk(head.offset, data.subspan(sizeof head, head.length));
      break;
    }
    case ROOM_MSG_MAP_PROGRESS:
      if (second > 100) break;   // a percentage: anything above is no progress a player has
      progress[slot] = second;
      if (Host()) SendPair(ROOM_MSG_MAP_PROGRESS, slot, second);
      view_.MapProgress(slot, second);
      break;
    case ROOM_MSG_MAP_NEXT:
      if (Host()) view_.MapNext(slot, second);
      break;
    case ROOM_MSG_SETTINGS:
      OnSettings(data);
      break;
    case ROOM_MSG_CANCEL: {
      countdown = false;
      view_.CountdownCancel(slot);
      if (Host()) SendValue(ROOM_MSG_CANCEL, slot);
      break;
    }
    case ROOM_MSG_SLOT_RECORD: {
      // During the join the records come before the description that
      // gives the slot count.
      const auto m = Read<RoomPlayerMessage>(data);
      if (seated ? !SlotOk(m.slot) : m.slot >= ROOM_SLOT_COUNT) break;
      players[m.slot].record = m.record;
      if (!seated) break;
      if (m.record.connectionId == 0) {
        RemovePlayer(m.slot);
        SetState(m.slot, ROOM_SLOT_OPEN);
      } else {
        ShowPlayer(m.slot);
      }
      break;
    }
    case ROOM_MSG_ADDRESS_BOOK: {
      const auto book = Read<RoomAddressBook>(data);
      std::memcpy(settings.firstAddress, book.firstAddress, sizeof book.firstAddress);
      std::memcpy(settings.firstPort, book.firstPort, sizeof book.firstPort);
      std::memcpy(settings.secondAddress, book.secondAddress, sizeof book.secondAddress);
      std::memcpy(settings.secondPort, book.secondPort, sizeof book.secondPort);
      view_.HandshakeStart();
      break;
    }
    case ROOM_MSG_ADDRESSES:
      if (Host()) {
        const auto m = Read<RoomAddressMessage>(data);
        const bool changed = std::memcmp(settings.firstAddress[slot], m.firstAddress, 16) != 0 ||
                             settings.firstPort[slot] != m.firstPort ||
                             std::memcmp(settings.secondAddress[slot], m.secondAddress, 16) != 0 ||
                             settings.secondPort[slot] != m.secondPort;
        std::memcpy(settings.firstAddress[slot], m.firstAddress, 16);
        settings.firstPort[slot] = m.firstPort;
        std::memcpy(settings.secondAddress[slot], m.secondAddress, 16);
        settings.secondPort[slot] = m.secondPort;
        // A joiner seated just before Start may report its addresses after
        // the address book went out: nobody could then reach it, and the
        // start would never finish. The book goes out again, and every
        // machine's handshake restarts from it; a report that changes
        // nothing restarts nothing.
        if (changed && RoomModeTcp(mode) && !joinable && !countdown && RoomSendAddressBook(*this))
          view_.HandshakeStart();
      }
      break;
    case ROOM_MSG_HANDSHAKE:
      if (!SlotOk(second)) break;
      if (second == ownSlot) {
        view_.HandshakeAsk(slot, second);
      } else if (Host() && players[second].record.connectionId != 0) {
        SendPair(ROOM_MSG_HANDSHAKE, slot, second, players[second].record.connectionId);
      }
      break;
    case ROOM_MSG_REACHED_ALL:
      if (Host()) view_.HandshakeDone(slot);
      break;
    case ROOM_MSG_HANDSHAKE_STOP:
      view_.HandshakeStop();
      break;
    case ROOM_MSG_AVATAR:
      view_.AvatarStore(slot, data.subspan(16, ROOM_AVATAR_ITEMS_SIZE));
      break;
    default:
      break;
  }
}

bool RoomModel::Listed(const std::vector<std::pair<uint32_t, uint64_t>>& list, uint32_t connection) const {
  const uint64_t number = carrier_.ConnectionNumber(connection);
  return number != 0 && std::find(list.begin(), list.end(), std::pair{connection, number}) != list.end();
}

void RoomModel::ConnectionGone(uint32_t connection) {
  std::erase_if(admitted, [&](const auto& a) { return a.first == connection; });
}

void RoomModel::Revoke(uint32_t connection) {
  if (!host || connection == 0 || connection == ownId) return;
  const uint64_t number = carrier_.ConnectionNumber(connection);
  ConnectionGone(connection);
  if (number != 0) refused.emplace_back(connection, number);
  if (RoomModeTcp(mode)) carrier_.CloseConnection(connection);
}

void RoomModel::OnJoinRequest(uint32_t sender, const RoomJoinRequest& r) {
  if (Listed(refused, sender)) return;
  uint32_t code = 0;
  uint32_t field = 0;
  if (countdown || !joinable) {
    code = ROOM_JOIN_NOT_NOW;
  } else if (std::memcmp(r.magic, ROOM_MAGIC, 4) != 0) {
    code = ROOM_JOIN_MAGIC;
  } else if (r.version != version) {
    code = ROOM_JOIN_VERSION;
    field = version;
  } else if (r.netMode != self.netMode) {
    code = ROOM_JOIN_MODE;
  } else if (!RoomModeDirectPlay(mode) && info.password[0] != 0 &&
             std::strncmp(r.password, info.password, sizeof info.password) != 0) {
    // On the local network the session has proven the password before the
    // request could arrive; the request carries it zeroed.
    code = ROOM_JOIN_PASSWORD;
  } else if (FirstOpen() < 0) {
    code = ROOM_JOIN_NO_SLOT;
  }
  if (code != 0) {
    SendPair(ROOM_MSG_JOIN_RESULT, field, code, sender);
    return;
  }
  const auto open = static_cast<uint32_t>(FirstOpen());
  RoomMapInfoMessage mapMessage{};
  mapMessage.header.type = ROOM_MSG_MAP_INFO;
  mapMessage.map = map;
  if (SendMessage(sender, kGuaranteed, &mapMessage, sizeof mapMessage) < 0) return;
  for (uint32_t s = 0; s < info.slotCount; ++s)
    if (SendPlayer(ROOM_MSG_SLOT_RECORD, s, sender) < 0) return;
  RoomInfo room = info;
  room.messageType = ROOM_MSG_ROOM_INFO;
  room.receiverSlot = open;
  std::memset(room.password, 0, sizeof room.password);  // never sent on
  if (SendMessage(sender, kGuaranteed, &room, sizeof room) >= 0) {
    ConnectionGone(sender);
    admitted.emplace_back(sender, carrier_.ConnectionNumber(sender));
  }
}

void RoomModel::Seat(uint32_t sender, uint32_t slot, const PlayerRecord& r) {
  players[slot].record = r;
  progress[slot] = 0;  // until the joiner tells its map is there
  players[slot].record.connectionId = sender;
  ShowPlayer(slot);
  SendPair(ROOM_MSG_JOIN_RESULT, slot, ROOM_JOIN_ACCEPTED, sender);
  if (RoomModeTcp(mode)) SendPlayer(ROOM_MSG_PLAYER, slot);
}

void RoomModel::OnSeatRequest(uint32_t sender, uint32_t slot, const PlayerRecord& r) {
  // One slot a connection: a repeated request changes nothing. A seated
  // local-network joiner announces its record to all, the host among them,
  // and that may come after the start: it must not be answered "not now".
  if (SlotOf(sender) >= 0 || Listed(refused, sender)) return;
  if (countdown || !joinable) {
    SendPair(ROOM_MSG_JOIN_RESULT, 0, ROOM_JOIN_NOT_NOW, sender);
    return;
  }
  // A TCP connection is seated only after the join checks (the password
  // among them); the local network's session checked its players itself.
  if (RoomModeTcp(mode) && !Listed(admitted, sender)) return;
  if (SlotOk(slot) && info.slotState[slot] == ROOM_SLOT_OPEN) {
    Seat(sender, slot, r);
    return;
  }
  const int32_t open = FirstOpen();
  if (open < 0) {
    SendPair(ROOM_MSG_JOIN_RESULT, 0, ROOM_JOIN_NO_SLOT, sender);
    return;
  }
  Seat(sender, static_cast<uint32_t>(open), r);
  if (RoomModeTcp(mode)) SendFullState();
}

void RoomModel::OnJoinResult(uint32_t slot, uint32_t code) {
  if (code != ROOM_JOIN_ACCEPTED) {
    std::string text = MenuText(ROOM_TEXT_JOIN_RESULT + code);
    if (code == ROOM_JOIN_VERSION) {
      // A version's three parts: the low word, then the next two bytes.
      text = FillLine(text, {version & 0xFFFF, version >> 16 & 0xFF, version >> 24 & 0xFF, slot & 0xFFFF,
                             slot >> 16 & 0xFF, slot >> 24 & 0xFF});
    }
    if (RoomModeTcp(mode)) carrier_.CloseConnections();
    view_.Box(kJoinResultColour, text);
    if (code != ROOM_JOIN_PASSWORD) LeaveRoom();
    return;
  }
  if (seated || !SlotOk(slot)) return;
  ownSlot = slot;
  seated = true;
  players[slot].record = self;
  ShowPlayer(slot);
  if (RoomModeTcp(mode)) {
    RoomAddressMessage m{};
    m.header.type = ROOM_MSG_ADDRESSES;
    m.slot = slot;
    std::memcpy(m.firstAddress, localAddress, 16);
    m.firstPort = localPort;
    std::memcpy(m.secondAddress, seenAddress, 16);
    m.secondPort = seenPort;
    SendMessage(hostId, kGuaranteed, &m, sizeof m);
  } else {
    SendPlayer(ROOM_MSG_PLAYER, slot);
  }
  if (slot != expectedSlot) view_.SlotLostExpected(expectedSlot);

  const std::string name = Text(self.name, sizeof self.name);
  const auto announce = ChatLineAnnouncement(kAnnounceColour, FillLine(MenuText(ROOM_TEXT_ANNOUNCE), {name}));
  view_.ChatLine(announce);
  SendRaw(hostId, kGuaranteed, announce.data(), static_cast<uint32_t>(announce.size()));
  if (RoomModeLobby(mode)) {
    const auto& a = self.countersA;
    std::string counters =
        self.rankA != -1
            ? FillLine("( %d-%d-%d, %d-%d-%d %d #%d )", {a[0], a[1], a[2], a[3], a[4], a[5], self.pointsA, self.rankA})
            : FillLine("( %d-%d-%d, %d-%d-%d )", {a[0], a[1], a[2], a[3], a[4], a[5]});
    const auto& b = self.countersB13;
    const auto& c = self.countersB46;
    counters += self.rankB != -1
                    ? FillLine(", ( %d-%d-%d, %d-%d-%d %d #%d )", {b[0], b[1], b[2], c[0], c[1], c[2], self.pointsB, self.rankB})
                    : FillLine(", ( %d-%d-%d, %d-%d-%d )", {b[0], b[1], b[2], c[0], c[1], c[2]});
    const auto line = ChatLineAnnouncement(kAnnounceColour, counters);
    view_.ChatLine(line);
    SendRaw(hostId, kGuaranteed, line.data(), static_cast<uint32_t>(line.size()));
  }
  if (!view_.MapCheckBegin()) {
    view_.Box(kJoinResultColour, MenuText(ROOM_TEXT_MAP_CHECK));
    LeaveRoom();
  }
}

void RoomModel::OnSettings(std::span<const uint8_t> data) {
  // The start block counts once: a second one while the countdown runs (or
  // after the game started) neither restarts it nor changes the game.
  if (countdown) return;
  if (!seated) {
    view_.Box(kJoinResultColour, MenuText(ROOM_TEXT_JOIN_RESULT + ROOM_JOIN_NOT_NOW));
    LeaveRoom();
    return;
  }
  auto received = Read<RoomSettings>(data);
  std::memcpy(received.mapPath, settings.mapPath, sizeof received.mapPath);  // each machine keeps its own
  if (received.screenSizeFixed == 0) received.screenSize = view_.OwnScreenSize();
  for (uint32_t s = 0; s < ROOM_SLOT_COUNT; ++s) view_.AvatarStore(s, received.avatarItems[s]);
  settings = received;
  countdown = true;
  view_.CountdownStart();
}
