#include "game/commands/transport/net_transport.h"

#include <bit>
#include <cstring>

#include "game/commands/transport/net_messages.h"

namespace {

// Arrivals waiting for the game thread beyond this many are dropped: a flood
// cannot grow the queue without bound.
constexpr size_t kArrivalLimit = 4096;
// Stored decisions waiting for their votes beyond this many are dropped.
constexpr size_t kPendingLimit = 64;

CommandRecord RecordAt(const uint8_t* slot) {
  CommandRecord r;
  std::memcpy(&r, slot, sizeof r);
  return r;
}

// a < b on the sequence circle.
bool Before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

}  // namespace

CommandRecord NetRecord(uint32_t sequence, uint32_t player, uint32_t code, uint32_t a1, uint32_t a2, uint32_t a3,
                        uint32_t a4) {
  CommandRecord r = MakeCommandRecord(player, code, a1, a2, a3, a4);
  r.sequence = sequence;
  return r;
}

void NetTransport::WindowsClear() {
  std::lock_guard guard(lock_);
  std::memset(windows_, 0, sizeof windows_);
  // The histories hold the synchronisation records stored and not yet
  // executed: emptied with the windows that held them.
  std::memset(historyCount_, 0, sizeof historyCount_);
  std::memset(cut_, 0, sizeof cut_);
  std::memset(cutLast_, 0, sizeof cutLast_);
  std::memset(cutBy_, 0, sizeof cutBy_);
  std::memset(cutSequence_, 0, sizeof cutSequence_);
  std::memset(asked_, 0, sizeof asked_);
  std::memset(relay_, 0, sizeof relay_);
  std::memset(lost_, 0, sizeof lost_);
  std::memset(askedEver_, 0, sizeof askedEver_);
  std::memset(votedFor_, 0, sizeof votedFor_);
  leftStored_ = 0;
  ackedOwnLeave_ = 0;
  std::memset(claims_, 0, sizeof claims_);
  std::memset(claimedBy_, 0, sizeof claimedBy_);
  pending_.clear();
  std::memset(frozen_, 0, sizeof frozen_);
  std::memset(freezeAt_, 0, sizeof freezeAt_);
  std::memset(proposed_, 0, sizeof proposed_);
  std::memset(dropDone_, 0, sizeof dropDone_);
  std::lock_guard queued(queueLock_);
  arrivals_.clear();
}

void NetTransport::WindowsReset() {
  WindowsClear();
  machine_.ReplayStart();
}

void NetTransport::WindowsPrime() {
  lead_ = NET_LEAD;
  waitBegins_ = true;
  // The histories were emptied with the windows. A player's records may
  // already have come since (a machine that started first): they stay, with
  // their checksums, and these six are duplicates of its own first six.
  // Emptying the histories here would leave those records stored without
  // their checksums: every later tick would compare the sums of two
  // different ticks, and the player would be dropped for a mismatch.
  std::lock_guard guard(lock_);
  for (uint32_t p = 0; p < 8; ++p) {
    for (uint32_t i = 0; i < NET_LEAD; ++i) WindowStore(NetRecord(i, p, CMD_SYNC, i + 1));
  }
  machine_.LocalSentCount() = machine_.LocalCommandCount() = NET_LEAD;
}

void NetTransport::TimeoutsReset() {
  tickDone_ = true;
  const uint32_t now = machine_.Now();
  for (uint32_t p = 0; p < 8; ++p) {
    lastHeard_[p] = now;
    credit_[p] = NET_CREDIT_START;
  }
  {
    // The room resets the timeouts before the game's set-up has given the
    // players their types: the members are taken at the first tick.
    std::lock_guard guard(lock_);
    startMembers_ = 0;
    membersTaken_ = false;
  }
  machine_.TimeoutsReset();
}

void NetTransport::WindowStore(const CommandRecord& record) {
  std::lock_guard guard(lock_);
  uint8_t bytes[COMMAND_RECORD_SIZE];
  std::memcpy(bytes, &record, sizeof bytes);
  StoreLocked(bytes, COMMAND_RECORD_SIZE);
}

