// Windows-style names resolved against a folder on disk.
//
// The system names files as the original platform did: CP949 bytes, '\' (or
// '/') between components, letters in any case ("Maps\DownLoad",
// "VK7_19.QVC" for the "Vk7_19.qvc" on disk). Names on disk are UTF-8. Every
// name is resolved below a base folder (the game's folder, or a folder inside
// it), one component at a time:
//  - the component is converted strictly from CP949 to UTF-8 (a name that does
//    not convert exactly is refused);
//  - an entry of exactly that name is taken first;
//  - otherwise the one entry whose name differs only in the case of ASCII
//    letters is taken. Only ASCII code points of the decoded name fold: the
//    bytes of a Hangul character never do, even where a trail byte looks like
//    an ASCII letter. Two or more such entries and no exact one: ambiguous,
//    refused.
//
// Names that arrive from outside (peers, map files, downloads, replays,
// archives) are resolved with Origin::kOutside: they may only name something
// inside the base. Refused are "." and "..", empty components, a leading
// separator, a drive name or any ':' and, after resolution, anything whose
// real location (symbolic links followed) is not inside the base, and any
// dangling symbolic link on the way.
//
// Failures return std::nullopt and set errno: ENOENT (no such entry), ENOTUNIQ
// (ambiguous), EILSEQ (not convertible CP949), EPERM (refused: would leave
// the base), EINVAL (malformed: NUL byte, drive name), ENOTDIR (a component
// before the last is a file), or what the system reported.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace plat::fs {

enum class Origin {
  kLocal,    // the program's own names; a leading separator starts at the root
  kOutside,  // names from outside: confined to the base folder
};

// The file or folder that `name` names below `base`; it exists. An empty name
// is the base itself.
std::optional<std::filesystem::path> Resolve(const std::filesystem::path& base, std::string_view name,
                                             Origin origin = Origin::kLocal);

// The path at which to create `name`: the existing leading components resolved
// as Resolve does, the first missing one and all after it kept as given
// (converted to UTF-8). When the whole name resolves, that existing entry is
// the result, so "VK7_19.QVC" rewrites "Vk7_19.qvc". Ambiguity is refused as
// in Resolve.
std::optional<std::filesystem::path> ResolveForCreate(const std::filesystem::path& base,
                                                      std::string_view name,
                                                      Origin origin = Origin::kLocal);

// The folder part of a name: everything up to and including its last
// separator ("" when it has none). "Maps\DownLoad\a.qvk" -> "Maps\DownLoad\".
std::string_view FolderPart(std::string_view name);

// The last component of a name: what follows its last separator.
std::string_view LastComponent(std::string_view name);

}  // namespace plat::fs
