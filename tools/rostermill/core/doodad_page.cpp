/*
 * Keeps one doodad record, the text of its form controls and a canvas of 16-bit pixels in step.
 * Start must run first, because Render returns at once while the pictures are empty. A folder scan
 * or a load fills the record and the media, then RecordToControls copies the record into the
 * control values and renders; saving goes the other way, through ControlsToRecord. Outcomes are
 * left in `info`, which Render also writes when the order has entries, so a message that must stay
 * is set after the last render.
 */
#include "tools/rostermill/core/doodad_page.h"

#include <algorithm>
#include <cstring>

#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "platform/records/packed.h"
#include "tools/common/text_format.h"
#include "tools/rostermill/core/bundle_file_name.h"
#include "tools/rostermill/core/roster_messages.h"
#include "tools/rostermill/core/unit_form_lists.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/sprite_store.h"
#include "world/records/bundle_parts.h"

namespace rt = roster_text;

const char* const kDoodadIdLines[5] = {"-_-;", "Tree2", "나무2", "Tree0", "나무1"};

namespace {

using RK = RecordFieldKind;
using D = DoodadRecord;

// Both directions walk this table: ShowRecordFields fills the controls from it and
// StoreRecordFields reads them back, so a row added here reaches both. The order, folder and mode
// are handled by hand.
const RecordFormField kDoodadFields[] = {
    {doodad_id::kName, RK::kText, offsetof(D, name), "이름", 0, 63},
    {doodad_id::kId, RK::kInt, offsetof(D, id), "ID", kFormIntMin, kFormIntMax},
    {1345, RK::kCheck, offsetof(D, beforeLand), "찍기전 땅유닛 이동가능"},
    {1346, RK::kCheck, offsetof(D, beforeWater), "찍기전 물유닛 이동가능"},
    {1347, RK::kCheck, offsetof(D, beforeBuild), "찍기전 건설가능"},
    {1348, RK::kCheck, offsetof(D, afterLand), "찍은후 땅유닛 이동가능"},
    {1349, RK::kCheck, offsetof(D, afterWater), "찍은후 물유닛 이동가능"},
    {1350, RK::kCheck, offsetof(D, afterBuild), "찍은후 건설가능"},
};

// Must stay a power of two: Start rounds the centre down with a bit mask made from it.
constexpr int32_t kCell = 32;
constexpr size_t kDoodadMaxPath = 260;

// Rounds towards minus infinity, where C++ division rounds towards zero: -1 / 32 gives 0, but
// FloorDiv gives -1. Without it the cells on both sides of the centre would count as cell 0.
int32_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int32_t>(q);
}

// The size test keeps `size() - 4` from wrapping round on shorter paths.
bool IsDoodadFile(std::string_view path) {
  return path.size() >= 4 && RosterNameHasPrefix(path.substr(path.size() - 4), ".doo");
}

}  // namespace

std::span<const RecordFormField> DoodadFormFields() { return kDoodadFields; }

DoodadPage::~DoodadPage() { media.Release(); }

void DoodadPage::Start(int32_t clientWidth, int32_t clientHeight) {
  width = std::max(clientWidth - 2, 0);
  height = std::max(clientHeight - 2, 0);
  // A client width of 200 gives width 198, half of it 99, and a centre of 96. Being a multiple of
  // 32, the centre lies on a crossing of the grid lines.
  centreX = (width / 2) & ~(kCell - 1);
  centreY = (height / 2) & ~(kCell - 1);
  // Bytes per row, rounded up to a multiple of four: width 65 gives 132 bytes, or 66 pixels. A row
  // can therefore be one pixel longer than the width, and rows are addressed by pitch / 2.
  pitch = (2 * width + 3) & ~3;
  background.assign(static_cast<size_t>(pitch / 2) * height, 0);
  work = background;
  media.spriteBase = gSpriteStore.count;
  grid = centreMarker = cells = true;
  values[doodad_id::kGrid] = values[doodad_id::kCells] = "1";
  SetMode(true);
  Render();
}

BlitSurface DoodadPage::WorkSurface() {
  return BlitSurface{work.empty() ? nullptr : work.data(), pitch / 2, width, height};
}

// The record may come straight from a file, so its count can be any number; loops over the order
// use this clamped one to stay inside the array.
int32_t DoodadPage::OrderCount() const { return std::clamp(record.orderCount, 0, DOODAD_MAX_ORDER); }
int32_t DoodadPage::CellCount() const { return std::clamp(record.cellCount, 0, DOODAD_MAX_CELLS); }

