// Untrusted session descriptions as the local network lists them and the
// 732-byte host data behind them, judged and listed as the local-network
// game list does. The panel's state is one of its five.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "multiplayer/lists/game_list.h"
#include "multiplayer/lists/lan_sessions.h"
#include "w95_lib/net/net_play.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kDesc = 48;  // the description's words, without its pointers
  std::vector<NetSessionNode> sessions;
  size_t at = 0;
  while (at + kDesc <= size && sessions.size() < 16) {
    NetSessionNode n;
    uint32_t words[12];
    std::memcpy(words, data + at, sizeof words);
    n.desc.dwFlags = words[0];
    // The instance's 16 bytes as they stand, converted whole: the GUID's
    // members have initialisers, so it is assigned rather than written over.
    std::array<uint32_t, 4> guid;
    std::copy_n(words + 1, guid.size(), guid.begin());
    n.desc.guidInstance = std::bit_cast<plat::GUID>(guid);
    n.desc.dwUser1 = words[5];
    n.desc.dwUser2 = words[6];
    n.desc.dwUser3 = words[7];
    n.desc.dwUser4 = words[8];
    n.name.assign(reinterpret_cast<const char*>(data + at + 36), 12);
    sessions.push_back(n);
    at += kDesc;
  }
  const std::vector<uint8_t> hostData(data + at, data + size);
  plat::GUID remembered;
  if (!sessions.empty()) remembered = sessions.back().desc.guidInstance;
  const LanRows rows = LanRowsFrom(sessions, remembered);
  if (rows.selected >= static_cast<int32_t>(rows.rows.size())) std::abort();
  for (const NetSessionNode* node : rows.rows) {
    if (!LanSessionListed(node->desc)) std::abort();
    const LanInfoRead info = LanInfoOf(node->desc, 0x01020003, [&](const plat::DPSESSIONDESC2&, MapInfo& map) {
      if (hostData.size() != sizeof map) return false;
      std::memcpy(&map, hostData.data(), sizeof map);
      return true;
    });
    if (info.state > kLanInfoVersion) std::abort();
    (void)ListFieldText(info.map.head.title);
    (void)ListFieldText(info.map.hostName);
  }
  return 0;
}
