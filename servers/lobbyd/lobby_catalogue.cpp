#include "servers/lobbyd/lobby_catalogue.h"

#include <fstream>
#include <sstream>

const LobbyUnitOffer* LobbyCatalogue::Unit(int32_t unitType) const {
  for (const LobbyUnitOffer& u : units)
    if (u.unitType == unitType) return &u;
  return nullptr;
}

std::optional<LobbyCatalogue> LobbyCatalogueLoad(const std::string& path, std::string* error) {
  LobbyCatalogue c;
  if (path.empty()) return c;
  std::ifstream in(path);
  if (!in) {
    *error = path + ":0: cannot be opened";
    return std::nullopt;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string what;
    if (!(words >> what)) continue;
    bool ok = false;
    if (what == "unit") {
      LobbyUnitOffer u;
      ok = static_cast<bool>(words >> u.unitType >> u.price >> u.maxHitPoints >> u.maxMana >> u.attack >> u.defence) &&
           u.unitType >= 0 && u.price >= 0;
      if (ok) c.units.push_back(u);
    } else if (what == "item") {
      int32_t index = 0, onSale = 0, price = 0;
      ok = static_cast<bool>(words >> index >> onSale >> price) && index >= 1 && index < 150 && price >= 0;
      if (ok) {
        if (c.itemPrice.size() <= static_cast<size_t>(index)) {
          c.itemPrice.resize(index + 1, 0);
          c.itemOnSale.resize(index + 1, 0);
        }
        c.itemOnSale[index] = onSale;
        c.itemPrice[index] = price;
      }
    } else if (what == "gold") {
      ok = static_cast<bool>(words >> c.startingGold) && c.startingGold >= 0;
    } else if (what == "version") {
      ok = static_cast<bool>(words >> c.unitVersion >> c.itemVersion);
    }
    std::string rest;
    if (ok && (words >> rest)) ok = false;
    if (!ok) {
      *error = path + ":" + std::to_string(number) + ": bad catalogue line";
      return std::nullopt;
    }
  }
  return c;
}

std::string LobbyStartingAvatar(const LobbyUnitOffer& unit, const LobbyCatalogue& catalogue) {
  LobbyAvatarInfo info{};
  for (LobbyAvatarItem& a : info.avatars) a.unitType = -1;
  LobbyAvatarItem& first = info.avatars[0];
  first.unitType = unit.unitType;
  first.maxHitPoints = unit.maxHitPoints;
  first.maxMana = unit.maxMana;
  first.attack = unit.attack;
  first.defence = unit.defence;
  info.gold = catalogue.startingGold;
  return std::string(plat::RecordBytes(info));
}