void DoodadPage::SetMode(bool random) {
  randomSet = random;
  values[doodad_id::kRandomSet] = random ? "1" : "0";
  values[doodad_id::kAnimation] = random ? "0" : "1";
}

// Replaces the order as well as the media, so a caller that wants to keep an order must put it
// back afterwards. A path too long for the record's field changes nothing but `info`.
void DoodadPage::ScanFolder(const std::string& folder) {
  if (folder.size() >= sizeof(record.folder)) {
    info = Printf(rt::kPathTooLong, RosterName(folder).c_str());
    return;
  }
  static const MediaScanTexts kTexts = {
      "팔렛트 파일이 없습니다.",     "팔렛트 파일 불러오기 실패. (-_-;)", "팔렛트 파일 불러오기 성공. *^^*",
      "스프라이트 파일이 없습니다.", "스프라이트 파일 불러오기 실패.",
      "스프라이트 파일은 %d개까지만 읽음: 나머지는 읽지 않았습니다.",     nullptr};
  record.orderCount = 0;
  const bool limited =
      ScanMediaFolder(media, folder, kTexts, DOODAD_MAX_ORDER, [this](const std::string& line) { info = line; });
  record.spriteCount = static_cast<int32_t>(media.sprites.size());
  plat::SetFieldText(record.folder, folder);
  info = Printf("%d개의 스프라이트 파일이 발견됨.", record.spriteCount);
  record.orderCount = std::min(record.spriteCount, DOODAD_MAX_ORDER);
  // Three sprites give the order 0, 1, 2 and zeros in the unused rest.
  for (int32_t i = 0; i < DOODAD_MAX_ORDER; ++i) record.order[i] = i < record.orderCount ? i : 0;
  RecordToControls();
  // Files left out are said beside the count, over the frame the page shows.
  if (limited) {
    info = Printf("%d개의 스프라이트 파일이 발견됨. ", record.spriteCount) + Printf(kTexts.tooManySprites, DOODAD_MAX_ORDER);
  }
}

void DoodadPage::RecordToControls() {
  ShowRecordFields(DoodadFormFields(), &record, values);
  SetMode(record.randomSet != 0);
  std::vector<int32_t> order;
  for (int32_t i = 0; i < OrderCount(); ++i) order.push_back(record.order[i]);
  values[doodad_id::kOrder] = FormatNumberList(order);
  values[doodad_id::kFolder] = std::string(plat::FieldText(record.folder));
  Render();
}

// The table's fields go first, so a refusal returns before the version, mode or order is touched.
std::optional<FormRefusal> DoodadPage::ControlsToRecord() {
  if (auto refusal = StoreRecordFields(DoodadFormFields(), values, record)) {
    info = refusal->message;
    return refusal;
  }
  record.version = DOODAD_VERSION;
  record.randomSet = randomSet ? 1 : 0;
  ParseOrder();
  return std::nullopt;
}

// Looks at the first 511 bytes of the text at most. Too many numbers are cut off with a message,
// not refused, and unused entries become 0. Numbers are not compared with the sprite list here;
// Render draws no sprite for an entry whose slot is negative.
void DoodadPage::ParseOrder() {
  const std::string text = FormValue(values, doodad_id::kOrder);
  std::vector<int32_t> numbers = SplitNumberList(std::string_view(text).substr(0, 511));
  if (numbers.size() > static_cast<size_t>(DOODAD_MAX_ORDER)) {
    info = "스프라이트 오더의 수가 허용범위를 벗어났습니당~";
    numbers.resize(DOODAD_MAX_ORDER);
  }
  record.orderCount = static_cast<int32_t>(numbers.size());
  numbers.resize(DOODAD_MAX_ORDER, 0);
  for (int32_t i = 0; i < DOODAD_MAX_ORDER; ++i) record.order[i] = numbers[i];
}

