// Arbitrary bytes as a map from outside, its media read: every video reads as
// none, a stock number or a member of this container, the voice table as
// empty or as entries that name nothing but this container's members after
// the table and the voice archive; playing every voice must stay safe.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/media/map_media.h"
#include "testsupport/fuzz_folder.h"
#include "w95_lib/services/game_folder.h"

namespace {

constexpr char kMap[] = "fuzz.qvk";

void CheckVideo(const MapVideo& v, uint32_t member) {
  testsupport::FuzzCheck(v.kind == MEDIA_NONE || v.kind == MEDIA_MEMBER || v.kind == MEDIA_STOCK);
  if (v.kind == MEDIA_MEMBER) testsupport::FuzzCheck(v.path == kMap && v.member == static_cast<int32_t>(member));
  if (v.kind == MEDIA_STOCK) testsupport::FuzzCheck(v.path == MEDIA_STOCK_VIDEO_ARCHIVE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SetGameFolder(testsupport::FuzzFolder());
    return true;
  }();
  (void)ready;
  testsupport::FuzzWriteFile(testsupport::FuzzFolder() / kMap, testsupport::FuzzBytes(data, size));
  MapMediaReset();
  testsupport::FuzzCheck(MapMediaReadStartVideo(kMap));
  testsupport::FuzzCheck(MapMediaReadEndVideo(kMap));
  testsupport::FuzzCheck(DialogVoiceTableRead(kMap));
  MapMediaSetMapPath(kMap);
  CheckVideo(gMapMedia.startVideo, MEDIA_START_VIDEO_MEMBER);
  CheckVideo(gMapMedia.endVideo, MEDIA_END_VIDEO_MEMBER);
  testsupport::FuzzCheck(gMapMedia.voices.size() <= MEDIA_VOICE_TABLE_LIMIT);
  int32_t next = MEDIA_VOICE_TABLE_MEMBER + 1;
  for (const DialogVoiceEntry& e : gMapMedia.voices) {
    testsupport::FuzzCheck(e.kind == MEDIA_NONE || e.kind == MEDIA_MEMBER || e.kind == MEDIA_STOCK);
    testsupport::FuzzCheck(memchr(e.path, 0, sizeof e.path) != nullptr);
    if (e.kind == MEDIA_MEMBER) testsupport::FuzzCheck(std::strcmp(e.path, kMap) == 0 && e.member == next++);
  }
  for (int32_t i = -1; i <= static_cast<int32_t>(gMapMedia.voices.size()); ++i) {
    testsupport::FuzzCheck(!DialogVoicePlay(i));  // no stream device: nothing plays
    DialogVoiceIsPlaying(i);
  }
  MapMediaReset();
  return 0;
}
