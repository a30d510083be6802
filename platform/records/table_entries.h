// Listing a table of calls by name: the tables through which one part of a
// program reaches another (plain function pointers, NarrowEntry, std::function,
// arrays of pointers) say which of their entries a program's start-up left
// unset. A table states its entries once, beside its definition:
//
//   TABLE_ENTRIES(SessionCalls, replayPlaying, replayPaused, ...)
//
// The names bind the table's members in declaration order, so a table that
// gains or loses a member no longer compiles until its list follows.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct TableEntry {
  std::string name;
  bool set = false;
};
using TableEntryList = std::vector<TableEntry>;

namespace table_entries {

template <typename T>
struct IsFunction : std::false_type {};
template <typename F>
struct IsFunction<std::function<F>> : std::true_type {};

// Whether a member is set: a pointer or a std::function holds something, an
// entry object (one with a `call` pointer) has its call, an array every element.
template <typename M>
bool Set(const M& member) {
  if constexpr (std::is_array_v<M>) {
    for (const auto& element : member)
      if (!Set(element)) return false;
    return true;
  } else if constexpr (std::is_pointer_v<M>) {
    return member != nullptr;
  } else if constexpr (IsFunction<M>::value) {
    return static_cast<bool>(member);
  } else if constexpr (requires { member.call; }) {
    return member.call != nullptr;
  } else {
    return true;  // a value, not a call: nothing to set
  }
}

inline void Add(TableEntryList& out, std::string_view& names, const auto& member) {
  const size_t comma = names.find(',');
  std::string_view name = names.substr(0, comma);
  names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  out.push_back({std::string(name), Set(member)});
}

template <typename... M>
TableEntryList List(std::string_view names, const M&... members) {
  TableEntryList out;
  (Add(out, names, members), ...);
  return out;
}

}  // namespace table_entries

// The names of `list`'s entries that are not set.
inline std::vector<std::string> UnsetEntries(const TableEntryList& list) {
  std::vector<std::string> out;
  for (const TableEntry& e : list)
    if (!e.set) out.push_back(e.name);
  return out;
}

#define TABLE_ENTRIES(Type, ...)                                        \
  inline TableEntryList TableEntriesOf(const Type& table) {             \
    const auto& [__VA_ARGS__] = table;                                  \
    return table_entries::List(#__VA_ARGS__, __VA_ARGS__);              \
  }
