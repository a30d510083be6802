// "VK7_17.QVC": the text tables. Member 0 the message lines, 1 the menu
// texts of the network, lobby and replay windows (both line texts), 2-8 the
// numbered lists of unit and building names, weapon names, magic names,
// upgrade names and descriptions, item names and descriptions, 9 and 10 the
// map editor's texts and captions.
//
// Sources are UTF-8 files in content/texts: one entry a line, its number,
// blanks, then the text to the end of the line; lines starting with '#' and
// blank lines are skipped. The texts are stored as CP949; a character that
// CP949 cannot hold stops the build.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "content/builder/archive_stage.h"
#include "content/builder/content_builder.h"
#include "w95_lib/members/content_members.h"
#include "platform/cp949/cp949.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/text/line_text.h"
#include "w95_lib/text/text_list_writer.h"

namespace content {

namespace {

struct Entry {
  uint32_t number;
  std::string text;  // CP949
};

std::vector<Entry> ReadNumbered(const std::filesystem::path& path) {
  std::istringstream in(ReadSourceFile(path));
  std::vector<Entry> entries;
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    throw std::runtime_error(path.string() + ":" + std::to_string(lineNumber) + ": " + why);
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t at = 0;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
    if (at == 0 || at > 6) fail("expected a number");
    const auto number = static_cast<uint32_t>(std::stoul(line.substr(0, at)));
    const size_t textAt = line.find_first_not_of(" \t", at);
    if (textAt == at || textAt == std::string::npos) fail("expected blanks and a text after the number");
    if (!entries.empty() && number <= entries.back().number) fail("numbers must rise");
    std::optional<std::string> cp949 = plat::cp949::NameFromUtf8(line.substr(textAt));
    if (!cp949) fail("text cannot be stored in CP949");
    entries.push_back({number, std::move(*cp949)});
  }
  return entries;
}

// A line text: entries numbered 0, 1, 2, ... without a gap.
std::string LineTextMember(const std::filesystem::path& path, uint32_t atLeast) {
  LineTextWriter writer;
  const std::vector<Entry> entries = ReadNumbered(path);
  for (const Entry& e : entries) {
    if (e.number != writer.Count()) throw std::runtime_error(path.string() + ": line " + std::to_string(writer.Count()) + " is missing");
    if (!writer.Line(e.text)) throw std::runtime_error(path.string() + ": line " + std::to_string(e.number) + " cannot be stored");
  }
  if (writer.Count() < atLeast) throw std::runtime_error(path.string() + ": fewer lines than the game names");
  return writer.Text();
}

// The entries of `path` and of the files beside it whose names continue its
// stem with "_" (editor_texts_triggers.txt beside editor_texts.txt), merged
// by number; a number given twice stops the build.
std::vector<Entry> ReadNumberedParts(const std::filesystem::path& path) {
  std::vector<Entry> entries = ReadNumbered(path);
  const std::string prefix = path.stem().string() + "_";
  std::vector<std::filesystem::path> parts;
  for (const auto& f : std::filesystem::directory_iterator(path.parent_path())) {
    const std::string name = f.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && f.path().extension() == path.extension()) parts.push_back(f.path());
  }
  std::sort(parts.begin(), parts.end());
  for (const auto& part : parts) {
    std::vector<Entry> more = ReadNumbered(part);
    entries.insert(entries.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });
  for (size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].number == entries[i - 1].number)
      throw std::runtime_error(path.string() + ": item " + std::to_string(entries[i].number) + " is given twice");
  }
  return entries;
}

// A numbered list whose items 0 .. count - 1 all hold a text; more items may follow.
std::string TextListMember(const std::filesystem::path& path, uint32_t count, const std::string& title) {
  TextListWriter writer;
  writer.Comment(" " + title);
  const std::vector<Entry> entries = ReadNumberedParts(path);
  uint32_t expected = 0;
  for (const Entry& e : entries) {
    if (expected < count && e.number != expected) throw std::runtime_error(path.string() + ": item " + std::to_string(expected) + " is missing");
    if (!writer.Item(e.number, e.text)) throw std::runtime_error(path.string() + ": item " + std::to_string(e.number) + " cannot be stored");
    expected = e.number + 1;
  }
  if (expected < count) throw std::runtime_error(path.string() + ": item " + std::to_string(expected) + " is missing");
  return writer.Text();
}

}  // namespace

std::string ReadSourceFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::map<uint32_t, std::string> UnitNameTexts(const BuildPaths& paths) {
  std::map<uint32_t, std::string> names;
  for (Entry& e : ReadNumberedParts(paths.source / "texts" / "unit_names.txt")) names[e.number] = std::move(e.text);
  return names;
}

void BuildTextArchive(const BuildPaths& paths) {
  const std::filesystem::path texts = paths.source / "texts";
  ArchiveStage stage(paths.out, kTextArchive, ARCHIVE_ZLIB);
  stage.Add(kMessageLinesMember, "messages.txt", LineTextMember(texts / "message_lines.txt", kMessageLineCount));
  stage.Add(kMenuTextMember, "menus.txt", LineTextMember(texts / "menu_texts.txt", kMenuTextLineCount));
  stage.Add(kUnitNamesMember, "units.txt",
            TextListMember(texts / "unit_names.txt", kUnitNameCount, "unit and building names by type"));
  stage.Add(kWeaponNamesMember, "weapons.txt",
            TextListMember(texts / "weapon_names.txt", kWeaponNameCount, "weapon names"));
  stage.Add(kMagicNamesMember, "magic.txt", TextListMember(texts / "magic_names.txt", kMagicNameCount, "magic names"));
  stage.Add(kUpgradeNamesMember, "upgrades.txt",
            TextListMember(texts / "upgrade_names.txt", kUpgradeCount, "upgrade names"));
  stage.Add(kUpgradeDescriptionsMember, "upgdesc.txt",
            TextListMember(texts / "upgrade_descriptions.txt", kUpgradeCount, "upgrade descriptions"));
  stage.Add(kItemNamesMember, "items.txt", TextListMember(texts / "item_names.txt", kItemCount, "item names"));
  stage.Add(kItemDescriptionsMember, "itemdesc.txt",
            TextListMember(texts / "item_descriptions.txt", kItemCount, "item descriptions"));
  stage.Add(kEditorTextsMember, "editor.txt", TextListMember(texts / "editor_texts.txt", 0, "map editor texts"));
  stage.Add(kEditorCaptionsMember, "editcap.txt",
            TextListMember(texts / "editor_captions.txt", 0, "map editor captions"));
  stage.Pack();
}

}  // namespace content
