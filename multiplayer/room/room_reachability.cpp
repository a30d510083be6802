/*
 * Checks by UDP that seated players can reach one another, and asks an address service how this
 * machine looks from outside. RoomSendAddressBook shares the announced addresses and Start clears
 * the flags; each Step then reads waiting probes and reports success, requests missing probes or
 * gives up. Probe answers such a request, and Done collects the guests' reports on the host. The
 * address tables in room_.settings tie these together: they decide where probes go and which
 * arriving ones count.
 */
#include "multiplayer/room/room_reachability.h"

#include <cstring>

#include "multiplayer/skin/menu_text_table.h"
#include "platform/clock/clock.h"

namespace {

std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// Clears the whole field and copies at most size - 1 bytes, so the text ends in a zero: a 16-byte
// field holds 15 characters and longer text is cut.
void PutField(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(size - 1, text.size()));
}

}  // namespace

bool RoomSendAddressBook(RoomModel& room) {
  const uint32_t own = room.ownSlot;
  std::memcpy(room.settings.firstAddress[own], room.localAddress, 16);
  room.settings.firstPort[own] = room.localPort;
  std::memcpy(room.settings.secondAddress[own], room.seenAddress, 16);
  room.settings.secondPort[own] = room.seenPort;
  RoomAddressBook book{};
  book.header.type = ROOM_MSG_ADDRESS_BOOK;
  std::memcpy(book.firstAddress, room.settings.firstAddress, sizeof book.firstAddress);
  std::memcpy(book.firstPort, room.settings.firstPort, sizeof book.firstPort);
  std::memcpy(book.secondAddress, room.settings.secondAddress, sizeof book.secondAddress);
  std::memcpy(book.secondPort, room.settings.secondPort, sizeof book.secondPort);
  return room.SendMessage(0, 1, &book, sizeof book) >= 0;
}

void RoomReachability::Start() {
  for (uint32_t s = 0; s < ROOM_SLOT_COUNT; ++s) reached[s] = done[s] = false;
  // No probe from this machine to itself is awaited; without this its own seat would hold up the
  // all-reached test in Step.
  reached[room_.ownSlot] = true;
  reported = complete = gaveUp = false;
  round = 0;
  running = true;
}

void RoomReachability::ReadProbes() {
  RoomUdp::Datagram d;
  bool error = false;
  while (udp_.Next(d, error)) {
    if (d.bytes.size() < sizeof(RoomProbe)) continue;
    const auto probe = plat::LoadRecordAt<RoomProbe>(d.bytes.data());
    if (probe.header.kind != ROOM_KIND_MESSAGE || probe.header.type != ROOM_MSG_PROBE) continue;
    const uint32_t s = probe.slot;
    if (s >= room_.info.slotCount || s >= ROOM_SLOT_COUNT) continue;
    // A probe counts only from one of the addresses its slot announced.
    const RoomSettings& book = room_.settings;
    const bool first = d.address == Field(book.firstAddress[s], 16) && d.port == book.firstPort[s];
    const bool second = d.address == Field(book.secondAddress[s], 16) && d.port == book.secondPort[s];
    if (!first && !second) continue;
    reached[s] = true;
    udp_.SetPeer(s, d.address, d.port);
    // The address that worked replaces the second one, so later probes to this slot can use it. If
    // it equals the first pair, Probe stops alternating.
    PutField(room_.settings.secondAddress[s], 16, d.address);
    room_.settings.secondPort[s] = d.port;
  }
}

void RoomReachability::CheckAllDone() {
  for (uint32_t s = 0; s < room_.info.slotCount && s < ROOM_SLOT_COUNT; ++s)
    if (Seated(s) && !done[s]) return;
  running = false;
  complete = true;
}

