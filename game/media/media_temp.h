// The private folder for copies of map media taken out of a container about
// to be rewritten: one folder a run below the game folder's "Temp", made
// with a fresh unguessable name and only the user's access, each file in it
// created anew (never an existing file or a link), all removed at exit.
#pragma once

#include <optional>
#include <string>

// A new empty file of the folder: its name below the game folder, or none
// when the folder or the file cannot be made.
std::optional<std::string> MediaTempFileCreate();
// Removes the folder and everything in it (at exit; tests).
void MediaTempFolderRemove();
