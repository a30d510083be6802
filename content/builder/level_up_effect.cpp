// Magic kind 45, the level-up effect the game starts on a unit that gained a
// level: a ring of golden sparks that widens and rises over six frames while
// the effect follows its unit, and a rising chime as it starts.
#include <cmath>
#include <string>

#include "content/builder/canvas.h"
#include "content/builder/content_builder.h"
#include "content/builder/record_sources.h"

namespace content {

std::string LevelUpEffectBundle(const BuildPaths& paths) {
  constexpr int kFrames = 6;
  WeaponBundleParts effect;
  effect.record = WeaponSource(paths, "magic_45.txt");
  effect.palette = PaletteFileEncode(RecordPalette());
  for (int k = 0; k < kFrames; ++k) {
    Canvas c(40, 48);
    const int radius = 6 + k * 2;
    const int rise = 30 - k * 4;
    for (int s = 0; s < 8; ++s) {
      const double a = (s * 45 + k * 15) * M_PI / 180;
      c.FillCircle(20 + static_cast<int>(std::lround(std::cos(a) * radius)),
                   rise + static_cast<int>(std::lround(std::sin(a) * radius / 2)), k < 4 ? 2 : 1,
                   RecordHue(1, 39 - k * 4));
    }
    effect.frames.push_back(CentredSprite(c));
    effect.record.hitOrder[k] = k;
  }
  effect.record.hitSpriteCount = kFrames;
  effect.record.hitSpritesPerSize = kFrames;
  effect.record.hitFrames = kFrames;
  effect.sounds = {ToneWave(79, 0.18, Wave::kSine)};
  return WeaponBundleBytes(effect, WeaponBundleKind::kMagic);
}

}  // namespace content
