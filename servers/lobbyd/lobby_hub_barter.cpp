// Barter between two logged-in players: a proposal (105) the other accepts or
// declines (107), offers of inventory slots and gold (101) shown to the other
// side as items (102), readiness (103), and the swap when both sides are ready
// on offers unchanged since (104). Reply 106 ends a barter (1 declined,
// 2 closed, 3 partner gone) or refuses an offer (4 to its maker, 5 to the other).
// A barter between players online on two processes sharing a database is held
// in the shared table, each process acting for its own player and passing the
// packets for the other through the relay; the swap is one transaction there.
#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_hub_state.h"
#include "servers/lobbyd/lobby_names.h"

namespace {

enum : int32_t { kDeclined = 1, kClosed = 2, kPartnerGone = 3, kOwnOfferRefused = 4, kPartnerOfferRefused = 5 };

std::string OfferBytes(const LobbyBarterOffer& o) { return {reinterpret_cast<const char*>(&o), sizeof o}; }

LobbyBarterOffer OfferOf(const std::string& bytes) {
  LobbyBarterOffer o;
  if (bytes.size() == sizeof o) std::memcpy(&o, bytes.data(), sizeof o);
  return o;
}

// The offer as the partner sees it: the items behind the slots, and the gold.
std::string ShownOffer(const LobbyAvatarInfo& info, const LobbyBarterOffer& offer) {
  LobbyBarterOfferRequest shown{};
  int32_t items[4];
  LobbyBarterOfferItems(info, offer, items);
  std::memcpy(shown.slots, items, sizeof items);
  shown.gold = offer.gold;
  return LobbyPacketBytes(shown, kLobbyBarterPartnerOffer);
}

using OfferedItems = std::array<int32_t, 4>;

OfferedItems OfferItems(const LobbyAvatarInfo& info, const LobbyBarterOffer& offer) {
  int32_t items[4];
  LobbyBarterOfferItems(info, offer, items);
  return {items[0], items[1], items[2], items[3]};
}

// The items shown behind an offer as the shared table keeps them; none
// shown (no offer yet) reads as four empty slots, as an empty offer shows.
std::string ItemsBytes(const OfferedItems& items) { return {reinterpret_cast<const char*>(items.data()), sizeof items}; }
OfferedItems ItemsOf(const std::string& bytes) {
  OfferedItems items{-1, -1, -1, -1};
  if (bytes.size() == sizeof items) std::memcpy(items.data(), bytes.data(), sizeof items);
  return items;
}

std::string DonePacket(const LobbyAvatarInfo& info) {
  LobbyBarterDoneReply done{};
  std::memcpy(done.inventory, info.inventory, sizeof done.inventory);
  done.gold = info.gold;
  return LobbyPacketBytes(done, kLobbyBarterDone);
}

// Both records with the offers swapped, or nothing when an offer no longer
// holds or the items do not fit.
struct BarterSwapped {
  LobbyAvatarInfo mine, theirs;
  std::vector<LobbyAvatarChange> changes;
};
std::optional<BarterSwapped> SwapOffers(const LobbyAccount& a, const LobbyBarterOffer& oa, const LobbyAccount& b,
                                        const LobbyBarterOffer& ob) {
  BarterSwapped out{LobbyAvatarOf(a.avatar), LobbyAvatarOf(b.avatar), {}};
  if (!LobbyBarterSwap(out.mine, oa, out.theirs, ob)) return std::nullopt;
  out.changes = {{a.id, a.avatar, LobbyAvatarBytes(out.mine)}, {b.id, b.avatar, LobbyAvatarBytes(out.theirs)}};
  return out;
}

}  // namespace

LobbyHub::Session* LobbyHub::BarterPartner(Session& s) { return s.barter ? Find(s.barter) : nullptr; }

