// Barter between two logged-in players: a proposal (105) the other accepts or
// declines (107), offers of inventory slots and gold (101) shown to the other
// side as items (102), readiness (103), and the swap when both sides are ready
// on offers unchanged since (104). Reply 106 ends a barter (1 declined,
// 2 closed, 3 partner gone) or refuses an offer (4 to its maker, 5 to the other).
#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_hub_state.h"
#include "servers/lobbyd/lobby_names.h"

namespace {

enum : int32_t { kDeclined = 1, kClosed = 2, kPartnerGone = 3, kOwnOfferRefused = 4, kPartnerOfferRefused = 5 };

}  // namespace

LobbyHub::Session* LobbyHub::BarterPartner(Session& s) { return s.barter ? Find(s.barter) : nullptr; }

void LobbyHub::EndBarter(Session& s, int32_t code) {
  Session* partner = BarterPartner(s);
  for (Session* side : {&s, partner}) {
    if (!side) continue;
    side->barter = 0;
    side->barterOpen = side->barterReady = side->barterProposer = false;
    side->offer = {};
  }
  if (partner && code) Send(*partner, LobbyBuildValue(kLobbyBarterEnded, static_cast<uint32_t>(code)));
}

void LobbyHub::OnBarterPropose(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyBarterPropose;
  LOBBY_LOAD(LobbyNamePacket, r);
  std::string name(plat::FieldText(r.name));
  if (s.barter) EndBarter(s, kClosed);
  Session* other = FindOnline(name);
  if (!other || other == &s || other->barter || other->place != Place::kLobby) {
    // Barters are held by one process: a player on another is out of reach.
    if (!other && mesh_.Elsewhere(name)) Line(s, name + " plays on another server; a barter needs you both on one.");
    // The proposer's barter window is open already: this ends it.
    return Send(s, LobbyBuildValue(kLobbyBarterEnded, kPartnerGone));
  }
  s.barter = other->id;
  s.barterProposer = true;
  other->barter = s.id;
  LobbyBarterInvitationReply invitation{};
  plat::SetFieldText(invitation.name, s.account);
  Send(*other, LobbyPacketBytes(invitation, kLobbyBarterInvitation));
}

void LobbyHub::OnBarterAnswer(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyBarterAnswer;
  LOBBY_LOAD(LobbyValuePacket, r);
  Session* partner = BarterPartner(s);
  if (!partner) return log_(s.link->Peer() + ": request 107 outside a barter; ignored");
  bool invited = !s.barterOpen && !s.barterProposer;
  if (r.value == 0 && invited) {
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
  if (!partner || !s.barterOpen) return log_(s.link->Peer() + ": request 101 outside a barter; ignored");
  LobbyBarterOffer offer;
  std::memcpy(offer.slots, r.slots, sizeof offer.slots);
  offer.gold = r.gold;
  std::optional<LobbyAccount> account = store_.FindAccount(s.account);
  LobbyAvatarInfo info = LobbyAvatarOf(account ? account->avatar : std::string());
  s.barterReady = partner->barterReady = false;
  if (!LobbyBarterOfferValid(info, offer)) {
    s.offer = {};
    Send(s, LobbyBuildValue(kLobbyBarterEnded, kOwnOfferRefused));
    Send(*partner, LobbyBuildValue(kLobbyBarterEnded, kPartnerOfferRefused));
  } else {
    s.offer = offer;
  }
  LobbyBarterOfferRequest shown{};
  int32_t items[4];
  LobbyBarterOfferItems(info, s.offer, items);
  std::memcpy(shown.slots, items, sizeof items);
  shown.gold = s.offer.gold;
  Send(*partner, LobbyPacketBytes(shown, kLobbyBarterPartnerOffer));
}

void LobbyHub::OnBarterReady(Session& s) {
  Session* partner = BarterPartner(s);
  if (!partner || !s.barterOpen) return log_(s.link->Peer() + ": request 103 outside a barter; ignored");
  s.barterReady = true;
  Send(*partner, LobbyBuildValue(kLobbyBarterReady, 1));
  if (!partner->barterReady) return;
  // Both ready on the offers as they stand: swap on the records as stored now.
  std::optional<LobbyAccount> a = store_.FindAccount(s.account), b = store_.FindAccount(partner->account);
  if (!a || !b) return EndBarter(s, kPartnerGone);
  LobbyAvatarInfo na = LobbyAvatarOf(a->avatar), nb = LobbyAvatarOf(b->avatar);
  s.barterReady = partner->barterReady = false;
  bool ok = LobbyBarterSwap(na, s.offer, nb, partner->offer);
  if (ok) {
    std::vector<LobbyAvatarChange> changes(2);
    changes[0] = {s.account, a->avatar, LobbyAvatarBytes(na)};
    changes[1] = {partner->account, b->avatar, LobbyAvatarBytes(nb)};
    ok = store_.ChangeAvatars(changes);
  }
  if (!ok) {
    // An offer no longer holds (the shop changed a record meanwhile) or the items do not fit.
    bool mine = !LobbyBarterOfferValid(LobbyAvatarOf(a->avatar), s.offer);
    Send(s, LobbyBuildValue(kLobbyBarterEnded, mine ? kOwnOfferRefused : kPartnerOfferRefused));
    Send(*partner, LobbyBuildValue(kLobbyBarterEnded, mine ? kPartnerOfferRefused : kOwnOfferRefused));
    return;
  }
  s.offer = partner->offer = {};
  for (auto [side, info] : {std::pair{&s, &na}, std::pair{partner, &nb}}) {
    LobbyBarterDoneReply done{};
    std::memcpy(done.inventory, info->inventory, sizeof done.inventory);
    done.gold = info->gold;
    Send(*side, LobbyPacketBytes(done, kLobbyBarterDone));
  }
}
