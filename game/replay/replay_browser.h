// What the Replay list and ReplaySave windows show and choose, apart from
// their drawing: the entries of the browsed folder below "Replays", the
// folder opened by an item, and the file a typed name saves to. Browsing
// never leaves "Replays" (a symbolic link that leads out of it is left out),
// and a typed name is one file name of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char REPLAY_ROOT[] = "Replays";
inline constexpr size_t REPLAY_SAVE_NAME_LIMIT = 19;

enum ReplayItemFlags : uint32_t {
  REPLAY_ITEM_REPLAY = 1,
  REPLAY_ITEM_SOUND_TRACK = 2,  // a ".mp3" of the same name beside it
  REPLAY_ITEM_VIEW_TRACK = 4,   // a ".vpo" of the same name beside it
  REPLAY_ITEM_FOLDER = 8,
};

struct ReplayListItem {
  std::string text;  // folders " name" (the list sorts them first), files their name
  uint32_t flags = 0;
};

enum class ReplayListKind {
  kPlay,  // files whose extension is ".ply"
  kSave,  // files whose name holds ".ply" anywhere
};

// The browsed folder: "Replays" or a folder below it, '\' between components.
// Creates "Replays" when it is missing.
std::string ReplayRootOpen();
// The items of `browsed`, sorted as the list box sorts them: ".." first
// below the root, then by text. Hidden entries (a leading '.') are left out.
std::vector<ReplayListItem> ReplayListFill(std::string_view browsed, ReplayListKind kind);
// The folder an item opens: ".." the parent (never above the root), " name"
// that folder; nothing for a file or a name that is not one component.
std::optional<std::string> ReplayOpenFolder(std::string_view browsed, std::string_view itemText);
// The replay file a typed name saves to: at most 19 characters, one
// component (no separator, ':' or ".."), ".ply" added unless the lower-cased
// name holds it; nothing when the name is empty or refused.
std::optional<std::string> ReplaySavePath(std::string_view browsed, std::string_view typed);
