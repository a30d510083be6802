// Listing a table of calls by name: the tables through which one part of a
// program reaches another (plain function pointers, NarrowEntry, std::function,
// arrays of pointers) say which of their entries a program's start-up left
// unset. A table states its entries once, beside its definition:
//
//   TABLE_ENTRIES(SessionCalls, replayPlaying, replayPaused, ...)
//
// The names bind the table's members in declaration order, so a table that
// gains or loses a member no longer compiles until its list follows.
//
// A table whose entries start as stand-ins (calls that do nothing, or close at
// once, until a program plugs in its own) names its stand-ins too, and an
// entry still equal to its stand-in counts as unset:
//
//   TABLE_ENTRIES_DEFAULTS(LibHooks, LibHooksDefaults(), ScreenSetupForMode, ...)
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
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

// Whether a member is set to something other than its stand-in. A
// std::function cannot be compared, so only its being empty counts.
template <typename M>
bool SetOver(const M& member, const M& standIn) {
  if constexpr (std::is_array_v<M>) {
    for (size_t i = 0; i < std::extent_v<M>; ++i)
      if (!SetOver(member[i], standIn[i])) return false;
    return true;
  } else if constexpr (std::is_pointer_v<M>) {
    return member != nullptr && member != standIn;
  } else if constexpr (IsFunction<M>::value) {
    return static_cast<bool>(member);
  } else if constexpr (requires { member.call; }) {
    return member.call != nullptr && member.call != standIn.call;
  } else {
    return true;
  }
}

// The next name of the comma-separated list, taken off its front.
inline std::string NextName(std::string_view& names) {
  const size_t comma = names.find(',');
  std::string_view name = names.substr(0, comma);
  names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::string(name);
}

template <typename... M>
TableEntryList List(std::string_view names, const M&... members) {
  TableEntryList out;
  (out.push_back({NextName(names), Set(members)}), ...);
  return out;
}

template <typename... M, size_t... I>
TableEntryList ListOver(std::string_view names, const std::tuple<const M&...>& members,
                        const std::tuple<const M&...>& standIns, std::index_sequence<I...>) {
  TableEntryList out;
  (out.push_back({NextName(names), SetOver(std::get<I>(members), std::get<I>(standIns))}), ...);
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

#define TABLE_ENTRIES_DEFAULTS(Type, standIns, ...)                                                     \
  inline auto TableMembersOf(const Type& table) {                                                     \
    const auto& [__VA_ARGS__] = table;                                                                \
    return std::tie(__VA_ARGS__);                                                                     \
  }                                                                                                   \
  inline TableEntryList TableEntriesOf(const Type& table) {                                           \
    auto members = TableMembersOf(table);                                                             \
    return table_entries::ListOver(#__VA_ARGS__, members, TableMembersOf(standIns),                   \
                                   std::make_index_sequence<std::tuple_size_v<decltype(members)>>()); \
  }