void NetTransport::StoreLocked(const uint8_t* bytes, uint32_t length) {
  const CommandRecord record = RecordAt(bytes);
  const uint32_t p = record.player;
  if (p >= 8) return;
  NetCommandWindow& w = windows_[p];
  uint32_t s = record.sequence;
  // Only what is still missing and fits before the records not yet taken:
  // a duplicate of a stored record changes nothing, and a record far ahead
  // cannot overwrite one that is still to run.
  if (Before(s, w.nextExpected)) {
    ++counts_.duplicates;
    return;
  }
  if (s - w.readIndex >= NET_WINDOW_SLOTS) {
    ++counts_.outOfWindow;
    return;
  }
  const uint32_t slot = s % NET_WINDOW_SLOTS;
  std::memcpy(w.slots[slot], bytes, length < COMMAND_RECORD_SIZE ? length : COMMAND_RECORD_SIZE);
  w.received[slot] = 1;
  ++counts_.stored;
  bool noted = false;
  while (w.nextExpected == s) {
    w.nextExpected = s + 1;
    const CommandRecord at = RecordAt(w.slots[s % NET_WINDOW_SLOTS]);
    if (at.code == CMD_LEAVE_ACK && at.args[0] == machine_.LocalPlayer()) ackedOwnLeave_ |= 1u << p;
    if (at.code == CMD_DROP_NOTICE || at.code == CMD_LEAVE) {
      NoteInSequence(p, s, at);
      noted = true;
    }
    if (at.code == CMD_SYNC && machine_.Multiplayer()) {
      if (historyCount_[p] < NET_HISTORY_SIZE) {
        history_[p][historyCount_[p]++] = at.args[1];
      } else if (p != machine_.LocalPlayer()) {
        // More synchronisation records ahead than any honest player can be:
        // the player breaks the protocol and goes, as if lost.
        ++counts_.historyOverflow;
        Queue({Arrival::kLost, p, {}});
      }
    }
    const uint32_t next = (s + 1) % NET_WINDOW_SLOTS;
    if (w.received[next] == 0) break;
    s = RecordAt(w.slots[next]).sequence;
    w.resendPending = 0;
  }
  if (noted) TryCuts();
  if (Before(w.nextExpected, s) && w.resendPending == 0) {
    w.resendPending = 1;
    gapAskedAt_[p] = machine_.Now();
    RequestResend(p, w.nextExpected, s - 1);
  }
}

bool NetTransport::WindowTake(uint32_t p, CommandRecord* out) {
  std::lock_guard guard(lock_);
  NetCommandWindow& w = windows_[p];
  bool got = false;
  if (Before(w.readIndex, w.nextExpected)) {
    const uint32_t slot = w.readIndex % NET_WINDOW_SLOTS;
    if (w.received[slot] != 0) {
      w.received[slot] = 0;
      ++w.readIndex;
      *out = RecordAt(w.slots[slot]);
      got = true;
    } else {
      RequestResend(p, w.readIndex, w.readIndex + lead_);
    }
  }
  machine_.RecordReplay(got ? out : nullptr);
  return got;
}

void NetTransport::Issue(CommandRecord record) {
  const uint32_t local = machine_.LocalPlayer();
  record.kind = COMMAND_RECORD_KIND;
  record.length = COMMAND_RECORD_SIZE;
  record.player = static_cast<uint8_t>(local);
  {
    std::lock_guard guard(lock_);
    record.sequence = local < 8 ? windows_[local].nextExpected : 0;
  }
  ++machine_.LocalCommandCount();
  WindowStore(record);
}

void NetTransport::SendUnsent() {
  uint32_t& sent = machine_.LocalSentCount();
  const uint32_t count = machine_.LocalCommandCount();
  if (sent == count) return;
  SendRange(sent, count - 1);
  sent = count;
}

