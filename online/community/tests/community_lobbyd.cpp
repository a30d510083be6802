/*
 * Runs a lobby server inside the test process, with an in-memory store and a small catalogue. The
 * constructor fills the settings, starts the server and then hands its io context to a thread of
 * its own. Stop posts the shutdown to that thread, waits for it to finish and then joins the
 * server; the destructor goes the same way.
 */
#include "online/community/tests/community_lobbyd.h"

#include <sodium.h>

#include <asio.hpp>
#include <thread>

#include "servers/lobbyd/lobby_catalogue.h"
#include "servers/lobbyd/lobby_config.h"
#include "servers/lobbyd/lobby_passwords.h"
#include "servers/lobbyd/lobby_server.h"
#include "servers/lobbyd/lobby_store.h"
#include "servers/lobbyd/tests/lobby_recording_links.h"

// Members are destroyed in reverse order, so the server goes before the store, catalogue, settings
// and io context it was built on.
struct CommunityLobbyd::Impl {
  asio::io_context io;
  LobbyConfig config;
  LobbyCatalogue catalogue;
  std::unique_ptr<LobbyStore> store;
  std::unique_ptr<LobbyServer> server;
  std::thread thread;
  bool stopped = false;
};

CommunityLobbyd::CommunityLobbyd() : impl_(std::make_unique<Impl>()) {
  LobbyPasswordsInit();
  LobbyConfig& c = impl_->config;
  c = LobbyQuickConfig();
  c.accountText = kAccountText;
  c.rankSite = kRankSite;
  // The four starting avatars of the sample set's account window.
  for (int32_t type : {0, 2, 3, 16}) impl_->catalogue.units.push_back({type, 100, 60 + type, 10, 7, 4});
  std::string error;
  impl_->store = LobbyOpenSqliteStore(":memory:", &error);
  impl_->server = std::make_unique<LobbyServer>(impl_->io, impl_->config, *impl_->store, impl_->catalogue,
                                                [](const std::string&) {});
  if (!impl_->server->Start(&error)) std::fprintf(stderr, "lobbyd for the tests: %s\n", error.c_str());
  impl_->thread = std::thread([this] { impl_->io.run(); });
}

CommunityLobbyd::~CommunityLobbyd() { Stop(); }

uint16_t CommunityLobbyd::port() const { return impl_->server->LobbyPort(); }

void CommunityLobbyd::Stop() {
  // A test may stop the server itself before the destructor does; joining the thread a second time
  // would throw.
  if (impl_->stopped) return;
  impl_->stopped = true;
  asio::post(impl_->io, [this] { impl_->server->Stop("bye"); });
  impl_->thread.join();
  impl_->server->Join();
}
