// The dialog voice table of the loaded map and the five voice channels.
#include <cstring>
#include <memory>
#include <new>

#include "game/media/map_media.h"
#include "game/media/presentation_random.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/music/music.h"

namespace {

constexpr uint32_t kEntrySize = sizeof(DialogVoiceEntry);
constexpr uint32_t kTableGrowth = 50;
constexpr uint32_t kDataGrowth = 20;
constexpr int kChannelCount = 5;
constexpr char kTableName[] = "DLG_MP3_INFO";

// A channel is free while stream is 0; voice is the table index it plays. The reader lives here
// because an archive voice is streamed through it for as long as it sounds.
struct VoiceChannel {
  HSTREAM stream = 0;
  int32_t voice = -1;
  ArchiveReader reader;
};
VoiceChannel gChannels[kChannelCount];
bool gAllowFiles = false;

// Frees a channel, and does no harm on one that is already free. The stream is closed before its
// archive is released, since it may still be reading from it.
void StopChannel(VoiceChannel& c) {
  if (c.stream != 0) {
    MusicHalt(c.stream);
    MusicClose(c.stream);
    MusicReleaseArchive(c.reader);
  }
  c.stream = 0;
  c.voice = -1;
}

bool InTable(int32_t index) { return index >= 0 && static_cast<size_t>(index) < gMapMedia.voices.size(); }

void SetPath(DialogVoiceEntry& e, std::string_view path) {
  // Clearing the whole field first leaves a terminating zero after the copy, which is cut to one
  // byte less than the field, and keeps old bytes out of the saved table.
  std::memset(e.path, 0, sizeof e.path);
  std::memcpy(e.path, path.data(), std::min<size_t>(path.size(), sizeof e.path - 1));
}

// Appends an entry; false, the table unchanged, when memory runs out.
bool Append(uint32_t kind, std::string_view path, int32_t member) {
  DialogVoiceEntry e{};
  e.kind = kind;
  SetPath(e, path);
  e.member = member;
  try {
    gMapMedia.voices.push_back(e);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// True for the kinds whose sound is stored in the map's container; a stock voice is just a number
// in the shared voice archive.
bool HasData(const DialogVoiceEntry& e) { return e.kind == MEDIA_FILE || e.kind == MEDIA_MEMBER; }

// A channel for a new voice: a free one, then one whose voice has ended,
// then one of the five at random, stopped.
VoiceChannel& TakeChannel() {
  for (VoiceChannel& c : gChannels) {
    if (c.stream == 0) return c;
  }
  for (VoiceChannel& c : gChannels) {
    // A voice that has ended still holds its stream, so its channel has to be stopped before it
    // can be reused.
    if (!MusicStatus(c.stream)) {
      StopChannel(c);
      return c;
    }
  }
  VoiceChannel& c = gChannels[PresentationRandom(kChannelCount)];
  StopChannel(c);
  return c;
}

}  // namespace

// Returns false only when an allocation fails here. A missing, malformed or unreadable table gives
// true and leaves the map without voices.
bool DialogVoiceTableRead(std::string_view path, uint32_t first) {
  DialogVoiceTableFree();
  const uint32_t member = first + MEDIA_VOICE_TABLE_MEMBER;
  ArchiveReader reader;
  if (!reader.LoadEntry(path, member, MEDIA_NAME_ORIGIN)) return true;
  const uint64_t size = reader.Entry().unpackedSize;
  uint8_t countBytes[4];
  if (size < 4 || !reader.Read(countBytes, 4)) return true;
  const uint64_t count = plat::ReadLE<uint32_t>(countBytes);
  // The entry must be exactly the count plus its records: a count of 3 needs 4 + 3 * kEntrySize
  // bytes. The count is bounded before it is multiplied or used to allocate.
  if (count == 0 || count > MEDIA_VOICE_TABLE_LIMIT || count > (size - 4) / kEntrySize ||
      count * kEntrySize + 4 != size) {
    return true;
  }
  // Filled aside and moved in at the end, so a failure on the way leaves an empty table rather
  // than a partial one.
  std::vector<DialogVoiceEntry> entries;
  try {
    entries.resize(count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[count * kEntrySize]);
  if (!bytes) return false;
  if (!reader.Read(bytes.get(), static_cast<uint32_t>(count * kEntrySize))) return true;
  // Every voice with data is a member of this very container, numbered in
  // table order from the member after the table: whatever the entry named
  // when it was written (another machine's file or container) is not here.
  uint32_t next = member + 1;
  for (uint64_t i = 0; i < count; ++i) {
    DialogVoiceEntry e;
    std::memcpy(&e, bytes.get() + i * kEntrySize, kEntrySize);
    // The bytes come straight from the container, so the path is terminated before it is used as a
    // string.
    e.path[MEDIA_PATH_SIZE - 1] = '\0';
    if (HasData(e)) {
      e.kind = MEDIA_MEMBER;
      SetPath(e, path);
      // With the table at member 10, the kinds file, stock, member become member 11, an unchanged
      // stock entry and member 12.
      e.member = static_cast<int32_t>(next++);
    } else if (e.kind != MEDIA_STOCK) {
      // An unknown kind is blanked, not dropped, because voices are addressed by index and those
      // after it would shift.
      e = DialogVoiceEntry{};
    }
    entries[i] = e;
  }
  gMapMedia.voices = std::move(entries);
  return true;
}

// Writes the table to path, then appends the voices' data behind it. storedName is the container
// name put into the entries, for when it differs from path.
bool DialogVoiceTableWrite(std::string_view path, std::string_view storedName) {
  if (storedName.empty()) storedName = path;
  const std::vector<DialogVoiceEntry>& table = gMapMedia.voices;
  const uint32_t count = static_cast<uint32_t>(table.size());
  uint8_t countBytes[4];
  plat::WriteLE<uint32_t>(countBytes, count);
  if (!ArchiveBeginEntry(path, kTableName, kTableGrowth, ARCHIVE_STORED) || !ArchiveWriteEntryData(countBytes, 4)) {
    ArchiveWriterClose();
    return false;
  }
  // A copy is renumbered because the loop that adds the data still needs the original sources from
  // the live table.
  std::vector<DialogVoiceEntry> written = table;
  // Numbers follow the table's own slot and must match the order in which the later loop adds the
  // members; stock voices take no number in either loop.
  uint32_t next = gArchiveWriter.Slot() + 1;
  for (DialogVoiceEntry& e : written) {
    if (HasData(e)) {
      e.kind = MEDIA_MEMBER;
      SetPath(e, storedName);
      e.member = static_cast<int32_t>(next++);
    } else if (e.kind != MEDIA_STOCK) {
      e = DialogVoiceEntry{};
    }
  }
  // An empty table is written as its zero count alone, which the reader takes as no voices.
  if (count != 0 && !ArchiveWriteEntryData(written.data(), count * kEntrySize)) {
    ArchiveWriterClose();
    return false;
  }
  const bool ended = ArchiveEndEntry();
  // Closed before the voices are added, since those calls open the container by path themselves.
  ArchiveWriterClose();
  if (!ended) return false;
  // A failure in this loop returns before gMapMedia is touched, so the loaded map keeps its old
  // sources.
  for (const DialogVoiceEntry& e : table) {
    const std::string source(e.path, strnlen(e.path, sizeof e.path));
    if (e.kind == MEDIA_FILE && !ArchiveAddFile(path, source, ARCHIVE_STORED)) return false;
    if (e.kind == MEDIA_MEMBER &&
        !ArchiveAddFromArchive(path, source, static_cast<uint32_t>(e.member), ARCHIVE_STORED, MEDIA_NAME_ORIGIN)) {
      return false;
    }
  }
  // The map saved over the container its media came from now holds them
  // where the written table says.
  if (!gMapMedia.mapPath.empty() && MbStrICmp(storedName, gMapMedia.mapPath) == 0) {
    gMapMedia.voices = std::move(written);
    const auto stored = [&](MapVideo& v, uint32_t member) {
      // Only a video that came from a loose file is redirected; one of another kind keeps its
      // source.
      if (v.kind == MEDIA_FILE) v = MapVideo{MEDIA_MEMBER, std::string(storedName), static_cast<int32_t>(member)};
    };
    stored(gMapMedia.startVideo, MEDIA_START_VIDEO_MEMBER);
    stored(gMapMedia.endVideo, MEDIA_END_VIDEO_MEMBER);
  }
  return true;
}

void DialogVoiceTableFree() {
  // Voices are stopped first because the channels refer to them by table index.
  DialogVoiceStopAll();
  gMapMedia.voices.clear();
  gMapMedia.voices.shrink_to_fit();
}

bool DialogVoiceAddFile(std::string_view path) { return Append(MEDIA_FILE, path, 0); }
bool DialogVoiceAddStock(int32_t number, std::string_view name) { return Append(MEDIA_STOCK, name, number); }

bool DialogVoiceRemove(int32_t index) {
  if (!InTable(index)) return false;
  gMapMedia.voices.erase(gMapMedia.voices.begin() + index);
  return true;
}

bool DialogVoicePlay(int32_t index) {
  if (!InTable(index)) return false;
  const DialogVoiceEntry e = gMapMedia.voices[static_cast<size_t>(index)];
  // Loose files play only after DialogVoiceAllowFiles(true); the flag starts out false.
  const bool playable = e.kind == MEDIA_MEMBER || e.kind == MEDIA_STOCK || (e.kind == MEDIA_FILE && gAllowFiles);
  if (!playable) return false;
  // Taken before opening because the archive kinds open through the channel's own reader. A failed
  // open may therefore already have ended an older voice.
  VoiceChannel& c = TakeChannel();
  const std::string path(e.path, strnlen(e.path, sizeof e.path));
  HSTREAM stream = 0;
  bool opened = false;
  if (e.kind == MEDIA_FILE) opened = MusicOpenFile(path, &stream);
  else if (e.kind == MEDIA_MEMBER) opened = MusicOpenArchiveEntry(c.reader, path, static_cast<uint32_t>(e.member), &stream);
  else opened = MusicOpenArchiveEntry(c.reader, MEDIA_STOCK_VOICE_ARCHIVE, static_cast<uint32_t>(e.member), &stream);
  if (!opened) {
    // The channel's stream is still 0, so releasing the reader is enough to leave it free.
    MusicReleaseArchive(c.reader);
    return false;
  }
  c.stream = stream;
  c.voice = index;
  MusicStart(stream, 1);
  return true;
}

// The same voice may sound on several channels, and they are all stopped. True means the index is
// valid, even if nothing was playing.
bool DialogVoiceStop(int32_t index) {
  if (!InTable(index)) return false;
  for (VoiceChannel& c : gChannels) {
    if (c.voice == index) StopChannel(c);
  }
  return true;
}

bool DialogVoiceIsPlaying(int32_t index) {
  if (!InTable(index)) return false;
  for (const VoiceChannel& c : gChannels) {
    // The index alone is not enough: a finished voice keeps its channel until it is stopped or
    // reused, so the stream's status is asked too.
    if (c.voice == index && c.stream != 0 && MusicStatus(c.stream)) return true;
  }
  return false;
}

void DialogVoiceStopAll() {
  for (VoiceChannel& c : gChannels) StopChannel(c);
}

// Applies to later plays; a file voice already sounding goes on.
void DialogVoiceAllowFiles(bool allow) { gAllowFiles = allow; }
