/*
 * Builds complete picture files as byte strings, so tests can compare a reader's result with the
 * pixels and colours they started from. The Put helpers append fields in file order, while the Set
 * helpers fill in a header that is already there, which suits sizes and offsets known only later.
 * FLIC files grow from chunks to frames to the file; PCX, TGA and raw bitmaps are written in one
 * pass, and the other bitmaps go through BmpEncode. Arguments are not checked: pixels must hold at
 * least width x height bytes wherever a function encodes rows itself.
 */
#include "tools/framewright/readers/tests/picture_fixtures.h"

#include <algorithm>

#include "platform/records/packed.h"
#include "w95_lib/bmp/bmp_format.h"
#include "w95_lib/bmp/bmp_writer.h"

namespace fwfix {

namespace {

void Put8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }
// All multi-byte fields are low byte first, whatever the byte order of the machine.
void Put16(std::string& out, uint16_t v) {
  Put8(out, static_cast<uint8_t>(v));
  Put8(out, static_cast<uint8_t>(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v));
  Put16(out, static_cast<uint16_t>(v >> 16));
}
// Overwrites in place, so the string must already reach past at + 1.
void Set16(std::string& out, size_t at, uint16_t v) {
  out[at] = static_cast<char>(v);
  out[at + 1] = static_cast<char>(v >> 8);
}
void Set32(std::string& out, size_t at, uint32_t v) {
  Set16(out, at, static_cast<uint16_t>(v));
  Set16(out, at + 2, static_cast<uint16_t>(v >> 16));
}

// Reorders red, green, blue triples into the blue, green, red, reserved order of a bitmap colour.
// The count may be at most 256, the number of triples there are.
std::vector<BmpRgbQuad> Quads(const Colours& colours, size_t count) {
  std::vector<BmpRgbQuad> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = {colours[i * 3 + 2], colours[i * 3 + 1], colours[i * 3], 0};
  return out;
}

}  // namespace

Colours TestColours() {
  Colours c{};
  for (int i = 0; i < 256; ++i) {
    c[i * 3] = static_cast<uint8_t>(i);
    c[i * 3 + 1] = static_cast<uint8_t>(255 - i);
    c[i * 3 + 2] = static_cast<uint8_t>(i * 7);
  }
  return c;
}

std::string FlicChunk(uint16_t type, std::string_view payload) {
  std::string out;
  // The stored size includes the 6-byte header and the padding byte: a payload of 5 gives 12.
  const size_t size = 6 + payload.size() + (payload.size() & 1);
  Put32(out, static_cast<uint32_t>(size));
  Put16(out, type);
  out += payload;
  if (payload.size() & 1) Put8(out, 0);
  return out;
}

std::string FlicColourChunk(uint16_t type, std::span<const uint8_t, 768> colours) {
  std::string payload;
  // One packet that skips no entries. Its count is a single byte, so 256 is written as 0. The
  // levels are copied unscaled, so for type 11 the caller passes values of 0 to 63.
  Put16(payload, 1);
  Put8(payload, 0);
  Put8(payload, 0);  // 256 entries
  payload.append(reinterpret_cast<const char*>(colours.data()), colours.size());
  return FlicChunk(type, payload);
}

// Each row is coded by itself. A positive count repeats the next byte and a negative one copies
// that many bytes: the row 5 5 5 1 2 becomes 0, 3, 5, 0xFE, 1, 2. Counts stop at 127 to fit a
// signed byte.
std::string FlicByteRunChunk(int32_t width, int32_t height, std::span<const uint8_t> pixels) {
  std::string payload;
  for (int32_t row = 0; row < height; ++row) {
    const uint8_t* line = pixels.data() + static_cast<size_t>(row) * width;
    Put8(payload, 0);  // packet count, not used
    int32_t x = 0;
    while (x < width) {
      int32_t run = 1;
      while (x + run < width && run < 127 && line[x + run] == line[x]) ++run;
      // A repeat takes two bytes, so a pair gains nothing and is left to the copy packet.
      if (run >= 3) {
        Put8(payload, static_cast<uint8_t>(run));
        Put8(payload, line[x]);
        x += run;
        continue;
      }
      // The copy takes at least one pixel, so x moves on every time, and it ends where three equal
      // pixels begin, which the next round turns into a repeat.
      int32_t lit = 1;
      while (x + lit < width && lit < 127 &&
             !(x + lit + 2 < width && line[x + lit] == line[x + lit + 1] && line[x + lit] == line[x + lit + 2])) {
        ++lit;
      }
      Put8(payload, static_cast<uint8_t>(-lit));
      payload.append(reinterpret_cast<const char*>(line + x), static_cast<size_t>(lit));
      x += lit;
    }
  }
  return FlicChunk(15, payload);
}

std::string FlicLiteralChunk(std::span<const uint8_t> pixels) {
  return FlicChunk(16, std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size()));
}

std::string FlicBlackChunk() { return FlicChunk(13, {}); }

