/*
 * Keeps the units and items on offer as the lobby sent them, and turns their values into short
 * texts. Both replies go through ReadOffers, which bounds the packet, takes the version and copies
 * the records. TakeUnitStatsFromTypes overwrites stats in the list, so it has to run after
 * ReadUnitOffers; a later read would replace them again. Lookups by index return null outside the
 * list.
 */
#include "online/avatars/avatar_catalogue.h"

#include <algorithm>
#include <cstring>

#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/skin/menu_text_table.h"
#include "platform/records/packed.h"
#include "w95_lib/text/line_fill.h"
#include "world/items/item_table.h"
#include "world/types/unit_types.h"

AvatarCatalogue gAvatarCatalogue;

namespace {

constexpr size_t kCatalogueVersionAt = 13;
constexpr size_t kCatalogueCountAt = 17;
constexpr size_t kCatalogueRecordsAt = 21;

// The bytes a reply really holds: its own total, never past what arrived.
std::span<const uint8_t> CatalogueBytes(std::span<const uint8_t> packet) {
  if (packet.size() < kLobbyHeaderBytes) return {};
  // If 100 bytes arrived and the packet states 60, the first 60 are used; if it states 200, the
  // 100 are.
  const uint32_t total = plat::ReadLE<uint32_t>(packet.data() + 8);
  return packet.first(std::min<size_t>(packet.size(), total));
}

template <typename T>
bool ReadOffers(std::span<const uint8_t> packet, uint32_t& version, std::vector<T>& offers) {
  const std::span<const uint8_t> bytes = CatalogueBytes(packet);
  // Too short to hold a version: nothing is changed. From here on the version is stored, even when
  // no offers follow.
  if (bytes.size() < kCatalogueCountAt) return false;
  version = plat::ReadLE<uint32_t>(bytes.data() + kCatalogueVersionAt);
  if (bytes.size() < kCatalogueRecordsAt) return true;
  const int32_t count = plat::ReadLE<int32_t>(bytes.data() + kCatalogueCountAt);
  // A reply without offers still succeeds and leaves the earlier list standing.
  if (count <= 0) return true;
  // Whole records that fit, so neither a large count nor a cut record reads past the packet. If a
  // record took 20 bytes, 50 bytes and a count of 5 would give 2 offers.
  const size_t held = (bytes.size() - kCatalogueRecordsAt) / sizeof(T);
  const size_t n = std::min(static_cast<size_t>(count), held);
  offers.resize(n);
  if (n > 0) std::memcpy(offers.data(), bytes.data() + kCatalogueRecordsAt, n * sizeof(T));
  return true;
}

void AppendField(std::string& text, std::string_view piece) {
  text += ',';
  text += piece;
}

}  // namespace

bool AvatarCatalogue::ReadUnitOffers(std::span<const uint8_t> packet) {
  return ReadOffers(packet, unitVersion_, units_);
}

bool AvatarCatalogue::ReadItemOffers(std::span<const uint8_t> packet) {
  return ReadOffers(packet, itemVersion_, items_);
}

const UnitOffer* AvatarCatalogue::Unit(int32_t i) const {
  // The pointer leads into the vector, so it must not be kept across another read or a Reset.
  return i >= 0 && static_cast<size_t>(i) < units_.size() ? &units_[i] : nullptr;
}

const ItemOffer* AvatarCatalogue::Item(int32_t i) const {
  return i >= 0 && static_cast<size_t>(i) < items_.size() ? &items_[i] : nullptr;
}

void AvatarCatalogue::TakeUnitStatsFromTypes() {
  for (UnitOffer& offer : units_) {
    // Offers of an unknown type keep the stats they were sent with.
    if (!AvatarUnitTypeKnown(offer.unitType)) continue;
    const UnitTypeRecord& t = gUnitTypes[offer.unitType];
    offer.maxHitPoints = static_cast<int32_t>(t.hp);
    offer.maxMana = static_cast<int32_t>(t.mp);
    offer.attack = static_cast<int32_t>(t.op);
    offer.defence = static_cast<int32_t>(t.dp);
  }
}

void AvatarCatalogue::Reset() { *this = AvatarCatalogue{}; }

int32_t ItemOfferPrice(int32_t item) {
  // An index outside the list costs 0, so a caller cannot tell it from a free item by the price.
  const ItemOffer* offer = gAvatarCatalogue.Item(item);
  return offer != nullptr ? offer->price : 0;
}

bool AvatarUnitTypeKnown(int32_t type) {
  // The range is tested first, as the type indexes the table.
  return type >= 0 && type < UNIT_TYPE_COUNT && gUnitTypes[type].version != 0;
}

std::string ItemBonusText(int32_t item) {
  const ItemRecord* r = ItemFind(item);
  if (r == nullptr) return {};
  struct Bonus {
    uint32_t line;
    int32_t value;
  };
  const Bonus bonuses[] = {
      {269, r->level}, {270, r->exp},         {271, r->hp},          {272, r->mp},        {273, r->op},
      {274, r->dp},    {275, r->attackSpeed}, {276, r->attackRange}, {277, r->moveSpeed}, {278, r->sight},
  };
  std::string text;
  for (const Bonus& b : bonuses)
    if (b.value > 0) AppendField(text, FillLine(MenuText(b.line), {b.value}));
  if (r->detection > 0) AppendField(text, MenuText(279));
  if (r->cloaking > 0) AppendField(text, MenuText(280));
  // Each piece begins with a comma, so the first character is dropped. The empty case is kept
  // apart because substr(1) throws on an empty string.
  return text.empty() ? text : text.substr(1);
}

std::string UnitOfferStatsText(int32_t hitPoints, int32_t mana, int32_t attack, int32_t defence) {
  std::string text;
  // Hit points 120, mana 0, attack 15 and defence 0 give "HP:120,OP:15".
  if (hitPoints > 0) AppendField(text, "HP:" + std::to_string(hitPoints));
  if (mana > 0) AppendField(text, "MP:" + std::to_string(mana));
  if (attack > 0) AppendField(text, "OP:" + std::to_string(attack));
  if (defence > 0) AppendField(text, "DP:" + std::to_string(defence));
  return text.empty() ? text : text.substr(1);
}
