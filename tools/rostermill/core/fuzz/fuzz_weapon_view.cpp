// Feeds arbitrary bytes as the weapon editor's record and its number-list
// fields: every animation is parsed, shown, drawn at every target size and
// ticked through its sounds, and the step buttons walk it, without reading
// or writing outside the record, the lists or the picture.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tools/rostermill/core/weapon_preview.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WeaponRecord& record = gRosterWeapon;
  record = WeaponRecord{};
  std::memcpy(&record, data, std::min(size, sizeof record));
  const std::string rest = size > sizeof record ? std::string(reinterpret_cast<const char*>(data) + sizeof record,
                                                              size - sizeof record)
                                                : std::string();
  WeaponForm form;
  form.media.spriteBase = 0;
  for (int i = 0; i < 3; ++i) form.media.sprites.push_back({"a" + std::to_string(i), i});
  form.media.sounds.push_back({"s0.wav", 0});
  form.WeaponRecordToControls();
  // The typed lists: the rest of the input cut at NULs into the six fields.
  const int32_t fields[] = {weapon_id::kStartOrder, weapon_id::kMoveOrder, weapon_id::kHitOrder,
                            weapon_id::kHitApply,   weapon_id::kMoveSounds, weapon_id::kHitSounds};
  size_t at = 0;
  for (int32_t id : fields) {
    const size_t end = std::min(rest.find('\0', at), rest.size());
    if (at < rest.size()) form.values[id] = rest.substr(at, end - at);
    at = end + 1;
  }
  constexpr int32_t kW = 40, kH = 30;
  std::vector<uint16_t> pixels(kW * kH);
  const BlitSurface surface{pixels.data(), kW, kW, kH};
  Picture555 background{kW / 2, kH / 2, std::vector<uint16_t>(kW * kH / 4, 0x7FFF)};
  for (int32_t view = 0; view < 3; ++view) {
    for (int32_t targetSize = 0; targetSize < 3; ++targetSize) {
      if (view == 2) WeaponChooseSize(form, targetSize);
      else WeaponChooseView(form, view);
      WeaponPlay(form);
      for (int tick = 0; tick < 6; ++tick) {
        WeaponPreviewDraw(form, surface, tick & 1 ? &background : nullptr);
        WeaponAnimationTick(form);
      }
      WeaponStepLast(form);
      WeaponPreviewDraw(form, surface, nullptr);
      WeaponStepNext(form);
      WeaponStepBack(form);
      WeaponPause(form);
      WeaponAnimationTick(form);
      WeaponStop(form);
    }
  }
  form.WeaponShowRecord();
  form.WeaponControlsToRecord();
  form.UpdateHitFramesPerSize();
  record = WeaponRecord{};
  return 0;
}