void LobbyHub::EndBarter(Session& s, int32_t code) {
  Session* partner = BarterPartner(s);
  std::optional<std::string> far = mesh_.BarterEnd(s.account);
  if (!partner && far && code) DeliverTo(*far, LobbyBuildValue(kLobbyBarterEnded, static_cast<uint32_t>(code)));
  for (Session* side : {&s, partner}) {
    if (!side) continue;
    side->barter = 0;
    side->barterOpen = side->barterReady = side->barterProposer = false;
    side->offer = {};
    side->offerShown = {-1, -1, -1, -1};
  }
  if (partner && code) Send(*partner, LobbyBuildValue(kLobbyBarterEnded, static_cast<uint32_t>(code)));
}

void LobbyHub::OnBarterPropose(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyBarterPropose;
  LOBBY_LOAD(LobbyNamePacket, r);
  std::string name(plat::FieldText(r.name));
  EndBarter(s, kClosed);
  Session* other = FindOnline(name);
  LobbyBarterInvitationReply invitation{};
  plat::SetFieldText(invitation.name, s.account);
  if (!other && mesh_.Elsewhere(name).value_or(0) != 0 && mesh_.BarterBegin(s.account, name)) {
    // In a lobby on another process: the barter is held in the shared table.
    DeliverTo(name, LobbyPacketBytes(invitation, kLobbyBarterInvitation));
    return;
  }
  if (!other || other == &s || other->barter || other->place != Place::kLobby || !mesh_.BarterBegin(s.account, other->account)) {
    // The proposer's barter window is open already: this ends it.
    return Send(s, LobbyBuildValue(kLobbyBarterEnded, kPartnerGone));
  }
  s.barter = other->id;
  s.barterProposer = true;
  other->barter = s.id;
  Send(*other, LobbyPacketBytes(invitation, kLobbyBarterInvitation));
}

void LobbyHub::OnBarterAnswer(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyBarterAnswer;
  LOBBY_LOAD(LobbyValuePacket, r);
  Session* partner = BarterPartner(s);
  std::optional<LobbyMeshBarter> far = partner ? std::nullopt : mesh_.BarterOf(s.account);
  if (!partner && !far) return log_(s.link->Peer() + ": request 107 outside a barter; ignored");
  bool invited = partner ? !s.barterOpen && !s.barterProposer : !far->open && !far->proposer;
  if (r.value == 0 && invited) {
    if (far) return mesh_.BarterOpen(s.account);
    s.barterOpen = partner->barterOpen = true;
  } else if (r.value == 1 && invited) {
    EndBarter(s, kDeclined);
  } else if (r.value == 2) {
    EndBarter(s, kClosed);
  } else {
    log_(s.link->Peer() + ": request 107 with " + std::to_string(r.value) + " out of turn; ignored");
  }
}

void LobbyHub::OnBarterOffer(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyBarterOffer;
  LOBBY_LOAD(LobbyBarterOfferRequest, r);
  Session* partner = BarterPartner(s);
  std::optional<LobbyMeshBarter> far = partner ? std::nullopt : mesh_.BarterOf(s.account);
  if (partner ? !s.barterOpen : !far || !far->open) return log_(s.link->Peer() + ": request 101 outside a barter; ignored");
  auto toPartner = [&](const std::string& bytes) { partner ? Send(*partner, bytes) : void(DeliverTo(far->partner, bytes)); };
  LobbyBarterOffer offer;
  std::memcpy(offer.slots, r.slots, sizeof offer.slots);
  offer.gold = r.gold;
  std::optional<LobbyAccount> account = store_.FindAccount(s.account);
  LobbyAvatarInfo info = LobbyAvatarOf(account ? account->avatar : std::string());
  if (!LobbyBarterOfferValid(info, offer)) {
    offer = {};
    Send(s, LobbyBuildValue(kLobbyBarterEnded, kOwnOfferRefused));
    toPartner(LobbyBuildValue(kLobbyBarterEnded, kPartnerOfferRefused));
  }
  if (partner) {
    s.barterReady = partner->barterReady = false;
    s.offer = offer;
    s.offerShown = OfferItems(info, offer);
  } else {
    mesh_.BarterOffer(s.account, OfferBytes(offer), ItemsBytes(OfferItems(info, offer)));
  }
  toPartner(ShownOffer(info, offer));
}

