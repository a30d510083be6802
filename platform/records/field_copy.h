// Aligned copies of the fields of packed records. A field of a packed record
// may sit at any address, so no reference or pointer to it is ever formed:
// its bytes are copied out instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace plat {

// An aligned copy of the bytes of one field of a packed record: a scalar as
// itself, an array as a std::array of its elements.
template <class Field>
auto FieldCopyAt(const void* bytes) {
  if constexpr (std::is_array_v<Field>) {
    std::array<std::remove_extent_t<Field>, std::extent_v<Field>> out;
    static_assert(sizeof out == sizeof(Field));
    std::memcpy(out.data(), bytes, sizeof out);
    return out;
  } else {
    Field out;
    std::memcpy(&out, bytes, sizeof out);
    return out;
  }
}

}  // namespace plat

// Copies field `field` of packed record `record` out through its bytes, so
// that no reference or pointer to the possibly misaligned member is formed:
// FEN_FIELD_COPY(r, hitSounds) is a std::array<int32_t, 16>.
#define FEN_FIELD_COPY(record, field)                                                \
  ::plat::FieldCopyAt<decltype(std::remove_cvref_t<decltype(record)>::field)>(      \
      reinterpret_cast<const unsigned char*>(&(record)) + offsetof(std::remove_cvref_t<decltype(record)>, field))
