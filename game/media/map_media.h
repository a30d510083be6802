// The media a map carries: a start video shown before play, an end video
// shown after a won stage, and the table of dialog voices its triggers play.
// Each medium is a file on disk, a member stored in a container, or a stock
// item of the game's own archives. This module keeps the media of the map
// last loaded, reads them from and writes them into the container's members
// 27 (start video), 28 (end video), 29 (the voice table) and the voice data
// members after it, plays the videos and runs five voice channels. The game
// and the map editor share it. Game thread (the editor's interface thread).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/names.h"
#include "platform/records/packed.h"
#include "platform/records/table_entries.h"

enum MediaKind : uint32_t {
  MEDIA_NONE = 0,
  MEDIA_FILE = 1,    // a file on disk: path
  MEDIA_MEMBER = 2,  // a member of a container: container path and member
  MEDIA_STOCK = 3,   // a stock item: the stock archive and a member of it
};

inline constexpr uint32_t MEDIA_PATH_SIZE = 260;
inline constexpr uint32_t MEDIA_START_VIDEO_MEMBER = 27;
inline constexpr uint32_t MEDIA_END_VIDEO_MEMBER = 28;
inline constexpr uint32_t MEDIA_VOICE_TABLE_MEMBER = 29;
inline constexpr char MEDIA_STOCK_VIDEO_ARCHIVE[] = "VK7_08.QVC";
inline constexpr char MEDIA_STOCK_VOICE_ARCHIVE[] = "VK7_04.QVC";

// Names read from a map's container never reach outside the game folder.
inline constexpr plat::fs::Origin MEDIA_NAME_ORIGIN = plat::fs::Origin::kOutside;

// Stored voice tables hold at most this many entries.
inline constexpr uint32_t MEDIA_VOICE_TABLE_LIMIT = 4096;

struct MapVideo {
  uint32_t kind = MEDIA_NONE;
  std::string path;
  int32_t member = 0;
};

// One entry of the stored voice table.
struct FEN_PACKED DialogVoiceEntry {
  uint32_t kind;
  char path[MEDIA_PATH_SIZE];  // file, container, or a stock voice's display name
  int32_t member;              // in the container, or in the voice archive
};
FEN_RECORD_SIZE(DialogVoiceEntry, 268);
FEN_RECORD_OFFSET(DialogVoiceEntry, path, 4);
FEN_RECORD_OFFSET(DialogVoiceEntry, member, 264);

struct MapMediaState {
  std::string mapPath;  // the container the media were read from
  MapVideo startVideo, endVideo;
  std::vector<DialogVoiceEntry> voices;
};
extern MapMediaState gMapMedia;

// The calls the module makes of the game around it, each only when set.
struct MapMediaCalls {
  // The campaign stage number in play (the end video of stage 7 pauses the
  // music while it plays; unset: no stage).
  int32_t (*stageNumber)() = nullptr;
};
TABLE_ENTRIES(MapMediaCalls, stageNumber)
extern MapMediaCalls gMapMediaCalls;

// Forgets the map's path and media; stops every voice.
void MapMediaReset();
void MapMediaSetMapPath(std::string_view path);

// Read member 27 or 28 of the container (its members counted from `first`).
// A missing member or one below 4 bytes is no video, exactly 4 bytes the
// number of a stock video, anything larger a video stored at that member.
// Always true.
bool MapMediaReadStartVideo(std::string_view path, uint32_t first = 0);
bool MapMediaReadEndVideo(std::string_view path, uint32_t first = 0);
// Append member 27 or 28 to the container being written: one zero byte for
// none (and for a kind this program does not know), the stock number, the
// file whole, or the source member copied. True when the add succeeded.
bool MapMediaWriteStartVideo(std::string_view path);
bool MapMediaWriteEndVideo(std::string_view path);

// Before `path` is rewritten: when the media were read from it, copies every
// medium stored inside it to a file of the private temporary folder and
// makes it a file medium. False when a copy cannot be made.
bool MapMediaExtractToTemp(std::string_view path);

// Play a video centred with the cursor hidden; nothing for none.
void MapMediaPlayStartVideo();
void MapMediaPlayEndVideo();

// Reads member 29 and names every stored voice (file or member) as a member
// of this container, counted in table order from the member after the table.
// A missing or malformed table is empty; false only when memory runs out.
bool DialogVoiceTableRead(std::string_view path, uint32_t first = 0);
// Appends the table and the voices' data members. Every voice with data is
// written as a member of the container that will be known as `storedName`
// (the path itself when empty), numbered in table order.
bool DialogVoiceTableWrite(std::string_view path, std::string_view storedName = {});
void DialogVoiceTableFree();
bool DialogVoiceAddFile(std::string_view path);
bool DialogVoiceAddStock(int32_t number, std::string_view name);
bool DialogVoiceRemove(int32_t index);

// The voice channels. Play takes a free channel (one whose voice ended
// counts as free), else one of the five at random; false when the index is
// outside the table, the entry holds nothing playable or the stream cannot
// open. File voices play only where the editor allows them.
bool DialogVoicePlay(int32_t index);
bool DialogVoiceStop(int32_t index);
bool DialogVoiceIsPlaying(int32_t index);
void DialogVoiceStopAll();
// The map editor previews file voices; the game never plays them.
void DialogVoiceAllowFiles(bool allow);

// The stream device for the map editor, which has no music controller.
bool MediaAudioOpen();
void MediaAudioClose();

// Compares two multibyte strings with ASCII letters folded; 0 when equal.
int MbStrICmp(std::string_view a, std::string_view b);
