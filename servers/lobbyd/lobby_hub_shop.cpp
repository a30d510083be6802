// The avatar window's shop requests and the avatars' items reported after a
// game. Each is checked on the account's stored record and answered with the
// growth points and gold that stand; a refused one also gets the whole record,
// since the game applied the action before asking.
#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_hub_state.h"

void LobbyHub::SendAvatar(Session& s, const LobbyAvatarInfo& info) {
  LobbyAvatarRecordReply reply{};
  std::string bytes = LobbyAvatarBytes(info);
  std::memcpy(reply.avatarInfo, bytes.data(), kLobbyAvatarInfoBytes);
  Send(s, LobbyPacketBytes(reply, kLobbyAvatarRecord));
}

void LobbyHub::Shop(Session& s, uint32_t type, const std::function<bool(LobbyAvatarInfo&)>& action) {
  std::optional<LobbyAccount> account = store_.FindAccount(s.account);
  if (!account) return log_(s.link->Peer() + ": request " + std::to_string(type) + ": account record missing");
  LobbyAvatarInfo info = LobbyAvatarOf(account->avatar);
  LobbyAvatarInfo changed = info;
  bool ok = action(changed) && store_.ChangeAvatars({{s.account, account->avatar, LobbyAvatarBytes(changed)}});
  if (!ok) {
    log_(s.link->Peer() + ": request " + std::to_string(type) + " refused for " + s.account);
    // The record as it now stands (another request may have changed it).
    if (std::optional<LobbyAccount> again = store_.FindAccount(s.account)) info = LobbyAvatarOf(again->avatar);
  }
  const LobbyAvatarInfo& now = ok ? changed : info;
  if (ok) BarterRecordChanged(s, now);
  LobbyGrowthGoldReply reply{};
  reply.growthPoints = now.growthPoints;
  reply.gold = now.gold;
  Send(s, LobbyPacketBytes(reply, kLobbyGrowthGold));
  if (!ok) SendAvatar(s, now);
}

void LobbyHub::OnShop(Session& s, uint32_t type, std::span<const uint8_t> p) {
  const LobbyCatalogue& c = catalogue_;
  switch (type) {
    case kLobbyBuyItem: {
      LOBBY_LOAD(LobbyValuePacket, r);
      return Shop(s, type, [&](LobbyAvatarInfo& a) { return LobbyShopBuyItem(a, c, static_cast<int32_t>(r.value)); });
    }
    case kLobbySellItem: {
      LOBBY_LOAD(LobbyValuePacket, r);
      return Shop(s, type, [&](LobbyAvatarInfo& a) { return LobbyShopSellItem(a, c, r.value); });
    }
    case kLobbyEquip: {
      LOBBY_LOAD(LobbyEquipRequest, r);
      return Shop(s, type, [&](LobbyAvatarInfo& a) { return LobbyShopEquip(a, c, r.row, r.itemSlot, r.inventorySlot); });
    }
    case kLobbyUnequip: {
      LOBBY_LOAD(LobbyUnequipRequest, r);
      return Shop(s, type, [&](LobbyAvatarInfo& a) { return LobbyShopUnequip(a, r.row, r.itemSlot); });
    }
    case kLobbyBuyAvatar: {
      // The stats the request carries are the game's; the catalogue's count.
      LOBBY_LOAD(LobbyBuyAvatarRequest, r);
      std::string name(plat::FieldText(r.name));
      return Shop(s, type, [&](LobbyAvatarInfo& a) { return LobbyShopBuyAvatar(a, c, r.unitType, name); });
    }
    case kLobbyDeleteAvatar: {
      LOBBY_LOAD(LobbyValuePacket, r);
      return Shop(s, type, [&](LobbyAvatarInfo& a) { return LobbyShopDeleteAvatar(a, r.value); });
    }
    case kLobbyGrowthSpent: {
      LOBBY_LOAD(LobbyGrowthRequest, r);
      LobbyGrowthClaim claim{r.row, r.level, r.experience, r.maxHitPoints, r.maxMana, r.attack, r.defence};
      return Shop(s, type, [&](LobbyAvatarInfo& a) { return LobbyShopGrowth(a, c, claim); });
    }
    case kLobbyAvatarItems: {
      LOBBY_LOAD(LobbyAvatarItemsRequest, r);
      int32_t items[kLobbyAvatarSlots];
      std::memcpy(items, r.items, sizeof items);
      const bool inPlay = s.place == Place::kGame;
      return Shop(s, type, [&](LobbyAvatarInfo& a) { return LobbyShopItemsChanged(a, c, r.row, items, inPlay); });
    }
    default:
      return;
  }
}
