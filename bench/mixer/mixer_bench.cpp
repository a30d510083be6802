// The mixer's whole load in a busy moment of the game: 24 sound duplicates
// (mono and stereo, 8 and 16 bits, at their own rates, volumes and pans, some
// looping) and two MP3 streams (music and a voice, decoded ahead as
// MusicServe does) mixed into 10 seconds of 44.1 kHz stereo output.
// vs_ref = 10 seconds of real time / our time: how many times faster than the
// device consumes it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

#include "platform/media/audio_decoder.h"
#include "platform/media/media_writer.h"
#include "platform/sound/direct_sound.h"

namespace {

constexpr uint32_t kOutputRate = 44100;
constexpr uint32_t kSeconds = 10;
constexpr size_t kBlock = 1024;  // frames per device block

std::vector<int16_t> Tone(size_t frames, uint32_t rate, double hertz) {
  std::vector<int16_t> v(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    v[i * 2] = static_cast<int16_t>(6000 * std::sin(2 * M_PI * hertz * i / rate));
    v[i * 2 + 1] = static_cast<int16_t>(6000 * std::sin(2 * M_PI * hertz * 1.5 * i / rate));
  }
  return v;
}

// An MP3 of `seconds` at `rate`, made once.
std::vector<uint8_t> MakeMp3(uint32_t rate, double hertz) {
  const auto tone = Tone(static_cast<size_t>(rate) * (kSeconds + 1), rate, hertz);
  const auto path =
      std::filesystem::temp_directory_path() / ("bench_mixer_" + std::to_string(getpid()) + "_" + std::to_string(rate) + ".mp3");
  if (!plat::media::WriteMp3File(path, tone.data(), tone.size() / 2, rate, 128000)) return {};
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove(path);
  return bytes;
}

struct StreamFeed {
  std::unique_ptr<plat::media::AudioDecoder> decoder;
  std::unique_ptr<plat::MixerStream> voice;
  std::vector<int16_t> scratch;
  void Serve(uint32_t aheadMs) {
    const size_t target = static_cast<size_t>(decoder->sampleRate()) * aheadMs / 1000;
    while (voice->Queued() < target) {
      scratch.clear();
      if (decoder->DecodeSome(scratch) == 0) break;
      voice->Push(scratch.data(), scratch.size() / 2);
    }
  }
};

void BM_MixVoices(benchmark::State& state) {
  static const std::vector<uint8_t> music = MakeMp3(44100, 220);
  static const std::vector<uint8_t> speech = MakeMp3(22050, 330);
  if (music.empty() || speech.empty()) {
    state.SkipWithError("no MP3 encoder");
    return;
  }
  plat::SoundOptions options;
  options.output = plat::SoundOutput::kManual;
  options.rate = kOutputRate;
  std::unique_ptr<plat::DirectSound> ds;
  plat::DirectSound::Create(options, &ds);

  // The sounds: two seconds each, in the formats the game's WAVEs come in.
  struct Kind {
    uint16_t channels, bits;
    uint32_t rate;
  };
  const Kind kinds[] = {{1, 16, 22050}, {2, 16, 22050}, {1, 8, 11025}, {2, 8, 22050}, {1, 16, 44100}, {2, 16, 44100}};
  std::vector<std::unique_ptr<plat::SoundBuffer>> sounds;
  for (const Kind& k : kinds) {
    const plat::WaveFormat f = plat::MakePcmFormat(k.channels, k.rate, k.bits);
    std::unique_ptr<plat::SoundBuffer> b;
    ds->CreateSoundBuffer({plat::DSBCAPS_CTRLVOLUME | plat::DSBCAPS_CTRLPAN | plat::DSBCAPS_CTRLFREQUENCY,
                           f.avgBytesPerSec * 2, &f},
                          &b);
    void* p = nullptr;
    uint32_t n = 0;
    b->Lock(0, 0, &p, &n, nullptr, nullptr, plat::DSBLOCK_ENTIREBUFFER);
    for (uint32_t i = 0; i < n; ++i) static_cast<uint8_t*>(p)[i] = static_cast<uint8_t>(i * 7 + (i >> 5));
    sounds.push_back(std::move(b));
  }

  std::vector<int16_t> out(kBlock * 2);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<plat::SoundBuffer>> playing;
    for (int i = 0; i < 24; ++i) {
      std::unique_ptr<plat::SoundBuffer> d;
      ds->DuplicateSoundBuffer(*sounds[i % sounds.size()], &d);
      d->SetVolume(-(i * 150));
      d->SetPan((i % 5 - 2) * 1500);
      if (i % 3 == 0) d->SetFrequency(18000 + i * 1000);
      d->Play(i % 2 ? plat::DSBPLAY_LOOPING : 0);
      playing.push_back(std::move(d));
    }
    StreamFeed feeds[2];
    const std::vector<uint8_t>* sources[2] = {&music, &speech};
    for (int i = 0; i < 2; ++i) {
      feeds[i].decoder = plat::media::AudioDecoder::OpenMp3(plat::media::MemoryViewSource(*sources[i]));
      feeds[i].voice = std::make_unique<plat::MixerStream>(ds->mixer(), feeds[i].decoder->sampleRate());
      feeds[i].voice->SetGain(plat::GainForLevels(0.7, 0.7));
      feeds[i].Serve(2000);
      feeds[i].voice->SetPlaying(true);
    }
    const size_t blocks = static_cast<size_t>(kOutputRate) * kSeconds / kBlock;
    const size_t serveEvery = kOutputRate / 10 / kBlock;  // about every 100 ms of output
    for (size_t b = 0; b < blocks; ++b) {
      ds->mixer()->Mix(out.data(), kBlock);
      benchmark::DoNotOptimize(out.data());
      // One-shot sounds that ended start again, as new requests keep coming.
      for (auto& d : playing) {
        uint32_t status = 0;
        d->GetStatus(&status);
        if (!(status & plat::DSBSTATUS_PLAYING)) d->Play(0);
      }
      if (b % serveEvery == 0) {
        for (auto& f : feeds) f.Serve(2000);
      }
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["vs_ref"] = seconds > 0 ? kSeconds * static_cast<double>(state.iterations()) / seconds : 0;
  state.counters["voices"] = 26;
}
BENCHMARK(BM_MixVoices)->Unit(benchmark::kMillisecond);

}  // namespace
