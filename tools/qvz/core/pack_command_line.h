// qvz's command-line forms that need no window: a pack list run to its end,
// and the listing of an archive or a bundle, with their messages on the
// terminal (UTF-8). Names on the command line are the system's (UTF-8); the
// folder of the named file becomes the game folder, so the names inside a
// pack list are found beside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/qvz/core/pack_list_run.h"

inline constexpr char kQvzUsage[] =
    "usage: qvz [FILE]\n"
    "  qvz list.qvl     runs a pack list and ends (no display needed); names in\n"
    "                   the list are found beside it; the list may be UTF-8 or CP949\n"
    "  qvz FILE.qvc     lists an archive (.qvc) or a sprite bundle (.qvz, .qvs):\n"
    "                   in the window, or on standard output without a display\n"
    "  qvz              opens the packer's window\n"
    "  qvz --register-file-type\n"
    "                   makes the desktop open .qvz files with this program (a\n"
    "                   desktop entry and a file type in the user's data folder)\n"
    "Exit status: 0 when everything succeeded, 1 when something failed, 2 for a\n"
    "wrong command line.\n";

// Makes the folder of `given` the game folder; the file's CP949 name in it,
// or nothing when the name has no CP949 form.
std::optional<std::string> EnterFolderOfFile(const std::string& given);

// Prints a list run's failures (standard error) and notes and its one-line
// summary (standard output); `shownName` is the list as the user named it.
void PrintPackListRun(std::string_view shownName, const PackListRun& run);

// "qvz list.qvl": runs the list; the exit status.
int RunPackListCommand(const std::string& given);

// "qvz FILE.qvc" without a display: the listing's rows on standard output;
// the exit status.
int ListCommand(const std::string& given);
