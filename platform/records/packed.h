// The packed-record toolkit. Records and blocks are laid out byte for byte as
// the files and peers hold them: packed to one byte, little-endian. They are
// declared as structs marked FEN_PACKED, their size and field offsets checked at
// compile time, and moved between bytes and structs with memcpy only, so that no
// misaligned reference to a packed member is ever formed.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "records are stored little-endian as they lie in memory");

#define FEN_PACKED __attribute__((packed))

// Compile-time checks of a record's layout against its file format.
#define FEN_RECORD_SIZE(Type, bytes) static_assert(sizeof(Type) == (bytes), #Type " has the wrong size")
#define FEN_RECORD_OFFSET(Type, field, offset) \
  static_assert(offsetof(Type, field) == (offset), #Type "::" #field " is not at offset " #offset)

namespace plat {

template <class T>
concept Record = std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>;

// Reads a record from the start of `bytes`; false (and `out` untouched) when too short.
template <Record T>
bool LoadRecord(std::span<const uint8_t> bytes, T& out) {
  if (bytes.size() < sizeof(T)) return false;
  std::memcpy(&out, bytes.data(), sizeof(T));
  return true;
}

template <Record T>
T LoadRecordAt(const void* bytes) {
  T out;
  std::memcpy(&out, bytes, sizeof(T));
  return out;
}

template <Record T>
void StoreRecord(void* out, const T& record) {
  std::memcpy(out, &record, sizeof(T));
}

template <Record T>
void AppendRecord(std::string& out, const T& record) {
  out.append(reinterpret_cast<const char*>(&record), sizeof(T));
}

template <Record T>
std::string_view RecordBytes(const T& record) {
  return {reinterpret_cast<const char*>(&record), sizeof(T)};
}

// Little-endian scalars at byte offsets of a buffer.
template <class T>
  requires std::is_integral_v<T>
T ReadLE(const void* bytes) {
  T v;
  std::memcpy(&v, bytes, sizeof(T));
  return v;
}

template <class T>
  requires std::is_integral_v<T>
void WriteLE(void* bytes, T v) {
  std::memcpy(bytes, &v, sizeof(T));
}

// A fixed-size text field: the bytes up to the first NUL, never past the field.
template <size_t N>
std::string_view FieldText(const char (&field)[N]) {
  const void* nul = std::memchr(field, 0, N);
  return {field, nul ? static_cast<size_t>(static_cast<const char*>(nul) - field) : N};
}

// Copies `text` into a fixed field, cutting it to fit and NUL-filling the rest.
// With `terminate` the last byte is always NUL; without, a text of exactly N
// bytes fills the field with no terminator (as 12-byte archive names do).
template <size_t N>
void SetFieldText(char (&field)[N], std::string_view text, bool terminate = true) {
  size_t n = text.size();
  size_t limit = terminate ? N - 1 : N;
  if (n > limit) n = limit;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, N - n);
}

}  // namespace plat
