// The lobby server's catalogue of avatars and items for sale, kept for the
// whole run (the avatar window asks only for what changed since the versions
// it holds), and the texts the avatar window shows for an offer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/records/packed.h"

// One avatar for sale as reply 75 carries it; the four stats are replaced
// from the unit type's own values once received.
struct FEN_PACKED UnitOffer {
  int32_t unitType;
  int32_t price;
  int32_t maxHitPoints;
  int32_t maxMana;
  int32_t attack;
  int32_t defence;
};
FEN_RECORD_SIZE(UnitOffer, 24);

// Entry i of reply 74 describes item i.
struct FEN_PACKED ItemOffer {
  int32_t onSale;  // nonzero: offered
  int32_t price;
};
FEN_RECORD_SIZE(ItemOffer, 8);

class AvatarCatalogue {
 public:
  // Reply 75 / 74: the version at byte 13 is kept whatever follows; a count
  // above 0 replaces the offers with that many records from byte 21, never
  // more than the packet holds. A packet too short for its version, or one
  // whose count is not above 0, keeps the offers it had. False for a packet
  // too short to read.
  bool ReadUnitOffers(std::span<const uint8_t> packet);
  bool ReadItemOffers(std::span<const uint8_t> packet);
  uint32_t UnitVersion() const { return unitVersion_; }
  uint32_t ItemVersion() const { return itemVersion_; }

  std::span<const UnitOffer> Units() const { return units_; }
  std::span<const ItemOffer> Items() const { return items_; }
  // The offer of that entry, nullptr outside the catalogue.
  const UnitOffer* Unit(int32_t i) const;
  const ItemOffer* Item(int32_t i) const;
  // Every unit offer whose type is a real unit type takes that type's
  // hit points, mana, attack and defence.
  void TakeUnitStatsFromTypes();

  void Reset();  // empty, versions 0 (tests)

 private:
  std::vector<UnitOffer> units_;
  std::vector<ItemOffer> items_;
  uint32_t unitVersion_ = 0;
  uint32_t itemVersion_ = 0;
};

extern AvatarCatalogue gAvatarCatalogue;

// What an item brings back when sold: 70 per cent of its price, truncated.
inline int32_t ItemSellPrice(int32_t price) { return price * 70 / 100; }
// The item's price in the catalogue; 0 for an item it does not list.
int32_t ItemOfferPrice(int32_t item);

// Whether the number is a unit type whose record is loaded.
bool AvatarUnitTypeKnown(int32_t type);

// The item's bonuses, each of its message lines filled with the value and
// separated by commas; empty for an item that is not in the item table.
std::string ItemBonusText(int32_t item);
// ",HP:%d", ",MP:%d", ",OP:%d", ",DP:%d" for each value above 0, without
// the first comma.
std::string UnitOfferStatsText(int32_t hitPoints, int32_t mana, int32_t attack, int32_t defence);
