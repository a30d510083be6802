// The map download between two fen_netpeer processes, over TCP and over the
// local-network session, each process in its own game folder: the joiner
// asks chunk by chunk, reports the progress of each chunk's start, and ends
// with the host's file carrying the host's map time; a copy of the same size
// but another time is not used. A joiner that leaves midway deletes its
// partial file, and a host that announces a path leading out of "Maps"
// writes only into "Maps\DownLoad". Once downloaded, the start block the
// host builds reaches the joiner whole but for each machine's map path, and
// both machines start the same game from it. A host that makes its room in
// the program's Create Game window plays it with the joiner to the end, each
// seat's orders carried by the game's command transport.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/session/map_container.h"
#include "game/session/map_container_hooks.h"
#include "game/session/scenario_block.h"
#include "multiplayer/room/map_download.h"
#include "multiplayer/room/netpeer/tests/netpeer_script.h"
#include "multiplayer/room/tests/map_info_reader_fixture.h"
#include "testsupport/address_service_script.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"
#include "world/effects/effect_pool.h"
#include "world/runner/scenario.h"
#include "world/state/player_setup_block.h"

namespace {

namespace fs = std::filesystem;
using netpeertest::Field;
using netpeertest::Finish;

constexpr uint64_t kHostTime = 0x01DB4E2A'5C3F1200ull;  // a file time on a whole second
constexpr uint64_t kOtherTime = kHostTime - 86400ull * 10000000;
constexpr uint32_t kTcpMode = 1, kLanMode = 3;

std::string MapOfSize(size_t size, uint64_t time) {
  roomtest::MapSpec spec;
  spec.mapTime = time;
  spec.padTo = size;
  return roomtest::MapFileBytes(spec);
}

// The world runner's scenario as a map of eight players.
std::string ScenarioMap() {
  testsupport::TempGameDir dir;
  ScopedGameFolder in(dir.path());
  MapContainerHooksReset();
  gMapContainerHooks.fileTimeNow = [] { return uint64_t{133'000'000'000'000'000}; };
  gMapContainerHooks.tilesetStage = [](int32_t, std::string&) { return true; };
  ScenarioRun run;
  run.options.units = 60;
  ScenarioBuild(run);
  EffectPoolFresh();
  gScenarioBlock.playerCount = 8;
  for (int p = 0; p < 8; ++p) gPlayerSlots.startLocations[p] = {static_cast<int32_t>(300 + 150 * p), 400};
  const bool saved = SaveGame("match.qvk", "match");
  MapContainerHooksReset();
  EXPECT_TRUE(saved) << MapContainerError();
  return saved ? dir.Read("match.qvk") : std::string();
}

// The lines of `out` that begin with `prefix`, without it.
std::vector<std::string> Lines(const std::string& out, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
  return lines;
}

int64_t UnixSeconds(const fs::path& file) {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::file_clock::to_sys(fs::last_write_time(file)).time_since_epoch())
      .count();
}

class NetpeerDownload : public ::testing::TestWithParam<uint32_t> {
 protected:
  // The host offers `map` as "Maps\octagon.qvk", in a room it opens by
  // `hostOpening` (by default as Create Game would describe it); the
  // scripts' own lines follow the common head (mode, address service).
  // The host's game folder holds the content set's archives beside its map,
  // for the program's Create Game window.
  void HostBesideTheContentSet() {
    for (const auto& entry : fs::directory_iterator(testsupport::BuildPath(FEN_CONTENT_DIR)))
      if (entry.path().extension() == ".QVC") fs::create_symlink(entry.path(), host_.path() / entry.path().filename());
  }
  void Run(const std::string& map, const std::string& hostLines, const std::string& joinerLines,
           std::string hostOpening = {}) {
    host_.Write("Maps/octagon.qvk", map);
    if (hostOpening.empty()) hostOpening = "map octagon.qvk\nhost 2 " + Port() + "\n";
    const std::string head = "mode " + std::to_string(GetParam()) + "\nservice " + std::to_string(service_.port()) + "\n";
    const fs::path hostScript = shared_.path() / "host.txt", joinerScript = shared_.path() / "joiner.txt";
    std::ofstream(hostScript) << head << hostOpening << hostLines;
    std::ofstream(joinerScript) << head << "download\njoin " << Port() << " Ann\n" << joinerLines;
    const auto program = testsupport::BuildPath(FEN_NETPEER);
    testsupport::BackgroundProgram hostRun(program, {hostScript.string()}, host_.path());
    testsupport::BackgroundProgram joinerRun(program, {joinerScript.string()}, joiner_.path());
    host = Finish(hostRun);
    joiner = Finish(joinerRun);
    EXPECT_EQ(host.status, 0) << host.out << host.err;
    EXPECT_EQ(joiner.status, 0) << joiner.out << joiner.err;
  }
  std::string Port() const { return (shared_.path() / "port").string(); }
  std::string Done() const { return (shared_.path() / "done").string(); }
  uint32_t Chunk() const { return GetParam() == kTcpMode ? MAP_DOWNLOAD_TCP_CHUNK : MAP_DOWNLOAD_CHUNK_MAX; }

  testsupport::AddressServiceScript service_;
  testsupport::TempGameDir host_, joiner_, shared_;
  testsupport::ProgramRun host, joiner;
};

TEST_P(NetpeerDownload, WholeChunksToTheEndWithTheHostsTimeAndASameSizeCopyUnused) {
  const size_t size = 40 * 1024;
  const std::string map = MapOfSize(size, kHostTime), older = MapOfSize(size, kOtherTime);
  ASSERT_EQ(map.size(), size);
  joiner_.Write("Maps/octagon.qvk", older);
  Run(map, "wait log progress 1 100\nsleep 200\n", "wait log map complete\nsleep 300\n");

  EXPECT_EQ(Lines(joiner.out, "map "), (std::vector<std::string>{"Maps\\DownLoad\\octagon.qvk", "complete"}));
  EXPECT_EQ(joiner_.Read("Maps/DownLoad/octagon.qvk"), map);
  EXPECT_EQ(joiner_.Read("Maps/octagon.qvk"), older) << "the own copy is never written";
  EXPECT_EQ(UnixSeconds(joiner_ / "Maps/DownLoad/octagon.qvk"), static_cast<int64_t>(kHostTime / 10000000) - 11644473600LL);

  // Each chunk asked at the file's length, then -1 once the last whole chunk
  // is written; the progress of each chunk's start, 100 only at the end.
  std::vector<std::string> asked, progress;
  for (uint32_t offset = 0; offset < size; offset += Chunk()) {
    asked.push_back("1 " + std::to_string(offset));
    if (offset + Chunk() < size) progress.push_back("1 " + std::to_string(uint64_t{offset} * 100 / size));
  }
  asked.push_back("1 -1");
  progress.push_back("1 100");
  EXPECT_EQ(Lines(host.out, "next "), asked);
  EXPECT_EQ(Lines(host.out, "progress "), progress);
}

TEST_P(NetpeerDownload, LeavingMidwayDeletesThePartialFileAndAHostilePathStaysInTheDownloadFolder) {
  const std::string map = MapOfSize(400 * 1024, kHostTime), own = MapOfSize(400 * 1024, kOtherTime);
  joiner_.Write("Maps/octagon.qvk", own);
  // Announced as a path that climbs out of "Maps" and back to the joiner's own map.
  Run(map, "mappath \\..\\..\\Maps\\octagon.qvk\nwait file " + Done() + "\n",
      "wait progress 20\nleave\nmark " + Done() + "\n");

  EXPECT_EQ(Lines(joiner.out, "map "), std::vector<std::string>{"Maps\\DownLoad\\octagon.qvk"});
  EXPECT_NE(joiner.out.find("\nleave\n"), std::string::npos) << joiner.out;
  EXPECT_EQ(joiner_.Read("Maps/octagon.qvk"), own);
  EXPECT_FALSE(fs::exists(joiner_ / "Maps/DownLoad/octagon.qvk")) << "the partial file is deleted";
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(joiner_.path()))
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), joiner_.path()).string());
  EXPECT_EQ(files, std::vector<std::string>{"Maps/octagon.qvk"});
  EXPECT_FALSE(fs::exists(joiner_.path().parent_path() / "Maps" / "octagon.qvk"));
}

