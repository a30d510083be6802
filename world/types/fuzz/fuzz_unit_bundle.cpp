// Arbitrary bytes as a unit bundle: parsed with and without sounds, written
// again from the parts found (which must give back the bytes they came
// from), and loaded from an archive member into the stores, with sound.
// A refused bundle must leave the type and the stores as they were.
#include <cstring>
#include <span>
#include <string>

#include "world/records/unit_bundle.h"
#include "world/types/fuzz/bundle_fuzz_support.h"
#include "world/types/unit_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bundle_fuzz::SetUpOnce();
  const std::span<const uint8_t> bytes(data, size);
  UnitBundleLayout quiet;
  UnitBundleParse(bytes, false, quiet);
  UnitBundleLayout layout;
  const bool parsed = !UnitBundleParse(bytes, true, layout);

  if (parsed && layout.kind == UnitBundleKind::kFull) {
    UnitBundleParts parts;
    parts.record = layout.record;
    auto part = [&](BundleSpan s) { return std::string(reinterpret_cast<const char*>(data) + s.offset, s.size); };
    parts.palette = part(layout.palette);
    size_t end = layout.palette.offset + layout.palette.size;
    for (int a = 0; a < UNIT_ACTION_COUNT; ++a) {
      for (BundleSpan s : layout.frames[a]) {
        parts.frames[a].push_back(part(s));
        end = s.offset + s.size;
      }
    }
    for (int k = 0; k < UNIT_SOUND_KIND_COUNT; ++k) {
      for (BundleSpan s : layout.sounds[k]) {
        parts.sounds[k].push_back(part(s));
        end = s.offset + s.size;
      }
    }
    std::string again;
    testsupport::FuzzCheck(!UnitBundleWrite(parts, again));
    testsupport::FuzzCheck(again.size() == end && std::memcmp(again.data(), data, end) == 0);
  }

  bundle_fuzz::StoreMember(UNIT_ARCHIVE, data, size);
  const UnitTypeRecord before = gUnitTypes[7];
  const bundle_fuzz::Counts counts = bundle_fuzz::Now();
  const bool loaded = LoadUnitBundle(UNIT_ARCHIVE, 0, 7);
  // A bundle that parses may still not fit the stores; one that loads parsed.
  testsupport::FuzzCheck(!loaded || parsed);
  if (!loaded) {
    testsupport::FuzzCheck(bundle_fuzz::Now() == counts);
    testsupport::FuzzCheck(plat::RecordBytes(gUnitTypes[7]) == plat::RecordBytes(before));
  }
  bundle_fuzz::Clear();
  return 0;
}
