// Saving and loading the table tools' fixed-size table files, with the
// messages their boxes show. A save replaces the file at once, so a failed
// write leaves the old file whole; a load checks the file's size before the
// table changes. Messages name the file and the reason.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "world/records/fixed_table_file.h"

// The outcome of a save or a load: whether the file or the table changed,
// and the message for a box (empty: nothing to say). `error` picks the box.
struct TableFileOutcome {
  bool done = false;
  std::string message;  // CP949
  bool error = false;
};

inline constexpr char kFileSaveErrorText[] = "File Save Error";
inline constexpr char kFileOpenErrorText[] = "File Open Error";

// Writes `bytes` as the file `name` (CP949, below `base`).
TableFileOutcome SaveTableFile(const std::filesystem::path& base, std::string_view name, std::string_view bytes);

// A file the dialog chose whose name has no CP949 form (`shown` as CP949 as
// near as it goes): `what` is kFileSaveErrorText or kFileOpenErrorText.
TableFileOutcome UnnamableTableFile(const char* what, std::string_view shown);

// Reads the file `name` and hands its bytes to `read`, which checks the size
// and copies the records; a file of fewer whole records than the table holds
// loads and says how many it held.
TableFileOutcome LoadTableFile(const std::filesystem::path& base, std::string_view name, size_t recordSize,
                               size_t capacity, std::string_view recordWord,
                               const std::function<FixedTableRead(std::string_view)>& read);
