/*
 * Keeps the loaded map's videos and the path they came from in one global state, which the readers
 * fill, the writers and players use and MapMediaReset empties. A medium is a kind, a path and a
 * member number, and the kind decides how the other two are used. Before the source container is
 * overwritten MapMediaExtractToTemp has to run, because the writers copy a stored video out of the
 * container its path names.
 */
#include "game/media/map_media.h"

#include <cstring>

#include "game/media/media_temp.h"
#include "game/media/music_control.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/display/display.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/movie/movie_player.h"
#include "w95_lib/music/music.h"

MapMediaState gMapMedia;
MapMediaCalls gMapMediaCalls;

namespace {

constexpr char kStartKey[] = "BRIFBIK_SRT";
constexpr char kEndKey[] = "BRIFBIK_END";
constexpr uint32_t kVideoGrowth = 20;
constexpr int32_t kMusicPausingStage = 7;

// Clears the video first, so the early returns leave it as none. The entry's size alone picks the
// kind: the one byte WriteVideo stores for none is too short, and from 5 bytes up the data stays
// unread and only its place is remembered.
bool ReadVideo(MapVideo& video, std::string_view path, uint32_t member) {
  video = MapVideo{};
  ArchiveReader reader;
  uint32_t stored = 0, size = 0;
  if (!reader.EntrySizes(path, member, &stored, &size, MEDIA_NAME_ORIGIN) || size < 4) return true;
  if (size == 4) {
    uint8_t number[4];
    if (!reader.ReadEntry(path, member, number, MEDIA_NAME_ORIGIN)) return true;
    video.kind = MEDIA_STOCK;
    video.path = MEDIA_STOCK_VIDEO_ARCHIVE;
    // The bytes 05 00 00 00 give stock member 5. A value above 2147483647 turns negative here, and
    // the casts in WriteVideo and PlayVideo restore the same 32 bits.
    video.member = static_cast<int32_t>(plat::ReadLE<uint32_t>(number));
    return true;
  }
  video.kind = MEDIA_MEMBER;
  video.path = std::string(path);
  video.member = static_cast<int32_t>(member);
  return true;
}

// Readers find members by position, not by key, so the start video has to be appended before the
// end video.
bool WriteVideo(const MapVideo& video, std::string_view path, const char* key) {
  switch (video.kind) {
    case MEDIA_FILE: return ArchiveAddFile(path, video.path, ARCHIVE_STORED);
    case MEDIA_MEMBER:
      return ArchiveAddFromArchive(path, video.path, static_cast<uint32_t>(video.member), ARCHIVE_STORED, MEDIA_NAME_ORIGIN);
    case MEDIA_STOCK: {
      uint8_t number[4];
      plat::WriteLE<uint32_t>(number, static_cast<uint32_t>(video.member));
      return ArchiveAddEntry(path, key, number, 4, kVideoGrowth, ARCHIVE_STORED);
    }
    default: {
      // None, and any kind this program does not know: the one-byte form, so
      // the members after it keep their places.
      const uint8_t none = 0;
      return ArchiveAddEntry(path, key, &none, 1, kVideoGrowth, ARCHIVE_STORED);
    }
  }
}

void PlayVideo(const MapVideo& video) {
  // Returns before the cursor and screen are touched, so none or an unknown kind changes nothing.
  if (video.kind != MEDIA_FILE && video.kind != MEDIA_MEMBER && video.kind != MEDIA_STOCK) return;
  CursorHide();
  DisplayClear();
  if (video.kind == MEDIA_FILE) {
    // The player's arguments carry no name, so the source is handed over in gAppContext and must
    // be set before the call.
    gAppContext.movieFileName = video.path;
    VideoPlayFile(-1, -1);
  } else {
    gAppContext.movieArchivePath = video.path;
    gAppContext.movieArchiveMember = static_cast<uint32_t>(video.member);
    VideoPlayArchiveEntry(-1, -1);
  }
  DisplayClear();
  CursorShow();
}

// Copies the member a medium names out to a new temporary file and makes
// the medium that file.
bool ExtractToFile(uint32_t& kind, std::string& path, int32_t& member) {
  const std::optional<std::string> name = MediaTempFileCreate();
  if (!name || !ArchiveExtractEntry(path, static_cast<uint32_t>(member), *name, MEDIA_NAME_ORIGIN)) return false;
  // The medium changes only after the copy succeeded; on failure it still names its container and
  // member.
  kind = MEDIA_FILE;
  path = *name;
  member = 0;
  return true;
}

}  // namespace

