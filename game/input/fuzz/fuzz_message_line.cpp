// Message lines from peers and the lobby: any bytes given to MessageLineAdd
// either drop the line or leave segments that lie inside their slot and end
// in a NUL, so that drawing a line never reads past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/input/message_line_add.h"
#include "game/render/text_overlay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  if (!MessageLineAdd(data, static_cast<uint32_t>(size))) return 0;
  const uint8_t* line = gMessageLineSlots[MESSAGE_LINE_SLOTS - 1].data;
  const size_t bytes = sizeof gMessageLineSlots[0].data;
  size_t at = 0;
  for (int segment = 0; segment < 2 && at + 4 <= bytes; ++segment) {
    const size_t length = line[at + 3];
    if (at + 4 + length > bytes) std::abort();
    if (length != 0 && line[at + 4 + length - 1] != 0) std::abort();
    at += 4 + length;
  }
  return 0;
}
