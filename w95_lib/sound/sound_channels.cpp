/*
 * Keeps the game's sounds in the global gSoundChannels and loads WAVE data into it. SoundInit has
 * to succeed before anything loads or plays. A loader takes a slot, checks the headers, creates a
 * buffer and copies the samples in, and frees the slot again if a step fails. Playing uses the
 * slot's own buffer or a duplicate, whose place is reclaimed by a later duplicate play. The lock
 * is recursive because loaders hold it while calling the slot functions, which take it again.
 */
#include "w95_lib/sound/sound_channels.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/wave_format/wave_format.h"

SoundChannels gSoundChannels;

using plat::DS_OK;
using plat::DSERR_INVALIDCALL;
using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

// Stops and drops every buffer and the sound object, with the lock held.
void ReleaseAllLocked(SoundChannels& sc) {
  // Duplicates, slots and the primary buffer go before directSound, the object that created them.
  for (auto& d : sc.duplicates) {
    if (d) d->Stop();
    d.reset();
  }
  // This must be cleared along with the duplicates: PlayDuplicateLocked takes a recorded count as
  // proof that duplicates[0] exists and calls through it.
  sc.fullAtEndCount = plat::SoundBuffer::kNoEndCount;
  for (auto& s : sc.slots) {
    if (s) s->Stop();
    s.reset();
  }
  sc.slotCount = 0;
  if (sc.primary) sc.primary->Stop();
  sc.primary.reset();
  sc.directSound.reset();
  sc.primaryRate = 0;
  sc.ready = false;
}

// Gives nullptr both for a slot outside the allocated range and for an allocated slot without a
// buffer. Call it with the lock held, and use the pointer no longer than that, since freeing the
// slot destroys the buffer.
plat::SoundBuffer* SlotBuffer(SoundChannels& sc, int32_t slot) {
  if (slot < 0 || slot >= sc.slotCount) return nullptr;
  return sc.slots[static_cast<size_t>(slot)].get();
}

// Undoes a failed load: the slot's buffer and every slot from it go.
int32_t FailLoad(int32_t slot) {
  // The lock has been held since the slot was allocated, so it is the last one and nothing else is
  // freed with it.
  SoundFreeSlotsFrom(slot);
  return -1;
}

}  // namespace

bool SoundInit(const plat::SoundOptions& options) {
  SoundChannels& sc = gSoundChannels;
  Guard hold(sc.lock);
  // A repeated init starts from nothing: all loaded slots are lost and must be loaded again.
  ReleaseAllLocked(sc);
  sc.lastResult = plat::DirectSound::Create(options, &sc.directSound);
  if (!plat::Succeeded(sc.lastResult)) {
    ReleaseAllLocked(sc);
    return false;
  }
  sc.lastResult = sc.directSound->SetCooperativeLevel(0, plat::DSSCL_PRIORITY);
  // Each step runs only if the one before succeeded, so the single check at the end covers them
  // all. The release there leaves lastResult alone, and it still tells which error stopped the
  // start.
  if (plat::Succeeded(sc.lastResult)) {
    plat::BufferDesc desc;
    desc.flags = plat::DSBCAPS_PRIMARYBUFFER;
    sc.lastResult = sc.directSound->CreateSoundBuffer(desc, &sc.primary);
  }
  if (plat::Succeeded(sc.lastResult)) {
    const plat::WaveFormat format = plat::MakePcmFormat(2, SOUND_PRIMARY_RATE, 16);
    sc.lastResult = sc.primary->SetFormat(&format);
  }
  if (plat::Succeeded(sc.lastResult)) sc.lastResult = sc.primary->Play(plat::DSBPLAY_LOOPING);
  if (!plat::Succeeded(sc.lastResult)) {
    ReleaseAllLocked(sc);
    return false;
  }
  sc.primaryRate = SOUND_PRIMARY_RATE;
  // Set last, because SoundReady reads it without the lock and must not see true while the setup
  // is under way.
  sc.ready = true;
  return true;
}

void SoundShutdown() {
  SoundChannels& sc = gSoundChannels;
  Guard hold(sc.lock);
  ReleaseAllLocked(sc);
  // WaveUseStaticBuffers has to be called again after a shutdown; a repeated SoundInit alone keeps
  // the flags.
  sc.bufferFlags = 0;
  sc.lastResult = DS_OK;
}

bool SoundReady() { return gSoundChannels.ready.load(); }

// The caller becomes a shared owner, so the mixer stays alive for it even after SoundShutdown.
std::shared_ptr<plat::Mixer> SoundMixer() {
  SoundChannels& sc = gSoundChannels;
  Guard hold(sc.lock);
  if (!sc.ready || !sc.directSound) return nullptr;
  return sc.directSound->mixer();
}