bool NetTransport::TickSync() {
  DrainArrivals();
  if (machine_.ReplayPlaying()) return machine_.ReplayFeed();
  const uint32_t local = machine_.LocalPlayer();
  if (machine_.Multiplayer()) {
    TakeMembers();
    DecideDue();
  }
  if (!machine_.Multiplayer()) {
    machine_.IssueSync();
    if (local >= 8) return true;
    syncDone_[local] = 0;
    CommandRecord r;
    while (syncDone_[local] == 0 && WindowTake(local, &r)) machine_.Execute(r);
    return true;
  }
  if (tickDone_) {
    machine_.IssueSync();
    SendUnsent();
    tickDone_ = false;
  }
  if (!SyncReady()) return false;
  std::memset(syncDone_, 0, sizeof syncDone_);
  for (uint32_t p = 0; p < 8; ++p) {
    if (!Active(p)) continue;
    CommandRecord r;
    while (syncDone_[p] == 0) {
      bool stop = false, drop = false;
      uint32_t last = 0;
      {
        std::lock_guard guard(lock_);
        const uint32_t next = windows_[p].readIndex;
        if (cut_[p] && Before(cutLast_[p], next)) {
          // Past the cut: the drop runs here, in the player's turn, on
          // every machine in the same tick, and nothing of the player after.
          drop = !dropDone_[p];
          dropDone_[p] = true;
          last = cutLast_[p];
          stop = true;
        } else if (!cut_[p] && frozen_[p] && Before(freezeAt_[p], next)) {
          stop = true;
        }
      }
      if (drop) {
        const CommandRecord dropped = NetRecord(0, p, CMD_DROP_NOTICE, DROP_DECIDED, p, last);
        machine_.RecordReplayExtra(dropped);
        machine_.Execute(dropped);
      }
      if (stop || !WindowTake(p, &r)) break;
      machine_.Execute(r);
    }
  }
  {
    std::lock_guard guard(lock_);
    for (uint32_t p = 0; p < 8; ++p) {
      if (syncDone_[p] == 0 || historyCount_[p] == 0) continue;
      std::memmove(history_[p], history_[p] + 1, (historyCount_[p] - 1) * sizeof(uint32_t));
      --historyCount_[p];
    }
  }
  tickDone_ = true;
  return true;
}

bool NetTransport::Waited(uint32_t p) {
  if (!Active(p)) return false;
  std::lock_guard guard(lock_);
  // A player voted out whose cut is not known yet runs no further than this
  // machine's claim: a tick waits unless the player's part of it lies
  // within.
  if (frozen_[p] && !cut_[p]) return !SyncWithin(p, freezeAt_[p]);
  if (historyCount_[p] >= lead_ / 2) return false;
  // A player that acknowledged this machine's leave has given its slot up
  // and sends it nothing more: its records up to the acknowledgement are
  // all here, and the acknowledgement ends this game. Waiting for more
  // would hold the leave on the other machine answering resend requests,
  // which it no longer does once its own game has ended.
  if ((ackedOwnLeave_ >> p & 1) != 0) return false;
  // A player cut by a decided drop is not waited for once its records up to
  // the cut are all here.
  return !(cut_[p] && Before(cutLast_[p], windows_[p].nextExpected));
}

bool NetTransport::SyncWithin(uint32_t p, uint32_t last) {
  const NetCommandWindow& w = windows_[p];
  for (uint32_t i = w.readIndex; Before(i, w.nextExpected) && !Before(last, i); ++i)
    if (w.received[i % NET_WINDOW_SLOTS] != 0 && RecordAt(w.slots[i % NET_WINDOW_SLOTS]).code == CMD_SYNC) return true;
  return false;
}

bool NetTransport::SyncReady() {
  if (carrier_) carrier_->Poll(*this);
  const uint32_t now = machine_.Now();
  if (waitBegins_) {
    waitStart_ = now;
    for (uint32_t& t : resendTimer_) t = now;
    waitBegins_ = false;
  }
  bool waiting = false;
  for (uint32_t p = 0; p < 8; ++p) {
    {
      std::lock_guard guard(lock_);
      NetCommandWindow& w = windows_[p];
      if (w.resendPending != 0 && now - gapAskedAt_[p] > NET_GAP_RETRY_MS) {
        gapAskedAt_[p] = now;
        RequestResend(p, w.nextExpected, NET_ALL_SEQUENCES);
      }
    }
    if (!Waited(p)) {
      lastHeard_[p] = waitStart_;
      // The wait that a relay was asked for is over: its permission to
      // hand on the player's records ends with it.
      std::lock_guard guard(lock_);
      asked_[p] = 0;
      continue;
    }
    waiting = true;
    if (now - resendTimer_[p] > NET_RESEND_AFTER_MS) {
      uint32_t next, relay;
      bool cut;
      {
        std::lock_guard guard(lock_);
        next = windows_[p].nextExpected;
        relay = RelayFor(p);
        cut = cut_[p];
      }
      // The player itself, unless cut, and another that may hold copies of
      // its records.
      if (!cut) RequestResend(p, next, NET_ALL_SEQUENCES);
      AskRelay(p, next, relay);
      resendTimer_[p] = now;
    }
  }
  if (waiting) {
    if (now - waitStart_ > NET_PAGE_AFTER_MS) WaitingStep(now);
    return false;
  }
  if (pageOpen_) {
    machine_.WaitingPageClose();
    pageOpen_ = false;
  }
  waitBegins_ = true;
  return true;
}

