/*
 * Builds a MIME package and a desktop entry for a tool, writes both under a data folder and runs
 * the desktop's update tools. RegisterFileTypeCommand supplies the running program's path and the
 * user's folder to RegisterFileType, which does the work. Failures travel up as texts, where an
 * empty text means success, and are printed only by the command.
 */
#include "platform/appkit/file_type_registration.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

extern char** environ;

namespace plat::appkit {

namespace {

// Escapes the characters XML gives a meaning inside text.
std::string XmlText(const std::string& text) {
  // One pass over the input, so the '&' of an entity just written is not escaped again.
  // Apostrophes can stay because the attributes here are in double quotes.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Returns an empty text on success, else the path and what failed. Missing parent folders are made
// first.
std::string WriteWhole(const std::filesystem::path& path, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return path.parent_path().string() + ": " + error.message();
  // The temporary file lies beside the target, so the rename stays within one folder and replaces
  // the old file in a single step.
  const std::filesystem::path temporary = path.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes buffered text out so that a full disk shows in the stream's state below; a file that
    // could not be opened is caught there too. The block then closes the file before it is
    // renamed.
    out.flush();
    if (!out) {
      std::filesystem::remove(temporary, error);
      return temporary.string() + ": cannot be written";
    }
  }
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return path.string() + ": " + error.message();
  }
  return {};
}

// Runs a program found on PATH with its arguments, no shell; false when it
// is not installed or fails.
bool RunTool(std::vector<std::string> argv) {
  // The pointers refer to the strings in `argv`, which must stay unchanged until the spawn. The
  // list has to end with a null pointer.
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    // A signal can interrupt the wait without the child having ended, so only that error is
    // retried.
    if (errno != EINTR) return false;
  }
  // A child killed by a signal has no exit status and counts as failed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::filesystem::path UserDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative path is passed over, as it would depend on the current folder; HOME is tried next.
  if (data != nullptr && data[0] == '/') return data;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / ".local" / "share";
  return {};
}

std::string DesktopExecValue(const std::filesystem::path& executable) {
  // Inside the quotes '"', '`', '$' and '\' take a backslash; the value as a
  // whole then escapes each backslash once more, and '%' is doubled so that
  // only the trailing %f is a field code.
  std::string quoted = "\"";
  for (char c : executable.string()) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  // For /opt/a$b%c the first pass gives "/opt/a\$b%c" and this one "/opt/a\\$b%%c"; the field code
  // then follows outside the quotes.
  std::string value;
  for (char c : quoted) {
    if (c == '\\') value += "\\\\";
    else if (c == '%') value += "%%";
    else value += c;
  }
  return value + " %f";
}

std::string RegisterFileType(const FileType& type, const std::filesystem::path& executable,
                             const std::filesystem::path& dataFolder) {
  // An empty folder would turn the paths below into relative ones and write into the current
  // directory.
  if (dataFolder.empty()) return "no data folder: set HOME or XDG_DATA_HOME";
  const std::string path = executable.string();
  // In the desktop entry a line break would end the Exec line and start another key.
  if (path.find_first_of("\r\n") != std::string::npos) return path + ": a program path with a line break cannot be registered";
  const std::string glob = "*" + type.extension;
  const std::string mime =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"" + XmlText(type.mimeType) + "\">\n"
      "    <comment>" + XmlText(type.description) + "</comment>\n"
      "    <glob pattern=\"" + XmlText(glob) + "\" case-sensitive=\"false\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n";
  // The title and MIME type go in as they stand, so they must hold no line break.
  const std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=" + type.title + "\n"
      "Exec=" + DesktopExecValue(executable) + "\n"
      "MimeType=" + type.mimeType + ";\n"
      "Terminal=false\n";
  const std::filesystem::path mimeFolder = dataFolder / "mime";
  const std::filesystem::path applications = dataFolder / "applications";
  // The package is written first; if the entry then fails, the package stays in place.
  if (std::string failed = WriteWhole(mimeFolder / "packages" / (type.program + ".xml"), mime); !failed.empty()) return failed;
  if (std::string failed = WriteWhole(applications / (type.program + ".desktop"), entry); !failed.empty()) return failed;
  // The tools read the folders, so they run after both files are written. Their results are
  // ignored because they may not be installed.
  RunTool({"update-mime-database", mimeFolder.string()});
  RunTool({"update-desktop-database", applications.string()});
  return {};
}

int RegisterFileTypeCommand(const FileType& type) {
  std::error_code error;
  // The link names the running executable by its full path, however it was started, so the entry
  // does not depend on PATH or the current folder.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    std::fprintf(stderr, "%s: cannot tell where the program lies: %s\n", type.program.c_str(), error.message().c_str());
    return 1;
  }
  const std::filesystem::path data = UserDataFolder();
  if (const std::string failed = RegisterFileType(type, self, data); !failed.empty()) {
    std::fprintf(stderr, "%s: %s\n", type.program.c_str(), failed.c_str());
    return 1;
  }
  std::printf("%s: %s files open with %s (%s, %s)\n", type.program.c_str(), type.extension.c_str(), self.c_str(),
              (data / "applications" / (type.program + ".desktop")).c_str(),
              (data / "mime/packages" / (type.program + ".xml")).c_str());
  return 0;
}

}  // namespace plat::appkit
