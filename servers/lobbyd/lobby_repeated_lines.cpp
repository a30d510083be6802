/*
 * Writes the first line of each address and kind, counts the repeats, and reports that count once
 * the interval has passed, either from the next Note for the same key or from Flush, whichever
 * comes first.
 */
#include "servers/lobbyd/lobby_repeated_lines.h"

void LobbyRepeatedLines::Summarise(const Key& key, const Entry& e) {
  if (e.more == 0) return;
  log_(key.first + ": " + std::to_string(e.more) + " more " + key.second + " in " + std::to_string(interval_.count()) +
       " s");
}

void LobbyRepeatedLines::Note(const std::string& address, const std::string& kind, const std::string& line,
                              Clock::time_point now) {
  Key key{address, kind};
  auto it = entries_.find(key);
  // Keys already in the table keep their own entries when it is full; a new one shares an entry
  // per kind, so the table can pass the limit by one for each kind.
  if (it == entries_.end() && entries_.size() >= kMostAddresses) {
    key.first = "other addresses";
    it = entries_.find(key);
  }
  if (it != entries_.end() && now - it->second.since < interval_) {
    ++it->second.more;
    return;
  }
  // The interval is over but Flush has not come by yet: the count must be written before the new
  // entry overwrites it.
  if (it != entries_.end()) Summarise(it->first, it->second);
  entries_[key] = Entry{now, 0};
  if (key.first == address) log_(line);
  else log_(key.first + ": " + kind + " (" + line + ")");
}

void LobbyRepeatedLines::Flush(Clock::time_point now) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (now - it->second.since < interval_) {
      ++it;
      continue;
    }
    Summarise(it->first, it->second);
    it = entries_.erase(it);
  }
}