// After the download the joiner chooses a tribe and the host starts: both
// hold the same start block, the joiner's tribe in it, each with its own
// map's path; each then starts the game from it and its map, and both reach
// the same world.
TEST_P(NetpeerDownload, BothMachinesStartTheSameGameFromTheSharedStartBlock) {
  const std::string script = "play 40\nsleep 300\n";
  Run(ScenarioMap(), "wait log progress 1 100\nwait log tribe 1 2\nbuild\nsettings\n" + script,
      "wait log map complete\ntribe 2\nwait countdown\n" + script);
  EXPECT_EQ(Field(joiner.out, "countdown"), "1") << joiner.out;
  EXPECT_EQ(Field(joiner.out, "settings"), Field(host.out, "settings"));
  EXPECT_EQ(Field(host.out, "path"), "Maps\\octagon.qvk");
  EXPECT_EQ(Field(joiner.out, "path"), "Maps\\DownLoad\\octagon.qvk");
  EXPECT_EQ(Field(host.out, "tribes").substr(2), "2");
  EXPECT_EQ(Field(joiner.out, "tribes"), Field(host.out, "tribes"));
  const std::vector<std::string> game = Lines(host.out, "game ");
  ASSERT_EQ(game.size(), 1u) << host.out << host.err;
  EXPECT_EQ(game.front().substr(0, 3), "40 ");
  EXPECT_EQ(Lines(joiner.out, "game "), game) << joiner.out << joiner.err;
}

