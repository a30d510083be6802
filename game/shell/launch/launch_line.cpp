#include "game/shell/launch/launch_line.h"

#include <cstring>
#include <optional>

#include "platform/cp949/cp949.h"

LaunchFields gLaunchFields;

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The value after `keyword` in `line`: to the next blank, or to the end.
std::string_view ValueAt(std::string_view line, size_t at, std::string_view keyword, bool restOfLine) {
  const size_t start = at + keyword.size();
  size_t end = start;
  if (restOfLine) {
    end = line.size();
  } else {
    while (end < line.size() && !Blank(line[end])) ++end;
  }
  return line.substr(start, end - start);
}

// Stores `value` converted to CP949 in `field`; a refusal message otherwise.
template <size_t N>
std::optional<std::string> Store(std::string_view keyword, std::string_view value, char (&field)[N]) {
  const std::optional<std::string> bytes = plat::cp949::NameFromUtf8(value);
  if (!bytes) return std::string(keyword) + " holds characters that have no CP949 code";
  if (bytes->size() > N - 1)
    return std::string(keyword) + " is " + std::to_string(bytes->size()) + " bytes long; at most " +
           std::to_string(N - 1) + " fit";
  std::memcpy(field, bytes->data(), bytes->size());
  field[bytes->size()] = '\0';
  return std::nullopt;
}

}  // namespace

LaunchLine ParseCommandLine(std::string_view line, LaunchFields& fields) {
  std::memset(&fields, 0, sizeof fields);
  LaunchLine out;
  const auto refuse = [&](std::string message) {
    std::memset(&fields, 0, sizeof fields);
    out.kind = LaunchLine::kRefused;
    out.message = std::move(message);
    return out;
  };
  if (line.size() > LAUNCH_LINE_LIMIT)
    return refuse("the command line is " + std::to_string(line.size()) + " bytes long; at most " +
                  std::to_string(LAUNCH_LINE_LIMIT) + " are read");
  // Keywords are looked for in an upper-cased copy; values come from the
  // line itself at the same places.
  std::string upper(line);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (upper.find("-NET") == std::string::npos) {
    // Not a launch line: the menus start, and words the game does not take
    // are named so that a mistyped launch does not pass unnoticed.
    if (line.find_first_not_of(" \t") != std::string_view::npos)
      out.message = "\"" + std::string(line) + "\" is not a launch line (-net -id:NAME ...): ignored, the menus start";
    return out;
  }
  const size_t id = upper.find("-ID:");
  if (id == std::string::npos) {
    out.message = "-NET without -ID: starts the menus";
    return out;
  }
  if (auto refused = Store("-ID:", ValueAt(line, id, "-ID:", false), fields.id)) return refuse(*refused);
  if (const size_t pass = upper.find("-PASS:"); pass != std::string::npos)
    if (auto refused = Store("-PASS:", ValueAt(line, pass, "-PASS:", false), fields.password))
      return refuse(*refused);
  if (const size_t map = upper.find("-MAP:"); map != std::string::npos) {
    if (auto refused = Store("-MAP:", ValueAt(line, map, "-MAP:", true), fields.mapFile)) return refuse(*refused);
    fields.host = 1;
  } else {
    const size_t ip = upper.find("-IP:");
    if (ip == std::string::npos) {
      std::memset(&fields, 0, sizeof fields);
      out.message = "-NET without -MAP: or -IP: starts the menus";
      return out;
    }
    if (auto refused = Store("-IP:", ValueAt(line, ip, "-IP:", true), fields.address)) return refuse(*refused);
  }
  fields.launch = 1;
  out.kind = LaunchLine::kLaunch;
  return out;
}
