// Pack lists (".qvl"): a list of files that is also a small script. Each
// line either names a file, which becomes a row of the file list, or carries
// commands ("/" tokens, case-insensitive) that choose the output and its
// mode, pack the rows, copy files or write a line into the list. Tokens are
// separated by blanks, commas and tabs; the name pieces of one line are
// joined with single blanks; a token beginning with ";" starts a comment.
// Lines end with CR LF, LF or CR; empty lines are skipped. A list may be
// written in UTF-8 or CP949 (tools/common/script_text.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/script_lines.h"

// Output kinds a script can name.
enum class PackOutput : uint8_t { kNone = 0, kSpriteBundle = 1, kArchive = 2, kArchiveZip = 3 };

// What a running pack list reports to: the packer's document, or whatever
// else runs a list.
class PackScriptSink {
 public:
  virtual ~PackScriptSink() = default;
  // /wrtnow: the pack command of `output` over every row, into `outputName`.
  virtual void WriteNow(PackOutput output, const std::string& outputName, bool appendMode, uint8_t method) = 0;
  // A row of the script's own (a copy command's line, a /msg text) at script
  // line `line`; returns the row's index.
  virtual size_t Note(std::string text, int line) = 0;
  // A row's status; a failing one says why in `reason`.
  virtual void Status(size_t row, std::string status, bool failed, std::string reason) = 0;
};

class PackScript {
 public:
  explicit PackScript(PackScriptSink& sink) : sink_(sink) {}

  // Loads the script at `path` (below the game folder). False when it cannot
  // be read. An empty file loads nothing to run and still succeeds.
  bool Open(std::string_view path);
  // Back to the first line with the settings of a fresh script.
  void Rewind();
  // Processes the current line and moves to the next; false when a command
  // of the line failed. True at once when nothing is left to run.
  bool ProcessLine();
  // Runs one command token with the arguments that follow it on the line.
  bool PackScriptCommand(std::string_view command);

  bool IsOpen() const { return open_; }
  bool Ended() const { return ended_; }
  bool StayOpen() const { return stayOpen_; }
  const std::string& ScriptPath() const { return path_; }
  int LineNumber() const { return lineNumber_; }
  // The number of the line last processed in the file, counting empty lines.
  int FileLine() const { return fileLine_; }
  const std::string& LineCopy() const { return lineCopy_; }
  int NameTokenCount() const { return nameTokenCount_; }
  const std::string& FileName() const { return fileName_; }
  // Whether the current line already wrote a row of its own (copy commands).
  bool LineWroteRow() const { return lineWroteRow_; }
  // Why the current line failed ("unknown command '/xyz'"), when it did.
  const std::string& LineError() const { return lineError_; }
  uint8_t Method() const { return method_; }
  PackOutput OutputKind() const { return outputKind_; }
  const std::string& OutputName() const { return outputName_; }
  bool AppendMode() const { return appendMode_; }
  int Noed() const { return noed_; }
  // Commands run that write files: /wrtnow with an output named, /copyfile
  // and /updatefile.
  int Writes() const { return writes_; }

 private:
  // The next token of the current line, or an empty view at its end or at a
  // comment.
  std::string_view NextToken();
  bool NextArgument(std::string* out);
  // Runs one command; false with the reason in `error`.
  bool Command(std::string_view command, std::string* error);
  bool UpdateFile(const std::string& source, const std::string& target, std::string* status, std::string* reason);
  bool CopyFile(const std::string& source, const std::string& target, std::string* reason);
  // The script has ended when the cursor has no line.
  void TakeLine();

  PackScriptSink& sink_;
  std::string path_;
  std::string text_;
  ScriptLineCursor cursor_;  // the current line within text_
  int fileLine_ = 0;
  bool open_ = false;
  bool ended_ = true;
  bool stayOpen_ = false;
  int lineNumber_ = 0;
  std::string lineCopy_;
  size_t tokenAt_ = 0;  // scan position within lineCopy_
  int nameTokenCount_ = 0;
  std::string fileName_;
  bool lineWroteRow_ = false;
  std::string lineError_;
  uint8_t method_ = 0;
  PackOutput outputKind_ = PackOutput::kNone;
  std::string outputName_;
  bool appendMode_ = false;
  int writes_ = 0;
  int noed_ = 4;
};
