// "VK7_04.QVC": the first campaign's briefing pages (members 0 and 80, 4-byte
// placeholders between them after the voices), and the stock dialog voices
// (1-4), stored so that they
// stream in place: short spoken-sounding phrases made of gliding vowel-like
// tones over a breath of noise, each with its own pitch and rhythm, encoded
// as constant-bit-rate MP3 at 22050 Hz.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/builder/archive_stage.h"
#include "content/builder/content_builder.h"
#include "content/builder/synth.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/archive/archive_format.h"

namespace content {

namespace {

constexpr uint32_t kRate = 22050;
constexpr uint32_t kBitRate = 48000;

// Voice v: syllables at its own base pitch rising or falling like a phrase.
std::vector<int16_t> Phrase(int v) {
  static const int kSyllables[] = {4, 6, 3, 5};
  static const double kBase[] = {150, 210, 120, 180};
  const int count = kSyllables[v % 4];
  const double syllable = 0.22;
  Track t(kRate, count * syllable + 0.3);
  for (int i = 0; i < count; ++i) {
    const double start = 0.1 + i * syllable;
    const double contour = 1.0 + 0.15 * ((i * (v + 2)) % 3 - 1) - (i == count - 1 ? 0.2 : 0);
    const double hertz = kBase[v % 4] * contour;
    t.Add({.start = start, .length = syllable * 0.85, .hertz = hertz, .endHertz = hertz * 0.92, .level = 0.5,
           .attack = 0.02, .release = 0.06, .wave = Wave::kSaw, .vibrato = 0.3});
    t.Add({.start = start, .length = syllable * 0.85, .hertz = hertz * 2.5, .endHertz = hertz * 2.2, .level = 0.2,
           .attack = 0.02, .release = 0.06, .wave = Wave::kSine});
    t.Add({.start = start, .length = 0.04, .hertz = 3000, .level = 0.08, .attack = 0.002, .release = 0.03,
           .wave = Wave::kNoise});
  }
  return t.Stereo(0.7);
}

}  // namespace

void BuildVoiceArchive(const BuildPaths& paths) {
  ArchiveStage stage(paths.out, kVoiceArchive, ARCHIVE_STORED);
  stage.Add(kBriefingPageMembers[0], "brief0.pag", CampaignBriefingPage(paths, 0));
  int v = 0;
  for (uint32_t member : kStockVoiceMembers) {
    if (stage.MemberCount() != member) throw std::runtime_error("stock voices must follow one another");
    const std::vector<int16_t> samples = Phrase(v++);
    char name[16];
    std::snprintf(name, sizeof name, "voice%02u.mp3", member);
    stage.AddMp3(name, samples, kRate, kBitRate);
  }
  for (uint32_t m = static_cast<uint32_t>(stage.MemberCount()); m < kBriefingPageMembers[1]; ++m)
    stage.Add(m, "v" + std::to_string(m) + ".nul", std::string(4, '\0'));
  stage.Add(kBriefingPageMembers[1], "brief80.pag", CampaignBriefingPage(paths, 1));
  stage.Pack();
}

}  // namespace content
