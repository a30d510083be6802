/*
 * Finds the length of an MP3 stream from its first bytes, without decoding any sound. ParseMp3Info
 * steps over a tag, checks the frame header, uses its version and channel mode to locate the
 * Xing/Info block, and walks the optional fields by their flags; samples() then turns the result
 * into a length. Each read comes after a check against the end of the input.
 */
#include "platform/media/mp3_header.h"

#include <cstring>

namespace plat::media {

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

}  // namespace

// With 100 frames of 1152, delay 576 and padding 801 this gives 113823. A cut larger than the
// total gives 0 instead of wrapping round.
uint64_t Mp3Info::samples() const {
  const uint64_t total = static_cast<uint64_t>(frames) * samplesPerFrame;
  const uint64_t cut = hasEncoderInfo ? static_cast<uint64_t>(delay) + padding : 0;
  return total > cut ? total - cut : 0;
}

std::optional<Mp3Info> ParseMp3Info(std::span<const uint8_t> head) {
  size_t p = 0;
  // An ID3v2 tag: "ID3", version, flags, size in four 7-bit bytes.
  if (head.size() >= 10 && std::memcmp(head.data(), "ID3", 3) == 0) {
    const uint8_t* s = head.data() + 6;
    if ((s[0] | s[1] | s[2] | s[3]) & 0x80) return std::nullopt;
    // Seven bits a byte: 0, 0, 1, 20 means 148. The size leaves out the 10-byte header and the
    // optional 10-byte footer, added below.
    const size_t size = static_cast<size_t>(s[0]) << 21 | static_cast<size_t>(s[1]) << 14 |
                        static_cast<size_t>(s[2]) << 7 | s[3];
    p = 10 + size + ((head[5] & 0x10) ? 10 : 0);
  }
  if (p + 4 > head.size()) return std::nullopt;
  const uint8_t* h = head.data() + p;
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return std::nullopt;
  const int version = (h[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
  const int layer = (h[1] >> 1) & 3;    // 1 layer III
  const int rateIndex = (h[2] >> 2) & 3;
  if (version == 1 || layer != 1 || rateIndex == 3) return std::nullopt;
  static const uint32_t kRates[3] = {44100, 48000, 32000};
  Mp3Info info;
  const bool mpeg1 = version == 3;
  // MPEG-2 halves the MPEG-1 rate and MPEG-2.5 quarters it: 32000 becomes 8000.
  info.rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  info.samplesPerFrame = mpeg1 ? 1152 : 576;
  const bool mono = ((h[3] >> 6) & 3) == 3;
  const size_t sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);

  size_t x = p + 4 + sideInfo;
  if (x + 8 > head.size()) return std::nullopt;
  if (std::memcmp(head.data() + x, "Xing", 4) != 0 && std::memcmp(head.data() + x, "Info", 4) != 0) {
    return std::nullopt;
  }
  const uint32_t flags = BigEndian32(head.data() + x + 4);
  x += 8;
  if (!(flags & 1)) return std::nullopt;  // no frame count
  if (x + 4 > head.size()) return std::nullopt;
  info.frames = BigEndian32(head.data() + x);
  x += 4;
  if (flags & 2) x += 4;    // byte count
  if (flags & 4) x += 100;  // seek table
  if (flags & 8) x += 4;    // quality
  // The encoder extension: a 9-byte version string, then (at +21) the delay
  // and padding in two 12-bit fields.
  if (x + 24 <= head.size()) {
    const uint8_t* e = head.data() + x;
    if (std::memcmp(e, "LAME", 4) == 0 || std::memcmp(e, "Lavc", 4) == 0 || std::memcmp(e, "Lavf", 4) == 0) {
      // Bytes 0x24, 0x03, 0x21 split into delay 0x240 (576) and padding 0x321 (801).
      const uint32_t v = static_cast<uint32_t>(e[21]) << 16 | static_cast<uint32_t>(e[22]) << 8 | e[23];
      info.delay = v >> 12;
      info.padding = v & 0xFFF;
      info.hasEncoderInfo = true;
    }
  }
  return info;
}

}  // namespace plat::media
