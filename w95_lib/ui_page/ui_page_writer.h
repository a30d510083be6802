// Writes UI page files (ui_page_format.h): the content set's pages and the
// tests' pages. The writer lays out what it is given and checks nothing, so
// tests can also make pages that the reader must refuse.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "w95_lib/ui_page/ui_page_format.h"

struct UiPageChunk {
  uint32_t type;              // UI_CHUNK_
  std::string_view content;   // palette, sprite file, WAVE or raw bytes
};

// The bytes of a page file: the head, the controls as they are, then the
// chunks in order, each with its type and the size of its content.
std::string UiPageWrite(std::span<const UiControl> controls, std::span<const UiPageChunk> chunks);
