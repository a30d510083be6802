/*
 * Plays MP3 streams by pairing a decoder with a mixer voice for each handle in one table.
 * Starting, seeking and MusicServe push decoded frames into the voice, the mixer uses them up, and
 * positions are worked out from the frames consumed. MusicInit has to succeed before a stream can
 * be opened, and Find turns handles away while the driver is closed.
 */
#include "w95_lib/music/music.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/fs/file.h"
#include "platform/media/audio_decoder.h"
#include "platform/sound/mixer.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sound/sound_channels.h"

MusicDriver gMusicDriver;

namespace {

struct Stream {
  std::unique_ptr<plat::media::AudioDecoder> decoder;
  std::unique_ptr<plat::MixerStream> voice;
  // Rate of the decoded frames. Buffer size and position are reckoned with it, not with the
  // voice's rate, which MusicSetRate may change.
  uint32_t nativeRate = 0;
  int32_t loopsLeft = 1;  // 0: forever
  bool started = false;
  bool paused = false;
  bool looped = false;  // has gone round at least once
  double left = 1.0, right = 1.0;
  int64_t baseMs = 0;  // position of the first frame queued after the last seek
  std::vector<int16_t> scratch;
};

struct State {
  std::shared_ptr<plat::Mixer> mixer;
  std::map<HSTREAM, std::unique_ptr<Stream>> streams;
  // Counts up from 1, so 0 stays free for "none". MusicShutdown does not reset it, so the next
  // driver does not start again on old handles.
  HSTREAM next = 1;
};
State gState;

Stream* Find(HSTREAM h) {
  if (!gMusicDriver.open) return nullptr;
  auto it = gState.streams.find(h);
  return it == gState.streams.end() ? nullptr : it->second.get();
}

// Decodes until MUSIC_BUFFER_MS lie ahead of the mixer or the stream has ended
// (going round again while loops are left).
void Fill(Stream& s) {
  // In frames: at 44100 Hz this is 44100 * 2000 / 1000 = 88200.
  const size_t target = static_cast<size_t>(s.nativeRate) * MUSIC_BUFFER_MS / 1000;
  while (s.voice->Queued() < target) {
    s.scratch.clear();
    // DecodeSome appends to the vector, hence the clear before it. Samples are interleaved in
    // pairs, so half their count is the number of frames.
    if (s.decoder->DecodeSome(s.scratch) > 0) {
      s.voice->Push(s.scratch.data(), s.scratch.size() / 2);
      continue;
    }
    // 1 marks the last round and 0 is never counted down. With a loop count of 2, the first end
    // seeks back and leaves 1; the second end stops here.
    if (s.loopsLeft == 1 || !s.decoder->Seek(0)) break;
    if (s.loopsLeft > 1) --s.loopsLeft;
    s.looped = true;
  }
}

void ApplyGain(Stream& s) { s.voice->SetGain(plat::GainForLevels(s.left, s.right)); }

bool Open(std::unique_ptr<plat::media::ByteSource> source, HSTREAM* out) {
  if (out) *out = 0;
  if (!gMusicDriver.open || out == nullptr || !source) return false;
  auto s = std::make_unique<Stream>();
  s->decoder = plat::media::AudioDecoder::OpenMp3(std::move(source));
  if (!s->decoder) return false;
  s->nativeRate = s->decoder->sampleRate();
  s->voice = std::make_unique<plat::MixerStream>(gState.mixer, s->nativeRate);
  ApplyGain(*s);
  const HSTREAM h = gState.next++;
  gState.streams[h] = std::move(s);
  *out = h;
  return true;
}

// Frames queued from the old place are dropped and the consumed count is zeroed, because the
// position is baseMs plus what was consumed since. The rounds left are not touched.
void Restart(Stream& s, int64_t ms) {
  s.decoder->Seek(ms);
  s.voice->Clear();
  s.voice->SetConsumed(0);
  s.baseMs = ms;
  s.looped = false;
}

}  // namespace

bool MusicInit(std::string_view /*folder*/, uint32_t rate, uint32_t bits, uint32_t channels) {
  // An earlier driver is closed even when the new format is then refused.
  MusicShutdown();
  if ((bits != 8 && bits != 16) || (channels != 1 && channels != 2) || rate < 8000 || rate > 192000) return false;
  gState.mixer = SoundMixer();
  if (!gState.mixer) return false;
  gMusicDriver.open = true;
  gMusicDriver.rate = rate;
  gMusicDriver.bits = bits;
  gMusicDriver.channels = channels;
  return true;
}

void MusicShutdown() {
  gState.streams.clear();
  gState.mixer.reset();
  gMusicDriver = MusicDriver{};
}

bool MusicOpenFile(std::string_view name, HSTREAM* out) {
  if (out) *out = 0;
  if (!gMusicDriver.open) return false;
  return Open(plat::media::WholeFileSource(plat::fs::OpenRead(GameFolder(), name)), out);
}

