// Feeds arbitrary bytes as a unit record (and the preview's state) to the
// preview: every action in every direction is drawn, ticked, stepped, its
// strides spread and its positions picked, a unit and a building alike,
// without reading or writing outside the record, the tables or the picture.
#include <cstdint>
#include <cstring>
#include <vector>

#include "testsupport/fuzz_folder.h"
#include "tools/rostermill/core/unit_preview.h"

// Splits the input into a zero-padded record and a tail of state bytes, then runs the preview over
// each pair of action and direction. The same record is carried through all the rounds, while each
// pair starts from a fresh state filled from the tail. Within a round the drawing and ticking come
// first, then the stride and picking calls, so the later calls work on whatever state the earlier
// ones left. A border of known pixels around the picture is compared once at the end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UnitTypeRecord record{};
  std::memcpy(&record, data, std::min(size, sizeof record));
  const uint8_t* extra = size > sizeof record ? data + sizeof record : nullptr;
  const size_t extraSize = extra ? size - sizeof record : 0;
  // Indexes wrap around the tail, so a short tail still fills each state field; with no tail the
  // fields read 0.
  auto byte = [&](size_t i) { return extraSize ? extra[i % extraSize] : uint8_t{0}; };

  constexpr int32_t kW = 48, kH = 40;
  // The buffer is 50 x 42 pixels for a 48 x 40 picture. The surface starts one row down and one
  // pixel in, with a pitch of 50, which leaves a one-pixel frame of 0x5555 on each side.
  std::vector<uint16_t> buffer((kW + 2) * (kH + 2), 0x5555);
  const BlitSurface surface{buffer.data() + (kW + 2) + 1, kW + 2, kW, kH};
  UnitAssetCatalogue catalogue;
  const PreviewMarkers markers{-1, -1, -1, 0};
  // The list copies the record's own kind before the loop body overwrites it, so both passes get
  // the intended value.
  for (int32_t kind : {record.unitKind, int32_t{2}}) {
    record.unitKind = kind;
    for (int32_t action = 0; action < UNIT_ACTION_COUNT; ++action) {
      for (int32_t direction = 0; direction < UNIT_DIRECTION_COUNT; ++direction) {
        PreviewState state;
        state.action = action;
        state.direction = direction;
        state.step = static_cast<int8_t>(byte(0));
        state.circleBox = state.selectBox = state.collisionBox = state.hpBarBox = true;
        state.gridBox = state.fireBox = state.explosionBox = state.showFire = state.showExplosion = byte(1) & 1;
        state.circleSize = static_cast<int8_t>(byte(2));
        state.hpBarWidth = byte(3);
        state.fireCount = static_cast<int8_t>(byte(4));
        state.explosionCount = static_cast<int8_t>(byte(5));
        state.fireFrame = byte(6) % kFireFrames;
        state.fireNumber = byte(7) % 8;
        for (int tick = 0; tick < 4; ++tick) {
          DrawUnitPreview(record, catalogue, markers, state, surface);
          PreviewTick(record, catalogue, state);
          PreviewStepForward(record, state);
        }
        PreviewStepLast(record, state);
        NudgeStride(record, state, 1, -1);
        const std::pair<int32_t, int32_t> point{static_cast<int8_t>(byte(8)), static_cast<int8_t>(byte(9))};
        for (PickMode mode : {PickMode::kSelect, PickMode::kCircle, PickMode::kFire, PickMode::kExit}) {
          PickArm(state, mode);
          PickButtonDown(record, state, point, byte(10) & 1);
          PickMove(record, state, point);
          PickButtonUp(record, state, point, point);
        }
        TileAttributesStart(record, state);
        PickButtonUp(record, state, point, std::pair{byte(11) % 9, byte(12) % 9});
        TileAttributesStop(record, state);
      }
    }
  }
  SpreadStrides(record);
  // The border is checked by hand because a write just outside the picture still lands inside the
  // vector, where a memory checker would see nothing wrong.
  for (size_t i = 0; i < buffer.size(); ++i) {
    const size_t x = i % (kW + 2), y = i / (kW + 2);
    if (x == 0 || y == 0 || x == kW + 1 || y == kH + 1) testsupport::FuzzCheck(buffer[i] == 0x5555);
  }
  return 0;
}
