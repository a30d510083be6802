// Fills every entry of the session's call table with a recorder: each call
// appends its name (and arguments) to one log; the answers are settable.
#pragma once

#include <string>
#include <vector>

#include "game/session/session_calls.h"

struct SessionRecorder {
  static inline std::vector<std::string> log;
  // Answers of the entries that answer.
  static inline bool syncOk = true;
  static inline int32_t stageLeft = 1;
  static inline std::vector<bool> stageStarts;  // taken from the front, then false
  // Run on each input step (tests script the game through it).
  static inline void (*onInput)() = nullptr;

  static void Install() {
    log.clear();
    syncOk = true;
    stageLeft = 1;
    stageStarts.clear();
    onInput = nullptr;
    SessionCalls& c = gSessionCalls;
    c = {};
    c.gameInput = [] {
      log.push_back("GameInput");
      if (onInput) onInput();
    };
    c.netTickSync = [] {
      log.push_back("NetTickSync");
      return syncOk;
    };
    c.renderFrame = [] { log.push_back("RenderFrame"); };
    c.musicSetType = [](int32_t t) { log.push_back("MusicSetType " + std::to_string(t)); };
    c.interfaceLayout = [](int32_t w) { log.push_back("InterfaceLayout " + std::to_string(w)); };
    c.issueLeave = [](uint32_t a) { log.push_back("IssueLeave " + std::to_string(a)); };
    c.outcomePage = [](uint32_t r) { log.push_back("OutcomePage " + std::to_string(r)); };
    c.stageEnd = [] {
      log.push_back("StageEnd");
      return stageLeft;
    };
    c.stageStart = [] {
      log.push_back("StageStart");
      if (stageStarts.empty()) return false;
      const bool ok = stageStarts.front();
      stageStarts.erase(stageStarts.begin());
      return ok;
    };
    c.replayEndPage = [] { log.push_back("ReplayEndPage"); };
    c.soundTrackStop = [] { log.push_back("SoundTrackStop"); };
    c.dialogVoicesStop = [] { log.push_back("DialogVoicesStop"); };
    c.lobbyReportResult = [](uint32_t k) { log.push_back("LobbyReportResult " + std::to_string(k)); };
    c.resultScreen = [](uint32_t r, uint32_t players) {
      log.push_back("ResultScreen " + std::to_string(r) + " " + std::to_string(players));
    };
    c.messageRouteClear = [] { log.push_back("MessageRouteClear"); };
  }

  // Whether the log holds `entry`.
  static bool Logged(const std::string& entry) {
    for (const std::string& e : log) {
      if (e == entry) return true;
    }
    return false;
  }
};
