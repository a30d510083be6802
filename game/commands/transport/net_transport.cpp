#include "game/commands/transport/net_transport.h"

#include <bit>
#include <cstring>

#include "game/commands/transport/net_messages.h"

namespace {

// Arrivals waiting for the game thread beyond this many are dropped: a flood
// cannot grow the queue without bound.
constexpr size_t kArrivalLimit = 4096;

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
  if (record.code == CMD_DROP_NOTICE && record.args[0] == DROP_DECIDED && record.args[1] < 8 &&
      record.args[1] != p && !cut_[record.args[1]]) {
    const uint32_t victim = record.args[1];
    if (cut_[p] && Before(cutLast_[p], s)) {
      // Its maker is cut before this record: the drop never executes and
      // is decided again.
      Queue({Arrival::kLost, victim, {}});
    } else {
      cut_[victim] = true;
      cutLast_[victim] = record.args[2];
      cutBy_[victim] = p;
      cutSequence_[victim] = s;
      asked_[victim] |= 1u << p;
      relay_[victim] = p;
      VoidCutsBy(victim);
    }
  }
  while (w.nextExpected == s) {
    w.nextExpected = s + 1;
    const CommandRecord at = RecordAt(w.slots[s % NET_WINDOW_SLOTS]);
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
      if (cut_[p] && Before(cutLast_[p], windows_[p].readIndex)) break;
      if (!WindowTake(p, &r)) break;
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
  if (historyCount_[p] >= lead_ / 2) return false;
  // A player cut by a decided drop is not waited for once its records up to
  // the cut are all here.
  return !(cut_[p] && Before(cutLast_[p], windows_[p].nextExpected));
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
  }
  SendResendRequest(c, first, NET_ALL_SEQUENCES, relay);
}

void NetTransport::VoidCutsBy(uint32_t x) {
  for (uint32_t v = 0; v < 8; ++v) {
    if (!cut_[v] || cutBy_[v] != x || !Before(cutLast_[x], cutSequence_[v])) continue;
    cut_[v] = false;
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
                         !(r.code == CMD_DROP_NOTICE && r.args[0] != DROP_DECIDED);
    if (!relayed) {
      ++counts_.falseSender;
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
      if (r.args[0] == DROP_DECIDED) break;  // a decider's record, in its sequence
      if (r.args[0] == DROP_NOTICE && r.args[3] == from) {
        // The sender drops out by itself: every machine drops it as a
        // player the carrier lost, at one cut its decider makes.
        Queue({Arrival::kLost, from, {}});
        return;
      }
      if (r.args[0] == DROP_NOTICE) {
        // The mismatch it reports is seen here on the same records, in the
        // same tick as on every other machine; acting on the notice would
        // drop at another moment here than there.
        ++counts_.noticesIgnored;
        return;
      }
      Queue({Arrival::kDrop, from, std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&r),
                                                        reinterpret_cast<const uint8_t*>(&r) + sizeof r)});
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
  bool anyLost = false;
  for (const Arrival& a : taken) {
    switch (a.kind) {
      case Arrival::kText:
        {
          std::lock_guard guard(lock_);
          ++counts_.textLines;
        }
        machine_.TextLine(a.bytes.data(), static_cast<uint32_t>(a.bytes.size()));
        break;
      case Arrival::kDrop:
        machine_.Execute(RecordAt(a.bytes.data()));
        break;
      case Arrival::kLost:
        lost_[a.player] = true;
        anyLost = true;
        machine_.ConnectionClear(a.player);
        break;
    }
  }
  // Decided once every loss of the batch is known: a lost player is no
  // decider, so one lost with its decider is decided here.
  if (anyLost)
    for (uint32_t p = 0; p < 8; ++p)
      if (lost_[p]) DecideDrop(p);
}

bool NetTransport::WaitingAtNoCredit(uint32_t p) { return p < 8 && Waited(p) && credit_[p] == 0; }

uint32_t NetTransport::Decider(uint32_t victim) {
  std::lock_guard guard(lock_);
  // A player already cut leaves with its drop, and one the carrier lost
  // cannot speak: neither decides (when the carrier loses several players
  // at once, the first present one decides for each).
  for (uint32_t p = 0; p < 8; ++p)
    if (p != victim && !cut_[p] && !lost_[p] && Active(p)) return p;
  return 8;
}

void NetTransport::DecideDrop(uint32_t victim) {
  const uint32_t local = machine_.LocalPlayer();
  if (!Active(victim) || victim == local || Decider(victim) != local) return;
  uint32_t last;
  {
    std::lock_guard guard(lock_);
    if (cut_[victim]) return;
    last = windows_[victim].nextExpected - 1;
  }
  Issue(NetRecord(0, local, CMD_DROP_NOTICE, DROP_DECIDED, victim, last));
  SendUnsent();
}