void LobbyHub::OnBarterReady(Session& s) {
  Session* partner = BarterPartner(s);
  std::optional<LobbyMeshBarter> far = partner ? std::nullopt : mesh_.BarterOf(s.account);
  if (partner ? !s.barterOpen : !far || !far->open) return log_(s.link->Peer() + ": request 103 outside a barter; ignored");
  std::string partnerId = partner ? partner->account : far->partner;
  auto toPartner = [&](const std::string& bytes) { partner ? Send(*partner, bytes) : void(DeliverTo(partnerId, bytes)); };
  toPartner(LobbyBuildValue(kLobbyBarterReady, 1));
  if (partner) {
    s.barterReady = true;
    if (!partner->barterReady) return;
    s.barterReady = partner->barterReady = false;
  } else if (!mesh_.BarterReady(s.account)) {
    return;
  }
  // Both ready on the offers as they stand: swap on the records as stored now.
  LobbyBarterOffer mine = partner ? s.offer : OfferOf(far->offer), theirs = partner ? partner->offer : OfferOf(far->partnerOffer);
  std::optional<LobbyAccount> a = store_.FindAccount(s.account), b = store_.FindAccount(partnerId);
  if (!a || !b) return EndBarter(s, kPartnerGone);
  // Each side gets what it was shown: the items now behind the offered
  // slots must be those.
  const OfferedItems myShown = partner ? s.offerShown : ItemsOf(far->shown);
  const OfferedItems theirShown = partner ? partner->offerShown : ItemsOf(far->partnerShown);
  const bool asShown = OfferItems(LobbyAvatarOf(a->avatar), mine) == myShown &&
                       OfferItems(LobbyAvatarOf(b->avatar), theirs) == theirShown;
  std::optional<BarterSwapped> swapped = asShown ? SwapOffers(*a, mine, *b, theirs) : std::nullopt;
  bool ok = swapped && (partner ? store_.ChangeAvatars(swapped->changes) : mesh_.BarterSwap(s.account, *far, swapped->changes));
  if (!ok) {
    // An offer no longer holds (the shop changed a record meanwhile) or the items do not fit.
    bool own = !LobbyBarterOfferValid(LobbyAvatarOf(a->avatar), mine) || OfferItems(LobbyAvatarOf(a->avatar), mine) != myShown;
    Send(s, LobbyBuildValue(kLobbyBarterEnded, own ? kOwnOfferRefused : kPartnerOfferRefused));
    toPartner(LobbyBuildValue(kLobbyBarterEnded, own ? kPartnerOfferRefused : kOwnOfferRefused));
    return;
  }
  if (partner) {
    s.offer = partner->offer = {};
    s.offerShown = partner->offerShown = {-1, -1, -1, -1};
  }
  Send(s, DonePacket(swapped->mine));
  toPartner(DonePacket(swapped->theirs));
}

void LobbyHub::BarterRecordChanged(Session& s, const LobbyAvatarInfo& now) {
  Session* partner = BarterPartner(s);
  std::optional<LobbyMeshBarter> far = partner ? std::nullopt : mesh_.BarterOf(s.account);
  if (partner ? !s.barterOpen : !far || !far->open) return;
  const LobbyBarterOffer offer = partner ? s.offer : OfferOf(far->offer);
  const OfferedItems items = OfferItems(now, offer);
  if (items == (partner ? s.offerShown : ItemsOf(far->shown)) && now.gold >= offer.gold) return;
  if (partner) {
    s.offerShown = items;
    s.barterReady = partner->barterReady = false;
    Send(*partner, ShownOffer(now, offer));
  } else {
    mesh_.BarterOffer(s.account, far->offer, ItemsBytes(items));
    DeliverTo(far->partner, ShownOffer(now, offer));
  }
}
