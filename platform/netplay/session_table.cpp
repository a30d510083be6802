#include "platform/netplay/session_table.h"

#include <algorithm>

namespace plat {

void SessionTable::Note(const wire::SessionInfo& info, uint32_t ip, uint16_t port, sock::Clock::time_point now,
                        sock::Clock::duration quiet) {
  auto same = std::find_if(entries_.begin(), entries_.end(),
                           [&](const FoundSession& f) { return f.info.instance == info.instance; });
  if (same != entries_.end()) {
    bool sameAddress = same->ip == ip && same->port == port;
    if (!sameAddress && now - same->seen <= quiet) return;  // the session still answers from where it did
    same->answers = sameAddress ? same->answers + 1 : 1;
    same->info = info;
    same->ip = ip;
    same->port = port;
    same->seen = now;
    return;
  }
  auto older = [](const FoundSession& a, const FoundSession& b) { return a.seen < b.seen; };
  size_t fromAddress = static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const FoundSession& f) { return f.ip == ip; }));
  if (fromAddress >= kPerAddress) {
    // A machine that hosted many games over time keeps finding room: its
    // longest-unheard session gives way once it has gone quiet.
    auto victim = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->ip == ip && (victim == entries_.end() || older(*it, *victim))) victim = it;
    }
    if (now - victim->seen <= quiet) return;
    entries_.erase(victim);
  }
  if (entries_.size() >= kCapacity) {
    // The longest unheard stranger gives way; failing that, an established
    // session gone quiet; failing that, the newcomer is not kept.
    auto victim = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->answers < 2 && (victim == entries_.end() || older(*it, *victim))) victim = it;
    }
    if (victim == entries_.end()) {
      victim = std::min_element(entries_.begin(), entries_.end(), older);
      if (now - victim->seen <= quiet) return;
    }
    entries_.erase(victim);
  }
  entries_.push_back({info, ip, port, now, 1});
}

const FoundSession* SessionTable::Find(const GUID& instance) const {
  for (const FoundSession& f : entries_) {
    if (f.info.instance == instance) return &f;
  }
  return nullptr;
}

void SessionTable::Expire(sock::Clock::time_point now, sock::Clock::duration keep) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const FoundSession& f) { return now - f.seen > keep; }),
                 entries_.end());
}

}  // namespace plat
