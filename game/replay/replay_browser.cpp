/*
 * Lists the replay folders, moves between them and builds the path for a new replay. Callers keep
 * a browsed path that begins with the root's name and pass it to each call; BelowRoot strips the
 * root, and a path outside it is refused. The text of a listed item goes back into
 * ReplayOpenFolder, so the leading space that ReplayListFill puts before folder names is part of
 * the contract between the two.
 */
#include "game/replay/replay_browser.h"

#include <algorithm>

#include "platform/cp949/cp949.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "w95_lib/services/game_folder.h"

namespace {

// Changes only A to Z and leaves other bytes alone. The result serves for comparison, never as a
// name to open.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// One component that names an entry of its folder and nothing else.
bool OneComponent(std::string_view name) {
  // Refusing both separators, the colon and an embedded zero keeps the name from carrying a path
  // or a drive, or ending early when used as a C string.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// The browsed folder relative to "Replays" ("" for the root itself); nothing
// when it does not lie below it.
std::optional<std::string> BelowRoot(std::string_view browsed) {
  const std::string_view root = REPLAY_ROOT;
  if (browsed == root) return std::string();
  // A matching start is not enough: the next character must be a backslash, so "Replays2" is
  // refused while "Replays\a\b" gives "a\b". The size test comes first so that this character
  // exists.
  if (browsed.size() <= root.size() || browsed.substr(0, root.size()) != root || browsed[root.size()] != '\\')
    return std::nullopt;
  return std::string(browsed.substr(root.size() + 1));
}

std::string Join(std::string_view folder, std::string_view name) {
  // An empty folder adds no separator, so names in the root stay relative.
  return folder.empty() ? std::string(name) : std::string(folder) + "\\" + std::string(name);
}

}  // namespace

std::string ReplayRootOpen() {
  plat::fs::MakeDirectoryPath(GameFolder(), REPLAY_ROOT);
  return REPLAY_ROOT;
}

std::vector<ReplayListItem> ReplayListFill(std::string_view browsed, ReplayListKind kind) {
  std::vector<ReplayListItem> items;
  const std::optional<std::string> below = BelowRoot(browsed);
  if (!below) return items;
  // Names are resolved inside "Replays" as names from outside: nothing that
  // leads out of it, links included, is listed or opened.
  const std::filesystem::path root = GameFolder() / REPLAY_ROOT;
  const auto entries = plat::fs::ListDirectory(root, *below, plat::fs::Origin::kOutside);
  // A folder that cannot be read gives an empty list, without even the ".." item.
  if (!entries) return items;
  if (!below->empty()) items.push_back({"..", REPLAY_ITEM_FOLDER});
  // Ignores case, so "GAME.VPO" counts as the view track of "game.ply".
  auto present = [&](const std::string& name) {
    return std::any_of(entries->begin(), entries->end(), [&](const plat::fs::DirEntry& e) {
      return !e.is_folder && Lower(e.name) == Lower(name);
    });
  };
  for (const plat::fs::DirEntry& e : *entries) {
    if (e.name.empty() || e.name[0] == '.') continue;
    if (!plat::fs::Resolve(root, Join(*below, e.name), plat::fs::Origin::kOutside)) continue;
    if (e.is_folder) {
      items.push_back({" " + e.name, REPLAY_ITEM_FOLDER});
      continue;
    }
    const std::string lower = Lower(e.name);
    // For playing, the name must end in ".ply"; the other kind accepts it anywhere, so "a.ply.bak"
    // is listed only there.
    const bool shown = kind == ReplayListKind::kPlay ? EndsWith(lower, ".ply") : lower.find(".ply") != std::string::npos;
    if (!shown) continue;
    uint32_t flags = REPLAY_ITEM_REPLAY;
    if (kind == ReplayListKind::kPlay) {
      // The 4 is the length of ".ply", which the test above has already found at the end.
      const std::string stem = e.name.substr(0, e.name.size() - 4);
      if (present(stem + ".mp3")) flags |= REPLAY_ITEM_SOUND_TRACK;
      if (present(stem + ".vpo")) flags |= REPLAY_ITEM_VIEW_TRACK;
    }
    items.push_back({e.name, flags});
  }
  // The ".." item is left out of the sort because folder names begin with a space, which sorts
  // before a dot and would push it down.
  std::stable_sort(items.begin() + (below->empty() ? 0 : 1), items.end(),
                   [](const ReplayListItem& a, const ReplayListItem& b) { return a.text < b.text; });
  return items;
}

std::optional<std::string> ReplayOpenFolder(std::string_view browsed, std::string_view itemText) {
  const std::optional<std::string> below = BelowRoot(browsed);
  if (!below) return std::nullopt;
  if (itemText == "..") {
    if (below->empty()) return std::nullopt;
    // Cuts the last component: "Replays\a\b" becomes "Replays\a". A backslash is sure to be found,
    // since the part below the root is not empty.
    return std::string(browsed.substr(0, browsed.find_last_of('\\')));
  }
  // Text without the leading space is a replay, not a folder. The rest must be one plain component
  // before it is joined to the path.
  if (itemText.empty() || itemText[0] != ' ' || !OneComponent(itemText.substr(1))) return std::nullopt;
  const std::string next = Join(*below, itemText.substr(1));
  if (!plat::fs::IsFolder(GameFolder() / REPLAY_ROOT, next, plat::fs::Origin::kOutside)) return std::nullopt;
  return std::string(browsed) + "\\" + std::string(itemText.substr(1));
}

std::optional<std::string> ReplaySavePath(std::string_view browsed, std::string_view typed) {
  // The name edit holds 19 bytes; a cut never splits a double-byte character.
  const std::string_view name = plat::cp949::CutToBytes(typed, REPLAY_SAVE_NAME_LIMIT);
  // The checks look at the cut name, which is the one saved. Two dots in a row are refused even
  // inside a name, as in "a..b".
  if (!BelowRoot(browsed) || !OneComponent(name) || name.find("..") != std::string_view::npos) return std::nullopt;
  std::string path = std::string(browsed) + "\\" + std::string(name);
  // Case is ignored, so in the root "Game.PLY" gets no second ending while "game" becomes
  // "game.ply".
  if (Lower(path).find(".ply") == std::string::npos) path += ".ply";
  return path;
}