void MapMediaReset() {
  gMapMedia.mapPath.clear();
  gMapMedia.startVideo = MapVideo{};
  gMapMedia.endVideo = MapVideo{};
  DialogVoiceTableFree();
}

// Keeps at most 259 characters, so a path of 300 loses its last 41.
void MapMediaSetMapPath(std::string_view path) { gMapMedia.mapPath = path.substr(0, MEDIA_PATH_SIZE - 1); }

bool MapMediaReadStartVideo(std::string_view path, uint32_t first) {
  return ReadVideo(gMapMedia.startVideo, path, first + MEDIA_START_VIDEO_MEMBER);
}
bool MapMediaReadEndVideo(std::string_view path, uint32_t first) {
  return ReadVideo(gMapMedia.endVideo, path, first + MEDIA_END_VIDEO_MEMBER);
}

bool MapMediaWriteStartVideo(std::string_view path) { return WriteVideo(gMapMedia.startVideo, path, kStartKey); }
bool MapMediaWriteEndVideo(std::string_view path) { return WriteVideo(gMapMedia.endVideo, path, kEndKey); }

// A failure can return midway. Media already copied out are file media by then, so a second call
// skips them and goes on with the rest.
bool MapMediaExtractToTemp(std::string_view path) {
  if (MbStrICmp(path, gMapMedia.mapPath) != 0) return true;
  for (MapVideo* v : {&gMapMedia.startVideo, &gMapMedia.endVideo}) {
    if (v->kind == MEDIA_MEMBER && !ExtractToFile(v->kind, v->path, v->member)) return false;
  }
  for (DialogVoiceEntry& e : gMapMedia.voices) {
    if (e.kind != MEDIA_MEMBER) continue;
    // ExtractToFile replaces a std::string while the entry holds a fixed array, so the fields pass
    // through locals and the entry changes only once the new path is known to fit.
    uint32_t kind = e.kind;
    std::string entryPath(e.path, strnlen(e.path, sizeof e.path));
    int32_t member = e.member;
    if (!ExtractToFile(kind, entryPath, member) || entryPath.size() >= MEDIA_PATH_SIZE) return false;
    e.kind = kind;
    // Clears the whole field, so no tail of a longer old path remains and the new one ends with a
    // zero.
    std::memset(e.path, 0, sizeof e.path);
    std::memcpy(e.path, entryPath.data(), entryPath.size());
    e.member = member;
  }
  return true;
}

void MapMediaPlayStartVideo() { PlayVideo(gMapMedia.startVideo); }

void MapMediaPlayEndVideo() {
  // Decided once before the video, so the resume afterwards matches the pause.
  const bool pause = gMapMediaCalls.stageNumber && gMapMediaCalls.stageNumber() == kMusicPausingStage;
  if (pause) MusicPauseTrack();
  PlayVideo(gMapMedia.endVideo);
  if (pause) MusicResumeTrack();
}

bool MediaAudioOpen() { return MusicInit(".", 44100, 16, 2); }
void MediaAudioClose() { MusicShutdown(); }

int MbStrICmp(std::string_view a, std::string_view b) {
  const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = fold(static_cast<unsigned char>(a[i])), cb = fold(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
    // A lead byte of a double-byte character takes its trail byte unfolded.
    if (static_cast<unsigned char>(a[i]) >= 0x81 && i + 1 < n) {
      // A trail byte can have the value of an ASCII letter: 83 41 and 83 61 are different
      // characters, which folding would make equal.
      ++i;
      if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    }
  }
  // With a common prefix the shorter string sorts first: "abc" against "ABCD" gives -1.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}
