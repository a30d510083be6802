#include "game/commands/transport/net_messages.h"

#include <cstring>

#include "game/commands/command_record.h"

namespace {

uint32_t Word(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

uint32_t NetMessageSize(const uint8_t* data, uint32_t size, bool* handled) {
  *handled = false;
  if (size < 8) return 0;
  const uint32_t kind = Word(data);
  if (kind == NET_KIND_RECORD) {
    // A record says its own length; only the record's own size is one.
    if (size < COMMAND_RECORD_SIZE || Word(data + 4) != COMMAND_RECORD_SIZE) return 0;
    *handled = true;
    return COMMAND_RECORD_SIZE;
  }
  if (kind == NET_KIND_TEXT) {
    const uint32_t n = data[7];
    if (12u + n > size) return 0;  // the text length byte lies at 11 + n
    const uint32_t total = NET_TEXT_MIN + n + data[11 + n];
    if (total > size) return 0;
    *handled = true;
    return total;
  }
  if (size < 12) return 0;
  const uint32_t total = Word(data + 8);
  if (total < 12 || total > size) return 0;
  return total;
}