int32_t SoundAllocSlot() {
  SoundChannels& sc = gSoundChannels;
  Guard hold(sc.lock);
  if (sc.slotCount >= SOUND_SLOT_COUNT) return -1;
  // With slotCount 2 this returns 2 and leaves 3. The new slot has no buffer until
  // SoundCreateBuffer fills it.
  return sc.slotCount++;
}

void SoundFreeSlotsFrom(int32_t first) {
  SoundChannels& sc = gSoundChannels;
  Guard hold(sc.lock);
  if (first < 0 || first >= sc.slotCount) return;
  // With five slots and first 3, slot 4 goes, then slot 3, and the count becomes 3. The slots
  // below keep their numbers.
  for (int32_t i = sc.slotCount - 1; i >= first; --i) {
    auto& s = sc.slots[static_cast<size_t>(i)];
    if (s) s->Stop();
    s.reset();
  }
  sc.slotCount = first;
}

void SoundFreeAllSlots() { SoundFreeSlotsFrom(0); }

bool SoundCreateBuffer(int32_t slot, uint32_t dataSize, uint32_t rate, uint16_t bits, uint16_t channels,
                       uint32_t extraFlags) {
  SoundChannels& sc = gSoundChannels;
  Guard hold(sc.lock);
  if (!sc.ready || slot < 0 || slot >= sc.slotCount) return false;
  const plat::WaveFormat format = plat::MakePcmFormat(channels, rate, bits);
  plat::BufferDesc desc;
  desc.flags = plat::DSBCAPS_CTRLVOLUME | plat::DSBCAPS_CTRLPAN | plat::DSBCAPS_LOCSOFTWARE | extraFlags;
  desc.bufferBytes = dataSize;
  desc.format = &format;
  auto& target = sc.slots[static_cast<size_t>(slot)];
  // Dropping the old buffer first means a failed create cannot leave the previous sound in the
  // slot.
  target.reset();
  sc.lastResult = sc.directSound->CreateSoundBuffer(desc, &target);
  return plat::Succeeded(sc.lastResult) && target != nullptr;
}

void SoundPlay(int32_t slot, uint32_t playFlags) {
  SoundChannels& sc = gSoundChannels;
  Guard hold(sc.lock);
  if (!sc.ready) return;
  plat::SoundBuffer* b = SlotBuffer(sc, slot);
  // A missing buffer is recorded as an invalid call, while a call made before sound is ready
  // leaves lastResult as it was.
  sc.lastResult = b ? b->Play(playFlags) : DSERR_INVALIDCALL;
}

namespace {

// Plays a duplicate of the slot's buffer, with the channels' lock held.
void PlayDuplicateLocked(SoundChannels& sc, plat::SoundBuffer& b) {
  // Reap: duplicates that neither play nor loop any more are released.
  if (sc.fullAtEndCount != plat::SoundBuffer::kNoEndCount &&
      sc.duplicates[0]->VoicesEnded() == sc.fullAtEndCount) {
    // An unchanged count means no voice has ended since the full search, so searching again is
    // pointless. duplicates[0] is not null here, as a count is recorded only when every place is
    // filled.
    return;  // all 24 still sound: this one is dropped
  }
  // Both arrays share the indices of sc.duplicates, with nullptr for a free place, so stopped[i]
  // speaks of duplicates[i].
  std::array<plat::SoundBuffer*, SOUND_DUPLICATE_COUNT> live{};
  std::array<bool, SOUND_DUPLICATE_COUNT> stopped{};
  for (size_t i = 0; i < live.size(); ++i) live[i] = sc.duplicates[i].get();
  const uint64_t ended = plat::SoundBuffer::FindStopped(live, stopped);
  for (size_t i = 0; i < live.size(); ++i) {
    if (stopped[i]) sc.duplicates[i].reset();
  }
  auto free = std::find_if(sc.duplicates.begin(), sc.duplicates.end(), [](const auto& d) { return !d; });
  if (free == sc.duplicates.end()) {
    // If the count is 40 here, later calls return early until the mixer reports a different
    // number.
    sc.fullAtEndCount = ended;
    return;  // all 24 sound: this one is dropped
  }
  // A place was found, so the old count no longer proves anything; the next full search records a
  // new one.
  sc.fullAtEndCount = plat::SoundBuffer::kNoEndCount;
  sc.lastResult = sc.directSound->DuplicateSoundBuffer(b, &*free);
  if (!plat::Succeeded(sc.lastResult)) return;
  // Played without looping, so the duplicate ends by itself and its place can be reclaimed.
  sc.lastResult = (*free)->Play(0);
}

}  // namespace

