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
// Target vs_ref 0.5.
//
// BM_WeaponPreviewStep is one tick of the weapon editor's preview: the hit
// animation in draw mode 3 over a background picture, its sound lists
// walked, drawn and copied out. The reference copies the background, draws
// the frame with BlitSprite in the same mode and copies the picture once.
// Target vs_ref 0.8.
//
// BM_DoodadRender is one render of the doodad canvas with the grid, the
// centre marker and the occupied cells on; the reference copies the
// background, draws the sprite with BlitSpriteRle's routine and copies the
// picture once. Target vs_ref 0.5.
//
// Both sides are timed in the same run, and vs_ref = reference time / our
// time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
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
#include "tools/rostermill/core/doodad_page.h"
#include "tools/rostermill/core/unit_preview.h"
#include "tools/rostermill/core/weapon_preview.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/services/game_folder.h"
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
  FormValues values;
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

// A media folder of `frames` sprites named <letter>NN.spz and a palette.
void MakeMedia(const std::string& folder, char letter, int frames) {
  std::filesystem::create_directories(GameFolder() / folder);
  plat::fs::WriteWholeFile(GameFolder(), folder + "/m.pnt", Palette());
  for (int f = 0; f < frames; ++f) {
    char name[16];
    std::snprintf(name, sizeof name, "/%c%02d.spz", letter, f);
    plat::fs::WriteWholeFile(GameFolder(), folder + name, Frame(f));
  }
}

void BM_WeaponPreviewStep(benchmark::State& state) {
  bench::BenchFolder folder;
  RosterNameTablesReset();
  RostermillStart();
  SpriteStoreClear();
  PaletteStoreReset();
  MakeMedia("Bolt", 'c', 6);
  gRosterWeapon = WeaponRecord{};
  WeaponForm form;
  form.Start();
  form.WeaponFolderScan("Bolt");
  form.values[weapon_id::kHitDraw] = "3";
  form.values[weapon_id::kHitSounds] = "1 0 3 0 -1";
  if (form.WeaponControlsToRecord()) std::abort();
  WeaponChooseView(form, 2);
  WeaponPlay(form);
  constexpr int32_t kW = 240, kH = 180;
  Picture555 background{kW, kH, std::vector<uint16_t>(kW * kH)};
  for (size_t i = 0; i < background.pixels.size(); ++i) background.pixels[i] = static_cast<uint16_t>(i * 31);
  std::vector<uint16_t> buffer(kW * kH), window(kW * kH);
  const BlitSurface surface{buffer.data(), kW, kW, kH};
  form.Record().soundCount = 0;  // the lists are walked; no file is asked for
  Clock::duration ours{};
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(WeaponAnimationTick(form));
    benchmark::DoNotOptimize(WeaponPreviewDraw(form, surface, &background));
    std::memcpy(window.data(), buffer.data(), buffer.size() * 2);
    ours += Clock::now() - start;
  }
  SpriteView view;
  if (!SpriteViewOf(form.media.SpriteSlot(0), false, view)) std::abort();
  Clock::duration reference{};
  for (int64_t n = 0; n < state.iterations(); ++n) {
    const auto start = Clock::now();
    std::memcpy(buffer.data(), background.pixels.data(), buffer.size() * 2);
    BlitSprite(surface, CurrentBlitFormat(), 3, view, kW / 2, kH / 2);
    std::memcpy(window.data(), buffer.data(), buffer.size() * 2);
    benchmark::DoNotOptimize(window.data());
    reference += Clock::now() - start;
  }
  state.counters["vs_ref"] = Seconds(reference) / Seconds(ours);
  gRosterWeapon = WeaponRecord{};
  RosterNameTablesReset();
}
BENCHMARK(BM_WeaponPreviewStep)->UseRealTime();

void BM_DoodadRender(benchmark::State& state) {
  bench::BenchFolder folder;
  RosterNameTablesReset();
  RostermillStart();
  SpriteStoreClear();
  PaletteStoreReset();
  MakeMedia("Tree", 't', 4);
  DoodadPage page;
  page.Start(322, 258);
  page.ScanFolder("Tree");
  for (int c = 0; c < 6; ++c) page.ToggleCell(page.centreX + 32 * (c % 3) - 40, page.centreY + 32 * (c / 3) - 40);
  const size_t bytes = page.work.size() * 2;
  std::vector<uint16_t> window(page.work.size());
  Clock::duration ours{};
  for (auto _ : state) {
    const auto start = Clock::now();
    page.Tick();
    std::memcpy(window.data(), page.work.data(), bytes);
    ours += Clock::now() - start;
  }
  SpriteView view;
  if (!SpriteViewOf(page.media.SpriteSlot(0), false, view)) std::abort();
  const BlitSurface surface = page.WorkSurface();
  Clock::duration reference{};
  for (int64_t n = 0; n < state.iterations(); ++n) {
    const auto start = Clock::now();
    std::memcpy(page.work.data(), page.background.data(), bytes);
    BlitSprite(surface, CurrentBlitFormat(), BLIT_PLAIN, view, page.centreX, page.centreY);
    std::memcpy(window.data(), page.work.data(), bytes);
    benchmark::DoNotOptimize(window.data());
    reference += Clock::now() - start;
  }
  state.counters["vs_ref"] = Seconds(reference) / Seconds(ours);
  RosterNameTablesReset();
}
BENCHMARK(BM_DoodadRender)->UseRealTime();

}  // namespace
