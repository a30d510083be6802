/*
 * Sorts the files of a unit's data folder into frame and sound runs, loads its palette and
 * sprites, and fills the record's counts and default animation. Build works in a fixed order,
 * palette, sprites, sounds, runs, since the sprites need the palette's index and the runs are cut
 * from the finished sorted lists. A missing palette or sprite, or a failed load, adds a message
 * and ends the scan at that step; missing sounds only add a message. The lookup methods then
 * answer from the members Build has filled.
 */
#include "tools/rostermill/core/unit_asset_scan.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>

#include "platform/cp949/cp949.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"

namespace rt = roster_text;

// The index is the action number used in frameRuns_ and the record's arrays. Some prefixes begin
// others, as "m" does "mak" and "bg" does "bge", so the letters alone do not settle a file's
// action; the direction digit after them does.
const char* const kUnitActionPrefix[UNIT_ACTION_COUNT] = {"g",  "m",   "a",   "d",   "bg", "bme", "bmf",
                                                          "bge", "bgf", "rep", "ra", "mak", "rc",  "rd"};
// The nine letters differ, so a sound file falls into one slot at most.
const char* const kUnitSoundPrefix[UNIT_SOUND_KIND_COUNT] = {"s", "m", "a", "l", "d", "b", "w", "r", "x"};

namespace {

unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// Runs the prefix test on the name's tail, so "G00.spz" matches ".SPZ". A name that is nothing but
// the extension is refused.
bool HasExtension(std::string_view name, std::string_view ext) {
  return name.size() > ext.size() && RosterNameHasPrefix(name.substr(name.size() - ext.size()), ext);
}

}  // namespace

std::vector<std::string> FilesWithExtension(const std::string& folder, std::string_view ext) {
  std::vector<std::string> names;
  const auto entries = plat::fs::ListDirectory(GameFolder(), folder);
  // A folder that cannot be listed looks the same as an empty one, so Build reports it as a
  // missing file.
  if (!entries) return names;
  for (const plat::fs::DirEntry& e : *entries) {
    if (!e.is_folder && HasExtension(e.name, ext)) names.push_back(e.name);
  }
  return names;
}

