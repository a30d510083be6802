/*
 * Builds a LobbyConfig from a settings file, starting from the struct's defaults, so a key left
 * out keeps its default. A table maps each accepted key to a setter bound to one field of the
 * config being built; the setter checks the value, stores it and tells whether it was accepted.
 * The loader cuts each line into key and value and passes the value to the setter it finds. The
 * first bad line ends the load with no config, so the caller never gets a half-applied one.
 */
#include "servers/lobbyd/lobby_config.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>

#include "platform/cp949/cp949.h"

namespace {

// Strips '\r' too, since getline leaves it on lines ending in CRLF, and "6110\r" would then fail
// as a number.
std::string Trim(std::string s) {
  size_t a = s.find_first_not_of(" \t\r");
  size_t b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Takes the whole text or nothing: "80x" stops before the end, "70000" overflows a uint16_t, and
// both are refused with `out` untouched.
template <class T>
bool Number(const std::string& v, T& out, T min, T max) {
  T n{};
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end != v.data() + v.size() || n < min || n > max) return false;
  out = n;
  return true;
}

// A text of the file as a message shows it: printable ASCII as it is,
// anything else as \xNN, at most 40 bytes, so a binary file never reaches
// the terminal raw.
std::string Shown(const std::string& text) {
  constexpr size_t kMax = 40;
  std::string out;
  for (size_t i = 0; i < text.size() && i < kMax; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A backslash is escaped as well, so a literal "\x41" in the file can't be mistaken for an
    // escaped byte.
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  if (text.size() > kMax) out += "...";
  return out;
}

}  // namespace

std::optional<LobbyConfig> LobbyConfigLoad(const std::string& path, std::string* error) {
  // Cleared first so that an older error is not reported as the reason for this open.
  errno = 0;
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot be opened: " + (errno != 0 ? std::strerror(errno) : "unreadable");
    return std::nullopt;
  }
  LobbyConfig c;
  using Setter = std::function<bool(const std::string&)>;
  // The setters refer to fields of `c` itself, so `c` must stay in place while `keys` is in use.
  auto text = [](std::string& field) { return Setter([&field](const std::string& v) { field = v; return true; }); };
  // A text the game shows: written in UTF-8, sent in the game's code page;
  // bytes that are no UTF-8 are taken as already in it.
  auto gameText = [](std::string& field) {
    return Setter([&field](const std::string& v) {
      if (!plat::cp949::IsValidUtf8(v)) {
        field = v;
        return true;
      }
      std::optional<std::string> converted = plat::cp949::NameFromUtf8(v);
      if (converted) field = *converted;
      return converted.has_value();
    });
  };
  auto port = [](uint16_t& field) { return Setter([&field](const std::string& v) { return Number<uint16_t>(v, field, 0, 65535); }); };
  auto u32 = [](uint32_t& field, uint32_t min) {
    return Setter([&field, min](const std::string& v) { return Number<uint32_t>(v, field, min, UINT32_MAX); });
  };
  auto u64 = [](uint64_t& field) { return Setter([&field](const std::string& v) { return Number<uint64_t>(v, field, 0, UINT64_MAX); }); };
  auto rate = [](double& field) {
    return Setter([&field](const std::string& v) {
      // Parsed as a whole number, so "0.5" is refused although the field is a double.
      uint32_t n = 0;
      if (!Number<uint32_t>(v, n, 1, 1000000)) return false;
      field = n;
      return true;
    });
  };
  std::map<std::string, Setter> keys = {
      {"bind", text(c.bind)},
      {"lobby_port", port(c.lobbyPort)},
      {"address_port", port(c.addressPort)},
      {"update_port", port(c.updatePort)},
      {"store", Setter([&c](const std::string& v) {
         // Stored before the check, which is harmless because a refusal discards `c`. "sqlite:"
         // alone is 7 characters and fails for want of a path.
         c.store = v;
         return (v.rfind("sqlite:", 0) == 0 && v.size() > 7) || v.rfind("postgresql:", 0) == 0;
       })},
      {"notice", gameText(c.notice)},
      {"account_text", gameText(c.accountText)},
      {"password_notice", gameText(c.passwordNotice)},
      {"game_version", u32(c.gameVersion, 0)},
      {"update_address", text(c.updateAddress)},
      {"update_file", text(c.updateFile)},
      {"catalogue", text(c.catalogue)},
      {"rank_site", text(c.rankSite)},
      {"connections_per_address", u32(c.connectionsPerAddress, 1)},
      {"connections_total", u32(c.connectionsTotal, 1)},
      {"updates_per_address", u32(c.updatesPerAddress, 1)},
      {"updates_total", u32(c.updatesTotal, 1)},
      {"login_seconds", u32(c.loginSeconds, 1)},
      {"silent_seconds", u32(c.silentSeconds, 1)},
      {"game_result_seconds", u32(c.gameResultSeconds, 0)},
      {"game_draw_seconds", u32(c.gameDrawSeconds, 0)},
      {"lobbies_total", u32(c.lobbiesTotal, 0)},
      {"lobbies_per_account", u32(c.lobbiesPerAccount, 0)},
      {"lobby_empty_seconds", u32(c.lobbyEmptySeconds, 0)},
      {"update_stage_seconds", u32(c.updateStageSeconds, 1)},
      {"output_limit", Setter([&c](const std::string& v) { return Number<uint64_t>(v, c.outputLimit, 65536, UINT64_MAX); })},
      {"hash_ops", u64(c.hashOps)},
      {"hash_memory", u64(c.hashMemory)},
      {"hash_threads", u32(c.hashThreads, 1)},
      {"checks_per_address", u32(c.checksPerAddress, 1)},
      {"requests_per_second", rate(c.requestsPerSecond)},
      {"chat_per_second", rate(c.chatPerSecond)},
  };
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // A '#' cuts the line even inside a value: "notice = Room #1" gives "Room".
    std::string s = Trim(line.substr(0, line.find('#')));
    if (s.empty()) continue;
    // Splits at the first '=', so a connection string may hold more of them.
    size_t eq = s.find('=');
    auto where = [&] { return path + ":" + std::to_string(number) + ": "; };
    if (eq == std::string::npos) {
      *error = where() + "expected \"key = value\"";
      return std::nullopt;
    }
    std::string key = Trim(s.substr(0, eq));
    std::string value = Trim(s.substr(eq + 1));
    // Names match exactly, case included; a repeated key simply sets its field again, so the last
    // one wins.
    auto it = keys.find(key);
    if (it == keys.end()) {
      *error = where() + "unknown setting \"" + Shown(key) + "\"";
      return std::nullopt;
    }
    if (!it->second(value)) {
      *error = where() + "bad value \"" + Shown(value) + "\" for " + key;
      return std::nullopt;
    }
  }
  return c;
}