// The host as a player hosts: the program's Create Game window, filled in by
// typing and clicks (name, map, game type, Create), its room joined, the
// map downloaded, a tribe chosen, Start clicked; each machine counts down
// and starts the game, and each seat's orders travel on the game's command
// transport to both: both run the same orders in the same ticks and print
// the same checksum every tick to the end.
TEST_P(NetpeerDownload, AGameMadeInCreateGameRunsBothSeatsOrdersToEqualChecksumsEveryTick) {
  HostBesideTheContentSet();
  Run(ScenarioMap(), "wait slot 1 100 2\norder 3 400 420\norder 9 520 440\npress start\ncountdown\nnetplay 30\n",
      "wait log map complete\ntribe 2\norder 4 700 500\norder 11 760 520\ncountdown\nnetplay 30\n",
      "create octagon.qvk 1 " + Port() + " Fordwatch\n");
  ASSERT_FALSE(HasFailure());

  EXPECT_EQ(Field(host.out, "name"), "Fordwatch");
  EXPECT_EQ(Field(joiner.out, "name"), "Fordwatch");
  EXPECT_EQ(Field(joiner.out, "type"), "1");
  EXPECT_EQ(Field(joiner.out, "tribes"), Field(host.out, "tribes"));
  const std::vector<std::string> ticks = Lines(host.out, "tick ");
  ASSERT_EQ(ticks.size(), 30u) << host.out << host.err;
  EXPECT_EQ(ticks.back().substr(0, 3), "30 ");
  EXPECT_EQ(Lines(joiner.out, "tick "), ticks) << joiner.out;
  // Both seats' orders, in the order and ticks each machine ran them.
  const std::vector<std::string> orders = Lines(host.out, "order ");
  EXPECT_EQ(Lines(joiner.out, "order "), orders);
  std::vector<std::string> targets;
  for (const std::string& o : orders) targets.push_back(o.substr(0, 1) + o.substr(o.find(' ', 2)));
  EXPECT_EQ(targets, (std::vector<std::string>{"0 400 420", "1 700 500", "0 520 440", "1 760 520"})) << host.out;
}

// A chat line typed in one seat during the network game goes on the game's
// command transport and shows as a message line on the other seat, and so
// does the other seat's answer: each machine shows both lines, its own as it
// sends it.
TEST_P(NetpeerDownload, AChatLineTypedInOneSeatShowsOnTheOther) {
  HostBesideTheContentSet();
  Run(ScenarioMap(), "wait slot 1 100 2\nsay 4 fair winds\npress start\ncountdown\nnetplay 30\n",
      "wait log map complete\ntribe 2\nsay 12 and to you\ncountdown\nnetplay 30\n",
      "create octagon.qvk 1 " + Port() + " Fordwatch\n");
  ASSERT_FALSE(HasFailure());
  const auto said = [](const std::string& out, const std::string& text) {
    for (const std::string& line : Lines(out, "message "))
      if (line.size() > text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) return line;
    return std::string();
  };
  const std::string hostLine = said(host.out, "> fair winds"), joinerLine = said(joiner.out, "> and to you");
  ASSERT_NE(hostLine, "") << host.out;
  ASSERT_NE(joinerLine, "") << joiner.out;
  EXPECT_EQ(said(joiner.out, "> fair winds"), hostLine) << joiner.out << joiner.err;
  EXPECT_EQ(said(host.out, "> and to you"), joinerLine) << host.out << host.err;
  EXPECT_EQ(joinerLine, "Ann> and to you");
}

INSTANTIATE_TEST_SUITE_P(Carriers, NetpeerDownload, ::testing::Values(kTcpMode, kLanMode),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                           return info.param == kTcpMode ? std::string("Tcp") : std::string("LocalNetwork");
                         });

}  // namespace