// The 128-byte header starts as zeros and is filled by offset. A frame's size covers its own
// 16-byte header and all its chunks, so a reader can step from frame to frame.
std::string FlicFile(uint16_t magic, int32_t width, int32_t height,
                     const std::vector<std::vector<std::string>>& frames) {
  std::string out(128, '\0');
  Set16(out, 4, magic);
  Set16(out, 6, static_cast<uint16_t>(frames.size()));
  Set16(out, 8, static_cast<uint16_t>(width));
  Set16(out, 10, static_cast<uint16_t>(height));
  Set16(out, 12, 8);
  std::vector<size_t> offsets;
  for (const std::vector<std::string>& chunks : frames) {
    offsets.push_back(out.size());
    std::string frame;
    size_t size = 16;
    for (const std::string& c : chunks) size += c.size();
    Put32(frame, static_cast<uint32_t>(size));
    Put16(frame, 0xF1FA);
    Put16(frame, static_cast<uint16_t>(chunks.size()));
    frame.append(8, '\0');
    for (const std::string& c : chunks) frame += c;
    out += frame;
  }
  // FLI files leave these fields 0. Two frames of one black chunk each give 128 and 150; with a
  // single frame the second offset is the end of the file.
  if (magic == 0xAF12 && !offsets.empty()) {
    Set32(out, 80, static_cast<uint32_t>(offsets[0]));
    Set32(out, 84, static_cast<uint32_t>(offsets.size() > 1 ? offsets[1] : out.size()));
  }
  // Written last, when the total length is known.
  Set32(out, 0, static_cast<uint32_t>(out.size()));
  return out;
}

std::string WalkFlic() {
  std::vector<std::vector<std::string>> frames;
  for (int k = 0; k < 5; ++k) {
    std::vector<uint8_t> pixels(8 * 6, 0);
    // Rows 0 and 5 stay 0. The columns run from k % 3 to 3 + k / 2: 0 to 3 in frame 0, 2 to 4 in
    // frame 2, 1 to 5 in frame 4.
    for (int y = 1; y <= 4; ++y) {
      for (int x = k % 3; x <= 3 + k / 2; ++x) pixels[y * 8 + x] = static_cast<uint8_t>(10 + k);
    }
    std::vector<std::string> chunks;
    // Later frames bring no colours and rely on these staying in force.
    if (k == 0) chunks.push_back(FlicColourChunk(4, TestColours()));
    chunks.push_back(FlicByteRunChunk(8, 6, pixels));
    frames.push_back(chunks);
  }
  return FlicFile(0xAF12, 8, 6, frames);
}

std::string PcxFile(int32_t width, int32_t height, std::span<const uint8_t> pixels, const Colours& colours,
                    int32_t bytesPerLine, uint8_t version, uint16_t xmin, uint16_t ymin) {
  // Width 5 gives 6 and width 6 stays 6. A value passed in must be at least the width, because a
  // whole row is copied into a line of that length.
  if (bytesPerLine == 0) bytesPerLine = (width + 1) & ~1;
  std::string out(128, '\0');
  out[0] = 10;
  out[1] = static_cast<char>(version);
  out[2] = 1;
  out[3] = 8;
  Set16(out, 4, xmin);
  Set16(out, 6, ymin);
  // The window's ends are inclusive, hence the - 1.
  Set16(out, 8, static_cast<uint16_t>(xmin + width - 1));
  Set16(out, 10, static_cast<uint16_t>(ymin + height - 1));
  out[65] = 1;
  Set16(out, 66, static_cast<uint16_t>(bytesPerLine));
  Set16(out, 68, 1);
  for (int32_t row = 0; row < height; ++row) {
    std::vector<uint8_t> line(static_cast<size_t>(bytesPerLine), 0);
    std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(row) * width, width, line.begin());
    // Runs are found in the padded line, so padding can join the last run, but no run crosses into
    // the next line.
    for (size_t x = 0; x < line.size();) {
      size_t run = 1;
      while (x + run < line.size() && run < 63 && line[x + run] == line[x]) ++run;
      // A byte of 192 or more would be read as a count, so even a single one gets a count in
      // front: 200 is stored as 193, 200. The limit of 63 is what the low six bits can hold.
      if (run > 1 || line[x] >= 192) {
        Put8(out, static_cast<uint8_t>(192 | run));
      }
      Put8(out, line[x]);
      x += run;
    }
  }
  Put8(out, 12);
  out.append(reinterpret_cast<const char*>(colours.data()), colours.size());
  return out;
}

