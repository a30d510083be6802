// A lobby server of our own (lobbyd's server on an in-memory store) running
// on its own thread on the loopback, for the community windows' tests; the
// asio side stays inside its source file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CommunityLobbyd {
 public:
  // Starts on a free port with the texts the windows show.
  CommunityLobbyd();
  ~CommunityLobbyd();
  CommunityLobbyd(const CommunityLobbyd&) = delete;
  CommunityLobbyd& operator=(const CommunityLobbyd&) = delete;

  uint16_t port() const;
  // The server goes away: every connection is closed.
  void Stop();

  static constexpr const char* kAccountText = "Welcome to the Fenhold net";
  static constexpr const char* kRankSite = "http://rank.example/top";

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
