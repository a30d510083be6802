/*
 * Keeps the state of one trade in gBarter and turns the player's edits into offer packets and the
 * server's packets into new state. The own offer holds inventory slot numbers, the partner's holds
 * item ids, and -1 marks a free place in both. Sending an offer or receiving the partner's clears
 * `ready`, so agreement has to be given again. Gold and inventory in gMyAvatarInfo change only in
 * BarterReceive, never when an offer is made. BarterBegin comes first, as it sets the names and
 * empties the offers.
 */
#include "online/avatars/barter_state.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "online/avatars/avatar_block.h"
#include "online/avatars/avatar_game.h"
#include "world/items/item_table.h"

BarterState gBarter;

namespace {

constexpr size_t kGoldDigitsMax = 10;
constexpr size_t kPartnerTextBytes = 32;
constexpr uint32_t kBarterClose = 2;

void EmptyOffers() {
  std::fill(std::begin(gBarter.own), std::end(gBarter.own), -1);
  std::fill(std::begin(gBarter.partner), std::end(gBarter.partner), -1);
  gBarter.partnerGold = 0;
}

// Reads at most 32 bytes and stops at the first zero, so a full field cannot run on.
std::string PartnerText(size_t at) {
  const char* text = gBarter.partnerInfo + at;
  return std::string(text, strnlen(text, kPartnerTextBytes));
}

}  // namespace

// Partner data longer than the field is cut off; the two zeros written afterwards end its texts.
void BarterBegin(std::string_view ownName, std::span<const char> partnerInfo) {
  gBarter = BarterState{};
  gBarter.ownName = std::string(ownName);
  std::memcpy(gBarter.partnerInfo, partnerInfo.data(), std::min(partnerInfo.size(), kBarterPartnerInfoBytes));
  // Each text ends inside its own field.
  gBarter.partnerInfo[kPartnerTextBytes - 1] = '\0';
  gBarter.partnerInfo[kBarterPartnerInfoBytes - 1] = '\0';
  EmptyOffers();
}

// Clears the offers and choices but keeps both names, so the same partners can trade again.
void BarterReset() {
  EmptyOffers();
  gBarter.ready = false;
  gBarter.goldChanged = false;
  gBarter.offerSlot = 0;
  gBarter.inventorySlot = 0;
  gBarter.shownItem = -1;
  gBarter.lastSentGold = 0;
}

// Reads leading blanks, a sign and digits, and stops at the first other character. " 12a" gives
// 12, "-5" and an empty text give 0, and "9999999999" is held at 2147483647.
int32_t BarterReadGold(std::string_view text) {
  text = text.substr(0, std::min(text.size(), kGoldDigitsMax));
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), INT32_MAX);
  return negative ? 0 : static_cast<int32_t>(value);
}

bool BarterIsOffered(int32_t inventorySlot) {
  return std::find(std::begin(gBarter.own), std::end(gBarter.own), inventorySlot) != std::end(gBarter.own);
}

// Returns 0 when sent, otherwise the popup line. A refused amount sends nothing and leaves `ready`
// as it was.
uint32_t BarterSendOffer(std::string_view goldText) {
  const int32_t gold = BarterReadGold(goldText);
  if (gold < 0 || gold > gMyAvatarInfo.gold) return kBarterTooMuchGold;
  gBarter.ready = false;
  gBarter.lastSentGold = gold;
  LobbyBarterOfferRequest r{};
  std::memcpy(r.slots, gBarter.own, sizeof r.slots);
  r.gold = gold;
  AvatarSendRecord(r, kLobbyBarterOffer);
  return 0;
}

// An id below 1 means an empty inventory slot, and a slot can be offered only once. The whole
// offer is sent, not just the new slot.
bool BarterInsert(std::string_view goldText, uint32_t& popupLine) {
  const int32_t slot = gBarter.inventorySlot;
  if (gMyAvatarInfo.inventory[slot] < 1 || BarterIsOffered(slot)) return false;
  int32_t* empty = std::find(std::begin(gBarter.own), std::end(gBarter.own), -1);
  if (empty != std::end(gBarter.own)) *empty = slot;
  popupLine = BarterSendOffer(goldText);
  return popupLine == 0;
}

bool BarterDelete(std::string_view goldText, uint32_t& popupLine) {
  int32_t& offered = gBarter.own[gBarter.offerSlot];
  if (offered < 0) return false;
  offered = -1;
  popupLine = BarterSendOffer(goldText);
  return popupLine == 0;
}

