/*
 * Holds the rows, reports and target path behind the packer's commands and tells the UI when they
 * change. Opening picks a loader by extension; a loaded pack list is then run line by line, and
 * its commands call back into WriteNow, Note and Status while their line is still being run. A
 * file named on a line becomes a row only after that line has ended, so a /wrtnow packs the files
 * of the lines above it. Failures are kept as reports, so a run without a window can still return
 * them.
 */
#include "tools/qvz/core/pack_document.h"

#include <utility>

#include "platform/cli/command_line.h"
#include "platform/fs/file_ops.h"
#include "tools/common/text_format.h"
#include "w95_lib/services/game_folder.h"

std::string PathExtension(std::string_view path) {
  // The search stops at the last folder or drive mark, so a dot in a folder name does not count:
  // "a.b\list" has no extension. Plain byte searches do for CP949, where no second byte of a
  // character equals a dot or one of these marks.
  const size_t slash = path.find_last_of("\\/:");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string extension(name.substr(dot));
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

PackDocument::PackDocument(PackUi& ui) : ui_(ui), script_(*this) {}

void PackDocument::SetAppendMode(bool append) {
  appendMode_ = append;
  ui_.AppendModeChanged();
}

void PackDocument::SetPath(std::string path) {
  path_ = std::move(path);
  ui_.PathChanged();
}

void PackDocument::OnNewDocument() {
  rows_.Clear();
  mode_ = DocMode::kPlain;
  reports_.clear();
  packedFiles_ = 0;
  SetPath({});
  ui_.RowsReset();
}

bool PackDocument::OpenByExtension(std::string_view path) {
  const std::string extension = PathExtension(path);
  bool opened = false;
  if (extension == ".qvl") {
    // The old document is gone even if the list then fails to open. The mode is set afterwards
    // because OnNewDocument puts it back to kPlain.
    OnNewDocument();
    opened = script_.Open(path);
    mode_ = DocMode::kPackList;
  } else if (extension == ".qvz") {
    opened = ViewSpriteBundle(path);
    if (opened) mode_ = DocMode::kBundleListed;
  } else if (extension == ".qvs") {
    opened = ViewSmallSpriteBundle(path);
    if (opened) mode_ = DocMode::kSmallBundleListed;
  } else if (extension == ".qvc") {
    opened = ListArchive(path);
    if (opened) mode_ = DocMode::kArchiveListed;
  }
  if (opened) SetPath(std::string(path));
  return opened;
}

bool PackDocument::SaveList(std::string_view path) {
  std::string text;
  for (const FileRow& row : rows_.rows()) {
    if (!row.isFile) continue;
    text += row.text;
    text += "\r\n";
  }
  // The path changes only once the file is written, so a failed save leaves the pack target as it
  // was.
  if (!plat::fs::ReplaceFile(GameFolder(), path, text)) return false;
  SetPath(std::string(path));
  return true;
}

void PackDocument::AppendFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) rows_.AppendFile(path);
  ui_.RowsReset();
}

size_t PackDocument::AppendNote(std::string text, std::string status) {
  return rows_.AppendNote(std::move(text), std::move(status));
}

size_t PackDocument::Note(std::string text, int line) { return rows_.AppendNote(std::move(text), {}, line); }

void PackDocument::Status(size_t row, std::string status, bool failed, std::string reason) {
  SetStatus(row, std::move(status), failed, reason);
}

std::vector<std::string> PackDocument::Failures() const {
  std::vector<std::string> failures;
  for (const PackReport& report : reports_) {
    if (report.failed) failures.push_back(report.text);
  }
  return failures;
}

void PackDocument::ReportRow(size_t row, std::string_view what, std::string_view reason, bool failed) {
  const FileRow& r = rows_[row];
  std::string text = r.text + ": " + std::string(what);
  if (!reason.empty()) text += " (" + std::string(reason) + ")";
  reports_.push_back({plat::cli::Located(r.line > 0 ? script_.ScriptPath() : std::string(), r.line, text), failed});
}

