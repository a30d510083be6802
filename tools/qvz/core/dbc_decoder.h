// Decoding of DBC members (dbc_coder.h), for extraction and for checking the
// coder: the same window and append rule as the coder, tokens read bit by bit,
// highest bit of each byte first, until the member's original size is made.
#pragma once

#include <cstdint>
#include <span>

// Decodes `coded` into `out`, which is exactly the member's original size.
// False when the stream ends before `out` is full, a match names bytes past
// the window's end or past the member's end, or whole bytes are left over
// after the last token (only the padding bits of the last byte may be).
bool DbcDecode(std::span<const uint8_t> coded, std::span<uint8_t> out);
