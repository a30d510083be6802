// What the packer's document asks of the window around it. The window
// program shows rows, message boxes and file dialogs; tests and unattended
// runs record or print them instead.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The kinds of file a pack command may have to ask for.
enum class PackTarget { kArchive, kSpriteBundle };

class PackUi {
 public:
  virtual ~PackUi() = default;

  // The rows were replaced or rows were added or removed.
  virtual void RowsReset() {}
  // One row's text or status changed: bring it into view and show it now
  // (a pack run holds the window until it ends).
  virtual void RowChanged(size_t /*row*/) {}
  // A message box with an OK button; the text is CP949.
  virtual void ShowMessage(std::string_view text) = 0;
  // A Save dialog for the target of a pack command; nullopt on Cancel.
  virtual std::optional<std::string> AskPackTarget(PackTarget kind) = 0;
  // The append mode, or the document's path, changed.
  virtual void AppendModeChanged() {}
  virtual void PathChanged() {}
};
