#include "tools/qvz/core/pack_script.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "tools/qvz/core/pack_document.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/text/script_lines.h"

namespace {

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
  open_ = false;
  ended_ = true;
  stayOpen_ = false;
  text_.clear();
  path_.assign(path);
  std::optional<std::string> text = plat::fs::ReadWholeFile(GameFolder(), path);
  if (!text) return false;
  if (text->empty()) return true;  // nothing to run
  text_ = std::move(*text);
  Rewind();
  return true;
}

void PackScript::Rewind() {
  lineNumber_ = 0;
  stayOpen_ = false;
  outputKind_ = PackOutput::kNone;
  outputName_.clear();
  appendMode_ = false;
  noed_ = 4;
  FindLine(0);
}

void PackScript::FindLine(size_t from) {
  const std::optional<ScriptLine> line = NextScriptLine(text_, from);
  open_ = line.has_value();
  ended_ = !open_;
  if (line) {
    lineStart_ = line->start;
    lineEnd_ = line->end;
  }
}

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
  method_ = ARCHIVE_STORED;
  lineWroteRow_ = false;
  ++lineNumber_;
  lineCopy_ = text_.substr(lineStart_, lineEnd_ - lineStart_);
  tokenAt_ = 0;

  bool ok = true;
  for (std::string_view token = NextToken(); !token.empty(); token = NextToken()) {
    if (token[0] == '/') {
      if (!PackScriptCommand(token)) ok = false;
    } else {
      if (nameTokenCount_ > 0) fileName_ += ' ';
      fileName_ += token;
      ++nameTokenCount_;
    }
  }
  FindLine(lineEnd_);
  return ok;
}

bool PackScript::PackScriptCommand(std::string_view command) {
  const std::string name = ScriptLower(command);
  if (name == "/noclose") {
    stayOpen_ = true;
    return true;
  }
  if (name == "/qvz" || name == "/qvc" || name == "/zip") {
    std::string output;
    if (!NextArgument(&output)) return false;
    outputKind_ = name == "/qvz"   ? PackOutput::kSpriteBundle
                  : name == "/qvc" ? PackOutput::kArchive
                                   : PackOutput::kArchiveZip;
    outputName_ = std::move(output);
    return true;
  }
  if (name == "/wrtnow") {
    document_.WriteNow(outputKind_, outputName_, appendMode_, method_);
    return true;
  }
  if (name == "/add" || name == "/new") {
    appendMode_ = name == "/add";
    return true;
  }
  if (name == "/noed") {
    std::string number;
    if (!NextArgument(&number)) return false;
    char* end = nullptr;
    const long value = std::strtol(number.c_str(), &end, 10);
    if (end == number.c_str()) return false;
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
    if (!NextArgument(&source) || !NextArgument(&target)) return false;
    const size_t row = document_.AppendNote(lineCopy_);
    lineWroteRow_ = true;
    if (name == "/copyfile") {
      const bool copied = CopyFile(source, target);
      document_.SetStatus(row, copied ? "Copy OK" : "Copy Error", !copied);
      return copied;
    }
    std::string status;
    const bool updated = UpdateFile(source, target, &status);
    document_.SetStatus(row, status, !updated);
    return updated;
  }
  if (name == "/msg") {
    // Everything after the one separator that follows the command.
    const std::string_view line = lineCopy_;
    const std::string_view text = tokenAt_ + 1 < line.size() ? line.substr(tokenAt_ + 1) : std::string_view();
    tokenAt_ = line.size();
    if (text.empty()) return false;
    document_.AppendNote(std::string(text));
    lineWroteRow_ = true;
    return true;
  }
  return false;
}

bool PackScript::CopyFile(const std::string& source, const std::string& target) {
  const std::optional<std::string> bytes = plat::fs::ReadWholeFile(GameFolder(), source);
  if (!bytes || !plat::fs::ReplaceFile(GameFolder(), target, *bytes)) return false;
  // A copy keeps the source's last-write time, so a later update finds the
  // two the same.
  const std::optional<std::filesystem::file_time_type> time = LastWriteTime(source);
  const std::optional<std::filesystem::path> copied = plat::fs::Resolve(GameFolder(), target);
  if (time && copied) {
    std::error_code ignored;
    std::filesystem::last_write_time(*copied, *time, ignored);
  }
  return true;
}

bool PackScript::UpdateFile(const std::string& source, const std::string& target, std::string* status) {
  const std::optional<std::filesystem::file_time_type> sourceTime = LastWriteTime(source);
  if (!sourceTime) {
    *status = "Update Error";
    return false;
  }
  const std::optional<std::filesystem::file_time_type> targetTime = LastWriteTime(target);
  if (targetTime && *sourceTime <= *targetTime) {
    *status = "Same";
    return true;
  }
  if (!CopyFile(source, target)) {
    *status = "Update Error";
    return false;
  }
  *status = "Update OK";
  return true;
}
