// Boot's loading of the unit types, against the least any loader must do.
//
// BM_LoadUnitTypes loads 170 unit bundles of an archive (each 84 frames of
// 40 x 40 pixels over 14 actions and 4 sounds), registering palettes, frames
// and sounds in the stores; the stores are emptied between rounds, outside
// the timing. The reference, timed in the same run, reads each member whole,
// validates each sprite's rows and copies each part (palette, frame, sound)
// into a block of its own. vs_ref = reference time / our time.
// The reference is timed in the same rounds, while ours is paused.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/bench_folder.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/wave_format/wave_format.h"
#include "world/records/unit_bundle.h"
#include "world/types/unit_types.h"

namespace {

using Clock = std::chrono::steady_clock;

// 84 frames a type: 14,280 of the 23,000 sprite slots.
constexpr int kFramesPerAction = 6;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A 40 x 40 figure with transparent corners, different for every frame.
std::string Frame(int seed) {
  std::vector<uint8_t> pixels(40 * 40);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const int dx = x - 20, dy = y - 20;
      pixels[y * 40 + x] = dx * dx + dy * dy > 300 ? 0 : static_cast<uint8_t>(1 + (x * 3 + y * 5 + seed) % 250);
    }
  }
  SpriteHeader h{};
  h.width = 40;
  h.height = 40;
  return *SpriteFileEncode(h, pixels);
}

std::string Bundle(int type) {
  UnitBundleParts p;
  p.record.version = UNIT_TYPE_VERSION;
  p.record.attackPoints[0] = -1;
  p.record.attackSoundSteps[0] = -1;
  p.record.groundWeapon = -1;
  p.record.airWeapon = -1;
  p.palette.assign(1024, static_cast<char>(type));
  for (int a = 0; a < UNIT_ACTION_COUNT; ++a) {
    for (int f = 0; f < kFramesPerAction; ++f) p.frames[a].push_back(Frame(type * 1000 + a * 16 + f));
  }
  // Four sounds a type: 680 of the 810 sound slots.
  for (int s = 0; s < 4; ++s) p.sounds[s].push_back(WaveBuild(1, 22050, 16, std::string(4000, 'x')));
  std::string out;
  if (UnitBundleWrite(p, out)) std::abort();
  return out;
}

void Clear() {
  SpriteStoreTruncate(0);
  PaletteStoreTruncate(0);
  SoundFreeAllSlots();
}

// The reference: each member read whole, its sprites validated, every part
// copied into a block of its own.
void Reference(std::vector<std::unique_ptr<uint8_t[]>>& blocks) {
  for (int t = 0; t < UNIT_TYPE_COUNT; ++t) {
    std::unique_ptr<uint8_t[]> member = ArchiveLoadEntryAlloc(UNIT_ARCHIVE, static_cast<uint32_t>(t), 0);
    if (!member) std::abort();
    const uint8_t* p = member.get();
    UnitTypeRecord record;
    std::memcpy(&record, p, sizeof record);
    size_t at = sizeof record;
    auto copy = [&](size_t n) {
      blocks.emplace_back(new uint8_t[n]);
      std::memcpy(blocks.back().get(), p + at, n);
      at += n;
    };
    copy(1024);
    for (int a = 0; a < UNIT_ACTION_COUNT; ++a) {
      for (int f = 0; f < record.frameCount[a]; ++f) {
        SpriteHeader h;
        std::memcpy(&h, p + at, sizeof h);
        if (SpriteRleValidate(h, {p + at + sizeof h, static_cast<size_t>(h.dataSize)}) != SpriteRleError::kNone) {
          std::abort();
        }
        copy(sizeof h + static_cast<size_t>(h.dataSize));
      }
    }
    for (int s = 0; s < UNIT_SOUND_KIND_COUNT; ++s) {
      for (int k = 0; k < record.soundCount[s]; ++k) {
        WaveHeader w;
        std::memcpy(&w, p + at, sizeof w);
        copy(w.riffSize + 8);
      }
    }
  }
}

void BM_LoadUnitTypes(benchmark::State& state) {
  bench::BenchFolder folder;
  ArchiveWriter writer;
  for (int t = 0; t < UNIT_TYPE_COUNT; ++t) {
    const std::string bytes = Bundle(t);
    if (!writer.BeginEntry(UNIT_ARCHIVE, "U", UNIT_TYPE_COUNT, ARCHIVE_STORED) ||
        !writer.WriteEntryData(bytes.data(), static_cast<uint32_t>(bytes.size())) || !writer.EndEntry()) {
      state.SkipWithError("cannot write the archive");
      return;
    }
  }
  writer.Close();
  plat::SoundOptions options;
  options.output = plat::SoundOutput::kManual;
  if (!SoundInit(options)) {
    state.SkipWithError("no sound");
    return;
  }
  SpriteStoreClear();
  PaletteStoreReset();

  // Ours and the reference take turns, so that both meet the same load of
  // the machine.
  Clock::duration ours{};
  Clock::duration reference{};
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!LoadUnitTypes()) std::abort();
    ours += Clock::now() - start;
    state.PauseTiming();
    Clear();
    std::vector<std::unique_ptr<uint8_t[]>> blocks;
    blocks.reserve(UNIT_TYPE_COUNT * (1 + UNIT_ACTION_COUNT * kFramesPerAction + 4));
    const auto refStart = Clock::now();
    Reference(blocks);
    reference += Clock::now() - refStart;
    blocks.clear();
    state.ResumeTiming();
  }
  SoundShutdown();
  state.counters["vs_ref"] = Seconds(reference) / Seconds(ours);
  state.counters["types_per_s"] =
      benchmark::Counter(static_cast<double>(UNIT_TYPE_COUNT) * state.iterations() / Seconds(ours));
}
BENCHMARK(BM_LoadUnitTypes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
