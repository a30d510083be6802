// The unit editor's two hot paths.
//
// BM_RostermillLoadUnits loads eight unit types as choosing each in the tree
// does: the form's values from the record (LoadFormValues) and the record
// file with its data folder catalogued, palette and every frame loaded
// (UnitRecordLoad). The reference loads the same eight types as the game
// does, from their bundles in a unit archive (LoadUnitBundle): the same
// frames and palettes into the same stores, without the folder scans. Target
// vs_ref 0.3.
//
// BM_UnitPreviewFrame is one tick's paint of the preview with the selection
// circle and the three outlines on; the reference draws the unit's frame
// with BlitSprite and copies the buffer once, the least a paint does.
// Target vs_ref 0.5. Both sides are timed in the same run, and vs_ref =
// reference time / our time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/common/bench_folder.h"
#include "platform/fs/file_ops.h"
#include "platform/records/packed.h"
#include "tools/qvz/core/archive_pack.h"
#include "tools/rostermill/core/roster_name_tables.h"
#include "tools/rostermill/core/unit_form_fields.h"
#include "tools/rostermill/core/unit_preview.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "world/records/unit_bundle.h"
#include "world/types/unit_types.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

constexpr int kTypes = 8;
constexpr int kFramesPerDirection = 4;
constexpr const char* kActions[] = {"g", "m", "a", "d"};

// A 48 x 56 figure with a hole pattern, different per seed.
std::string Frame(int seed) {
  SpriteHeader header{};
  header.width = 48;
  header.height = 56;
  header.rx = -24;
  header.ry = -48;
  std::vector<uint8_t> pixels(48 * 56);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const int x = static_cast<int>(i % 48) - 24, y = static_cast<int>(i / 48) - 28;
    pixels[i] = x * x + y * y < 22 * 22 ? static_cast<uint8_t>(1 + (i * 7 + seed) % 250) : 0;
  }
  return *SpriteFileEncode(header, pixels);
}

std::string Palette() {
  std::string p(1024, '\0');
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<char>(i * 5);
  return p;
}

class BenchForm : public UnitForm {
 public:
  int32_t CurrentType() const override { return type; }
  void StoreFields(UnitTypeRecord&) override {}
  void ShowRecord(const UnitTypeRecord&) override {}
  int32_t type = 0;
};

// Eight types' data folders and record files, and their bundles in
// VK7_09.QVC.
void MakeUnits() {
  std::string list, names;
  for (int t = 0; t < kTypes; ++t) {
    const std::string folder = "Units/U" + std::to_string(t);
    std::filesystem::create_directories(GameFolder() / folder / "SPR");
    std::filesystem::create_directories(GameFolder() / folder / "SOUND");
    std::filesystem::create_directories(GameFolder() / "RosterData");
    plat::fs::WriteWholeFile(GameFolder(), folder + "/SPR/unit.pnt", Palette());
    UnitBundleParts parts;
    parts.palette = Palette();
    int seed = t;
    for (int a = 0; a < 4; ++a) {
      for (int d = 0; d < 8; ++d) {
        for (int f = 0; f < kFramesPerDirection; ++f) {
          const std::string frame = Frame(++seed);
          plat::fs::WriteWholeFile(GameFolder(),
                                   folder + "/SPR/" + kActions[a] + std::to_string(d) + char('a' + f) + ".spz", frame);
          parts.frames[a].push_back(frame);
        }
      }
    }
    UnitTypeRecord r{};
    r.version = UNIT_TYPE_VERSION;
    r.attackPoints[0] = r.attackSoundSteps[0] = -1;
    parts.record = r;
    std::string bundle;
    if (UnitBundleWrite(parts, bundle).error != BundleError::kNone) std::abort();
    plat::fs::WriteWholeFile(GameFolder(), folder + "/U.chr", bundle);
    if (!ArchiveAddCopy("VK7_09.QVC", folder + "/U.chr", kTypes)) std::abort();
    plat::fs::WriteWholeFile(GameFolder(), folder + "/U.rmd", std::string(plat::RecordBytes(r)));
    list += std::to_string(t) + " = \"U" + std::to_string(t) + "\\U\"\n";
    names += std::to_string(t) + " = \"Unit " + std::to_string(t) + "\"\n";
  }
  list += "170 = \"Units\\\"\n171 = \".rmd\"\n172 = \".chr\"\n";
  plat::fs::WriteWholeFile(GameFolder(), "RosterData/_UnitFileList.txt", list);
  plat::fs::WriteWholeFile(GameFolder(), "RosterData/_UnitNames.txt", names);
}

