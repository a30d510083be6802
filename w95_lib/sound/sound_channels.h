// The game's sounds: 810 numbered slots, each a sound buffer, filled in loading
// order and released only from the end, and 24 short-lived duplicates so that
// one sound can sound several times at once. WAVE files and WAVE members of
// archives load into new slots.
//
// The play operations take the slot, volume and pan as arguments. A lock
// guards the tables, because the window thread plays button sounds while the
// game thread may be playing or loading; the mixer has its own lock against
// the device thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>

#include "platform/fs/file.h"
#include "platform/sound/direct_sound.h"

constexpr int32_t SOUND_SLOT_COUNT = 810;
constexpr int32_t SOUND_DUPLICATE_COUNT = 24;
// The rate the primary buffer is set to.
constexpr uint32_t SOUND_PRIMARY_RATE = 22050;

struct SoundChannels {
  std::atomic<bool> ready{false};
  std::unique_ptr<plat::DirectSound> directSound;
  std::unique_ptr<plat::SoundBuffer> primary;
  uint32_t primaryRate = 0;
  std::array<std::unique_ptr<plat::SoundBuffer>, SOUND_SLOT_COUNT> slots;
  int32_t slotCount = 0;  // slots 0 .. slotCount - 1 are allocated
  std::array<std::unique_ptr<plat::SoundBuffer>, SOUND_DUPLICATE_COUNT> duplicates;
  // The mixer's count of ended voices when a search last found all 24
  // duplicates sounding; while the count stays, they all still sound and a
  // new search would find the same.
  uint64_t fullAtEndCount = plat::SoundBuffer::kNoEndCount;
  plat::HRESULT lastResult = plat::DS_OK;
  uint32_t bufferFlags = 0;  // added to the flags of buffers the WAVE loaders make
  std::recursive_mutex lock;
};

extern SoundChannels gSoundChannels;

// Starts sound: the sound object on the audio device (or, for tests and tools,
// without a device: the caller drives the mixer), the primary buffer at 22050
// frames a second, 16-bit stereo, playing looped. False (and silent) when any
// step fails.
bool SoundInit(const plat::SoundOptions& options = {});
// Stops and releases every duplicate, slot and the primary buffer, and the
// sound object.
void SoundShutdown();
bool SoundReady();
// The mixer the music streams and movies play through; nullptr while sound is
// not ready.
std::shared_ptr<plat::Mixer> SoundMixer();

// The next slot, or -1 when 810 are in use.
int32_t SoundAllocSlot();
// Releases slots count - 1 down to `first`; the count becomes `first`.
void SoundFreeSlotsFrom(int32_t first);
void SoundFreeAllSlots();
// A new buffer of `dataSize` bytes for an allocated slot, with volume and pan
// control plus `extraFlags`. True when the slot got it.
bool SoundCreateBuffer(int32_t slot, uint32_t dataSize, uint32_t rate, uint16_t bits, uint16_t channels,
                       uint32_t extraFlags);

// Plays the slot's own buffer (DSBPLAY_LOOPING repeats it).
void SoundPlay(int32_t slot, uint32_t playFlags);
// Plays a duplicate of the slot's buffer once, with the slot's volume and pan
// as they are now. Finished duplicates are released first; when all 24 still
// sound, nothing plays and no duplicate is cut off.
void SoundPlayDuplicate(int32_t slot);
// For each entry in turn, sets the slot's volume and pan, then plays a
// duplicate as above: what SoundSetVolume, SoundSetPan and SoundPlayDuplicate
// do one after another, all under one hold of the channels' lock (so another
// thread's plays never come between) and one hold of the mixer's for each
// entry's levels.
struct SoundPlayAt {
  int32_t slot;
  int32_t volume;
  int32_t pan;
};
void SoundPlayDuplicatesAt(std::span<const SoundPlayAt> plays);
// Volume of the slot in hundredths of a decibel (0 full, -10000 silent).
void SoundSetVolume(int32_t slot, int32_t volume);
// Pan of the slot, -10000 (left) to 10000 (right).
void SoundSetPan(int32_t slot, int32_t pan);

// Later WAVE loads make static buffers.
void WaveUseStaticBuffers();
// Loads the WAVE at the file's position into a new slot and leaves the
// position at the end of its RIFF chunk (so WAVEs stored one after another
// load in turn). The slot index, or -1 (no slot left behind).
int32_t WaveLoadFromHandle(plat::fs::File& file);
// Loads the WAVE held in `bytes` (its sizes checked against them) into a new
// slot. The slot index, or -1 (no slot left behind).
int32_t WaveLoadFromMemory(std::span<const uint8_t> bytes);
// Loads a WAVE member (format chunk of exactly 16 bytes) into a new slot. A
// member of 10 bytes of samples or fewer keeps its slot without a buffer. The
// slot index, or -1 (no slot left behind). The global archive reader is
// closed afterwards.
int32_t WaveLoadArchiveEntry(std::string_view archivePath, uint32_t index);