void RoomReachability::Step() {
  if (!running) return;
  ReadProbes();
  if (!reported) {
    bool all = true;
    for (uint32_t s = 0; s < room_.info.slotCount && s < ROOM_SLOT_COUNT; ++s) all = all && (!Seated(s) || reached[s]);
    if (all) {
      reported = true;
      // A guest is finished once it has told the host; the host keeps running until the seated
      // guests have reported too.
      if (!room_.Host()) {
        running = false;
        room_.SendPair(ROOM_MSG_REACHED_ALL, room_.ownSlot, 1, room_.hostId);
        return;
      }
      done[room_.ownSlot] = true;
    }
  }
  if (room_.Host()) {
    CheckAllDone();
    if (complete) return;
  }
  if (reported) return;
  ++round;
  // Rounds 1 to 16 send requests, as 16 * 300 = 4800 is below 5001; round 17 gives 5100 and ends
  // the attempt.
  if (round * ROOM_HANDSHAKE_PERIOD_MS < ROOM_HANDSHAKE_LIMIT_MS) {
    for (uint32_t s = 0; s < room_.info.slotCount && s < ROOM_SLOT_COUNT; ++s) {
      if (!Seated(s) || reached[s]) continue;
      // The host asks player s directly; a guest sends its request to the host, with s naming the
      // slot it wants to hear from.
      const uint32_t to = room_.Host() ? room_.players[s].record.connectionId : room_.hostId;
      room_.SendPair(ROOM_MSG_HANDSHAKE, room_.ownSlot, s, to);
    }
  } else {
    // Someone stayed out of reach: the host gives up the start and takes
    // joiners again.
    running = false;
    gaveUp = true;
    if (room_.Host()) {
      room_.joinable = true;
      room_.View().Box(0x00FAFAFA, MenuText(ROOM_TEXT_UNREACHABLE));
    }
  }
}

void RoomReachability::Probe(uint32_t asker) {
  if (asker >= ROOM_SLOT_COUNT) return;
  const RoomSettings& book = room_.settings;
  const std::string first = Field(book.firstAddress[asker], 16), second = Field(book.secondAddress[asker], 16);
  bool toFirst = true;
  // With two different addresses the probes take turns: toggle_ starts false, so the first such
  // probe goes to the first address and the next to the second. Identical pairs leave the toggle
  // alone.
  if (first != second || book.firstPort[asker] != book.secondPort[asker]) {
    toggle_ = !toggle_;
    toFirst = toggle_;
  }
  RoomProbe p{};
  p.header = {ROOM_KIND_MESSAGE, ROOM_MSG_PROBE, sizeof p};
  p.slot = room_.ownSlot;
  const std::string& address = toFirst ? first : second;
  const uint32_t port = toFirst ? book.firstPort[asker] : book.secondPort[asker];
  PutField(p.address, sizeof p.address, address);
  p.port = port;
  udp_.SendTo(reinterpret_cast<const uint8_t*>(&p), sizeof p, address, port);
}

void RoomReachability::Done(uint32_t slot) {
  if (slot >= ROOM_SLOT_COUNT || !room_.Host()) return;
  done[slot] = true;
  // A report that comes before the host has reached everyone is only stored; a later Step counts
  // it.
  if (running && reported) CheckAllDone();
}

bool RoomAddressQuery(RoomUdp& udp, const std::string& server, uint32_t port, const uint8_t local[16], uint8_t seen[16]) {
  RoomAddressQueryMessage query{};
  query.header = {ROOM_KIND_MESSAGE, ROOM_MSG_ADDRESS_QUERY, sizeof query};
  std::memcpy(query.address, local, 16);
  // Filled before anything is sent, so every failing return leaves the local address in seen.
  std::memcpy(seen, local, 16);
  for (int send = 0; send < 3; ++send) {
    if (!udp.SendTo(reinterpret_cast<const uint8_t*>(&query), sizeof query, server, port)) return false;
    // With no answer and no read error, the nine waits of 200 ms hold the caller for about 1.8
    // seconds.
    for (int read = 0; read < 3; ++read) {
      RoomUdp::Datagram d;
      bool error = false;
      while (udp.Next(d, error)) {
        if (d.address != server || d.port != port || d.bytes.size() < sizeof query) continue;
        if (std::memcmp(d.bytes.data(), &query.header, sizeof query.header) != 0) continue;
        std::memcpy(seen, d.bytes.data() + sizeof query.header, 16);
        return true;
      }
      if (error) return false;
      plat::ActiveClock().Sleep(200);
    }
  }
  return false;
}
