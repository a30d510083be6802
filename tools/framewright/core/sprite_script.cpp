/*
 * Reads a sprite script line by line into LineSettings. Open loads the text and stands on the
 * first line; each ReadLine splits one line into tokens, sends them to Command or FileName, and
 * moves on to the next. Commands draw their arguments from the same token queue through
 * nextToken_, so the order of tokens matters. The settings start afresh on each line, while the
 * /noclose and /pause flags outlast it. The name and number helpers here serve the batch as well.
 */
#include "tools/framewright/core/sprite_script.h"

#include <optional>

#include "platform/fs/file_ops.h"
#include "tools/common/script_text.h"
#include "w95_lib/services/game_folder.h"
#include "tools/common/script_lines.h"

namespace {

size_t LastComponentStart(std::string_view name) {
  const size_t slash = name.find_last_of("\\/");
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// Values are cut to 16 bits without a range check: 40000 becomes -25536.
void SetAnchor(ScriptAnchor& anchor, const int32_t* values) {
  anchor.flag = 1;
  for (int i = 0; i < 4; ++i) anchor.values[i] = static_cast<int16_t>(values[i]);
}

void SetRect(ScriptRect& rect, const int32_t* v, bool sizes) {
  rect.flag = 1;
  rect.x1 = v[0];
  rect.y1 = v[1];
  rect.x2 = sizes ? v[0] + v[2] : v[2];
  rect.y2 = sizes ? v[1] + v[3] : v[3];
}

// A token that begins with "/" is a command unless it is a path: no command
// holds a "." or a second "/", an absolute file name does.
bool IsCommandToken(std::string_view token) {
  // "/wb8" is a command, "/art/ship.pcx" a file name. The token must not be empty; ReadLine stores
  // none that are.
  return token[0] == '/' && token.find_first_of("./", 1) == std::string_view::npos;
}

}  // namespace

// Reads an optional sign and then digits up to the first other character: "12px" gives 12, and
// text without digits gives 0. The sum is unsigned so that too many digits wrap around instead of
// overflowing a signed number; 4294967297 gives 1.
int32_t ScriptNumber(std::string_view text) {
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  uint32_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + static_cast<uint32_t>(text[at] - '0');
  }
  return static_cast<int32_t>(negative ? 0u - value : value);
}

std::string NameExtension(std::string_view name) {
  const size_t start = LastComponentStart(name);
  const size_t dot = name.rfind('.');
  // A dot in a folder name is no extension: "art.v2\ship" has none.
  if (dot == std::string_view::npos || dot < start) return {};
  return ScriptLower(name.substr(dot));
}

// The result is a view into `name` and lives no longer than the text behind it.
std::string_view NameWithoutExtension(std::string_view name) {
  const size_t start = LastComponentStart(name);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot < start) return name;
  return name.substr(0, dot);
}

bool SpriteScript::Open(std::string_view path) {
  // The old state is dropped before the read, so a failed open leaves no lines of the previous
  // script to run.
  open_ = false;
  ended_ = true;
  noClose_ = false;
  pause_ = false;
  text_.clear();
  path_.assign(path);
  std::optional<std::string> text = plat::fs::ReadWholeFile(GameFolder(), path);
  if (!text) return false;
  text_ = ScriptTextAsCp949(*text);
  lineNumber_ = 0;
  fileLine_ = 0;
  cursor_.Start(text_);
  TakeLine();
  return true;
}

// Called after the cursor starts and after each advance, so the flags tell whether another line is
// waiting, not whether the last one was good.
void SpriteScript::TakeLine() {
  open_ = cursor_.HasLine();
  ended_ = !open_;
}