void BarterGoldEdited() {
  gBarter.ready = false;
  gBarter.goldChanged = true;
}

// Sends at most one offer per tick, however many edits came before: typing 1, 5, 0 between two
// ticks sends 150 alone. The flag is cleared first, so a refused amount is not tried again until
// the next edit.
bool BarterTick(std::string_view goldText, uint32_t& popupLine) {
  if (!gBarter.goldChanged) return false;
  gBarter.goldChanged = false;
  popupLine = BarterSendOffer(goldText);
  return popupLine == 0;
}

void BarterSendReady() { AvatarSendValue(kLobbyBarterReady, 1); }
void BarterSendClose() { AvatarSendValue(kLobbyBarterAnswer, kBarterClose); }

void BarterSelectInventorySlot(int32_t slot) {
  if (slot < 0 || slot >= MAX_INVENTORY_SLOT) return;
  gBarter.inventorySlot = slot;
  BarterShowItemInfo(gMyAvatarInfo.inventory[slot]);
}

// Numbers from MAX_BARTER_SLOT up are the partner's and hold item ids. The player's own hold
// inventory slots, so the item is looked up through the inventory.
void BarterSelectSlot(int32_t slot) {
  if (slot < 0 || slot >= 2 * MAX_BARTER_SLOT) return;
  if (slot >= MAX_BARTER_SLOT) {
    BarterShowItemInfo(gBarter.partner[slot - MAX_BARTER_SLOT]);
    return;
  }
  gBarter.offerSlot = slot;
  const int32_t offered = gBarter.own[slot];
  if (offered >= 0 && offered < MAX_INVENTORY_SLOT) BarterShowItemInfo(gMyAvatarInfo.inventory[offered]);
}

// An empty or unknown item leaves the one shown before in place.
void BarterShowItemInfo(int32_t item) {
  if (item >= 1 && item < MAX_ITEM && ItemFind(item) != nullptr) gBarter.shownItem = item;
}

// The packet kind is a little-endian number at byte 4, hence the size check first. Unknown kinds
// and packets that do not load return the default reply and change nothing.
BarterReply BarterReceive(std::span<const uint8_t> packet) {
  BarterReply out;
  if (packet.size() < kLobbyHeaderBytes) return out;
  switch (plat::ReadLE<uint32_t>(packet.data() + 4)) {
    case kLobbyGrowthGold: {
      LobbyGrowthGoldReply r{};
      if (!LobbyPacketLoad(packet, r)) return out;
      gMyAvatarInfo.gold = r.gold;
      BarterReset();
      out.kind = BarterReply::Reset;
      return out;
    }
    case kLobbyBarterPartnerOffer: {
      LobbyBarterOfferRequest r{};
      if (!LobbyPacketLoad(packet, r)) return out;
      std::memcpy(gBarter.partner, r.slots, sizeof gBarter.partner);
      gBarter.partnerGold = r.gold;
      gBarter.ready = false;
      out.kind = BarterReply::PartnerOffer;
      return out;
    }
    case kLobbyBarterReady: {
      LobbyValuePacket r{};
      if (!LobbyPacketLoad(packet, r)) return out;
      gBarter.ready = r.value != 0;
      out.kind = BarterReply::Ready;
      return out;
    }
    // The server's inventory and gold replace the local ones outright, and the reset empties
    // offers whose slot numbers referred to the old inventory.
    case kLobbyBarterDone: {
      LobbyBarterDoneReply r{};
      if (!LobbyPacketLoad(packet, r)) return out;
      std::memcpy(gMyAvatarInfo.inventory, r.inventory, sizeof r.inventory);
      gMyAvatarInfo.gold = r.gold;
      BarterReset();
      out.kind = BarterReply::Reset;
      return out;
    }
    case kLobbyBarterEnded: {
      LobbyValuePacket r{};
      if (!LobbyPacketLoad(packet, r)) return out;
      // Values 1 to 3 select consecutive notice lines, so 3 gives kBarterNoticeFirst + 2. Values 4
      // and 5 share one line and differ in the name: the player's own for 4, the partner's for 5.
      if (r.value >= 1 && r.value <= 3) {
        out.kind = BarterReply::Ended;
        out.line = kBarterNoticeFirst + r.value - 1;
      } else if (r.value == 4 || r.value == 5) {
        out.kind = BarterReply::Notice;
        out.line = kBarterConfirmed;
        out.name = r.value == 4 ? gBarter.ownName : PartnerText(0);
      } else {
        out.kind = BarterReply::Ignored;
      }
      return out;
    }
    default:
      return out;
  }
}
