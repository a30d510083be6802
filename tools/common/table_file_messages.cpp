/*
 * Runs the saves and loads of table files and turns each result into a TableFileOutcome. File
 * failures take their reason from errno, while a table's own verdict comes from `read` and is
 * worded by FixedTableReadText.
 */
#include "tools/common/table_file_messages.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/fs/file_ops.h"

namespace {

std::string Failed(const char* what, std::string_view name, std::string_view reason) {
  return std::string(what) + "\n" + std::string(name) + ": " + std::string(reason);
}

}  // namespace

TableFileOutcome SaveTableFile(const std::filesystem::path& base, std::string_view name, std::string_view bytes) {
  // Cleared first so that an older error is not reported as this one's reason; if the failure
  // leaves it at zero, EIO stands in.
  errno = 0;
  if (!plat::fs::ReplaceFile(base, name, bytes)) {
    return {false, Failed(kFileSaveErrorText, name, std::strerror(errno != 0 ? errno : EIO)), true};
  }
  return {true, {}, false};
}

TableFileOutcome UnnamableTableFile(const char* what, std::string_view shown) {
  return {false, Failed(what, shown, "the name cannot be written in CP949"), true};
}

// `read` runs only once the whole file is in memory, so a file that cannot be read never reaches
// the table.
TableFileOutcome LoadTableFile(const std::filesystem::path& base, std::string_view name, size_t recordSize,
                               size_t capacity, std::string_view recordWord,
                               const std::function<FixedTableRead(std::string_view)>& read) {
  errno = 0;
  const std::optional<std::string> bytes = plat::fs::ReadWholeFile(base, name);
  if (!bytes) return {false, Failed(kFileOpenErrorText, name, std::strerror(errno != 0 ? errno : EIO)), true};
  const FixedTableRead result = read(*bytes);
  const std::string text = FixedTableReadText(result, bytes->size(), recordSize, capacity, recordWord);
  switch (result.status) {
    case FixedTableStatus::Ok:
      return {true, {}, false};
    // The short table was loaded, so this counts as done and its message is no error.
    case FixedTableStatus::Partial:
      return {true, std::string(name) + ": " + text, false};
    default:
      return {false, Failed(kFileOpenErrorText, name, text), true};
  }
}