// Returns false for a line with an error, yet moves past it, so the caller can go on. lineText_,
// fileLine_ and lineError_ keep describing the line just read.
bool SpriteScript::ReadLine() {
  if (!Pending()) return true;
  line_ = LineSettings{};
  ++lineNumber_;
  lineText_ = cursor_.Line();
  fileLine_ = cursor_.FileLine();
  lineError_.clear();
  tokens_.clear();
  nextToken_ = 0;
  if (lineText_.find('\0') != std::string::npos) {
    // A NUL would cut every name and message made from the line.
    lineError_ = "the line holds a NUL byte";
    cursor_.Advance();
    TakeLine();
    return false;
  }
  for (size_t at = 0; at < lineText_.size();) {
    while (at < lineText_.size() && IsScriptSeparator(lineText_[at])) ++at;
    const size_t start = at;
    while (at < lineText_.size() && !IsScriptSeparator(lineText_[at])) ++at;
    if (at > start) tokens_.emplace_back(lineText_.substr(start, at - start));
  }
  bool ok = true;
  while (nextToken_ < tokens_.size()) {
    const std::string token = tokens_[nextToken_++];
    if (token[0] == ';') break;  // the rest of the line is a comment
    if (IsCommandToken(token)) {
      unknownCommand_ = false;
      if (!Command(ScriptLower(token))) {
        // The first failing command of a line says why the line failed.
        if (ok) {
          lineError_ = unknownCommand_ ? "unknown command '" + token + "'" : "missing argument to " + ScriptLower(token);
        }
        // Reading goes on after a failure, so a later /pause or /noclose on the line still counts.
        ok = false;
      }
    } else {
      FileName(token);
    }
  }
  // Without a second name or an /af command the output is named after the input: "ship.pcx /spr"
  // writes "ship.spr".
  if (line_.writeName.empty() && !line_.af) {
    line_.writeName = std::string(NameWithoutExtension(line_.readName)) + line_.extension;
  }
  cursor_.Advance();
  TakeLine();
  return ok;
}

// The first name is read, the second written, and further ones are only counted. An extension on
// the second name replaces the one an output kind has set.
void SpriteScript::FileName(std::string_view token) {
  ++line_.nameCount;
  if (line_.nameCount == 1) {
    line_.readName.assign(token);
  } else if (line_.nameCount == 2) {
    line_.writeName.assign(token);
    const std::string_view base = NameWithoutExtension(token);
    if (base.size() != token.size()) line_.extension.assign(token.substr(base.size()));
  }
}

// Takes the next token whatever it looks like: in "/go 5 /spr" the "/spr" becomes the second
// number, 0, and selects no kind.
bool SpriteScript::Argument(std::string& out) {
  if (nextToken_ >= tokens_.size()) return false;
  out = tokens_[nextToken_++];
  return true;
}

bool SpriteScript::Numbers(int32_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    std::string token;
    if (!Argument(token)) return false;
    out[i] = ScriptNumber(token);
  }
  return true;
}

void SpriteScript::AutoNames(int digits, bool toZ) {
  const std::string& source = line_.nameCount >= 2 ? line_.writeName : line_.readName;
  const std::string base(NameWithoutExtension(source));
  const std::string& ext = line_.extension;
  std::string order;
  for (int i = digits; i >= 1; --i) order.push_back(static_cast<char>('0' + i));
  line_.af = 1;
  line_.afFormat = base + std::string(static_cast<size_t>(digits), '?') + ext;
  line_.afOrder = base + order + ext;
  line_.afStart = base + std::string(static_cast<size_t>(digits), '0') + ext;
  line_.afEnd = base + std::string(static_cast<size_t>(digits), toZ ? 'z' : '9') + ext;
}