void NetTransport::WaitingStep(uint32_t now) {
  for (uint32_t p = 0; p < 8; ++p) {
    if (!Waited(p)) continue;
    const int64_t left = static_cast<int64_t>(credit_[p]) - static_cast<int64_t>(now - lastHeard_[p]);
    credit_[p] = left > 0 ? static_cast<int32_t>(left) : 0;
    lastHeard_[p] = now;
  }
  if (!pageOpen_) {
    pageOpen_ = true;
    machine_.WaitingPageOpen();
  }
}

void NetTransport::SyncCommand(const CommandRecord& record) {
  const uint32_t p = record.player;
  if (p >= 8) return;
  if (credit_[p] < NET_CREDIT_CAP) credit_[p] += NET_CREDIT_PER_SYNC;
  lastHeard_[p] = machine_.Now();
  syncDone_[p] = 1;
  const uint32_t local = machine_.LocalPlayer();
  if (!machine_.Multiplayer() || local >= 8 || p == local) return;
  uint32_t mine, theirs, last;
  {
    std::lock_guard guard(lock_);
    // Once a decided drop cuts this machine, its own records past the cut
    // run nowhere and its own history no longer moves on: there is nothing
    // left to compare, and the drop, when it executes, ends its game.
    if (cut_[local]) return;
    if (historyCount_[local] == 0 || historyCount_[p] == 0) return;
    mine = history_[local][0];
    theirs = history_[p][0];
    last = windows_[p].readIndex - 1;
  }
  if (mine == theirs) return;
  // Both sides compare the same two records in the same tick, so each drops
  // the other here, in this tick, by itself. The notice tells the other
  // side; the replay keeps the drop, which no window holds, in the same
  // form on every machine (in the victim's name).
  const CommandRecord notice = NetRecord(0, local, CMD_DROP_NOTICE, DROP_NOTICE, mine, theirs, p);
  SendAll(&notice, sizeof notice);
  const CommandRecord drop = NetRecord(0, p, CMD_DROP_NOTICE, DROP_DECIDED, p, last);
  machine_.RecordReplayExtra(drop);
  machine_.Execute(drop);
}

uint32_t NetTransport::OthersMask() {
  const uint32_t local = machine_.LocalPlayer();
  uint32_t mask = 0;
  for (uint32_t p = 0; p < 8; ++p)
    if (p != local && Active(p)) mask |= 1u << p;
  return mask;
}

int32_t NetTransport::SendMask(uint32_t mask, const void* data, uint32_t size) {
  std::lock_guard guard(lock_);
  if (carrier_ == nullptr || mask == 0) return carrier_ ? 0 : -1;
  ++counts_.sends;
  counts_.bytesSent += static_cast<uint64_t>(size) * static_cast<uint32_t>(std::popcount(mask));
  return carrier_->Send(mask, static_cast<const uint8_t*>(data), size);
}

int32_t NetTransport::SendAll(const void* data, uint32_t size) { return SendMask(OthersMask(), data, size); }

int32_t NetTransport::SendTo(const void* data, uint32_t size, uint32_t p) {
  if (p >= 8 || p == machine_.LocalPlayer()) return 0;
  return SendMask(1u << p, data, size);
}

