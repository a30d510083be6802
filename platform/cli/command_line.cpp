/*
 * Holds the command line helpers that programs share: reading arguments, printing usage and
 * errors, and placing a message. The printing functions for usage and errors return the exit
 * status, which the caller passes on; they do not end the program.
 */
#include "platform/cli/command_line.h"

#include <cstdlib>

#include "platform/cp949/cp949.h"

namespace plat::cli {

std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

bool AsksForHelp(const std::vector<std::string>& arguments) {
  for (const std::string& a : arguments) {
    if (a == "--help" || a == "-h" || a == "-?") return true;
  }
  return false;
}

int PrintUsage(std::string_view usage) {
  std::fwrite(usage.data(), 1, usage.size(), stdout);
  std::fflush(stdout);
  return 0;
}

int WrongCommandLine(std::string_view program, std::string_view problem, std::string_view usage) {
  // A string_view need not end in a NUL, so the length goes along as the precision, which printf
  // takes as an int.
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(program.size()), program.data(),
               static_cast<int>(problem.size()), problem.data());
  std::fwrite(usage.data(), 1, usage.size(), stderr);
  return kExitWrongCommandLine;
}

void PrintCp949Line(std::FILE* stream, std::string_view cp949) {
  // The conversion stops at a NUL, so the rest of such a text is not printed.
  const std::string text = cp949::ToUtf8(cp949);
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

std::string Located(std::string_view file, int line, std::string_view text) {
  if (file.empty()) return std::string(text);
  std::string out(file);
  if (line > 0) out += ":" + std::to_string(line);
  out += ": ";
  out += text;
  return out;
}

bool DisplayAvailable() {
  for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as missing.
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace plat::cli
