/*
 * Builds a page file in one string, in the order UiPageReader takes it apart, with each chunk's
 * head written directly before its content.
 */
#include "w95_lib/ui_page/ui_page_writer.h"

std::string UiPageWrite(std::span<const UiControl> controls, std::span<const UiPageChunk> chunks) {
  std::string out;
  const UiPageFileHead head{static_cast<uint32_t>(chunks.size()), static_cast<uint32_t>(controls.size())};
  plat::AppendRecord(out, head);
  for (const UiControl& c : controls) plat::AppendRecord(out, c);
  for (const UiPageChunk& chunk : chunks) {
    plat::AppendRecord(out, UiPageChunkHead{chunk.type, static_cast<uint32_t>(chunk.content.size())});
    out.append(chunk.content);
  }
  return out;
}