namespace {

// The local window's slots first .. last in one send per contiguous run.
template <class Send>
int32_t SendSlots(const NetCommandWindow& w, uint32_t first, uint32_t last, Send&& send) {
  if (last - first >= NET_WINDOW_SLOTS) first = last - (NET_WINDOW_SLOTS - 1);
  const uint32_t f = first % NET_WINDOW_SLOTS, l = last % NET_WINDOW_SLOTS;
  if (f <= l) return send(w.slots[f], (l - f + 1) * COMMAND_RECORD_SIZE);
  const int32_t r = send(w.slots[f], (NET_WINDOW_SLOTS - f) * COMMAND_RECORD_SIZE);
  if (r < 0) return r;
  return send(w.slots[0], (l + 1) * COMMAND_RECORD_SIZE);
}

}  // namespace

int32_t NetTransport::SendRange(uint32_t first, uint32_t last) {
  const uint32_t local = machine_.LocalPlayer();
  if (local >= 8) return 0;
  std::lock_guard guard(lock_);
  const uint32_t mask = OthersMask();
  return SendSlots(windows_[local], first, last,
                   [&](const uint8_t* bytes, uint32_t size) { return SendMask(mask, bytes, size); });
}

int32_t NetTransport::ResendRange(uint32_t first, uint32_t last, uint32_t p) {
  const uint32_t local = machine_.LocalPlayer();
  if (local >= 8 || p >= 8 || p == local) return 0;
  std::lock_guard guard(lock_);
  return SendSlots(windows_[local], first, last,
                   [&](const uint8_t* bytes, uint32_t size) { return SendMask(1u << p, bytes, size); });
}

void NetTransport::RequestResend(uint32_t p, uint32_t first, uint32_t last) {
  uint32_t to = p;
  {
    std::lock_guard guard(lock_);
    if (p < 8 && cut_[p]) {
      // The victim of a decided drop answers no more: its records up to
      // the cut come from the relay.
      to = relay_[p];
      if (last == NET_ALL_SEQUENCES || Before(cutLast_[p], last)) last = cutLast_[p];
    }
  }
  SendResendRequest(p, first, last, to);
}

void NetTransport::SendResendRequest(uint32_t about, uint32_t first, uint32_t last, uint32_t to) {
  {
    std::lock_guard guard(lock_);
    ++counts_.resendRequests;
  }
  const CommandRecord r = NetRecord(first, about, CMD_RESEND_REQUEST, machine_.LocalPlayer(), last);
  SendTo(&r, sizeof r, to);
}

uint32_t NetTransport::RelayFor(uint32_t c) {
  const uint32_t local = machine_.LocalPlayer();
  const auto usable = [&](uint32_t q) { return q < 8 && q != c && q != local && !cut_[q] && !lost_[q] && Active(q); };
  if (cut_[c] && usable(cutBy_[c])) return cutBy_[c];
  for (uint32_t i = 1; i <= 8; ++i) {
    const uint32_t q = (relay_[c] + i) % 8;
    if (usable(q)) return q;
  }
  return 8;
}

void NetTransport::AskRelay(uint32_t c, uint32_t first, uint32_t relay) {
  if (relay >= 8) return;
  {
    std::lock_guard guard(lock_);
    relay_[c] = relay;
    asked_[c] |= 1u << relay;
    askedEver_[c] |= 1u << relay;
  }
  SendResendRequest(c, first, NET_ALL_SEQUENCES, relay);
}

void NetTransport::VoidCutsBy(uint32_t x) {
  for (uint32_t v = 0; v < 8; ++v) {
    if (!cut_[v] || cutBy_[v] != x || !Before(cutLast_[x], cutSequence_[v])) continue;
    cut_[v] = false;
    proposed_[v] = false;
    Queue({Arrival::kLost, v, {}});
  }
}

void NetTransport::RelayRange(uint32_t c, uint32_t first, uint32_t last, uint32_t to) {
  const NetCommandWindow& w = windows_[c];
  if (cut_[c] && (last == NET_ALL_SEQUENCES || Before(cutLast_[c], last))) last = cutLast_[c];
  if (last == NET_ALL_SEQUENCES || !Before(last, w.nextExpected)) last = w.nextExpected - 1;
  const uint32_t oldest = w.nextExpected - NET_WINDOW_SLOTS;
  if (Before(first, oldest)) first = oldest;
  if (Before(last, first)) return;
  ++counts_.relayed;
  SendSlots(w, first, last, [&](const uint8_t* bytes, uint32_t size) { return SendMask(1u << to, bytes, size); });
}

