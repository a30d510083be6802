// lobbyd's settings: one "key = value" per line, '#' starts a comment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct LobbyConfig {
  std::string bind = "0.0.0.0";
  uint16_t lobbyPort = 6110;     // lobby connections (TCP); 0 for any free port, named in the log
  uint16_t addressPort = 6111;   // address service (UDP)
  uint16_t updatePort = 6112;    // update downloads (TCP)
  std::string store = "sqlite:lobbyd.sqlite";   // sqlite:PATH or postgresql:CONNECTION-STRING
  std::string notice = "Welcome.";              // sent before login
  std::string accountText;                      // shown by the new-account window
  std::string passwordNotice;                   // shown by the change-password window
  uint32_t gameVersion = 0;                     // the version clients must run
  std::string updateAddress;                    // where clients of another version fetch it
  std::string updateFile;                       // the signed file the update role serves
  std::string catalogue;                        // unit and item offers
  std::string rankSite;                         // the rankings' web page (an http or https address)
  uint32_t connectionsPerAddress = 8;
  uint64_t outputLimit = 8 << 20;               // bytes waiting to go to one connection before it is dropped
  uint64_t hashOps = 0;                         // argon2id costs; 0 takes libsodium's interactive ones
  uint64_t hashMemory = 0;
  uint32_t hashThreads = 2;                     // password worker processes, at most the cores less one
  // Not read from the file: the program the password workers run (lobbyd
  // itself, which sets it); empty runs them as threads of this process.
  std::string hashWorkerProgram;
  double requestsPerSecond = 200;               // every request type
  double chatPerSecond = 4;                     // 42, 111, 123, 129, 131
};

// Reads the settings file; on a bad line `error` holds "FILE:LINE: reason"
// (the line's bytes other than printable ASCII shown as \xNN), and on a file
// that cannot be opened "FILE: cannot be opened: reason".
std::optional<LobbyConfig> LobbyConfigLoad(const std::string& path, std::string* error);
