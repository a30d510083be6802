/*
 * Builds the lobby requests of the internet game list, decodes the lobby's replies and keeps the
 * listed games. GameListReplyRead turns one whole packet into a GameListReply that tells the
 * window what to do. Counter replies also have a side effect: their values go straight into the
 * session header, where GameListCountersAllow looks when a game is to be joined. GameList applies
 * its filter only while adding, so a changed filter needs the list cleared and asked for again.
 */
#include "multiplayer/lists/game_list.h"

#include <algorithm>
#include <cstring>

#include "multiplayer/net/lobby_packet.h"

namespace {

// Offsets from the start of the packet: the name fills 13 to 140, the two 16-byte addresses start
// at 141 and 157, then come index and id. Bytes 181 to 184, before the map, are not read.
constexpr size_t kNameAt = 13, kNameSize = 128, kFirstAt = 141, kSecondAt = 157, kIndexAt = 173, kIdAt = 177,
                 kMapAt = 185;
constexpr uint32_t kNoticeFirstText = 53;

// Reply 100's ten values, by the offset in the session header each goes to.
constexpr size_t kCountersCOffsets[10] = {64, 68, 52, 56, 60, 84, 88, 72, 76, 80};

// Value i of the packet, at 13 + 4 * i, goes to byte offsets[i] of the header. In reply 100 the
// third value, at 21, lands at offset 52. The caller must have checked that the packet holds all
// the values, and each offset must leave 4 bytes within the record.
void PutHeaderWords(PlayerRecord& header, const LobbyPacketView& view, std::span<const size_t> offsets) {
  uint8_t bytes[sizeof(PlayerRecord)];
  std::memcpy(bytes, &header, sizeof bytes);
  for (size_t i = 0; i < offsets.size(); ++i) {
    const uint32_t v = view.U32(13 + 4 * i);
    std::memcpy(bytes + offsets[i], &v, 4);
  }
  std::memcpy(&header, bytes, sizeof bytes);
}

}  // namespace

std::string GameListRequestRankA(std::string_view ownId) {
  return LobbyPacketWriter(kGameListAskRankA).Field(ownId, 64).Finish();
}
std::string GameListRequestRankB(std::string_view ownId) {
  return LobbyPacketWriter(kGameListAskRankB).Field(ownId, 32).Finish();
}
std::string GameListRequestCounters() {
  return LobbyPacketWriter(kGameListAskCounters).Bytes(std::string(64, '\0')).Finish();
}
std::string GameListRequestEntry(int32_t index) { return LobbyPacketWriter(kGameListAsk).I32(index).Finish(); }
std::string GameListRequestEnter(uint32_t gameId) { return LobbyPacketWriter(kGameListEnter).U32(gameId).Finish(); }

std::optional<GameListing> GameListingRead(std::span<const uint8_t> packet) {
  const LobbyPacketView view(packet);
  // The map is the last field read, so this one check covers the fields before it as well.
  if (!view.Has(kMapAt, sizeof(MapInfo))) return std::nullopt;
  GameListing out;
  out.name = std::string(view.Field(kNameAt, kNameSize));
  out.index = view.I32(kIndexAt);
  out.entry.id = view.U32(kIdAt);
  std::memcpy(&out.entry.map, view.Bytes(kMapAt, sizeof(MapInfo)).data(), sizeof(MapInfo));
  std::memcpy(out.entry.firstAddress, view.Bytes(kFirstAt, 16).data(), 16);
  std::memcpy(out.entry.secondAddress, view.Bytes(kSecondAt, 16).data(), 16);
  return out;
}

GameListReply GameListReplyRead(std::span<const uint8_t> packet, PlayerRecord& header) {
  const LobbyPacketView view(packet);
  GameListReply r;
  if (view.kind() != kLobbyKindFramed) return r;
  switch (view.type()) {
    case kGameListEntry:
    case kGameListOpened:
      r.listing = GameListingRead(packet);
      r.kind = r.listing ? GameListReply::kListed : GameListReply::kIgnored;
      r.entryReply = view.type() == kGameListEntry;
      return r;
    case kGameListClosed:
      r.kind = view.Has(13, 4) ? GameListReply::kClosed : GameListReply::kIgnored;
      r.id = view.U32(13);
      return r;
    case kGameListNotice: {
      const uint32_t code = view.U32(13);
      r.kind = view.Has(13, 4) && code <= 1 ? GameListReply::kNotice : GameListReply::kIgnored;
      // Codes 0 and 1 give menu texts 53 and 54.
      r.text = kNoticeFirstText + code;
      return r;
    }
    case kGameListCountersA: {
      constexpr size_t offsets[] = {20, 24, 28};
      if (!view.Has(13, 4 * std::size(offsets))) return r.kind = GameListReply::kIgnored, r;
      PutHeaderWords(header, view, offsets);
      r.kind = GameListReply::kCounters;
      return r;
    }
    case kGameListCountersB: {
      constexpr size_t offsets[] = {32, 36, 40, 44, 48};
      if (!view.Has(13, 4 * std::size(offsets))) return r.kind = GameListReply::kIgnored, r;
      PutHeaderWords(header, view, offsets);
      r.kind = GameListReply::kCounters;
      return r;
    }
    case kGameListCountersC:
      if (!view.Has(13, 4 * std::size(kCountersCOffsets))) return r.kind = GameListReply::kIgnored, r;
      PutHeaderWords(header, view, kCountersCOffsets);
      r.kind = GameListReply::kCounters;
      return r;
    default:
      return r;
  }
}

bool GameList::Add(const GameListing& listing) {
  // Filter 3, for example, admits only game type 2.
  if (filter != 0 && filter != listing.entry.map.gameType + 1) return false;
  games_.push_back(listing);
  return true;
}

int32_t GameList::Remove(uint32_t id) {
  // Takes out the first match only. The place is worked out before erasing, so the window can
  // delete the same row of its list box.
  auto it = std::find_if(games_.begin(), games_.end(), [id](const GameListing& g) { return g.entry.id == id; });
  if (it == games_.end()) return -1;
  const auto place = static_cast<int32_t>(it - games_.begin());
  games_.erase(it);
  return place;
}

bool GameListCountersAllow(uint32_t type, const PlayerRecord& header) {
  // Widened to 64 bits so that two large counters cannot overflow the sum. Counters of 7 and 3 are
  // enough, 9 and 0 are not.
  if (type == 2) return int64_t{header.countersA[0]} + header.countersA[1] >= 10;
  if (type == 4) return int64_t{header.countersB13[0]} + header.countersB13[1] >= 10;
  return true;
}
