// Sprite scripts (".spt"): every line names an input picture or animation, an
// output kind and the settings a user would otherwise make by hand, and the
// batch run (FramewrightDocument::SpriteBatchRun) converts them one line
// after the other.
//
// A line is cut into tokens at blanks, commas and tabs. A token that begins
// with "/" is a command (matched without regard to case) that takes its
// arguments from the tokens after it; one that begins with ";" ends the line;
// any other is a name: the first the read name, the second the write name,
// later ones are ignored. Lines end with CR LF, LF or CR; empty lines are
// skipped. Texts and names are CP949 and keep their case; a script written
// in UTF-8 is converted when it is read (tools/common/script_text.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/script_lines.h"
#include "tools/framewright/core/picture_state.h"

struct ScriptRect {
  uint8_t flag = 0;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct ScriptAnchor {
  uint8_t flag = 0;
  int16_t values[4] = {};
};

// What one line asks for; reset before every line.
struct LineSettings {
  int32_t nameCount = 0;
  std::string readName;
  std::string writeName;
  std::string extension;
  int32_t firstFrame = -1;
  int32_t lastFrame = -1;
  int32_t outputKind = kOutputNone;
  int32_t outputDepth = 0;
  uint8_t af = 0;
  std::string afFormat, afOrder, afStart, afEnd;
  uint8_t sprAuto = 1;
  int16_t spriteBox[4] = {0, 0, 32767, 32767};
  ScriptAnchor sprRvMode, sprRvScrMode, sprRvSetMode, sprRvAddMode;
  ScriptRect screenRect;
  ScriptRect bitmapRect;
  int32_t cellWidth = 0, cellHeight = 0;
  int32_t cellRange[4] = {0, 0, 0, 0};
  uint8_t append = 0;
  int32_t hotX = 0, hotY = 0;
  uint8_t unuseFntRel = 0;
};

class SpriteScript {
 public:
  // Reads the script (a name below the game folder) and takes its first line.
  // False when it cannot be read. An empty script, or one of line breaks
  // only, opens with nothing to run.
  bool Open(std::string_view path);

  // Parses the current line into Line() and moves to the next; false when a
  // command of the line was not recognised or lacked an argument. Does nothing
  // and returns true when no line is pending.
  bool ReadLine();

  // A script is loaded and has lines left.
  bool Pending() const { return open_ && !ended_; }
  bool IsOpen() const { return open_; }
  bool Ended() const { return ended_; }
  bool NoClose() const { return noClose_; }
  bool PauseRequested() const { return pause_; }
  void ClearPause() { pause_ = false; }
  const std::string& Path() const { return path_; }
  int32_t LineNumber() const { return lineNumber_; }
  // The number of the line last parsed in the file, counting empty lines.
  int FileLine() const { return fileLine_; }
  // Why the line last parsed failed ("unknown command '/xyz'"), when it did.
  const std::string& LineError() const { return lineError_; }
  // The current line as written, for error messages.
  const std::string& LineText() const { return lineText_; }
  const LineSettings& Line() const { return line_; }

 private:
  bool Command(std::string_view command);
  void FileName(std::string_view token);
  // The next token of the line as an argument; false at the end of the line.
  bool Argument(std::string& out);
  bool Numbers(int32_t* out, int count);
  void TakeLine();
  void AutoNames(int digits, bool toZ);

  bool noClose_ = false;
  bool pause_ = false;
  std::string path_;
  std::string text_;
  bool open_ = false;
  bool ended_ = true;
  ScriptLineCursor cursor_;
  int fileLine_ = 0;
  std::string lineError_;
  bool unknownCommand_ = false;  // the last failing command was not one
  int32_t lineNumber_ = 0;
  std::string lineText_;
  std::vector<std::string> tokens_;
  size_t nextToken_ = 0;
  LineSettings line_;
};

// The number at the start of a text: an optional sign and decimal digits up to
// the first other character; 0 when there are none. Values beyond 32 bits keep
// their low 32 bits.
int32_t ScriptNumber(std::string_view text);

// A name's extension, from the last "." of its last component on (dot
// included), lower-cased; "" when it has none.
std::string NameExtension(std::string_view name);
// A name without the extension of its last component.
std::string_view NameWithoutExtension(std::string_view name);
