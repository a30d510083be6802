#include "platform/fs/names.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "platform/cp949/cp949.h"

namespace plat::fs {
namespace fsys = std::filesystem;

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Calls f(offset) for every separator of the name, walking it character by
// character so that only whole single-byte characters count as separators.
template <typename F>
void ForEachSeparator(std::string_view name, F f) {
  std::size_t i = 0;
  while (i < name.size()) {
    const plat::cp949::Decoded d = plat::cp949::DecodeOne(name.substr(i));
    const std::size_t length = d.length < 1 ? 1 : static_cast<std::size_t>(d.length);
    if (length == 1 && IsSeparator(name[i])) f(i);
    i += length;
  }
}

struct ParsedName {
  bool absolute = false;
  std::vector<std::string_view> components;
};

std::optional<ParsedName> Parse(std::string_view name, Origin origin) {
  if (name.find('\0') != std::string_view::npos) {
    errno = EINVAL;
    return std::nullopt;
  }
  ParsedName parsed;
  if (name.empty()) return parsed;  // the base itself

  std::vector<std::string_view> raw;
  std::size_t start = 0;
  ForEachSeparator(name, [&](std::size_t at) {
    raw.push_back(name.substr(start, at - start));
    start = at + 1;
  });
  raw.push_back(name.substr(start));

  // "C:..." names a drive, which nothing here has.
  const std::string_view first = raw.front();
  if (first.size() >= 2 && IsAsciiLetter(first[0]) && first[1] == ':') {
    errno = origin == Origin::kOutside ? EPERM : EINVAL;
    return std::nullopt;
  }

  if (origin == Origin::kOutside) {
    for (std::string_view c : raw) {
      if (c.empty() || c == "." || c == ".." || c.find(':') != std::string_view::npos) {
        errno = EPERM;
        return std::nullopt;
      }
    }
    parsed.components = std::move(raw);
    return parsed;
  }

  parsed.absolute = raw.front().empty();
  for (std::string_view c : raw) {
    if (!c.empty()) parsed.components.push_back(c);
  }
  return parsed;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Both are UTF-8, where a byte below 0x80 is always a whole ASCII
  // character and every byte of a longer character is 0x80 or above, so
  // folding ASCII bytes folds exactly the ASCII code points.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

enum class Match { kFound, kMissing, kAmbiguous, kFailed };

// Looks for the entry `wanted` (UTF-8) in `folder`; on kFound `found` holds the
// entry's name as it is on disk.
Match FindEntry(const fsys::path& folder, const std::string& wanted, std::string& found) {
  std::error_code ec;
  const fsys::file_status exact = fsys::symlink_status(folder / wanted, ec);
  if (fsys::exists(exact) || exact.type() == fsys::file_type::symlink) {
    found = wanted;
    return Match::kFound;
  }
  fsys::directory_iterator it(folder, ec);
  if (ec) {
    errno = ec.value();
    return ec == std::errc::no_such_file_or_directory ? Match::kMissing : Match::kFailed;
  }
  int matches = 0;
  for (; it != fsys::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().native();
    if (EqualsIgnoringAsciiCase(entry, wanted)) {
      if (++matches == 1) found = entry;
    }
  }
  if (ec) {
    errno = ec.value();
    return Match::kFailed;
  }
  if (matches > 1) {
    errno = ENOTUNIQ;
    return Match::kAmbiguous;
  }
  if (matches == 0) {
    errno = ENOENT;
    return Match::kMissing;
  }
  return Match::kFound;
}

// True when `inner` (canonical) is `outer` (canonical) or lies below it.
bool IsWithin(const fsys::path& inner, const fsys::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// The checks for names from outside once resolved: no dangling link anywhere
// below the base, and the real location inside the base.
bool StaysInside(const fsys::path& base, const fsys::path& resolved, std::size_t components) {
  std::error_code ec;
  const fsys::path real_base = fsys::canonical(base, ec);
  if (ec) {
    errno = ec.value();
    return false;
  }
  // Each prefix below the base: a link there must lead somewhere that exists,
  // or creating through it could land anywhere.
  std::vector<fsys::path> prefixes;
  fsys::path p = resolved;
  for (std::size_t i = 0; i < components; ++i) {
    prefixes.push_back(p);
    p = p.parent_path();
  }
  for (const fsys::path& prefix : prefixes) {
    const fsys::file_status st = fsys::symlink_status(prefix, ec);
    if (st.type() == fsys::file_type::symlink && !fsys::exists(prefix, ec)) {
      errno = EPERM;
      return false;
    }
  }
  const fsys::path real = fsys::weakly_canonical(resolved, ec);
  if (ec) {
    errno = ec.value();
    return false;
  }
  if (!IsWithin(real, real_base)) {
    errno = EPERM;
    return false;
  }
  return true;
}

std::optional<fsys::path> ResolveName(const fsys::path& base, std::string_view name, Origin origin,
                                      bool for_create) {
  const std::optional<ParsedName> parsed = Parse(name, origin);
  if (!parsed) return std::nullopt;

  fsys::path current = parsed->absolute ? fsys::path("/") : base;
  bool missing = false;  // once a component is missing, the rest are new
  std::string found;
  for (std::string_view component : parsed->components) {
    if (component == "." || component == "..") {  // only local names get here with these
      current /= std::string(component);
      continue;
    }
    const std::optional<std::string> utf8 = plat::cp949::NameToUtf8(component);
    if (!utf8 || utf8->empty()) {
      errno = EILSEQ;
      return std::nullopt;
    }
    if (missing) {
      current /= *utf8;
      continue;
    }
    switch (FindEntry(current, *utf8, found)) {
      case Match::kFound:
        current /= found;
        break;
      case Match::kMissing:
        if (!for_create) {
          errno = ENOENT;
          return std::nullopt;
        }
        missing = true;
        current /= *utf8;
        break;
      case Match::kAmbiguous:
      case Match::kFailed:
        return std::nullopt;
    }
  }
  if (origin == Origin::kOutside && !StaysInside(base, current, parsed->components.size())) {
    return std::nullopt;
  }
  return current;
}

std::size_t LastSeparatorEnd(std::string_view name) {
  std::size_t end = 0;
  ForEachSeparator(name, [&](std::size_t at) { end = at + 1; });
  return end;
}

}  // namespace

std::optional<fsys::path> Resolve(const fsys::path& base, std::string_view name, Origin origin) {
  return ResolveName(base, name, origin, false);
}

std::optional<fsys::path> ResolveForCreate(const fsys::path& base, std::string_view name, Origin origin) {
  return ResolveName(base, name, origin, true);
}

std::string_view FolderPart(std::string_view name) { return name.substr(0, LastSeparatorEnd(name)); }

std::string_view LastComponent(std::string_view name) { return name.substr(LastSeparatorEnd(name)); }

}  // namespace plat::fs
