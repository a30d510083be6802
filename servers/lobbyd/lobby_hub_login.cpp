// Logging in, creating an account and changing a password: the hash work
// runs on a worker, after the throttles' delays.
#include <memory>

#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_hub_state.h"
#include "servers/lobbyd/lobby_names.h"

// The worker callbacks come back through here because the session may have gone or begun closing
// while the hash ran. Busy ends first, whatever follows. On nullptr the record may already be
// erased, so callers touch nothing of it and only call Settled with the id.
LobbyHub::Session* LobbyHub::Resume(uint64_t id) {
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return nullptr;
  Session* s = it->second.get();
  s->busy = false;
  if (s->closing) {
    // While pumping is set the record is still in use further up, so it stays in the map.
    if (!s->pumping) sessions_.erase(it);
    return nullptr;
  }
  return s;
}

// Shared end of a login and a password change. The order is fixed: worker failure, bad
// credentials, the claim on the account, and only then store, which may therefore count on account
// having a value and on a password that passed.
void LobbyHub::AfterCredentials(uint64_t sid, const std::string& id, const std::optional<LobbyAccount>& account,
                                const LobbyPasswordOutcome& outcome, uint32_t resultType,
                                const std::function<bool(Session&)>& store) {
  Session* s = Resume(sid);
  if (!s) return Settled(sid);
  auto now = LobbyThrottle::Clock::now();
  if (outcome.failed) {
    // The work itself failed: no verdict on the password, so no throttle either.
    Send(*s, LobbyBuildValue(resultType, kLobbyLoginServerError));
  } else if (!account || !outcome.ok) {
    // An unknown ID is charged like a wrong password, to the address and to the ID asked for.
    throttle_.Failed(AddressKey(*s), now);
    throttle_.Failed(AccountKey(id), now);
    Send(*s, LobbyBuildValue(resultType, account ? kLobbyLoginWrongPassword : kLobbyLoginUnknownId));
  } else if (FindOnline(account->id) || !mesh_.Claim(account->id)) {
    Send(*s, LobbyBuildValue(resultType, kLobbyLoginAlreadyOnline));
  } else if (!store(*s)) {
    // The branch test above took the claim; without this release the account would stay held with
    // no session logged in to it.
    mesh_.Release(account->id);
    Send(*s, LobbyBuildValue(resultType, kLobbyLoginServerError));
  } else {
    // The account's delay ends for a login that waited it; the address's
    // stays: a login to an account of its own must not clear what its
    // guesses at others earned. A login from an address the account knows
    // waited nothing, and leaves the delay to those who earned it.
    if (!known_.KnownFor(s->link->Address(), AccountKey(id))) throttle_.Succeeded(AccountKey(id));
    LoggedIn(*s, *account, resultType);
  }
  // Resume has cleared busy, so the requests left waiting can be taken again. This comes last so
  // that they see the outcome of this one.
  Settled(sid);
  Pump(*s);
}

void LobbyHub::OnLogin(Session& s, std::span<const uint8_t> p) {
  // LOBBY_LOAD uses this local by name in its error text, and leaves the handler when the packet
  // is too short.
  uint32_t type = kLobbyLogin;
  LOBBY_LOAD(LobbyLoginRequest, r);
  if (!s.versionAccepted) return Send(s, LobbyBuildValue(kLobbyLoginResult, kLobbyLoginVersion));
  std::string id(plat::FieldText(r.id)), password(plat::FieldText(r.password));
  // The closures keep the number, not the Session reference: the record can be erased before they
  // run.
  uint64_t sid = s.id;
  LobbyHashCosts costs{config_.hashOps, config_.hashMemory};
  const bool queued = Throttled(s, id, [this, sid, id, password, costs] {
    std::optional<LobbyAccount> account = store_.FindAccount(id);
    // An unknown ID is checked against dummyHash_, so it still goes through the worker;
    // AfterCredentials refuses it for the missing account even if that hash matched.
    LobbyPasswordJob job{LobbyPasswordJob::kCheckAndRenew, account ? account->passwordHash : dummyHash_, password, {},
                         costs};
    work_.Run(std::move(job), [this, sid, id, account](const LobbyPasswordOutcome& out) {
      AfterCredentials(sid, id, account, out, kLobbyLoginResult, [&](Session&) {
        // An empty newHash means nothing to renew. The login goes on whatever the store answers,
        // since the password has already passed.
        if (!out.newHash.empty()) store_.SetPasswordHash(account->id, out.newHash);
        return true;
      });
    });
  });
  if (!queued) Send(s, LobbyBuildValue(kLobbyLoginResult, kLobbyLoginTryLater));
}

