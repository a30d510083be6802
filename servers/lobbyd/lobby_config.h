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
  // Lobby connections from one address and in all; update downloads the
  // same. Past a limit a connection is closed at once. The descriptors the
  // update port may hold are kept apart from the lobby's, with a reserve
  // beside them, so that downloads can never leave the lobby port unable
  // to accept.
  uint32_t connectionsPerAddress = 8;
  uint32_t connectionsTotal = 4000;
  uint32_t updatesPerAddress = 2;
  uint32_t updatesTotal = 64;
  // Seconds a lobby connection may take to log in (a person may fill in the
  // new-account form on it first), and an update download to send its
  // request or each acknowledgement, before it is closed. A lobby connection
  // that has sent nothing has the shorter time: the game speaks at once.
  uint32_t loginSeconds = 600;
  uint32_t silentSeconds = 15;
  // Lobbies players made: how many may stand, how many one account may have
  // made, and the seconds one may stand empty before it closes.
  uint32_t lobbiesTotal = 200;
  uint32_t lobbiesPerAccount = 1;
  uint32_t lobbyEmptySeconds = 300;
  // Seconds after its start within which a game's players report their
  // outcomes; then it settles on those reported.
  uint32_t gameResultSeconds = 6 * 3600;
  // Seconds after its start within which a game cannot yet be decided: the
  // game turns a win before its tick 1800 into a draw, and at its fastest
  // speed (45 ms a tick) that tick comes no sooner. A win reported sooner is
  // not counted, nor is a loss for leaving sooner.
  uint32_t gameDrawSeconds = 81;
  uint32_t updateStageSeconds = 30;
  uint64_t outputLimit = 8 << 20;               // bytes waiting to go to one connection before it is dropped
  uint64_t hashOps = 0;                         // argon2id costs; 0 takes libsodium's interactive ones
  uint64_t hashMemory = 0;
  uint32_t hashThreads = 2;                     // password worker processes, at most the cores less one
  // Not read from the file: the program the password workers run (lobbyd
  // itself, which sets it); empty runs them as threads of this process.
  std::string hashWorkerProgram;
  // Password checks one address may have waiting their delay or running at
  // once (one account never has more than one); several players may sit
  // behind one address.
  uint32_t checksPerAddress = 2;
  double requestsPerSecond = 200;               // every request type
  double chatPerSecond = 4;                     // 42, 111, 123, 129, 131
};

// Reads the settings file; on a bad line `error` holds "FILE:LINE: reason"
// (the line's bytes other than printable ASCII shown as \xNN), and on a file
// that cannot be opened "FILE: cannot be opened: reason".
std::optional<LobbyConfig> LobbyConfigLoad(const std::string& path, std::string* error);