void NetTransport::Dispatch(const uint8_t* data, uint32_t size, uint32_t from) {
  if (from >= 8 || from == machine_.LocalPlayer()) {
    std::lock_guard guard(lock_);
    ++counts_.strangers;
    return;
  }
  const bool whole = NetForEachMessage(data, size, [&](const uint8_t* message, uint32_t n) {
    uint32_t kind;
    std::memcpy(&kind, message, 4);
    if (kind == NET_KIND_TEXT) {
      Queue({Arrival::kText, from, std::vector<uint8_t>(message + 4, message + n)});
    } else {
      HandleRecord(RecordAt(message), from);
    }
  });
  if (!whole) {
    std::lock_guard guard(lock_);
    ++counts_.malformed;
  }
}

void NetTransport::HandleRecord(const CommandRecord& r, uint32_t from) {
  std::lock_guard guard(lock_);
  // Every record speaks for the machine that sent it: a record in another
  // player's name is not taken from this one.
  const uint32_t claimed = r.code == CMD_RESEND_REQUEST ? r.args[0] : r.player;
  if (claimed != from) {
    // The one exception: another player's records from a machine this one
    // asked for them, a cut player's only up to the cut. Votes and notices
    // speak for their sender alone and are never handed on.
    const bool relayed = claimed < 8 && (asked_[claimed] >> from & 1) != 0 && r.code != CMD_RESEND_REQUEST &&
                         r.code != CMD_NOTHING_NEWER && !(cut_[claimed] && Before(cutLast_[claimed], r.sequence)) &&
                         !(r.code == CMD_DROP_NOTICE && r.args[0] == DROP_NOTICE);
    if (!relayed) {
      // An answer of a machine once asked may come after the wait ended;
      // anything else in another's name is a false sender.
      if (claimed < 8 && (askedEver_[claimed] >> from & 1) != 0) ++counts_.lateRelays;
      else ++counts_.falseSender;
      return;
    }
    uint8_t bytes[COMMAND_RECORD_SIZE];
    std::memcpy(bytes, &r, sizeof bytes);
    StoreLocked(bytes, COMMAND_RECORD_SIZE);
    return;
  }
  const uint32_t local = machine_.LocalPlayer();
  switch (r.code) {
    case CMD_DROP_NOTICE:
      // Votes, claims and decisions are records of the sender's sequence.
      if (r.args[0] != DROP_NOTICE) break;
      if (r.args[3] == from) {
        // The sender drops out by itself: every machine drops it as a
        // player the carrier lost.
        Queue({Arrival::kLost, from, {}});
        return;
      }
      // The mismatch it reports is seen here on the same records, in the
      // same tick as on every other machine; acting on the notice would
      // drop at another moment here than there.
      ++counts_.noticesIgnored;
      return;
    case CMD_RESEND_REQUEST: {
      if (r.player < 8 && r.player != local) {
        RelayRange(r.player, r.sequence, r.args[1], from);
        return;
      }
      if (r.player != local || local >= 8) return;
      const uint32_t next = windows_[local].nextExpected;
      uint32_t first = r.sequence, last = r.args[1];
      // Plain comparisons: "all that exist" is the largest sequence.
      if (first >= next) {
        ++counts_.nothingNewer;
        const CommandRecord answer = NetRecord(0, local, CMD_NOTHING_NEWER);
        SendTo(&answer, sizeof answer, from);
        return;
      }
      // Only what is stored: nothing past the last record, nothing older
      // than the window still holds.
      if (last >= next) last = next - 1;
      const uint32_t oldest = next > NET_WINDOW_SLOTS ? next - NET_WINDOW_SLOTS : 0;
      if (first < oldest) first = oldest;
      if (last < first) return;
      ResendRange(first, last, from);
      return;
    }
    case CMD_NOTHING_NEWER:
      windows_[from].resendPending = 0;
      return;
    default:
      break;
  }
  uint8_t bytes[COMMAND_RECORD_SIZE];
  std::memcpy(bytes, &r, sizeof bytes);
  StoreLocked(bytes, COMMAND_RECORD_SIZE);
}

