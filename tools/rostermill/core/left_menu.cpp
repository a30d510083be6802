/*
 * Turns the menu text into a flat list of levelled records, then into a tree, and maps a chosen
 * record to a view number. Loading reads the file and hands its text to the parser, which pulls
 * tokens and quoted labels from a small reader that only moves forward. Nesting is not resolved
 * while parsing: each record just carries its level, and the tree builder works out the parents
 * from the order of the levels. The caller's insert function makes the actual tree items, so
 * nothing here depends on a window.
 */
#include "tools/rostermill/core/left_menu.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/fs/file_ops.h"
#include "tools/common/text_format.h"
#include "tools/rostermill/core/roster_messages.h"
#include "tools/rostermill/core/roster_name_tables.h"
#include "w95_lib/services/game_folder.h"
#include "world/records/unit_type_record.h"

namespace rt = roster_text;

namespace {

// The order matters: a keyword's index is stored directly as the item's kind, so entries 0 to 8
// must match LeftMenuKind. END comes last and has no kind.
constexpr const char* kKeywords[] = {"NONE", "CHARACTER", "BUILDING", "MAGIC",  "WEAPON",
                                     "ITEM", "UPGRADE",   "DOODAD",   "MISC",   "END"};
constexpr int32_t kEndKeyword = 9;
constexpr size_t kLabelRoom = 127;

bool IsMenuSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n'; }

// Folds only ASCII letters, so the result does not depend on the locale.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// A CP949 text cut to at most `room` bytes without splitting a two-byte
// character.
std::string CutOnCharacter(std::string_view text, size_t room) {
  // A byte from 0x81 up counts as two together with the byte after it. With room for 127 and a
  // two-byte character starting at offset 126, 126 + 2 exceeds 127 and the cut falls at 126.
  size_t i = 0;
  while (i < text.size()) {
    const size_t width = static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
    if (i + width > room) break;
    i += width;
  }
  return std::string(text.substr(0, i));
}

// Holds a view and hands out views into the same text, so the text must outlive the reader and its
// tokens.
class MenuReader {
 public:
  explicit MenuReader(std::string_view text) : text_(text) {}
  // The next token, or nothing at the end of the text.
  std::optional<std::string_view> Token() {
    while (pos_ < text_.size() && IsMenuSeparator(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return std::nullopt;
    const size_t start = pos_;
    while (pos_ < text_.size() && !IsMenuSeparator(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  // The text between the next two double quotes.
  std::optional<std::string_view> Quoted() {
    const size_t open = text_.find('"', pos_);
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = text_.find('"', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    pos_ = close + 1;
    // The position moves past the closing quote only once both quotes are found; the keyword is
    // then the next token.
    return text_.substr(open + 1, close - open - 1);
  }
  // Stops on the line feed itself, which the next Token call skips as a separator.
  void SkipLine() {
    while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

bool LeftMenuParse(std::string_view text, const std::string& path, std::vector<LeftMenuItem>& records,
                   std::string& error) {
  records.clear();
  MenuReader reader(text);
  // Every parse failure leaves through here, so a caller never sees a half-filled list next to an
  // error.
  auto fail = [&](std::string_view token) {
    records.clear();
    error = Printf(rt::kLeftMenuKeywordError, RosterName(path).c_str(), RosterName(token).c_str());
    return false;
  };
  while (auto first = reader.Token()) {
    // The mark is recognised only as a token of its own, so a separator has to follow it.
    if (*first == ";") {
      reader.SkipLine();
      continue;
    }
    LeftMenuItem item;
    item.level = std::atoi(std::string(*first).c_str());
    const std::optional<std::string_view> label = reader.Quoted();
    if (!label) return fail(*first);
    item.text = CutOnCharacter(*label, kLabelRoom);
    const std::optional<std::string_view> word = reader.Token();
    if (!word) return fail("");
    int32_t keyword = -1;
    for (int32_t k = 0; k <= kEndKeyword; ++k) {
      if (SameLetters(*word, kKeywords[k])) keyword = k;
    }
    if (keyword < 0) return fail(*word);
    if (keyword == kEndKeyword) break;
    // The heading itself gets kLeftNone and therefore opens no view; only the numbered entries
    // below it are of the character kind.
    if (keyword == kLeftCharacter) {
      item.kind = kLeftNone;
      records.push_back(item);
      // The type numbers run up to a -1, over as many lines as they take.
      while (auto number = reader.Token()) {
        const int32_t n = std::atoi(std::string(*number).c_str());
        if (n == -1) break;
        const char* name = n >= 0 ? gRosterNames.unitNames.GetItem(static_cast<uint32_t>(n)) : "";
        // Under a heading of level 1, the number 5 becomes a level 2 entry with value 5 and a
        // label of "5) " and the unit's name. The number adds to the label's length, so the cut is
        // applied after formatting.
        records.push_back({item.level + 1, CutOnCharacter(Printf("%d) %s", n, name), kLabelRoom), kLeftCharacter, n});
      }
      reader.SkipLine();
      continue;
    }
    item.kind = keyword;
    records.push_back(item);
    // MISC is stored before the reading ends, whereas END stops it without leaving a record.
    // Running out of text between entries also counts as success.
    if (keyword == kLeftMisc) break;
    reader.SkipLine();
  }
  return true;
}

bool LeftMenuLoad(const std::string& path, std::vector<LeftMenuItem>& records, std::string& error) {
  const std::optional<std::string> text = plat::fs::ReadWholeFile(GameFolder(), path);
  if (!text) {
    records.clear();
    error = Printf(rt::kLeftMenuReadError, RosterName(path).c_str());
    return false;
  }
  return LeftMenuParse(*text, path, records, error);
}

size_t LeftMenuBuildTree(const std::vector<LeftMenuItem>& records, size_t index, int64_t root,
                         const std::function<int64_t(int64_t, size_t)>& insert) {
  // The nesting is kept on a stack of its own rather than the call stack, so
  // any depth a file asks for is safe.
  struct Level {
    // Items of this level go under `parent`; `last` is the newest of them and becomes the parent
    // when a deeper level opens.
    int32_t level;
    int64_t parent;
    int64_t last;
  };
  if (index >= records.size()) return index;
  std::vector<Level> stack{{records[index].level, root, root}};
  // A record of level -1 ends the tree as well, and its index is what the caller gets back.
  while (index < records.size() && records[index].level != -1) {
    // Fetched anew each round, because pushing may move the stack's storage and popping removes
    // the entry.
    Level& top = stack.back();
    const int32_t level = records[index].level;
    if (level == top.level) {
      top.last = insert(top.parent, index);
      ++index;
    } else if (level > top.level) {
      // Opening or closing a level does not consume the record; the next round looks at it again.
      // For levels 0, 2, 1 the third record first closes level 2, then opens level 1 under the
      // first record, and is then inserted there.
      stack.push_back({level, top.last, top.last});
    } else {
      stack.pop_back();
      if (stack.empty()) break;
    }
  }
  return index;
}

int32_t LeftMenuViewFor(const LeftMenuItem& item, int32_t typeCount) {
  switch (item.kind) {
    case kLeftCharacter:
      // The number comes straight from the menu file, so it is checked against both the caller's
      // count and the fixed table size.
      return item.value >= 0 && item.value < typeCount && item.value < UNIT_TYPE_COUNT ? 1 : 0;
    case kLeftBuilding: return 2;
    case kLeftMagic:
    case kLeftWeapon: return 4;
    case kLeftItem: return 5;
    case kLeftUpgrade: return 6;
    case kLeftDoodad: return 7;
    case kLeftMisc: return 8;
    default: return 0;
  }
}
