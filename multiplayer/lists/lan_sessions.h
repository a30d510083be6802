// The local-network game list without its window: which listed sessions are
// this game's rooms, the rows a listing pass shows with the selection kept by
// the session's instance identifier, and what the "Game infos" panel can say
// of a chosen session.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/netplay/direct_play.h"
#include "multiplayer/room/room_records.h"

struct NetSessionNode;

// Info states of the panel.
enum LanInfo : uint32_t {
  kLanInfoNone = 0,       // nothing chosen
  kLanInfoRead = 1,       // the host's map description was read
  kLanInfoClosed = 2,     // a password, or the description could not be read
  kLanInfoForeign = 3,    // not one of this game's sessions
  kLanInfoVersion = 4,    // a game of another version
};

// A session of this game's rooms: user word 1 is 8 and the host's player id
// (user word 4) is not 0.
bool LanSessionListed(const plat::DPSESSIONDESC2& desc);

// One listing pass: the rows, in the order listed, and the row of the
// session with `remembered` as its instance identifier (-1 when gone).
struct LanRows {
  std::vector<const NetSessionNode*> rows;
  int32_t selected = -1;
};
LanRows LanRowsFrom(const std::vector<NetSessionNode>& sessions, const plat::GUID& remembered);

// The host's data as the panel reads it: opens the session, asks the host
// player's data into `out` (exactly 732 bytes) and closes it again; false
// when any step fails.
using LanHostDataRead = std::function<bool(const plat::DPSESSIONDESC2& desc, MapInfo& out)>;

struct LanInfoRead {
  uint32_t state = kLanInfoNone;
  uint32_t version = 0;  // the other version (state 4)
  MapInfo map{};         // state 1
};
// Judges a chosen session: magic, version, password, then its host's data.
LanInfoRead LanInfoOf(const plat::DPSESSIONDESC2& desc, uint32_t gameVersion, const LanHostDataRead& read);

// The session flags the panel's open adds: the session service's own
// protocol when the layer uses it.
uint32_t LanOpenFlags(uint32_t sessionFlags, bool layerProtocol);
