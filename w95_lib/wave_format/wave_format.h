// The RIFF WAVE form of the game's sounds: a 36-byte head (RIFF chunk, "WAVE",
// the "fmt " chunk of PCM), the "data" chunk head, then the samples. The
// loaders take the "data" chunk only directly after the format chunk. The
// writer makes exactly this form, for the content build and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/records/packed.h"

struct FEN_PACKED WaveHeader {
  char riff[4];             // "RIFF" (not checked)
  uint32_t riffSize;        // bytes after this field: the RIFF chunk ends at 8 + riffSize
  char wave[4];             // "WAVE"
  char fmt[4];              // "fmt "
  uint32_t fmtSize;         // format chunk size: 16, or more with extra bytes after the 16
  uint16_t formatTag;       // 1 (PCM)
  uint16_t channels;        // 1 or 2
  uint32_t samplesPerSec;   // frames per second
  uint32_t avgBytesPerSec;  // not used (recomputed)
  uint16_t blockAlign;      // not used (recomputed)
  uint16_t bitsPerSample;   // 8 or 16
};
FEN_RECORD_SIZE(WaveHeader, 36);
FEN_RECORD_OFFSET(WaveHeader, riffSize, 4);
FEN_RECORD_OFFSET(WaveHeader, wave, 8);
FEN_RECORD_OFFSET(WaveHeader, fmt, 12);
FEN_RECORD_OFFSET(WaveHeader, fmtSize, 16);
FEN_RECORD_OFFSET(WaveHeader, formatTag, 20);
FEN_RECORD_OFFSET(WaveHeader, channels, 22);
FEN_RECORD_OFFSET(WaveHeader, samplesPerSec, 24);
FEN_RECORD_OFFSET(WaveHeader, bitsPerSample, 34);

struct FEN_PACKED WaveChunkHead {
  char id[4];     // "data"
  uint32_t size;  // bytes of samples
};
FEN_RECORD_SIZE(WaveChunkHead, 8);

// Sample rates accepted: a sound outside them is not a sound of this game.
constexpr uint32_t WAVE_MIN_RATE = 100;
constexpr uint32_t WAVE_MAX_RATE = 200000;

// True when the head describes PCM the sound channels can play: "WAVE",
// "fmt ", format tag 1, a format chunk of at least 16 bytes, 1 or 2 channels,
// 8 or 16 bits, and a rate of WAVE_MIN_RATE..WAVE_MAX_RATE.
bool WaveHeaderUsable(const WaveHeader& header);
bool WaveIsDataChunk(const WaveChunkHead& head);

// The fewest sample bytes a sound buffer can hold.
constexpr uint32_t WAVE_MIN_SAMPLE_BYTES = 4;

// The length of the WAVE at the start of `bytes`, where WAVEs lie one after
// another (record bundles): a usable head, the "data" chunk right after the
// format chunk, at least WAVE_MIN_SAMPLE_BYTES samples inside the RIFF chunk, and the RIFF chunk (its
// size + 8) inside `bytes`. 0 when the bytes do not start with such a WAVE.
size_t WaveBundleLength(std::span<const uint8_t> bytes);

// A whole WAVE file: the 36-byte head with a 16-byte format chunk, the "data"
// chunk and `samples`.
std::string WaveBuild(uint16_t channels, uint32_t rate, uint16_t bits, std::string_view samples);
