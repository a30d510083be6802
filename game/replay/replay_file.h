// The replay file: a copy of the map the game started from with one more
// member, "Replay" (the header below, then every executed command record with
// the tick it ran at in its length word, ending with the local player's leave
// record), and beside it an optional view track ".vpo" of the view's moves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/commands/command_record.h"
#include "game/session/room_settings.h"
#include "platform/fs/names.h"
#include "platform/records/packed.h"

inline constexpr char REPLAY_TITLE[] = "Vorn7 Replay File.";
inline constexpr char REPLAY_VIEW_TITLE[] = "Vorn7 Replay Vpos File.";
inline constexpr char REPLAY_MEMBER_NAME[] = "Replay";
inline constexpr uint32_t REPLAY_NAME_SIZE = 32;
inline constexpr uint32_t REPLAY_PLAYERS = 8;

struct FEN_PACKED ReplayHeader {
  char title[19];
  uint32_t zero;
  uint32_t version;  // the recording program's game version
  uint32_t mode;     // 0 alone (stage or loaded game), 1 network game, 2 local game of the room
  uint8_t zero31[32];
  char date[16];     // "MM/dd yyyy"
  char time[16];     // "HH:mm:ss"
  uint32_t localPlayer;
  uint8_t room[ROOM_SETTINGS_SIZE];  // the room settings at the start
  char names[REPLAY_PLAYERS][REPLAY_NAME_SIZE];  // filled when the replay is saved
};
FEN_RECORD_SIZE(ReplayHeader, 8447);
FEN_RECORD_OFFSET(ReplayHeader, zero, 19);
FEN_RECORD_OFFSET(ReplayHeader, version, 23);
FEN_RECORD_OFFSET(ReplayHeader, mode, 27);
FEN_RECORD_OFFSET(ReplayHeader, zero31, 31);
FEN_RECORD_OFFSET(ReplayHeader, date, 63);
FEN_RECORD_OFFSET(ReplayHeader, time, 79);
FEN_RECORD_OFFSET(ReplayHeader, localPlayer, 95);
FEN_RECORD_OFFSET(ReplayHeader, room, 99);
FEN_RECORD_OFFSET(ReplayHeader, names, 8191);
inline constexpr uint32_t REPLAY_HEADER_SIZE = sizeof(ReplayHeader);

struct FEN_PACKED ReplayViewHeader {
  char title[24];
  uint32_t one;  // 1
  uint8_t zero[36];
};
FEN_RECORD_SIZE(ReplayViewHeader, 64);
FEN_RECORD_OFFSET(ReplayViewHeader, one, 24);

struct FEN_PACKED ReplayViewRecord {
  uint32_t tick;
  uint16_t x;  // the low 16 bits of the view position in map pixels
  uint16_t y;
};
FEN_RECORD_SIZE(ReplayViewRecord, 8);

ReplayHeader ReplayHeaderFrom(const uint8_t* bytes);
RoomSettings ReplayRoom(const ReplayHeader& header);
ReplayViewHeader ReplayViewHeaderMake();
bool ReplayViewTitleMatches(const ReplayViewHeader& header);

// What the Replay list shows of a file.
enum ReplayStatus : int32_t {
  REPLAY_NONE = 0,          // nothing chosen
  REPLAY_VALID = 1,
  REPLAY_UNREADABLE = 2,    // the file or its replay member cannot be read
  REPLAY_NOT_A_REPLAY = 3,  // member too short, another title, or records that do not fit
  REPLAY_OTHER_VERSION = 4,
};

// A replay loaded for playback: the header and the records after it.
struct LoadedReplay {
  std::string path;  // the ".ply" file, as the game names it
  plat::fs::Origin origin = plat::fs::Origin::kOutside;
  ReplayHeader header{};
  std::vector<CommandRecord> records;
  uint32_t totalTicks = 0;  // the tick of the last record
};

// The largest replay member read: a game of many hours at a generous rate of
// records. Anything larger is refused rather than allocated.
inline constexpr uint32_t REPLAY_MEMBER_LIMIT = 256u << 20;

// Reads the last member of `path` (a replay names where it came from with
// `origin`) and judges it: header only (`records` null) for the list's
// status, or the whole member into `out`. `version` is this program's.
// A member must be the header and whole records; the reason of a refusal
// goes to `reason` (UTF-8).
ReplayStatus ReplayRead(std::string_view path, plat::fs::Origin origin, uint32_t version, LoadedReplay* out,
                        bool records, std::string* reason = nullptr);