void SoundPlayDuplicate(int32_t slot) {
  SoundChannels& sc = gSoundChannels;
  Guard hold(sc.lock);
  if (!sc.ready) return;
  plat::SoundBuffer* b = SlotBuffer(sc, slot);
  if (b == nullptr) {
    sc.lastResult = DSERR_INVALIDCALL;
    return;
  }
  PlayDuplicateLocked(sc, *b);
}

void SoundPlayDuplicatesAt(std::span<const SoundPlayAt> plays) {
  SoundChannels& sc = gSoundChannels;
  Guard hold(sc.lock);
  if (!sc.ready) return;
  for (const SoundPlayAt& play : plays) {
    plat::SoundBuffer* b = SlotBuffer(sc, play.slot);
    if (b == nullptr) {
      sc.lastResult = DSERR_INVALIDCALL;
      continue;
    }
    // The levels are set on the slot's own buffer, from which the duplicate takes them, and they
    // stay there afterwards. They change even when the duplicate is then dropped; in that case
    // lastResult keeps the result of this call.
    sc.lastResult = b->SetVolumeAndPan(play.volume, play.pan);
    PlayDuplicateLocked(sc, *b);
  }
}

void SoundSetVolume(int32_t slot, int32_t volume) {
  SoundChannels& sc = gSoundChannels;
  Guard hold(sc.lock);
  if (!sc.ready) return;
  plat::SoundBuffer* b = SlotBuffer(sc, slot);
  sc.lastResult = b ? b->SetVolume(volume) : DSERR_INVALIDCALL;
}

void SoundSetPan(int32_t slot, int32_t pan) {
  SoundChannels& sc = gSoundChannels;
  Guard hold(sc.lock);
  if (!sc.ready) return;
  plat::SoundBuffer* b = SlotBuffer(sc, slot);
  sc.lastResult = b ? b->SetPan(pan) : DSERR_INVALIDCALL;
}

void WaveUseStaticBuffers() {
  Guard hold(gSoundChannels.lock);
  gSoundChannels.bufferFlags = plat::DSBCAPS_STATIC;
}

namespace {

// Fills the slot's new buffer with `size` bytes from `read`.
template <class Reader>
bool FillBuffer(int32_t slot, uint32_t size, Reader read) {
  // Callers come here right after SoundCreateBuffer returned true, so the slot has a buffer.
  plat::SoundBuffer* b = SlotBuffer(gSoundChannels, slot);
  void* p1 = nullptr;
  void* p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  gSoundChannels.lastResult = b->Lock(0, size, &p1, &n1, &p2, &n2, 0);
  if (!plat::Succeeded(gSoundChannels.lastResult)) return false;
  // Lock can hand the range back in two parts; the source is read in order, the first part before
  // the second.
  const bool ok = read(p1, n1) && (n2 == 0 || read(p2, n2));
  // The buffer is unlocked even when the read failed, before the caller frees the slot.
  b->Unlock(p1, n1, p2, n2);
  return ok;
}

// A WAVE read from the start of a byte source: the checked head, extra format
// bytes passed over, then the "data" chunk, whose samples must lie inside the
// source. `Source` reads exactly, skips forward and tells how much is left.
template <class Source>
int32_t WaveLoadFrom(Source& source) {
  // The slot is taken before any reading, so a full table fails with the source's position
  // unmoved.
  const int32_t slot = SoundAllocSlot();
  if (slot < 0) return -1;
  uint8_t raw[sizeof(WaveHeader)];
  if (!source.Read(raw, sizeof raw)) return FailLoad(slot);
  const auto h = plat::LoadRecordAt<WaveHeader>(raw);
  if (!WaveHeaderUsable(h)) return FailLoad(slot);
  // WaveHeader already covers 16 bytes of the format chunk: a size of 18 leaves 2 to skip.
  if (h.fmtSize > 16 && !source.Skip(h.fmtSize - 16)) return FailLoad(slot);
  uint8_t rawData[sizeof(WaveChunkHead)];
  if (!source.Read(rawData, sizeof rawData)) return FailLoad(slot);
  const auto data = plat::LoadRecordAt<WaveChunkHead>(rawData);
  if (!WaveIsDataChunk(data)) return FailLoad(slot);
  const long long left = source.Left();
  // Checked before the buffer is made, so a false size costs no memory: 1000 bytes claimed with
  // 400 left fails here. The comparison is in 64 bits, so large unsigned sizes do not turn
  // negative.
  if (left < 0 || static_cast<long long>(data.size) > left) return FailLoad(slot);
  if (!SoundCreateBuffer(slot, data.size, h.samplesPerSec, h.bitsPerSample, h.channels,
                         gSoundChannels.bufferFlags)) {
    return FailLoad(slot);
  }
  if (!FillBuffer(slot, data.size, [&](void* p, uint32_t n) { return source.Read(p, n); })) return FailLoad(slot);
  return slot;
}

struct FileSource {
  plat::fs::File& file;
  bool Read(void* p, size_t n) { return file.ReadExact(p, n); }
  bool Skip(size_t n) { return file.Seek(file.Tell() + static_cast<long long>(n)); }
  // Negative when the position or size cannot be told, and also when the position lies past the
  // end; WaveLoadFrom refuses both.
  long long Left() const {
    const long long here = file.Tell(), size = file.Size();
    return here < 0 || size < 0 ? -1 : size - here;
  }
};

// The span shrinks from the front, so its start is the read position and its size is what is left.
// A request for too much fails without consuming anything.
struct MemorySource {
  std::span<const uint8_t> bytes;
  bool Read(void* p, size_t n) {
    if (n > bytes.size()) return false;
    std::memcpy(p, bytes.data(), n);
    bytes = bytes.subspan(n);
    return true;
  }
  bool Skip(size_t n) {
    if (n > bytes.size()) return false;
    bytes = bytes.subspan(n);
    return true;
  }
  long long Left() const { return static_cast<long long>(bytes.size()); }
};

}  // namespace

