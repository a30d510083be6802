// Untrusted replies to the login, guild mark lists and marks above all: the
// guilds asked for and stored stay within 0-149, and every picture lies
// inside the packet it came in.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/windows/login_session.h"

namespace {

// Aborts instead of using assert, so a broken rule stops the fuzzer in builds with NDEBUG too.
void Check(bool ok) {
  if (!ok) std::abort();
}

struct FuzzView : LoginView {
  void Send(std::string packet) override {
    const LobbyPacketView v({reinterpret_cast<const uint8_t*>(packet.data()), packet.size()});
    // The guild is a signed number at offset 13: -1 is what the session sends when it wants no
    // mark, and 0 up to kLobbyGuildCount - 1 names a guild.
    if (v.type() == kLobbyGuildMarkAsk) Check(v.I32(13) >= -1 && v.I32(13) < static_cast<int32_t>(kLobbyGuildCount));
  }
  // Any result but kLoginBoxCancelled (2) lets an update order go on to RunUpdate.
  int ShowBox(uint32_t, const uint8_t*, LoginBoxButtons, std::string_view) override { return 1; }
  void ShowServerText(std::string_view) override {}
  void EndBox(int) override {}
  void SetNotice(std::string_view n) override { Check(n.size() <= kLoginNoticeMax); }
  void LoggedIn(std::string_view) override {}
  void Back() override {}
  void CloseConnection() override {}
  bool StartUpdate(std::string_view) override { return false; }
  void RunUpdate(std::string_view) override {}
  void SetAvatar(std::span<const uint8_t> r) override { Check(r.size() == kLoginAvatarBytes); }
  bool GuildMarkLoaded(uint32_t g) override { return marks.count(g) != 0; }
  uint32_t GuildMarkValue(uint32_t g) override { return marks[g]; }
  void GuildMarkFree(uint32_t g) override { marks.erase(g); }
  void GuildMarkStore(uint32_t g, uint32_t value, std::span<const uint8_t> bmp) override {
    Check(g < kLobbyGuildCount);
    // Compares addresses with the packet the loop below sets before it calls session.Packet; a
    // picture copied elsewhere would fail too.
    Check(bmp.data() >= packet.data() && bmp.data() + bmp.size() <= packet.data() + packet.size());
    // An odd size counts as loaded: the 3 bytes "BMx" load, the 2 bytes "BM" do not.
    if (bmp.size() % 2) marks[g] = value;   // some pictures do not load
  }
  std::map<uint32_t, uint32_t> marks;
  std::span<const uint8_t> packet;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzView view;
  // One session takes the whole input, so a mark list can prepare the ground for the marks after
  // it.
  LoginSession session(view, 1);
  std::span<const uint8_t> rest(data, size);
  while (!rest.empty()) {
    const LobbyCut cut = LobbyCutReceived(rest);
    if (cut.status != LobbyCut::kPacket) break;
    view.packet = rest.first(cut.size);
    session.Packet(view.packet);
    rest = rest.subspan(cut.size);
  }
  return 0;
}
