// Arbitrary bytes as a weapon and as a magic bundle: parsed, written again
// from the parts found (which must give back the bytes they came from), and
// loaded from an archive member into the stores, with sound. A refused
// bundle must leave the stores as they were.
#include <cstring>
#include <span>
#include <string>

#include "world/records/weapon_bundle.h"
#include "world/types/fuzz/bundle_fuzz_support.h"
#include "world/types/weapon_tables.h"

namespace {

void RoundTrip(const uint8_t* data, size_t size, WeaponBundleKind kind, const WeaponBundleLayout& layout) {
  WeaponBundleParts parts;
  parts.record = layout.record;
  auto part = [&](BundleSpan s) { return std::string(reinterpret_cast<const char*>(data) + s.offset, s.size); };
  size_t end = sizeof(WeaponRecord);
  if (layout.hasPalette) {
    parts.palette = part(layout.palette);
    end = layout.palette.offset + layout.palette.size;
  }
  for (BundleSpan s : layout.frames) {
    parts.frames.push_back(part(s));
    end = s.offset + s.size;
  }
  for (BundleSpan s : layout.sounds) {
    parts.sounds.push_back(part(s));
    end = s.offset + s.size;
  }
  std::string again;
  testsupport::FuzzCheck(!WeaponBundleWrite(parts, kind, again));
  testsupport::FuzzCheck(again.size() == end && end <= size && std::memcmp(again.data(), data, end) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bundle_fuzz::SetUpOnce();
  const std::span<const uint8_t> bytes(data, size);
  for (WeaponBundleKind kind : {WeaponBundleKind::kWeapon, WeaponBundleKind::kMagic}) {
    WeaponBundleLayout layout;
    const bool parsed = !WeaponBundleParse(bytes, kind, true, layout);
    if (parsed && !layout.empty) RoundTrip(data, size, kind, layout);

    bundle_fuzz::StoreMember(kind == WeaponBundleKind::kMagic ? MAGIC_ARCHIVE : WEAPON_ARCHIVE, data, size);
    const bundle_fuzz::Counts counts = bundle_fuzz::Now();
    const bool loaded = kind == WeaponBundleKind::kMagic ? LoadMagicBundle(MAGIC_ARCHIVE, 0, 3)
                                                         : LoadWeaponBundle(WEAPON_ARCHIVE, 0, 3);
    // A bundle that parses may still not fit the stores; one that loads parsed.
    testsupport::FuzzCheck(!loaded || parsed);
    if (!loaded) testsupport::FuzzCheck(bundle_fuzz::Now() == counts);
    bundle_fuzz::Clear();
  }
  return 0;
}
