/*
 * Plays a WAVE file through one player shared by the whole process. The file is read and parsed
 * before the player's lock is taken; under the lock the device is opened on first need, the
 * samples are copied into a new buffer, and that buffer is started. The player keeps the buffer
 * because destroying it would take it off the mixer and cut the sound short.
 */
#include "platform/sound/play_sound_file.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>

#include "platform/sound/direct_sound.h"

namespace plat {

namespace {

// `lock` guards the other fields. `deviceTried` keeps a failed opening from being repeated at
// every call, until PlaySoundFileUse(nullptr) clears it. Members are destroyed in reverse order,
// so the buffer goes before the sound object.
struct FilePlayer {
  std::mutex lock;
  std::shared_ptr<DirectSound> sound;
  bool deviceTried = false;
  std::unique_ptr<SoundBuffer> playing;
};

FilePlayer& Player() {
  static FilePlayer player;
  return player;
}

// Copies the bytes because a file offset need not be aligned for a direct read. The caller makes
// sure that four bytes exist at `at`.
uint32_t U32(const std::string& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
uint16_t U16(const std::string& b, size_t at) {
  uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

// The format and the sample bytes of a RIFF WAVE file, chunk by chunk; no
// chunk may reach past the file's end.
std::optional<std::pair<WaveFormat, std::string>> ParseWave(const std::string& b) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
  std::optional<WaveFormat> format;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const uint32_t size = U32(b, at + 4);
    // Compares with the bytes left after the 8-byte header, which the loop condition has shown to
    // exist, so a huge size cannot wrap an addition.
    if (size > b.size() - at - 8) return std::nullopt;
    // The fields read below end 24 bytes after the chunk's start, which the 8-byte header and 16
    // bytes of content cover.
    if (b.compare(at, 4, "fmt ") == 0 && size >= 16) {
      if (U16(b, at + 8) != WAVE_FORMAT_PCM) return std::nullopt;
      format = MakePcmFormat(U16(b, at + 10), U32(b, at + 12), U16(b, at + 22));
    } else if (b.compare(at, 4, "data") == 0) {
      // The samples mean nothing without a format, so a data chunk that comes first is refused.
      // The first data chunk after a format ends the walk.
      if (!format) return std::nullopt;
      return std::pair{*format, b.substr(at + 8, size)};
    }
    // Chunks start at even offsets: one of 5 bytes takes 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

bool Playing(FilePlayer& p) {
  uint32_t status = 0;
  return p.playing && Succeeded(p.playing->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

}  // namespace

bool PlaySoundFile(const std::filesystem::path& file, SoundFileMode mode) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto wave = ParseWave(bytes);
  // Refusing too short a sound here leaves a playing one undisturbed and opens no device.
  if (!wave || wave->second.size() < DSBSIZE_MIN) return false;

  FilePlayer& p = Player();
  std::lock_guard<std::mutex> guard(p.lock);
  if (!p.sound && !p.deviceTried) {
    p.deviceTried = true;
    std::unique_ptr<DirectSound> device;
    if (Succeeded(DirectSound::Create(SoundOptions{}, &device))) p.sound = std::move(device);
  }
  if (!p.sound) return false;
  if (Playing(p)) {
    if (mode == SoundFileMode::kIfSilent) return false;
    // The old sound stops before the new buffer exists, so a failure further down leaves silence.
    p.playing->Stop();
  }
  BufferDesc desc;
  desc.flags = DSBCAPS_STATIC;
  desc.bufferBytes = static_cast<uint32_t>(wave->second.size());
  desc.format = &wave->first;
  std::unique_ptr<SoundBuffer> buffer;
  if (!Succeeded(p.sound->CreateSoundBuffer(desc, &buffer))) return false;
  void *part1, *part2;
  uint32_t bytes1, bytes2;
  if (!Succeeded(buffer->Lock(0, desc.bufferBytes, &part1, &bytes1, &part2, &bytes2, DSBLOCK_ENTIREBUFFER))) {
    return false;
  }
  // Locking the whole buffer from its start yields a single region, so one copy fills it. The
  // samples are in place before Play lets the mixer read them.
  std::memcpy(part1, wave->second.data(), bytes1);
  buffer->Unlock(part1, bytes1, part2, bytes2);
  if (!Succeeded(buffer->Play(0))) return false;
  p.playing = std::move(buffer);
  return true;
}

void PlaySoundFileUse(std::shared_ptr<DirectSound> sound) {
  FilePlayer& p = Player();
  std::lock_guard<std::mutex> guard(p.lock);
  if (p.playing) p.playing->Stop();
  p.playing.reset();
  p.sound = std::move(sound);
  // A supplied object counts as tried; nullptr clears the mark, so the next PlaySoundFile opens
  // the device.
  p.deviceTried = p.sound != nullptr;
}

bool PlaySoundFilePlaying() {
  FilePlayer& p = Player();
  std::lock_guard<std::mutex> guard(p.lock);
  return Playing(p);
}

}  // namespace plat