// Applies one command, already in lower case, to the line. False means an argument is missing or,
// with unknownCommand_ set, that nothing matched.
bool SpriteScript::Command(std::string_view command) {
  int32_t v[4] = {};
  if (command == "/noclose") {
    noClose_ = true;
    return true;
  }
  if (command == "/pause") {
    pause_ = true;
    return true;
  }
  if (command == "/go") {
    if (!Numbers(v, 2)) return false;
    line_.firstFrame = v[0];
    line_.lastFrame = v[1];
    return true;
  }
  for (int32_t kind = 0; kind < OUTPUT_KINDS; ++kind) {
    // The length test keeps "/sprpos" from being taken for "/spr". Once a second name has been
    // read, the kind no longer changes the extension: "ship.pcx out.dat /spr" keeps ".dat".
    if (command.size() == 4 && command.substr(1) == OutputKindExtension(kind).substr(1)) {
      line_.outputKind = kind;
      if (line_.nameCount < 2) line_.extension.assign(OutputKindExtension(kind));
      return true;
    }
  }
  // Only these depths match; "/wb12" falls through to the unknown command.
  for (int32_t depth : {0, 8, 16, 24, 32}) {
    if (command == "/wb" + std::to_string(depth)) {
      line_.outputDepth = depth;
      return true;
    }
  }
  if (command == "/af") {
    // Collected apart first, so a missing name leaves the line's /af settings as they were.
    std::string s[4];
    for (std::string& x : s) {
      if (!Argument(x)) return false;
    }
    line_.af = 1;
    line_.afFormat = s[0];
    line_.afOrder = s[1];
    line_.afStart = s[2];
    line_.afEnd = s[3];
    return true;
  }
  if (command.size() >= 4 && command.size() <= 5 && command.substr(0, 3) == "/af" && command[3] >= '1' &&
      command[3] <= '5' && (command.size() == 4 || command[4] == 'z')) {
    AutoNames(command[3] - '0', command.size() == 5);
    return true;
  }
  if (command == "/sprpos") {
    if (!Numbers(v, 4)) return false;
    for (int i = 0; i < 4; ++i) line_.spriteBox[i] = static_cast<int16_t>(v[i]);
    return true;
  }
  if (command == "/sprabs" || command == "/sprauto") {
    line_.sprAuto = command == "/sprauto";
    return true;
  }
  struct AnchorCommand {
    std::string_view name;
    ScriptAnchor LineSettings::*field;
  };
  for (const AnchorCommand& a : {AnchorCommand{"/sprrv", &LineSettings::sprRvMode},
                                 AnchorCommand{"/sprrvscr", &LineSettings::sprRvScrMode},
                                 AnchorCommand{"/sprrvset", &LineSettings::sprRvSetMode},
                                 AnchorCommand{"/sprrvadd", &LineSettings::sprRvAddMode}}) {
    if (command == a.name) {
      if (!Numbers(v, 4)) return false;
      SetAnchor(line_.*a.field, v);
      return true;
    }
  }
  if (command == "/scrpos" || command == "/scrcxy" || command == "/bmppos" || command == "/bmpcxy") {
    if (!Numbers(v, 4)) return false;
    // The second character picks the screen or the bitmap rectangle; the ending "cxy" says that
    // the last two numbers are sizes, not a corner.
    SetRect(command[1] == 's' ? line_.screenRect : line_.bitmapRect, v, command.substr(4) == "cxy");
    return true;
  }
  if (command == "/tilesize" || command == "/mcssize") {
    if (!Numbers(v, 2)) return false;
    line_.cellWidth = v[0];
    line_.cellHeight = v[1];
    return true;
  }
  if (command == "/tilepos" || command == "/mcspos") {
    // Written straight into the line, so a missing number leaves the range partly filled; the
    // failed line is not run by the batch.
    return Numbers(line_.cellRange, 4);
  }
  if (command == "/tileadd" || command == "/mcsadd" || command == "/tilenew" || command == "/mcsnew") {
    line_.append = command.substr(command.size() - 3) == "add";
    return true;
  }
  if (command == "/unusefntrel") {
    line_.unuseFntRel = 1;
    return true;
  }
  if (command == "/mcshot") {
    if (!Numbers(v, 2)) return false;
    line_.hotX = v[0];
    line_.hotY = v[1];
    return true;
  }
  // Lets ReadLine tell an unknown command from a missing argument; it clears the flag before each
  // command.
  unknownCommand_ = true;
  return false;
}