void DoodadPage::Render() {
  canvasText.reset();
  if (work.size() != background.size() || work.empty()) return;
  const int32_t count = OrderCount();
  if (frame >= count) frame = 0;
  // Starting again from the background keeps earlier sprites and overlays from piling up; the
  // surface below points into `work`, so it is taken after this copy.
  work = background;
  const BlitSurface target = WorkSurface();
  if (count != 0) {
    // The unsigned remainder stays below `count` even when stepping back has made `frame`
    // negative.
    const uint32_t e = static_cast<uint32_t>(frame) % static_cast<uint32_t>(count);
    const int32_t slot = media.SpriteSlot(record.order[e]);
    SpriteView sprite;
    if (slot >= 0 && SpriteViewOf(slot, false, sprite)) {
      BlitSprite(target, CurrentBlitFormat(), BLIT_PLAIN, sprite, centreX, centreY);
    }
    info.assign("동작 ANI : ").append(std::to_string(e + 1)).append("/").append(std::to_string(count));
  }
  const int32_t row = pitch / 2;
  auto at = [&](int64_t x, int64_t y) -> uint16_t* {
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    return &work[static_cast<size_t>(y) * row + static_cast<size_t>(x)];
  };
  if (cells) {
    for (int32_t c = 0; c < CellCount(); ++c) {
      // Cell numbers come unchecked from the record, so the product is taken in 64 bits and then
      // clipped to the canvas. With the centre at 96, cell -1 covers columns 64 to 95.
      const int64_t left = centreX + int64_t{kCell} * record.cellX[c];
      const int64_t top = centreY + int64_t{kCell} * record.cellY[c];
      const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(left + kCell, width);
      for (int64_t y = std::max<int64_t>(top, 0); y < std::min<int64_t>(top + kCell, height); ++y) {
        uint16_t* line = &work[static_cast<size_t>(y) * row];
        // Sets the five blue bits and leaves red and green alone, so the picture shows through the
        // tint.
        for (int64_t x = x0; x < x1; ++x) line[x] |= 0x1F;
      }
    }
  }
  if (grid) {
    for (int32_t y = 0; y < height; ++y) {
      uint16_t* line = &work[static_cast<size_t>(y) * row];
      if (y % kCell == 0) std::fill_n(line, row, 0xFFFF);
      for (int32_t x = 0; x < row; x += kCell) line[x] = 0xFFFF;
    }
  }
  if (centreMarker) {
    for (int32_t y = centreY - 2; y <= centreY + 2; ++y) {
      for (int32_t x = centreX - 2; x <= centreX + 2; ++x) {
        // Full red in 5-5-5. The marker is five pixels square and can reach past a tiny canvas,
        // hence the bounds test in `at`.
        if (uint16_t* p = at(x, y)) *p = 0x7C00;
      }
    }
  }
  if (count == 0) canvasText = DoodadCanvasText{centreX, centreY, "해당 동작 Sprite이 없어용."};
}

// Removes the clicked cell if it is listed, otherwise adds it. With the centre at 96, x = 95 is
// cell -1 and x = 96 is cell 0.
void DoodadPage::ToggleCell(int32_t x, int32_t y) {
  const int32_t cx = FloorDiv(int64_t{x} - centreX, kCell);
  const int32_t cy = FloorDiv(int64_t{y} - centreY, kCell);
  const int32_t n = CellCount();
  for (int32_t i = 0; i < n; ++i) {
    if (record.cellX[i] == cx && record.cellY[i] == cy) {
      // The last cell fills the gap, so removal changes the order of the list.
      record.cellX[i] = record.cellX[n - 1];
      record.cellY[i] = record.cellY[n - 1];
      record.cellCount = n - 1;
      Render();
      return;
    }
  }
  // A full list takes no further cell; the click then only redraws.
  if (n < DOODAD_MAX_CELLS) {
    record.cellX[n] = cx;
    record.cellY[n] = cy;
    record.cellCount = n + 1;
  }
  Render();
}

// Takes the order from its control, so a typed order plays without being saved first. `frame` is
// kept, so playback goes on from the frame shown.
void DoodadPage::Play() {
  ParseOrder();
  timer = true;
  paused = false;
}

void DoodadPage::Stop() {
  timer = false;
  frame = 0;
  Render();
}

void DoodadPage::Tick() {
  if (paused) return;
  Render();
  // Moves on after drawing, so the first tick shows the current frame. With three entries the
  // counter reaches 3 after the last one, and the next Render sets it back to 0.
  frame = static_cast<int32_t>(static_cast<uint32_t>(frame) + 1u);
}

// An empty file returns 0, which callers can tell from the -1 of a failed read; the buffer is
// empty in both cases.
int64_t DoodadPage::ReadWholeFile(const std::string& path, std::string& buffer) {
  buffer.clear();
  std::optional<std::string> bytes = plat::fs::ReadWholeFile(GameFolder(), path);
  if (!bytes) return -1;
  buffer = std::move(*bytes);
  return static_cast<int64_t>(buffer.size());
}