int32_t LoadSpriteIn(const std::optional<std::filesystem::path>& folder, const std::string& name) {
  const std::optional<std::string> utf8 = plat::cp949::NameToUtf8(name);
  if (!folder || !utf8) return -1;
  std::ifstream in(*folder / *utf8, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The buffer iterators leave the stream's state alone, so this catches a file that did not open.
  // An empty file passes and reaches the sprite loader as an empty span.
  if (!in.good() && !in.eof()) return -1;
  return SpriteLoadFromMemory(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void InsertSorted(std::vector<CatalogueEntry>& list, CatalogueEntry entry) {
  auto at = std::upper_bound(list.begin(), list.end(), entry, [](const CatalogueEntry& a, const CatalogueEntry& b) {
    return RosterNameLess(a.name, b.name);
  });
  list.insert(at, std::move(entry));
}

bool RosterNameLess(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = FoldAscii(static_cast<unsigned char>(a[i]));
    const unsigned char y = FoldAscii(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;  // equal but for case: the bytes decide
}

bool RosterNameHasPrefix(std::string_view name, std::string_view prefix) {
  if (name.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (FoldAscii(static_cast<unsigned char>(name[i])) != FoldAscii(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

CatalogueRun FindPrefixRun(const std::vector<CatalogueEntry>& list, std::string_view prefix) {
  CatalogueRun run;
  // The list's order folds letters as the prefix test does, which keeps matching names side by
  // side: in a00, a01, g00 the prefix "a0" gives positions 0 to 1.
  for (size_t i = 0; i < list.size(); ++i) {
    if (!RosterNameHasPrefix(list[i].name, prefix)) continue;
    run.first = static_cast<int32_t>(i);
    run.last = run.first;
    while (static_cast<size_t>(run.last) + 1 < list.size() && RosterNameHasPrefix(list[run.last + 1].name, prefix)) {
      ++run.last;
    }
    return run;
  }
  return CatalogueRun{};
}

CatalogueRun UnitAssetCatalogue::FrameRun(int32_t action, int32_t direction) const {
  if (action < 0 || action >= UNIT_ACTION_COUNT || direction < 0 || direction >= UNIT_DIRECTION_COUNT) {
    return CatalogueRun{};
  }
  return frameRuns_[action][direction];
}

CatalogueRun UnitAssetCatalogue::SoundRun(int32_t slot) const {
  if (slot < 0 || slot >= UNIT_SOUND_KIND_COUNT) return CatalogueRun{};
  return soundRuns_[slot];
}

int32_t UnitAssetCatalogue::FrameSlot(int32_t position) const {
  if (position < 0 || static_cast<size_t>(position) >= frames_.size() || firstSlot_ < 0) return -1;
  // Positions follow the sorted names, slots the order of loading. If m00 loads before a00 and
  // firstSlot_ is 10, a00 is at position 0 with load number 1, so its slot is 11.
  return firstSlot_ + frames_[position].loadNumber;
}

std::vector<std::string> UnitAssetCatalogue::SpriteFiles(int32_t action, int32_t direction) const {
  std::vector<std::string> names;
  const CatalogueRun run = FrameRun(action, direction);
  // Starting at 0 or later keeps a run whose first is -1 from indexing before the list.
  for (int32_t p = std::max(run.first, 0); p <= run.last && p < static_cast<int32_t>(frames_.size()); ++p) {
    names.push_back(frames_[p].name);
  }
  return names;
}

std::vector<std::string> UnitAssetCatalogue::SoundFiles(int32_t slot) const {
  std::vector<std::string> names;
  const CatalogueRun run = SoundRun(slot);
  for (int32_t p = std::max(run.first, 0); p <= run.last && p < static_cast<int32_t>(sounds_.size()); ++p) {
    names.push_back(sounds_[p].name);
  }
  return names;
}

void UnitAssetCatalogue::Build(const std::string& folder, UnitTypeRecord& record, MessageList& messages) {
  messages.clear();
  // A length equal to the field's size is refused too, leaving room for the terminating null; the
  // record is still untouched here.
  if (folder.size() >= sizeof(record.dataFolder)) {
    messages.push_back(Printf(rt::kPathTooLong, RosterName(folder).c_str()));
    return;
  }
  plat::SetFieldText(record.dataFolder, folder);
  const std::string spr = folder + "\\SPR";

  const std::vector<std::string> palettes = FilesWithExtension(spr, ".PNT");
  if (palettes.empty()) {
    messages.push_back(rt::kNoPaletteFile);
    paletteFile_.clear();
    return;
  }
  paletteFile_ = palettes.front();
  // Cuts the palette store back to the last scan's palette, so repeated scans do not pile palettes
  // up.
  if (paletteIndex_ >= 0) PaletteStoreTruncate(paletteIndex_);
  paletteIndex_ = PaletteLoadFile(spr + "\\" + paletteFile_);
  if (paletteIndex_ < 0) {
    messages.push_back(rt::kPaletteLoadFailed);
    return;
  }

  if (firstSlot_ < 0) firstSlot_ = gSpriteStore.count;
  // Drops the sprites of the previous scan before loading; those below firstSlot_ stay.
  SpriteStoreTruncate(firstSlot_);
  const std::vector<std::string> sprites = FilesWithExtension(spr, ".SPZ");
  if (sprites.empty()) {
    messages.push_back(rt::kNoSpriteFile);
    return;
  }
  frames_.clear();
  // The folder is found once; its files are read by the names it listed.
  const std::optional<std::filesystem::path> sprFolder = plat::fs::Resolve(GameFolder(), spr);
  for (const std::string& name : sprites) {
    const int32_t slot = LoadSpriteIn(sprFolder, name);
    if (slot < 0) {
      messages.push_back(rt::kSpriteLoadFailed);
      return;
    }
    SpriteSetColourTable(slot, paletteIndex_);
    // The load number is the list's size before the insertion, so it counts 0, 1, 2 in loading
    // order wherever the name lands.
    InsertSorted(frames_, {name, static_cast<int32_t>(frames_.size())});
  }
  record.spriteFileCount = static_cast<int32_t>(frames_.size());

  sounds_.clear();
  const std::vector<std::string> waves = FilesWithExtension(folder + "\\SOUND", ".WAV");
  if (waves.empty()) messages.push_back(rt::kNoSoundFile);
  for (const std::string& name : waves) InsertSorted(sounds_, {name, static_cast<int32_t>(sounds_.size())});
  record.soundFileCount = static_cast<int32_t>(sounds_.size());

  // The loop below writes only the runs it finds, so those of the previous folder must go first.
  for (auto& runs : frameRuns_) std::fill(std::begin(runs), std::end(runs), CatalogueRun{});
  for (int32_t a = 0; a < UNIT_ACTION_COUNT; ++a) {
    record.frameCount[a] = 0;
    if (FindPrefixRun(frames_, kUnitActionPrefix[a]).Length() == 0) continue;
    int32_t counts[UNIT_DIRECTION_COUNT] = {};
    for (int32_t d = 0; d < UNIT_DIRECTION_COUNT; ++d) {
      // The digit parts actions that share letters: "m0" matches m00 but not mak00.
      const CatalogueRun run = FindPrefixRun(frames_, std::string(kUnitActionPrefix[a]) + char('0' + d));
      if (run.Length() == 0) {
        if (d == 0) frameRuns_[a][0].first = -1;
        continue;
      }
      frameRuns_[a][d] = run;
      counts[d] = run.Length();
      record.frameCount[a] += counts[d];
    }
    // The animation order holds 64 steps: a longer direction 0 keeps the
    // first 64 and says so.
    int32_t steps = counts[0];
    if (steps > 64) {
      messages.push_back(Printf(rt::kTooManySteps, kUnitActionPrefix[a], steps));
      steps = 64;
    }
    record.aniLength[a] = steps;
    for (int32_t j = 0; j < steps; ++j) record.aniSequence[a][j] = j;
    record.directionStart[a][0] = 0;
    int32_t lastCount = 0;
    for (int32_t d = 1; d < UNIT_DIRECTION_COUNT; ++d) {
      // An empty direction adds nothing to the start and leaves lastCount alone, so the next
      // filled one still steps over the last filled one. Counts 4, 4, 0, 3 give starts 0, 4, 4, 8.
      if (counts[d - 1] > 0) lastCount = counts[d - 1];
      record.directionStart[a][d] = record.directionStart[a][d - 1] + (counts[d] > 0 ? lastCount : 0);
    }
  }

  for (int32_t s = 0; s < UNIT_SOUND_KIND_COUNT; ++s) {
    record.soundCount[s] = 0;
    record.soundStep[s] = s == 2 ? 0 : -1;
    if (s == 2) record.attackSoundSteps[0] = -1;
    soundRuns_[s] = FindPrefixRun(sounds_, kUnitSoundPrefix[s]);
    if (soundRuns_[s].Length() == 0) soundRuns_[s] = CatalogueRun{0, -1};
    record.soundCount[s] = soundRuns_[s].Length();
  }

  // Must follow the action loop, which may just have written 0, 1, 2 and so on into these two
  // sequences; for kind 2 the whole of both becomes -1.
  if (record.unitKind == 2) {
    for (int32_t n = 0; n < 64; ++n) record.aniSequence[3][n] = record.aniSequence[7][n] = -1;
  }
  messages.push_back(rt::kFolderCatalogued);
}
