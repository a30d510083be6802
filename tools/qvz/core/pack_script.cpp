/*
 * Interprets a pack list one line at a time: tokens that start with a slash are commands, and the
 * others are joined into one file name. Open loads the text and Rewind sets the starting state;
 * each ProcessLine then runs one line and moves to the next, leaving the line's name, error and
 * number readable until the next call. The output and the append mode carry over from line to
 * line, while the storage method starts anew on each. Rows and packing go through the sink; file
 * copies are done here.
 */
#include "tools/qvz/core/pack_script.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "tools/common/script_lines.h"
#include "tools/common/script_text.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/services/game_folder.h"

namespace {

// The system's text for the last error, or `otherwise` when there is none.
std::string SystemReason(const char* otherwise) { return errno != 0 ? std::strerror(errno) : otherwise; }

// Gives nothing both for a name that does not resolve and for a file whose time cannot be read, so
// callers treat the two alike.
std::optional<std::filesystem::file_time_type> LastWriteTime(std::string_view name) {
  const std::optional<std::filesystem::path> path = plat::fs::Resolve(GameFolder(), name);
  if (!path) return std::nullopt;
  std::error_code error;
  const std::filesystem::file_time_type time = std::filesystem::last_write_time(*path, error);
  if (error) return std::nullopt;
  return time;
}

}  // namespace

bool PackScript::Open(std::string_view path) {
  // The script is marked ended before the file is read, so after a failed read ProcessLine does
  // nothing.
  open_ = false;
  ended_ = true;
  stayOpen_ = false;
  writes_ = 0;
  text_.clear();
  path_.assign(path);
  std::optional<std::string> text = plat::fs::ReadWholeFile(GameFolder(), path);
  if (!text) return false;
  if (text->empty()) return true;  // nothing to run
  text_ = ScriptTextAsCp949(*text);
  Rewind();
  return true;
}

void PackScript::Rewind() {
  lineNumber_ = 0;
  stayOpen_ = false;
  writes_ = 0;
  outputKind_ = PackOutput::kNone;
  outputName_.clear();
  appendMode_ = false;
  noed_ = 4;
  fileLine_ = 0;
  cursor_.Start(text_);
  TakeLine();
}

// The two flags are kept opposite. After the last line this ends the script at once, so a caller's
// loop needs no extra call to find the end.
void PackScript::TakeLine() {
  open_ = cursor_.HasLine();
  ended_ = !open_;
}

// The token is a view into lineCopy_ and holds only until the next line replaces it. An empty
// token means the end of the line. A semicolon starts a comment only where a token would begin: "a
// ;b" gives "a", but "a;b" is one token.
std::string_view PackScript::NextToken() {
  const std::string_view line = lineCopy_;
  while (tokenAt_ < line.size() && IsScriptSeparator(line[tokenAt_])) ++tokenAt_;
  if (tokenAt_ >= line.size() || line[tokenAt_] == ';') {
    tokenAt_ = line.size();
    return {};
  }
  const size_t start = tokenAt_;
  while (tokenAt_ < line.size() && !IsScriptSeparator(line[tokenAt_])) ++tokenAt_;
  return line.substr(start, tokenAt_ - start);
}

// Takes whatever token comes next, even one that starts with a slash, and leaves the output alone
// when the line has ended.
bool PackScript::NextArgument(std::string* out) {
  const std::string_view token = NextToken();
  if (token.empty()) return false;
  out->assign(token);
  return true;
}

bool PackScript::ProcessLine() {
  if (!open_ || ended_) return true;
  nameTokenCount_ = 0;
  fileName_.clear();
  // The method has to stand on the same line as /wrtnow and before it, as in "/zipcomp /wrtnow";
  // on a line of its own it is lost here.
  method_ = ARCHIVE_STORED;
  lineWroteRow_ = false;
  lineError_.clear();
  ++lineNumber_;
  lineCopy_ = cursor_.Line();
  fileLine_ = cursor_.FileLine();
  tokenAt_ = 0;

  bool ok = true;
  // Commands run from left to right, and a failing one does not stop those after it; the line as a
  // whole still counts as failed.
  for (std::string_view token = NextToken(); !token.empty(); token = NextToken()) {
    if (token[0] == '/') {
      std::string error;
      if (!Command(token, &error)) {
        // The first failing command of a line says why the line failed.
        if (ok) lineError_ = error;
        ok = false;
      }
    } else {
      // Any run of separators inside a name becomes one space, so a name with two spaces in a row
      // is stored with one.
      if (nameTokenCount_ > 0) fileName_ += ' ';
      fileName_ += token;
      ++nameTokenCount_;
    }
  }
  cursor_.Advance();
  TakeLine();
  return ok;
}

bool PackScript::PackScriptCommand(std::string_view command) {
  std::string error;
  return Command(command, &error);
}