void LobbyHub::OnCreateAccount(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyCreateAccount;
  LOBBY_LOAD(LobbyCreateAccountRequest, r);
  auto refuse = [&](uint32_t code) { Send(s, LobbyBuildValue(kLobbyAccountResult, code)); };
  if (!s.versionAccepted) return refuse(kLobbyAccountVersion);
  LobbyAccount a;
  a.id = std::string(plat::FieldText(r.id));
  std::string password(plat::FieldText(r.password));
  if (!LobbyValidId(a.id)) return refuse(kLobbyAccountBadId);
  if (!LobbyValidPassword(password)) return refuse(kLobbyAccountBadPassword);
  // The starting avatar's stats come from the catalogue, never from the request.
  const LobbyUnitOffer* unit = catalogue_.Unit(r.unitType);
  if (!unit) return refuse(kLobbyAccountNotMade);
  a.fourthText = std::string(r.fourthText, sizeof r.fourthText);
  // The field may fill its array without a terminator: find then gives npos and substr keeps the
  // whole text.
  a.fourthText = a.fourthText.substr(0, a.fourthText.find('\0'));
  a.location = r.location;
  a.birthYear = r.birthYear;
  a.sex = r.sex;
  a.startUnit = r.unitType;
  a.avatar = LobbyStartingAvatar(*unit, catalogue_);
  uint64_t sid = s.id;
  LobbyHashCosts costs{config_.hashOps, config_.hashMemory};
  const bool queued = Throttled(s, a.id, [this, sid, a, password, costs] {
    work_.Run({LobbyPasswordJob::kMake, {}, password, {}, costs},
              [this, sid, a](const LobbyPasswordOutcome& out) mutable {
                Session* s = Resume(sid);
                if (!s) return Settled(sid);
                a.passwordHash = out.newHash;
                // An empty hash means the job failed; it becomes kFailed here, so no account is
                // stored without a password.
                LobbyStore::Created c = a.passwordHash.empty() ? LobbyStore::Created::kFailed : store_.CreateAccount(a);
                if (c == LobbyStore::Created::kOk && mesh_.Claim(a.id)) {
                  LoggedIn(*s, a, kLobbyAccountResult);
                } else if (c == LobbyStore::Created::kOk) {
                  // Logged in on another process the moment it was made.
                  Send(*s, LobbyBuildValue(kLobbyAccountResult, kLobbyAccountAlreadyOnline));
                } else {
                  // Only the address is charged, for a taken ID as for a failure; the ID's own key
                  // gets no failure from this.
                  throttle_.Failed(AddressKey(*s), LobbyThrottle::Clock::now());
                  Send(*s, LobbyBuildValue(kLobbyAccountResult,
                                           c == LobbyStore::Created::kTaken ? kLobbyAccountTaken : kLobbyAccountNotMade));
                }
                Settled(sid);
                Pump(*s);
              });
  });
  if (!queued) refuse(kLobbyAccountTryLater);
}

void LobbyHub::OnChangePassword(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyChangePassword;
  LOBBY_LOAD(LobbyChangePasswordRequest, r);
  if (!s.versionAccepted) return Send(s, LobbyBuildValue(kLobbyChangePasswordResult, kLobbyLoginVersion));
  std::string id(plat::FieldText(r.id)), current(plat::FieldText(r.current)), next(plat::FieldText(r.next));
  if (!LobbyValidPassword(next)) return Send(s, LobbyBuildValue(kLobbyChangePasswordResult, kLobbyLoginServerError));
  uint64_t sid = s.id;
  LobbyHashCosts costs{config_.hashOps, config_.hashMemory};
  const bool queued = Throttled(s, id, [this, sid, id, current, next, costs] {
    std::optional<LobbyAccount> account = store_.FindAccount(id);
    LobbyPasswordJob job{LobbyPasswordJob::kCheckAndReplace, account ? account->passwordHash : dummyHash_, current,
                         next, costs};
    work_.Run(std::move(job), [this, sid, id, account](const LobbyPasswordOutcome& out) {
      // Unlike at login, the store's answer counts: if the new hash is not written, the claim is
      // released and the session is not logged in.
      AfterCredentials(sid, id, account, out, kLobbyChangePasswordResult,
                       [&](Session&) { return store_.SetPasswordHash(account->id, out.newHash); });
    });
  });
  if (!queued) Send(s, LobbyBuildValue(kLobbyChangePasswordResult, kLobbyLoginTryLater));
}