// Everything is read and checked in memory before ReplaceFile is called, so a refusal leaves an
// existing file alone. The record has by then already taken the controls' values.
bool DoodadPage::DoodadSave() {
  if (ControlsToRecord()) return false;
  const std::string folder(plat::FieldText(record.folder));
  const std::string name(plat::FieldText(record.name));
  auto say = [this](std::string line) {
    info = std::move(line);
    return false;
  };
  if (folder.empty()) return say(rt::kNoFolder);
  if (!BundleFileNameUsable(name)) return say(Printf(rt::kBadName, RosterName(name).c_str()));
  const std::string path = folder + "\\" + name + ".doo";
  if (path.size() >= kDoodadMaxPath) return say(Printf(rt::kPathTooLong, RosterName(path).c_str()));

  // The record may claim more sprites than the last scan found; only those in the media list can
  // be read.
  const int32_t count = std::clamp(record.spriteCount, 0, static_cast<int32_t>(media.sprites.size()));
  std::string palette;
  if (count > 0) {
    // Sprites are drawn through the palette before them: none, none saved.
    if (media.paletteFile.empty()) return say(rt::kNoPalette);
    if (ReadWholeFile(media.paletteFile, palette) < 0) {
      return say(Printf(rt::kPaletteReadError, RosterName(media.paletteFile).c_str()));
    }
    if (palette.size() != PALETTE_BYTES) {
      return say(Printf(rt::kPaletteFormatError, RosterName(media.paletteFile).c_str()));
    }
  }
  std::vector<std::string> sprites(static_cast<size_t>(count));
  for (int32_t p = 0; p < count; ++p) {
    const std::string& file = media.sprites[static_cast<size_t>(p)].name;
    if (ReadWholeFile(folder + "\\" + file, sprites[p]) < 0) {
      return say(Printf(rt::kSpriteReadError, RosterName(file).c_str()));
    }
    // The reader takes a sprite as its header's length: the file must be that long.
    if (BundleSpriteLength(BundleBytes(sprites[p])) != sprites[p].size()) {
      return say(Printf(rt::kSpriteFormatError, RosterName(file).c_str()));
    }
  }
  // The count in the record must match the sprites handed to the encoder.
  record.spriteCount = count;
  const std::string bytes = DoodadFileEncode(record, palette, sprites);
  if (!plat::fs::ReplaceFile(GameFolder(), path, bytes)) {
    return say(Printf(rt::kCreateBundleError, RosterName(path).c_str()));
  }
  info = Printf(rt::kSaved, RosterName(path).c_str());
  return true;
}

bool DoodadPage::DoodadLoad(const std::string& path) {
  std::string bytes;
  if (ReadWholeFile(path, bytes) < 0) {
    info = Printf(rt::kOpenFailed, RosterName(path).c_str());
    return false;
  }
  // Longer files pass, since only the record at the front is used; the sprites come from the
  // folder scan.
  if (bytes.size() < sizeof(DoodadRecord)) {
    info = Printf(rt::kSizeMismatch, static_cast<long long>(bytes.size()), static_cast<int>(sizeof(DoodadRecord)));
    return false;
  }
  const auto stored = plat::LoadRecordAt<DoodadRecord>(bytes.data());
  if (stored.version != DOODAD_VERSION) {
    info = Printf(rt::kVersionMismatch, static_cast<int>(stored.version), static_cast<int>(DOODAD_VERSION));
    return false;
  }
  std::string_view folder = plat::fs::FolderPart(path);
  if (!folder.empty()) folder.remove_suffix(1);
  record = stored;
  ScanFolder(std::string(folder));
  // The scan has just numbered the order 0, 1, 2 and so on; the file's own order goes back in, and
  // the controls are filled a second time to show it.
  for (int32_t i = 0; i < DOODAD_MAX_ORDER; ++i) record.order[i] = stored.order[i];
  record.orderCount = stored.orderCount;
  RecordToControls();
  info = rt::kLoaded;
  return true;
}

bool DoodadPage::LoadBackground(const std::string& path) {
  const std::optional<Picture555> picture = LoadPicture555(path);
  if (!picture) return false;
  const int32_t row = pitch / 2;
  const int32_t w = std::min(picture->width, width);
  // Copied row by row because the picture and the canvas have different row lengths. A larger
  // picture is cut at the right and bottom; a smaller one leaves the pixels beyond it as they
  // were.
  for (int32_t y = 0; y < std::min(picture->height, height); ++y) {
    std::copy_n(picture->pixels.begin() + static_cast<ptrdiff_t>(y) * picture->width, w,
                background.begin() + static_cast<ptrdiff_t>(y) * row);
  }
  Render();
  return true;
}

void DoodadPage::Drop(const std::string& path) {
  if (IsDoodadFile(path)) {
    DoodadLoad(path);
    return;
  }
  // Set here so the control shows the dropped path even if the scan refuses it as too long.
  values[doodad_id::kFolder] = path;
  ScanFolder(path);
}
