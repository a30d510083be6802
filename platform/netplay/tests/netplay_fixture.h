// Peers of the session service on loopback for one test: objects in this
// process, discovery by unicast to the host's discovery port.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/netplay/direct_play.h"

namespace netplaytest {

// Host opens its session under this GUID and List filters by it, so the two have to stay equal for
// Find to see the session.
constexpr plat::GUID kApplication = {0x0DF05AB7, 0x2DDC, 0x4D8F, {0x82, 0xF1, 0x5A, 0x91, 0xF9, 0x19, 0xE7, 0xD6}};

// The settings with the password's verifier at the library's least costs:
// the same derivation, quick enough for many joins per test.
inline plat::NetplaySettings QuickPasswords(plat::NetplaySettings s) {
  s.passwordPasses = 1;
  s.passwordMemoryKiB = 64;
  return s;
}

// Quick passwords for the lifetime of one test, the settings restored after it.
class QuickPasswordSettings {
 public:
  // saved_ is filled before the body runs, so the whole settings struct is kept, not only the two
  // costs. Whatever a test changes later is undone too.
  QuickPasswordSettings() : saved_(plat::GetNetplaySettings()) { plat::SetNetplaySettings(QuickPasswords(saved_)); }
  ~QuickPasswordSettings() { plat::SetNetplaySettings(saved_); }
  QuickPasswordSettings(const QuickPasswordSettings&) = delete;
  QuickPasswordSettings& operator=(const QuickPasswordSettings&) = delete;