int32_t WaveLoadFromHandle(plat::fs::File& file) {
  Guard hold(gSoundChannels.lock);
  if (!gSoundChannels.ready || !file.is_open()) return -1;
  const long long start = file.Tell();
  if (start < 0) return -1;
  FileSource source{file};
  const int32_t slot = WaveLoadFrom(source);
  if (slot < 0) return -1;
  // Leave the position at the end of the RIFF chunk, so WAVEs stored one
  // after another load in turn.
  uint8_t raw[sizeof(WaveHeader)];
  // The header is read again because WaveLoadFrom returns only the slot. riffSize leaves out the 8
  // bytes of the chunk's own id and size: from start 100 with riffSize 236, the next WAVE begins
  // at 344.
  if (file.ReadAt(start, raw, sizeof raw) != static_cast<long long>(sizeof raw) ||
      !file.Seek(start + static_cast<long long>(plat::LoadRecordAt<WaveHeader>(raw).riffSize) + 8)) {
    return FailLoad(slot);
  }
  return slot;
}

int32_t WaveLoadFromMemory(std::span<const uint8_t> bytes) {
  Guard hold(gSoundChannels.lock);
  if (!gSoundChannels.ready) return -1;
  MemorySource source{bytes};
  return WaveLoadFrom(source);
}

int32_t WaveLoadArchiveEntry(std::string_view archivePath, uint32_t index) {
  SoundChannels& sc = gSoundChannels;
  Guard hold(sc.lock);
  if (!sc.ready) return -1;
  const int32_t slot = SoundAllocSlot();
  if (slot < 0) return -1;
  // Every failure after the slot is taken goes through here, so neither an open archive nor a
  // half-made slot is left behind.
  auto fail = [&] {
    ArchiveClose();
    return FailLoad(slot);
  };

  if (!ArchiveLoadEntry(archivePath, index)) return fail();
  const uint32_t memberSize = gArchiveReader.Entry().unpackedSize;
  // Both heads are read in one piece, which works only because the format chunk must be exactly 16
  // bytes.
  uint8_t raw[sizeof(WaveHeader) + sizeof(WaveChunkHead)];
  if (!ArchiveRead(raw, sizeof raw)) return fail();
  const auto h = plat::LoadRecordAt<WaveHeader>(raw);
  const auto data = plat::LoadRecordAt<WaveChunkHead>(raw + sizeof(WaveHeader));
  // A member's format chunk is exactly 16 bytes, the "data" chunk right after.
  if (!WaveHeaderUsable(h) || h.fmtSize != 16 || !WaveIsDataChunk(data)) return fail();
  if (data.size > memberSize - sizeof raw) return fail();
  if (data.size <= 10) {
    // Next to no samples: the slot stays, without a buffer, and plays nothing.
    ArchiveClose();
    // Later loads get the same slot numbers as if this sound were there. Playing the slot just
    // records DSERR_INVALIDCALL.
    return slot;
  }
  if (!SoundCreateBuffer(slot, data.size, h.samplesPerSec, h.bitsPerSample, h.channels, sc.bufferFlags)) {
    return fail();
  }
  if (!FillBuffer(slot, data.size, [](void* p, uint32_t n) { return ArchiveRead(p, n); })) return fail();
  ArchiveClose();
  return slot;
}
