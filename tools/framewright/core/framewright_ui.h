// What the sprite tool's core asks of whatever runs it: the window program
// shows message boxes, the script viewer and its bars; the command-line runner
// prints lines; tests record. Texts are CP949.
#pragma once

#include <string_view>

class FramewrightUi {
 public:
  virtual ~FramewrightUi() = default;

  // A batch starts: the script viewer is opened (and emptied) unless it is open.
  virtual void ScriptViewerOpen() {}
  // Adds a line to the script viewer and shows it at once.
  virtual void ScriptViewerLine(std::string_view text) = 0;
  // A message box with an OK button, over the window.
  virtual void MessageBox(std::string_view text) = 0;
  // The same for a failure (the window shows the error icon).
  virtual void ErrorBox(std::string_view text) { MessageBox(text); }
  // The batch's pause: a box that holds the run until it is closed.
  virtual void PauseBox(std::string_view text) = 0;
  // A script line failed: the script, the line's number in the file, and
  // what failed and why, for a terminal (the viewer shows its own line).
  virtual void ScriptProblem(std::string_view /*script*/, int /*line*/, std::string_view /*text*/) {}

  // The output kind changed (the window rebuilds its kind bar).
  virtual void KindChanged() {}
  // The output depth changed.
  virtual void BitsChanged() {}
  // The output name in the name bar changed.
  virtual void NameChanged() {}
  // The current picture, or what is drawn over it, changed: repaint now.
  virtual void PictureChanged() {}
};
