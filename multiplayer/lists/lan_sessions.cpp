/*
 * Decides from a session's description alone whether it gets a row and what can be said of it,
 * asking the host for data only when the earlier checks pass.
 */
#include "multiplayer/lists/lan_sessions.h"

#include <cstring>

#include "w95_lib/net/net_play.h"

namespace {

constexpr uint32_t kRoomSessionMark = 8;

uint32_t MagicWord() {
  uint32_t w;
  std::memcpy(&w, ROOM_MAGIC, 4);
  return w;
}

}  // namespace

bool LanSessionListed(const plat::DPSESSIONDESC2& desc) {
  return desc.dwUser1 == kRoomSessionMark && desc.dwUser4 != 0;
}

LanRows LanRowsFrom(const std::vector<NetSessionNode>& sessions, const plat::GUID& remembered) {
  LanRows out;
  for (const NetSessionNode& node : sessions) {
    if (!LanSessionListed(node.desc)) continue;
    // The index counts kept rows, not sessions: if the first of three is skipped and the third is
    // remembered, the selection is 1. A null identifier selects nothing.
    if (!remembered.IsNull() && node.desc.guidInstance == remembered) out.selected = static_cast<int32_t>(out.rows.size());
    // Rows point into the caller's vector, which must stay unchanged while they are used.
    out.rows.push_back(&node);
  }
  return out;
}

LanInfoRead LanInfoOf(const plat::DPSESSIONDESC2& desc, uint32_t gameVersion, const LanHostDataRead& read) {
  LanInfoRead out;
  if (desc.dwUser2 != MagicWord()) {
    out.state = kLanInfoForeign;
  } else if (desc.dwUser3 != gameVersion) {
    out.state = kLanInfoVersion;
    out.version = desc.dwUser3;
  } else if ((desc.dwFlags & plat::DPSESSION_PASSWORDREQUIRED) != 0) {
    out.state = kLanInfoClosed;
  } else {
    // An empty reader counts as a failed read.
    out.state = read && read(desc, out.map) ? kLanInfoRead : kLanInfoClosed;
  }
  return out;
}

uint32_t LanOpenFlags(uint32_t sessionFlags, bool layerProtocol) {
  return layerProtocol ? sessionFlags | plat::DPSESSION_DIRECTPLAYPROTOCOL : sessionFlags;
}