bool MusicOpenArchiveEntry(ArchiveReader& reader, std::string_view archivePath, uint32_t index, HSTREAM* out) {
  if (out) *out = 0;
  if (!gMusicDriver.open) return false;
  if (reader.EntrySize(archivePath, index) < 0 || !reader.LoadEntry(archivePath, index)) return false;
  // Only stored bytes are MP3 data in the file.
  if (reader.Entry().method != ARCHIVE_STORED) return false;
  // The stream reads the member's bytes in place through a handle of its own.
  plat::fs::File file = plat::fs::OpenRead(GameFolder(), archivePath);
  return Open(plat::media::FileRangeSource(std::move(file), reader.MemberFileOffset(), reader.Entry().storedSize),
              out);
}

// Erases by key without going through Find; an unknown handle erases nothing.
void MusicClose(HSTREAM stream) { gState.streams.erase(stream); }

void MusicReleaseArchive(ArchiveReader& reader) { reader.Close(); }

void MusicStart(HSTREAM stream, int32_t loopCount) {
  Stream* s = Find(stream);
  if (s == nullptr) return;
  // Only a stream started before is rewound, so a position set ahead of the first start is kept.
  if (s->started) Restart(*s, 0);
  // A negative count plays once.
  s->loopsLeft = loopCount < 0 ? 1 : loopCount;
  s->started = true;
  s->paused = false;
  // Filled before the voice plays, so the mixer finds frames at its first pull.
  Fill(*s);
  s->voice->SetPlaying(true);
}

void MusicHalt(HSTREAM stream) { MusicPause(stream); }

void MusicPause(HSTREAM stream) {
  Stream* s = Find(stream);
  if (s == nullptr) return;
  s->paused = true;
  s->voice->SetPlaying(false);
}

void MusicResume(HSTREAM stream) {
  Stream* s = Find(stream);
  if (s == nullptr || !s->started) return;
  s->paused = false;
  s->voice->SetPlaying(true);
}

bool MusicStatus(HSTREAM stream) {
  Stream* s = Find(stream);
  if (s == nullptr || !s->started || s->paused) return false;
  // The decoder runs up to two seconds ahead, so its end alone is not the end of the sound: the
  // queue has to drain too.
  const bool ended = s->decoder->atEnd() && s->loopsLeft == 1 && s->voice->Queued() == 0;
  return !ended;
}

int32_t MusicGetVolume(HSTREAM stream) {
  Stream* s = Find(stream);
  if (s == nullptr) return 0;
  return static_cast<int32_t>(std::lround((s->left + s->right) * 50.0));
}

void MusicSetVolume(HSTREAM stream, int32_t percent) {
  Stream* s = Find(stream);
  if (s == nullptr) return;
  s->left = s->right = percent / 100.0;
  ApplyGain(*s);
}

void MusicServe() {
  if (!gMusicDriver.open) return;
  const uint32_t now = plat::ActiveClock().Now();
  // Unsigned subtraction stays right across a clock wrap: 0x54 - 0xFFFFFFF0 = 100, which is
  // served.
  if (now - gMusicDriver.lastServe < MUSIC_SERVE_INTERVAL) return;
  for (auto& [h, s] : gState.streams) {
    if (s->started) Fill(*s);
  }
  gMusicDriver.lastServe = now;
}

int32_t MusicGetPosition(HSTREAM stream) {
  Stream* s = Find(stream);
  if (s == nullptr) return -1;
  // A base of 1000 and 4410 frames consumed at 44100 Hz give 1100. After going round, 2000 ms of a
  // 1500 ms piece read as 500.
  int64_t ms = s->baseMs + static_cast<int64_t>(s->voice->Consumed() * 1000 / s->nativeRate);
  const int64_t length = s->decoder->lengthMs();
  if (s->looped && length > 0) ms %= length;
  return static_cast<int32_t>(ms);
}

int32_t MusicGetLength(HSTREAM stream) {
  Stream* s = Find(stream);
  if (s == nullptr) return -1;
  return static_cast<int32_t>(s->decoder->lengthMs());
}

void MusicSetPosition(HSTREAM stream, int32_t ms) {
  Stream* s = Find(stream);
  if (s == nullptr) return;
  Restart(*s, ms < 0 ? 0 : ms);
  // A stream not yet started stays empty until MusicStart fills it; a paused one is refilled but
  // stays paused.
  if (s->started) Fill(*s);
}

int32_t MusicGetRate(HSTREAM stream) {
  Stream* s = Find(stream);
  if (s == nullptr) return -1;
  return static_cast<int32_t>(s->voice->rate());
}

void MusicSetRate(HSTREAM stream, int32_t rate) {
  Stream* s = Find(stream);
  if (s == nullptr || rate <= 0 || rate > 200000) return;
  s->voice->SetRate(static_cast<uint32_t>(rate));
}
