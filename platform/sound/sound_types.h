// Result codes, flags and descriptions of the sound interface. The game talks
// to sound the way it talked to DirectSound: buffers described by a PCM format
// and a size, volumes in hundredths of a decibel, pans from -10000 (left) to
// 10000 (right), and result codes instead of exceptions.
#pragma once

#include <cstdint>

namespace plat {

using HRESULT = int32_t;

constexpr HRESULT DS_OK = 0;
// The call is not valid for this object or in this state (an empty slot, a
// control the buffer was not created with, SetFormat on a secondary buffer).
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
// An argument is out of its range or malformed.
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
// The sample memory could not be allocated.
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
// No audio device could be opened.
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
// The buffer was created without the control (volume, pan or frequency) asked for.
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);

inline bool Succeeded(HRESULT r) { return r >= 0; }

// Buffer capabilities (BufferDesc::flags).
constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr uint32_t DSBCAPS_STATIC = 0x00000002;
constexpr uint32_t DSBCAPS_LOCSOFTWARE = 0x00000008;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x00000040;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x00000080;

// Play flags.
constexpr uint32_t DSBPLAY_LOOPING = 0x00000001;

// Lock flags.
constexpr uint32_t DSBLOCK_ENTIREBUFFER = 0x00000002;

// Status bits.
constexpr uint32_t DSBSTATUS_PLAYING = 0x00000001;
constexpr uint32_t DSBSTATUS_LOOPING = 0x00000004;

// Cooperative levels.
constexpr uint32_t DSSCL_NORMAL = 1;
constexpr uint32_t DSSCL_PRIORITY = 2;

// Ranges.
constexpr int32_t DSBVOLUME_MIN = -10000;  // silent
constexpr int32_t DSBVOLUME_MAX = 0;       // full
constexpr int32_t DSBPAN_LEFT = -10000;
constexpr int32_t DSBPAN_CENTER = 0;
constexpr int32_t DSBPAN_RIGHT = 10000;
constexpr uint32_t DSBFREQUENCY_ORIGINAL = 0;  // back to the format's own rate
constexpr uint32_t DSBFREQUENCY_MIN = 100;
constexpr uint32_t DSBFREQUENCY_MAX = 200000;
constexpr uint32_t DSBSIZE_MIN = 4;  // bytes of a secondary buffer
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

constexpr uint16_t WAVE_FORMAT_PCM = 1;

// The PCM format of a buffer. Only PCM with 1 or 2 channels of 8 (unsigned) or
// 16 (signed) bits is accepted.
struct WaveFormat {
  uint16_t formatTag = WAVE_FORMAT_PCM;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

// A PCM format with the derived fields filled in.
inline WaveFormat MakePcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
  WaveFormat f;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.bitsPerSample = bits;
  f.blockAlign = static_cast<uint16_t>(bits / 8 * channels);
  f.avgBytesPerSec = rate * f.blockAlign;
  return f;
}

// What to create: a primary buffer (no format, no size) or a secondary buffer of
// `bufferBytes` bytes in `format`.
struct BufferDesc {
  uint32_t flags = 0;
  uint32_t bufferBytes = 0;
  const WaveFormat* format = nullptr;
};

}  // namespace plat