bool PackScript::Command(std::string_view command, std::string* error) {
  const std::string name = ScriptLower(command);
  const std::string missing = "missing argument to " + name;
  if (name == "/noclose") {
    stayOpen_ = true;
    return true;
  }
  if (name == "/qvz" || name == "/qvc" || name == "/zip") {
    std::string output;
    // The argument is read first, so a command without one leaves the earlier output in force.
    if (!NextArgument(&output)) {
      *error = missing;
      return false;
    }
    outputKind_ = name == "/qvz"   ? PackOutput::kSpriteBundle
                  : name == "/qvc" ? PackOutput::kArchive
                                   : PackOutput::kArchiveZip;
    outputName_ = std::move(output);
    return true;
  }
  if (name == "/wrtnow") {
    // Without an output nothing will be packed, so it is not counted, but the sink is still called
    // to take over the append mode. Pack failures do not fail the line; the sink has to report
    // them.
    if (outputKind_ != PackOutput::kNone) ++writes_;
    sink_.WriteNow(outputKind_, outputName_, appendMode_, method_);
    return true;
  }
  if (name == "/add" || name == "/new") {
    appendMode_ = name == "/add";
    return true;
  }
  if (name == "/noed") {
    std::string number;
    if (!NextArgument(&number)) {
      *error = missing;
      return false;
    }
    char* end = nullptr;
    const long value = std::strtol(number.c_str(), &end, 10);
    // Only a text with no leading number is refused: "12x" counts as 12.
    if (end == number.c_str()) {
      *error = "not a number after /noed: '" + number + "'";
      return false;
    }
    noed_ = static_cast<int>(value);
    return true;
  }
  if (name == "/copy" || name == "/dbc" || name == "/zipcomp") {
    method_ = name == "/copy" ? ARCHIVE_STORED : name == "/dbc" ? ARCHIVE_DBC : ARCHIVE_ZLIB;
    return true;
  }
  if (name == "/updatefile" || name == "/copyfile") {
    std::string source;
    std::string target;
    if (!NextArgument(&source) || !NextArgument(&target)) {
      *error = missing;
      return false;
    }
    const size_t row = sink_.Note(lineCopy_, fileLine_);
    // Tells RunPackScript that this line has a row showing its status, so a failure gets no second
    // row.
    lineWroteRow_ = true;
    // Counted before the copy is tried, so an update that finds its target current still counts
    // and the run is not taken for one that wrote nothing.
    ++writes_;
    std::string reason;
    if (name == "/copyfile") {
      const bool copied = CopyFile(source, target, &reason);
      sink_.Status(row, copied ? "Copy OK" : "Copy Error", !copied, reason);
      *error = reason;
      return copied;
    }
    std::string status;
    const bool updated = UpdateFile(source, target, &status, &reason);
    sink_.Status(row, status, !updated, reason);
    *error = reason;
    return updated;
  }
  if (name == "/msg") {
    // Everything after the one separator that follows the command.
    const std::string_view line = lineCopy_;
    // In "/msg hi" tokenAt_ is 4, the space, so the text starts at 5. Further spaces and
    // semicolons stay in the text, and moving tokenAt_ to the end keeps its words from being read
    // as names or commands.
    const std::string_view text = tokenAt_ + 1 < line.size() ? line.substr(tokenAt_ + 1) : std::string_view();
    tokenAt_ = line.size();
    if (text.empty()) {
      *error = "nothing to show after /msg";
      return false;
    }
    sink_.Note(std::string(text), fileLine_);
    lineWroteRow_ = true;
    return true;
  }
  *error = "unknown command '" + std::string(command) + "'";
  return false;
}

bool PackScript::CopyFile(const std::string& source, const std::string& target, std::string* reason) {
  // Cleared before each file operation, because SystemReason would otherwise report an error left
  // from an earlier call.
  errno = 0;
  const std::optional<std::string> bytes = plat::fs::ReadWholeFile(GameFolder(), source);
  if (!bytes) {
    *reason = source + ": " + SystemReason("cannot be read");
    return false;
  }
  errno = 0;
  if (!plat::fs::ReplaceFile(GameFolder(), target, *bytes)) {
    *reason = target + ": " + SystemReason("cannot be written");
    return false;
  }
  // A copy keeps the source's last-write time, so a later update finds the
  // two the same.
  const std::optional<std::filesystem::file_time_type> time = LastWriteTime(source);
  const std::optional<std::filesystem::path> copied = plat::fs::Resolve(GameFolder(), target);
  if (time && copied) {
    std::error_code ignored;
    // A time that cannot be set does not fail the copy, as the bytes are already written.
    std::filesystem::last_write_time(*copied, *time, ignored);
  }
  return true;
}

bool PackScript::UpdateFile(const std::string& source, const std::string& target, std::string* status,
                            std::string* reason) {
  const std::optional<std::filesystem::file_time_type> sourceTime = LastWriteTime(source);
  if (!sourceTime) {
    *status = "Update Error";
    *reason = source + ": " + std::strerror(ENOENT);
    return false;
  }
  const std::optional<std::filesystem::file_time_type> targetTime = LastWriteTime(target);
  // A target newer than its source is kept and also called "Same"; only an older or missing target
  // is copied over.
  if (targetTime && *sourceTime <= *targetTime) {
    *status = "Same";
    return true;
  }
  // CopyFile has already filled in the reason when it fails, so only the status is set here.
  if (!CopyFile(source, target, reason)) {
    *status = "Update Error";
    return false;
  }
  *status = "Update OK";
  return true;
}