void BM_RostermillLoadUnits(benchmark::State& state) {
  bench::BenchFolder folder;
  MakeUnits();
  RosterNameTablesReset();
  RostermillStart();
  BenchForm form;
  UnitAssetCatalogue catalogue;
  MessageList messages;
  UnitEditor editor{form, catalogue, messages};
  UnitFormValues values;
  Clock::duration ours{};
  for (auto _ : state) {
    SpriteStoreClear();
    PaletteStoreReset();
    const auto start = Clock::now();
    for (int t = 0; t < kTypes; ++t) {
      // Each type in a store of its own, as the form keeps one unit loaded.
      form.type = t;
      LoadFormValues(gRosterUnits[t], values);
      UnitRecordLoad(editor, UnitRecordFileName(t));
      if (messages.back() != "로드 완료") std::abort();
    }
    ours += Clock::now() - start;
  }
  Clock::duration reference{};
  for (int64_t n = 0; n < state.iterations(); ++n) {
    SpriteStoreClear();
    PaletteStoreReset();
    UnitTypesReset();
    const auto start = Clock::now();
    for (int t = 0; t < kTypes; ++t) {
      if (!LoadUnitBundle("VK7_09.QVC", static_cast<uint32_t>(t), t)) std::abort();
    }
    reference += Clock::now() - start;
  }
  state.counters["vs_ref"] = Seconds(reference) / Seconds(ours);
  state.counters["frames"] = kTypes * 4 * 8 * kFramesPerDirection;
  RosterNameTablesReset();
}
BENCHMARK(BM_RostermillLoadUnits)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnitPreviewFrame(benchmark::State& state) {
  bench::BenchFolder folder;
  MakeUnits();
  RosterNameTablesReset();
  RostermillStart();
  SpriteStoreClear();
  PaletteStoreReset();
  UnitAssetCatalogue catalogue;
  catalogue.SetFirstSpriteSlot(0);
  UnitTypeRecord record{};
  MessageList messages;
  catalogue.Build("Units\\U0", record, messages);
  record.circleSize = 20;
  record.selectRect[0] = record.selectRect[1] = -20;
  record.selectRect[2] = record.selectRect[3] = 40;
  record.collisionRect[0] = record.collisionRect[1] = -12;
  record.collisionRect[2] = record.collisionRect[3] = 24;
  record.hpBarWidth = 32;
  PreviewMarkers markers;  // no circle sprites: the circle costs its check
  markers.firstUnitSlot = 0;
  PreviewState preview;
  preview.action = 2;
  preview.direction = 3;
  preview.circleBox = preview.selectBox = preview.collisionBox = preview.hpBarBox = true;
  preview.hpBarWidth = 32;
  constexpr int32_t kW = 320, kH = 240;
  std::vector<uint16_t> buffer(kW * kH), window(kW * kH);
  const BlitSurface surface{buffer.data(), kW, kW, kH};
  Clock::duration ours{};
  for (auto _ : state) {
    const auto start = Clock::now();
    PreviewTick(record, catalogue, preview);
    benchmark::DoNotOptimize(DrawUnitPreview(record, catalogue, markers, preview, surface));
    std::memcpy(window.data(), buffer.data(), buffer.size() * 2);
    ours += Clock::now() - start;
  }
  const int32_t slot = catalogue.FrameSlot(catalogue.FrameRun(2, 3).first);
  SpriteView view;
  if (!SpriteViewOf(slot, false, view)) std::abort();
  Clock::duration reference{};
  for (int64_t n = 0; n < state.iterations(); ++n) {
    const auto start = Clock::now();
    BlitSprite(surface, CurrentBlitFormat(), BLIT_PLAIN, view, kW / 2, kH / 2);
    std::memcpy(window.data(), buffer.data(), buffer.size() * 2);
    benchmark::DoNotOptimize(window.data());
    reference += Clock::now() - start;
  }
  state.counters["vs_ref"] = Seconds(reference) / Seconds(ours);
  RosterNameTablesReset();
}
BENCHMARK(BM_UnitPreviewFrame)->UseRealTime();

}  // namespace
