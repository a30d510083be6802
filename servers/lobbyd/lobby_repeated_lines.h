// Log lines that a flood repeats (refused connections, dropped requests):
// the first of a kind from an address within an interval is written, the rest
// only counted, and the count written in one line when the interval is over.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

class LobbyRepeatedLines {
 public:
  using Clock = std::chrono::steady_clock;
  LobbyRepeatedLines(std::function<void(const std::string&)> log, std::chrono::seconds interval)
      : log_(std::move(log)), interval_(interval) {}
  // `line` names the address itself; `kind` says what happened, in a few words.
  void Note(const std::string& address, const std::string& kind, const std::string& line, Clock::time_point now);
  // Writes the counts of the intervals over by `now` and forgets them.
  void Flush(Clock::time_point now);
  std::chrono::seconds Interval() const { return interval_; }

 private:
  struct Entry {
    Clock::time_point since;
    uint64_t more = 0;   // lines not written since
  };
  using Key = std::pair<std::string, std::string>;   // address, kind
  void Summarise(const Key& key, const Entry& e);
  // Past this many addresses within an interval, further ones are counted
  // together under one name, so that a flood from ever new addresses keeps
  // both the table and the log bounded.
  static constexpr size_t kMostAddresses = 1024;
  std::function<void(const std::string&)> log_;
  std::chrono::seconds interval_;
  std::map<Key, Entry> entries_;
};