 private:
  plat::NetplaySettings saved_;
};

// Polls every 5 ms. `done` runs before the clock is checked, so it is tried at least once, and
// once more after the last sleep. It may have side effects, and a slow call can overrun `ms`.
inline bool Eventually(const std::function<bool()>& done, int ms = 5000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

struct Received {
  plat::DPID from;
  std::vector<uint8_t> bytes;
  // The first four bytes, or 0 for a shorter message. A text also gives a number here ("to the
  // host" reads as 0x74206F74 on a little-endian machine), so callers check that `from` is 0 as
  // well.
  uint32_t type() const {
    uint32_t t = 0;
    if (bytes.size() >= 4) std::memcpy(&t, bytes.data(), 4);
    return t;
  }
  // The player id at bytes 8 to 11 of a system message; with fewer than 12 bytes it is 0.
  plat::DPID systemPlayer() const {
    plat::DPID id = 0;
    if (bytes.size() >= 12) std::memcpy(&id, bytes.data() + 8, 4);
    return id;
  }
};

// One participant. A host calls Host; a joiner is built with the host's discovery port, then calls
// Find, Join and Create. Messages stay in the object's queue until Drain moves them to inbox,
// which the Await methods search.
struct Peer {
  explicit Peer(uint16_t discoveryPort = 0) {
    EXPECT_EQ(plat::DirectPlay::Create(&dp), plat::DP_OK);
    auto address = plat::MakeConnectionAddress(plat::DPSPGUID_IPX, "127.0.0.1", discoveryPort);
    EXPECT_EQ(dp->InitializeConnection(address.data(), static_cast<uint32_t>(address.size())), plat::DP_OK);
  }

  // Opens the session and then creates the host's player, so DP_OK means a session with one player
  // in it. If Open fails, no player is created and id stays 0. A null password leaves the password
  // flag off.
  plat::HRESULT Host(const char* name, const char* password, uint32_t maxPlayers, const std::string& data) {
    plat::DPSESSIONDESC2 desc;
    desc.dwFlags = plat::DPSESSION_MIGRATEHOST | plat::DPSESSION_KEEPALIVE |
                   (password ? plat::DPSESSION_PASSWORDREQUIRED : 0);
    desc.guidApplication = kApplication;
    desc.dwMaxPlayers = maxPlayers;
    desc.lpszSessionNameA = name;
    desc.lpszPasswordA = password;
    desc.dwUser1 = 8;
    plat::HRESULT r = dp->Open(desc, plat::DPOPEN_CREATE);
    return r != plat::DP_OK ? r : Create(name, data);
  }

  plat::HRESULT Create(const char* name, const std::string& data) {
    plat::DPNAME dpName;
    dpName.lpszShortNameA = name;
    return dp->CreatePlayer(&id, &dpName, &event, data.data(), static_cast<uint32_t>(data.size()), 0);
  }

  // Sessions listed now, enumerating in the background.
  std::vector<plat::DPSESSIONDESC2> List(uint32_t flags = plat::DPENUMSESSIONS_AVAILABLE |
                                                        plat::DPENUMSESSIONS_ASYNC |
                                                        plat::DPENUMSESSIONS_PASSWORDREQUIRED) {
    plat::DPSESSIONDESC2 filter;
    filter.guidApplication = kApplication;
    // Refilled together with the result, so names[i] belongs to entry i of the latest list. The
    // names are copied as strings because a copied description holds only a pointer to its name.
    names.clear();
    std::vector<plat::DPSESSIONDESC2> out;
    struct Ctx {
      std::vector<plat::DPSESSIONDESC2>* out;
      std::vector<std::string>* names;
    } ctx{&out, &names};
    // ctx lives on this stack frame, so the callback must run inside the call. The result is not
    // looked at: an enumeration that fails gives an empty list.
    dp->EnumSessions(filter, 0,
                     [](const plat::DPSESSIONDESC2* d, uint32_t*, uint32_t flags, void* c) {
                       auto* x = static_cast<Ctx*>(c);
                       // Tested before d is read; returning false ends the enumeration instead of
                       // waiting for another round.
                       if (flags & plat::DPESC_TIMEDOUT) return false;
                       x->out->push_back(*d);
                       x->names->push_back(d->lpszSessionNameA);
                       return true;
                     },
                     &ctx, flags);
    return out;
  }

  // Waits until a session is listed.
  bool Find(plat::DPSESSIONDESC2* out) {
    // A background enumeration can come back empty before the host has answered, hence the
    // polling. On failure *out is left as it was.
    return Eventually([&] {
      auto list = List();
      if (list.empty()) return false;
      *out = list.front();
      return true;
    });
  }

  // Opens the session only; the caller still needs Create to get a player. The instance GUID alone
  // picks the session.
  plat::HRESULT Join(const plat::DPSESSIONDESC2& found, const char* password) {
    plat::DPSESSIONDESC2 desc;
    desc.guidInstance = found.guidInstance;
    desc.lpszPasswordA = password;
    return dp->Open(desc, plat::DPOPEN_JOIN);
  }

  // Takes every waiting message.
  void Drain() {
    std::vector<uint8_t> buffer(16);
    for (;;) {
      plat::DPID from = 0, to = 0;
      // Receive overwrites size with the message's length, so it is set to the full capacity on
      // each pass; otherwise a 5-byte message would leave room for only 5 bytes next time.
      uint32_t size = static_cast<uint32_t>(buffer.size());
      plat::HRESULT r = dp->Receive(&from, &to, plat::DPRECEIVE_ALL, buffer.data(), &size);
      // The message is still waiting, and size now says what it needs: for the 17 bytes of "new
      // host speaking" the 16-byte buffer grows to 17 and the next pass takes it.
      if (r == plat::DPERR_BUFFERTOOSMALL) {
        buffer.resize(size);
        continue;
      }
      if (r != plat::DP_OK) return;
      // The buffer may be longer than this message after an earlier large one, so just size bytes
      // are copied.
      inbox.push_back({from, std::vector<uint8_t>(buffer.begin(), buffer.begin() + size)});
    }
  }
  // Waits for a message matching `match`.
  bool Await(const std::function<bool(const Received&)>& match, int ms = 5000) {
    // Searches the whole inbox on each try and removes nothing, so a message that came before the
    // call also matches and waits may be written in any order.
    return Eventually(
        [&] {
          Drain();
          for (const Received& r : inbox) {
            if (match(r)) return true;
          }
          return false;
        },
        ms);
  }
  bool AwaitSystem(uint32_t type, plat::DPID player) {
    return Await([&](const Received& r) { return r.from == 0 && r.type() == type && r.systemPlayer() == player; });
  }
  bool AwaitText(plat::DPID from, const std::string& text) {
    return Await([&](const Received& r) {
      return r.from == from && std::string(r.bytes.begin(), r.bytes.end()) == text;
    });
  }

  plat::WaitEvent event;  // outlives the object that sets it
  // Members are destroyed in reverse order, so dp has to stay declared after event, whose address
  // CreatePlayer was given. Tests reset it to make a peer vanish.
  std::unique_ptr<plat::DirectPlay> dp;
  plat::DPID id = 0;
  std::vector<Received> inbox;
  std::vector<std::string> names;
};

// A `to` of 0 addresses everyone in the session. The text travels without a terminating zero,
// which AwaitText's exact comparison relies on.
inline plat::HRESULT SendText(Peer& p, plat::DPID to, const std::string& text) {
  return p.dp->Send(p.id, to, plat::DPSEND_GUARANTEED, text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace netplaytest
