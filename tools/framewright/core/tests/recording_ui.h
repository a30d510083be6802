// A FramewrightUi that records what the core shows, for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/framewright/core/framewright_ui.h"

// Appends the texts of each kind of call to a list of their own, in call order, and counts viewer
// openings. PauseBox returns at once, so a paused batch runs on. ScriptProblem drops the script
// name and keeps "2: text".
class RecordingUi : public FramewrightUi {
 public:
  void ScriptViewerOpen() override { ++viewerOpens; }
  void ScriptViewerLine(std::string_view text) override { lines.emplace_back(text); }
  void MessageBox(std::string_view text) override { boxes.emplace_back(text); }
  void PauseBox(std::string_view text) override { pauses.emplace_back(text); }
  void ScriptProblem(std::string_view /*script*/, int line, std::string_view text) override {
    problems.push_back(std::to_string(line) + ": " + std::string(text));
  }

  int viewerOpens = 0;
  std::vector<std::string> lines;
  std::vector<std::string> boxes;
  std::vector<std::string> pauses;
  std::vector<std::string> problems;  // "LINE: text"
};
