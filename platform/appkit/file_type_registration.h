// Registers a tool as the opener of its document files with the desktop, on
// the user's request only: a shared-mime-info package naming the extension
// and a desktop entry that starts the tool with the file, both under the
// user's data folder ($XDG_DATA_HOME, else ~/.local/share).
#pragma once

#include <filesystem>
#include <string>

namespace plat::appkit {

struct FileType {
  std::string program;      // e.g. "framewright": names the two files written
  std::string title;        // the desktop entry's name, e.g. "Framewright"
  std::string mimeType;     // e.g. "application/x-framewright-script"
  std::string description;  // e.g. "Framewright Document"
  std::string extension;    // e.g. ".spt"
};

// The user's data folder, or an empty path when neither variable names one.
std::filesystem::path UserDataFolder();

// The desktop entry's Exec value that starts `executable` with one file:
// the path quoted and escaped so that no character of it is taken as a field
// code or a separator.
std::string DesktopExecValue(const std::filesystem::path& executable);

// Writes <dataFolder>/mime/packages/<program>.xml and
// <dataFolder>/applications/<program>.desktop (each through a temporary file,
// so a failed write leaves the old one whole), then asks the desktop's
// database tools, where installed, to take them in. Returns an empty text on
// success, else what failed.
std::string RegisterFileType(const FileType& type, const std::filesystem::path& executable,
                             const std::filesystem::path& dataFolder);

// The "--register-file-type" command of a tool: registers the running
// program in the user's data folder, says what was written or what failed on
// the terminal and returns the exit status (0 done, 1 failed).
inline constexpr char kRegisterFileTypeOption[] = "--register-file-type";
int RegisterFileTypeCommand(const FileType& type);

}  // namespace plat::appkit