void NetTransport::PlayerLost(uint32_t p) {
  if (p < 8) Queue({Arrival::kLost, p, {}});
}

void NetTransport::Queue(Arrival arrival) {
  std::lock_guard guard(queueLock_);
  if (arrivals_.size() < kArrivalLimit) arrivals_.push_back(std::move(arrival));
}

void NetTransport::DrainArrivals() {
  std::deque<Arrival> taken;
  {
    std::lock_guard guard(queueLock_);
    taken.swap(arrivals_);
  }
  for (const Arrival& a : taken) {
    switch (a.kind) {
      case Arrival::kText:
        {
          std::lock_guard guard(lock_);
          ++counts_.textLines;
        }
        machine_.TextLine(a.bytes.data(), static_cast<uint32_t>(a.bytes.size()));
        break;
      case Arrival::kLost:
        lost_[a.player] = true;
        machine_.ConnectionClear(a.player);
        break;
    }
  }
}

bool NetTransport::WaitingAtNoCredit(uint32_t p) { return p < 8 && Waited(p) && credit_[p] == 0; }

uint32_t NetTransport::Decider(uint32_t victim) {
  std::lock_guard guard(lock_);
  // A player already cut leaves with its drop, one the carrier lost cannot
  // speak, and one voted out is on its way: none decides.
  for (uint32_t p = 0; p < 8; ++p)
    if (p != victim && !cut_[p] && !lost_[p] && Active(p) && !Condemned(p)) return p;
  return 8;
}

void NetTransport::Vote(uint32_t mask) {
  const uint32_t local = machine_.LocalPlayer();
  if (local >= 8) return;
  // Only players this machine itself waits for with their credit used up.
  uint32_t named = 0;
  for (uint32_t p = 0; p < 8; ++p)
    if ((mask >> p & 1) != 0 && p != local && WaitingAtNoCredit(p)) named |= 1u << p;
  if (named == 0) return;
  Issue(NetRecord(0, local, CMD_DROP_NOTICE, DROP_VOTE, 0, 0, VotedBy(local) | named));
  SendUnsent();
}

uint32_t NetTransport::VotedBy(uint32_t p) {
  std::lock_guard guard(lock_);
  return p < 8 ? votedFor_[p] : 0;
}

void NetTransport::NoteInSequence(uint32_t p, uint32_t s, const CommandRecord& at) {
  if (at.code == CMD_LEAVE) {
    leftStored_ |= 1u << p;
    return;
  }
  const uint32_t c = at.args[1];
  switch (at.args[0]) {
    case DROP_VOTE:
      votedFor_[p] |= at.args[3] & 0xFFu & ~(1u << p);
      break;
    case DROP_CLAIM:
      if (c < 8 && c != p && (claimedBy_[c] >> p & 1) == 0) {
        claims_[p][c] = at.args[2];
        claimedBy_[c] |= 1u << p;
      }
      break;
    case DROP_DECIDED:
      if (c < 8 && c != p && pending_.size() < kPendingLimit) pending_.push_back({p, s, c, at.args[2], at.args[3] & 0xFFu});
      break;
    default:
      break;
  }
}

void NetTransport::TakeMembers() {
  {
    std::lock_guard guard(lock_);
    if (membersTaken_) return;
  }
  uint32_t members = 0;
  for (uint32_t p = 0; p < 8; ++p)
    if (Active(p)) members |= 1u << p;
  std::lock_guard guard(lock_);
  startMembers_ = members;
  membersTaken_ = true;
}

uint32_t NetTransport::Members() {
  uint32_t members = startMembers_;
  if (members == 0)
    for (uint32_t p = 0; p < 8; ++p)
      if (Active(p)) members |= 1u << p;
  return members & ~leftStored_;
}

bool NetTransport::Condemned(uint32_t c) {
  const uint32_t members = Members();
  if ((members >> c & 1) == 0) return false;
  uint32_t votes = 0;
  for (uint32_t v = 0; v < 8; ++v)
    if (v != c && (members >> v & 1) != 0 && (votedFor_[v] >> c & 1) != 0) ++votes;
  const uint32_t needed = static_cast<uint32_t>(std::popcount(members)) / 2;
  return votes >= (needed > 0 ? needed : 1);
}