void PackDocument::SetStatus(size_t row, std::string status, bool failed, std::string_view reason) {
  // Has to come before the move below, which empties the status text that the report reads.
  if (failed) ReportRow(row, status, reason, true);
  rows_[row].status = std::move(status);
  ui_.RowChanged(row);
}

// The report carries the reason, the message box only the message. The script counts as running
// even during its last line, since it is marked ended only after that line's commands are done.
void PackDocument::Fail(std::string message, std::string_view reason) {
  std::string text = message;
  if (!reason.empty()) text += " (" + std::string(reason) + ")";
  // While a list runs, the failure belongs to the line being run.
  const bool running = script_.IsOpen() && !script_.Ended();
  reports_.push_back(
      {plat::cli::Located(running ? script_.ScriptPath() : std::string(), running ? script_.FileLine() : 0, text),
       true});
  ui_.ShowMessage(message);
}

std::string PackDocument::ChooseTarget(PackTarget kind) {
  // A pack list is never a pack target: packing into the list that was
  // opened would replace it.
  if (!path_.empty() && PathExtension(path_) != ".qvl") return path_;
  return ui_.AskPackTarget(kind).value_or(std::string());
}

void PackDocument::AppendTotals(int files, int errors, size_t dashes) {
  AppendNote(std::string(dashes, '-'));
  // Both rows were added without telling the UI, so RowsReset announces them before RowChanged
  // names the last one.
  const size_t last = AppendNote(Printf("Total %d files, %d errors", files, errors));
  ui_.RowsReset();
  ui_.RowChanged(last);
}

bool PackDocument::RunPackScript() {
  // An empty list and one already run to its end both stop here.
  if (!script_.IsOpen() || script_.Ended()) return false;
  while (!script_.Ended()) {
    const bool ok = script_.ProcessLine();
    // A failing "/copyfile a b" already has its row and gets no second one. A failing "a.bmp
    // /bogus" gets an error row, and a.bmp is not added as a file.
    if (!ok && (script_.NameTokenCount() > 0 || !script_.LineWroteRow())) {
      // A failed line says so in a row of its own, unless a command of the
      // line already reported in its row.
      const std::string error = Printf("; Script Error line - '%s'", script_.LineCopy().c_str());
      // The row's text starts with "; ", which the report leaves out.
      std::string text = error.substr(2);
      if (!script_.LineError().empty()) text += " (" + script_.LineError() + ")";
      reports_.push_back({plat::cli::Located(script_.ScriptPath(), script_.FileLine(), text), true});
      rows_.AppendNote(error, {}, script_.FileLine());
    } else if (script_.NameTokenCount() > 0) {
      // FileLine still gives the line just run, although the script has already moved on to the
      // next.
      rows_.AppendFile(script_.FileName(), script_.FileLine());
    }
  }
  ui_.RowsReset();
  TakeScriptOutput();
  return true;
}

void PackDocument::TakeScriptOutput() {
  SetAppendMode(script_.AppendMode());
  // Without an output command the path stays that of the list, which ChooseTarget refuses as a
  // target.
  if (script_.OutputKind() != PackOutput::kNone) SetPath(script_.OutputName());
}

void PackDocument::WriteNow(PackOutput output, const std::string& outputName, bool appendMode, uint8_t method) {
  // The append mode is taken over even when no output was named and nothing gets packed.
  SetAppendMode(appendMode);
  if (output == PackOutput::kNone) return;
  // The path has to be set before packing, since the pack commands take their target from it. The
  // reset then shows the rows the script has added so far, which RunPackScript announces only at
  // its end.
  SetPath(outputName);
  ui_.RowsReset();
  switch (output) {
    case PackOutput::kSpriteBundle:
      PackSpriteBundle();
      break;
    case PackOutput::kArchive:
      PackArchive(method);
      break;
    case PackOutput::kArchiveZip:
      PackArchiveZip();
      break;
    case PackOutput::kNone:
      break;
  }
}
