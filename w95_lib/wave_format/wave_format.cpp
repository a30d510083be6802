/*
 * Checks and builds PCM WAVEs. WaveBundleLength loads the fixed head, has WaveHeaderUsable judge
 * it, then finds the data chunk from the format size and checks that the samples end inside the
 * RIFF chunk. WaveBuild writes the same layout without checking its arguments.
 */
#include "w95_lib/wave_format/wave_format.h"

#include <cstring>

bool WaveHeaderUsable(const WaveHeader& h) {
  return std::memcmp(h.wave, "WAVE", 4) == 0 && std::memcmp(h.fmt, "fmt ", 4) == 0 && h.formatTag == 1 &&
         h.fmtSize >= 16 && (h.channels == 1 || h.channels == 2) && (h.bitsPerSample == 8 || h.bitsPerSample == 16) &&
         h.samplesPerSec >= WAVE_MIN_RATE && h.samplesPerSec <= WAVE_MAX_RATE;
}

bool WaveIsDataChunk(const WaveChunkHead& head) { return std::memcmp(head.id, "data", 4) == 0; }

size_t WaveBundleLength(std::span<const uint8_t> bytes) {
  WaveHeader h;
  if (!plat::LoadRecord(bytes, h) || !WaveHeaderUsable(h)) return 0;
  // Added in 64 bits, as a riffSize near the 32-bit limit would otherwise wrap to a small length.
  const uint64_t length = uint64_t{h.riffSize} + 8;
  if (length > bytes.size()) return 0;
  // The format chunk's content starts at byte 20, so a size of 16 puts the data head at 36 and 18
  // puts it at 38.
  const uint64_t dataAt = 20 + uint64_t{h.fmtSize};
  if (dataAt + sizeof(WaveChunkHead) > length) return 0;
  const auto data = plat::LoadRecordAt<WaveChunkHead>(bytes.data() + dataAt);
  if (!WaveIsDataChunk(data) || data.size < WAVE_MIN_SAMPLE_BYTES || dataAt + sizeof(WaveChunkHead) + data.size > length) return 0;
  return static_cast<size_t>(length);
}

std::string WaveBuild(uint16_t channels, uint32_t rate, uint16_t bits, std::string_view samples) {
  WaveHeader h{};
  std::memcpy(h.riff, "RIFF", 4);
  h.riffSize = static_cast<uint32_t>(4 + 24 + 8 + samples.size());
  std::memcpy(h.wave, "WAVE", 4);
  std::memcpy(h.fmt, "fmt ", 4);
  h.fmtSize = 16;
  h.formatTag = 1;
  h.channels = channels;
  h.samplesPerSec = rate;
  // 16-bit stereo gives 4 bytes a frame, and at 22050 frames that makes 88200 bytes a second.
  h.blockAlign = static_cast<uint16_t>(bits / 8 * channels);
  h.avgBytesPerSec = rate * h.blockAlign;
  h.bitsPerSample = bits;
  WaveChunkHead data{};
  std::memcpy(data.id, "data", 4);
  data.size = static_cast<uint32_t>(samples.size());
  std::string out;
  plat::AppendRecord(out, h);
  plat::AppendRecord(out, data);
  out.append(samples);
  return out;
}