void NetTransport::TryCuts() {
  for (size_t i = 0; i < pending_.size();) {
    const Decision d = pending_[i];
    if (cut_[d.victim]) {
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // Backed: every voter it names is in the game and voted the victim out
    // in a record of its own stored here, and they are enough.
    const uint32_t members = Members();
    bool backed = (d.voters & ~members) == 0 && (d.voters >> d.victim & 1) == 0;
    for (uint32_t v = 0; v < 8 && backed; ++v)
      if ((d.voters >> v & 1) != 0 && (votedFor_[v] >> d.victim & 1) == 0) backed = false;
    const uint32_t needed = static_cast<uint32_t>(std::popcount(members)) / 2;
    if (!backed || static_cast<uint32_t>(std::popcount(d.voters)) < (needed > 0 ? needed : 1)) {
      ++i;
      continue;
    }
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    ApplyCut(d.maker, d.sequence, d.victim, d.last);
  }
}

void NetTransport::ApplyCut(uint32_t maker, uint32_t s, uint32_t victim, uint32_t last) {
  if (cut_[maker] && Before(cutLast_[maker], s)) {
    // Its maker is cut before this record: the drop never executes and is
    // decided again.
    Queue({Arrival::kLost, victim, {}});
    return;
  }
  cut_[victim] = true;
  cutLast_[victim] = last;
  cutBy_[victim] = maker;
  cutSequence_[victim] = s;
  asked_[victim] |= 1u << maker;
  askedEver_[victim] |= 1u << maker;
  relay_[victim] = maker;
  VoidCutsBy(victim);
}

void NetTransport::DecideDue() {
  const uint32_t local = machine_.LocalPlayer();
  if (local >= 8) return;
  {
    // Nothing owed while nobody was voted out or lost (every tick of a
    // game that goes well).
    std::lock_guard guard(lock_);
    bool any = false;
    for (uint32_t p = 0; p < 8; ++p) any = any || votedFor_[p] != 0 || lost_[p];
    if (!any) return;
  }
  for (uint32_t c = 0; c < 8; ++c) {
    if (c == local || !Active(c)) continue;
    bool cut, lost, condemned, frozen;
    uint32_t held;
    {
      std::lock_guard guard(lock_);
      cut = cut_[c];
      lost = lost_[c];
      condemned = Condemned(c);
      frozen = frozen_[c];
      held = windows_[c].nextExpected - 1;
    }
    if (cut) continue;
    // A player the carrier lost is voted out at once, without the wait.
    if (lost && (VotedBy(local) >> c & 1) == 0) {
      Issue(NetRecord(0, local, CMD_DROP_NOTICE, DROP_VOTE, 0, 0, VotedBy(local) | 1u << c));
      SendUnsent();
      std::lock_guard guard(lock_);
      condemned = Condemned(c);
    }
    if (!condemned) continue;
    if (!frozen) {
      {
        std::lock_guard guard(lock_);
        frozen_[c] = true;
        freezeAt_[c] = held;
      }
      Issue(NetRecord(0, local, CMD_DROP_NOTICE, DROP_CLAIM, c, held));
      SendUnsent();
    }
    if (proposed_[c] || Decider(c) != local) continue;
    uint32_t last = 0, voters = 0;
    {
      std::lock_guard guard(lock_);
      // The claims of every player still in and not voted out itself; the
      // cut is the furthest, so no machine ran a record past it.
      uint32_t required = 0;
      const uint32_t members = Members();
      for (uint32_t x = 0; x < 8; ++x) {
        if (x == c || (members >> x & 1) == 0) continue;
        if ((votedFor_[x] >> c & 1) != 0) voters |= 1u << x;
        if (!cut_[x] && Active(x) && !Condemned(x)) required |= 1u << x;
      }
      if ((claimedBy_[c] & required) != required) continue;
      bool first = true;
      for (uint32_t x = 0; x < 8; ++x) {
        if ((required >> x & 1) == 0) continue;
        if (first || Before(last, claims_[x][c])) last = claims_[x][c];
        first = false;
      }
      if (first) continue;
    }
    proposed_[c] = true;
    Issue(NetRecord(0, local, CMD_DROP_NOTICE, DROP_DECIDED, c, last, voters));
    SendUnsent();
  }
}
