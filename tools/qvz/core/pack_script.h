// Pack lists (".qvl"): a list of files that is also a small script. Each
// line either names a file, which becomes a row of the file list, or carries
// commands ("/" tokens, case-insensitive) that choose the output and its
// mode, pack the rows, copy files or write a line into the list. Tokens are
// separated by blanks, commas and tabs; the name pieces of one line are
// joined with single blanks; a token beginning with ";" starts a comment.
// Lines end with CR LF, LF or CR; empty lines are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PackDocument;

// Output kinds a script can name.
enum class PackOutput : uint8_t { kNone = 0, kSpriteBundle = 1, kArchive = 2, kArchiveZip = 3 };

class PackScript {
 public:
  explicit PackScript(PackDocument& document) : document_(document) {}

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
  const std::string& LineCopy() const { return lineCopy_; }
  int NameTokenCount() const { return nameTokenCount_; }
  const std::string& FileName() const { return fileName_; }
  // Whether the current line already wrote a row of its own (copy commands).
  bool LineWroteRow() const { return lineWroteRow_; }
  uint8_t Method() const { return method_; }
  PackOutput OutputKind() const { return outputKind_; }
  const std::string& OutputName() const { return outputName_; }
  bool AppendMode() const { return appendMode_; }
  int Noed() const { return noed_; }

 private:
  // The next token of the current line, or an empty view at its end or at a
  // comment.
  std::string_view NextToken();
  bool NextArgument(std::string* out);
  bool UpdateFile(const std::string& source, const std::string& target, std::string* status);
  bool CopyFile(const std::string& source, const std::string& target);
  // Finds the first line that is not empty from `from` on; the script has
  // ended when there is none.
  void FindLine(size_t from);

  PackDocument& document_;
  std::string path_;
  std::string text_;
  size_t lineStart_ = 0;  // the current line within text_
  size_t lineEnd_ = 0;
  bool open_ = false;
  bool ended_ = true;
  bool stayOpen_ = false;
  int lineNumber_ = 0;
  std::string lineCopy_;
  size_t tokenAt_ = 0;  // scan position within lineCopy_
  int nameTokenCount_ = 0;
  std::string fileName_;
  bool lineWroteRow_ = false;
  uint8_t method_ = 0;
  PackOutput outputKind_ = PackOutput::kNone;
  std::string outputName_;
  bool appendMode_ = false;
  int noed_ = 4;
};