std::string TgaFile(int32_t width, int32_t height, std::span<const uint8_t> pixels, const Colours& colours,
                    const TgaOptions& options) {
  std::string out;
  // The id length is one byte, so an id can have at most 255 characters.
  Put8(out, static_cast<uint8_t>(options.id.size()));
  Put8(out, 1);
  Put8(out, options.runLength ? 9 : 1);
  Put16(out, 0);
  Put16(out, 256);
  Put8(out, static_cast<uint8_t>(options.entrySize));
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint16_t>(width));
  Put16(out, static_cast<uint16_t>(height));
  Put8(out, 8);
  Put8(out, options.topOrigin ? 0x20 : 0);
  out += options.id;
  for (int i = 0; i < 256; ++i) {
    const uint8_t r = colours[i * 3], g = colours[i * 3 + 1], b = colours[i * 3 + 2];
    // Five bits per colour, red highest. The low three bits are lost, so colours read back from
    // these entries differ from the ones passed in: red 100 is stored as 12, which stands for 96
    // to 103.
    if (options.entrySize == 15 || options.entrySize == 16) {
      Put16(out, static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)));
    } else {
      Put8(out, b);
      Put8(out, g);
      Put8(out, r);
      if (options.entrySize == 32) Put8(out, 255);
    }
  }
  // Pixels in file order.
  std::vector<uint8_t> stored;
  for (int32_t i = 0; i < height; ++i) {
    // Without topOrigin the bottom row comes first: with height 4, i = 0 takes row 3.
    const int32_t row = options.topOrigin ? i : height - 1 - i;
    stored.insert(stored.end(), pixels.begin() + static_cast<ptrdiff_t>(row) * width,
                  pixels.begin() + static_cast<ptrdiff_t>(row + 1) * width);
  }
  if (!options.runLength) {
    out.append(reinterpret_cast<const char*>(stored.data()), stored.size());
  } else {
    // A packet stores its length less one in seven bits, so 128 is the most it can hold.
    const size_t limit = static_cast<size_t>(std::clamp(options.maxPacket, 1, 128));
    size_t x = 0;
    while (x < stored.size()) {
      // For width 9, x = 12 lies in the second row and its packet must end by 18, unless packets
      // may cross rows.
      size_t rowEnd = options.crossRows ? stored.size() : (x / width + 1) * static_cast<size_t>(width);
      size_t run = 1;
      while (x + run < rowEnd && run < limit && stored[x + run] == stored[x]) ++run;
      // Here a pair is enough for a run. The top bit marks it, so five equal pixels give 132 and
      // the value, while a literal packet of five starts with 4.
      if (run >= 2) {
        Put8(out, static_cast<uint8_t>(128 | (run - 1)));
        Put8(out, stored[x]);
        x += run;
        continue;
      }
      size_t lit = 1;
      while (x + lit < rowEnd && lit < limit && !(x + lit + 1 < rowEnd && stored[x + lit] == stored[x + lit + 1])) ++lit;
      Put8(out, static_cast<uint8_t>(lit - 1));
      out.append(reinterpret_cast<const char*>(stored.data() + x), lit);
      x += lit;
    }
  }
  // Two zero offsets, the 17-character signature and a closing zero make 26 bytes.
  if (options.footer) {
    Put32(out, 0);
    Put32(out, 0);
    out += "TRUEVISION-XFILE.";
    Put8(out, 0);
  }
  return out;
}

std::string BmpFile8(int32_t width, int32_t height, std::span<const uint8_t> pixels, const Colours& colours,
                     bool topDown) {
  const std::vector<BmpRgbQuad> quads = Quads(colours, 256);
  BmpPicture picture;
  picture.width = width;
  picture.height = height;
  picture.bitCount = 8;
  picture.colours = quads;
  picture.pixels = pixels;
  picture.topDown = topDown;
  const std::vector<uint8_t> file = BmpEncode(picture);
  return std::string(file.begin(), file.end());
}

std::string BmpFileDirect(int32_t width, int32_t height, uint16_t bits, std::span<const uint8_t> pixels) {
  BmpPicture picture;
  picture.width = width;
  picture.height = height;
  picture.bitCount = bits;
  picture.pixels = pixels;
  const std::vector<uint8_t> file = BmpEncode(picture);
  return std::string(file.begin(), file.end());
}

// The header fields are written as given and need not agree with each other or the data, which
// lets tests describe odd files. infoSize must be at least 40, since the rest is found by unsigned
// subtraction, and colourCount at most 256.
std::string BmpFileRaw(int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t infoSize,
                       uint32_t colourCount, const Colours& colours, std::string_view pixelData) {
  std::string out;
  // The pixels follow the 14-byte file header, the info header and the colours: 40 and 256 give
  // 1078.
  const uint32_t offset = 14 + infoSize + colourCount * 4;
  Put16(out, 0x4D42);
  Put32(out, offset + static_cast<uint32_t>(pixelData.size()));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, infoSize);
  Put32(out, static_cast<uint32_t>(width));
  // A negative height keeps its bit pattern, which is how a bitmap marks rows stored top-down.
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, bits);
  Put32(out, compression);
  Put32(out, static_cast<uint32_t>(pixelData.size()));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, colourCount);
  Put32(out, 0);
  out.append(infoSize - 40, '\0');
  for (const BmpRgbQuad& q : Quads(colours, colourCount)) {
    Put8(out, q.blue);
    Put8(out, q.green);
    Put8(out, q.red);
    Put8(out, 0);
  }
  out += pixelData;
  return out;
}

}  // namespace fwfix
