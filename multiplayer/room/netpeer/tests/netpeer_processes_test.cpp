// Three fen_netpeer processes play one room over TCP on loopback, each asking
// a scripted address service how it is seen: they join, choose a tribe, move
// a player to the other group, reach each other by UDP and receive the same
// start block. A joiner that never took a seat is sent away by the start
// block. And a service that reports a private address keeps a host out.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "multiplayer/room/netpeer/room_peer_machine.h"
#include "multiplayer/room/netpeer/room_peer_world.h"
#include "testsupport/address_service_script.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"

namespace {

std::string Script(const std::filesystem::path& folder, const std::string& name, const std::string& text) {
  const auto path = folder / name;
  std::ofstream(path) << text;
  return path.string();
}

// Waits up to 30 s for a peer's script to end.
auto Finish(testsupport::BackgroundProgram& p) {
  for (int i = 0; i < 600 && p.Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return p.Stop();
}

std::string Field(const std::string& out, const std::string& key) {
  const std::regex pattern("end .*" + key + "=([0-9a-f]+)");
  std::smatch m;
  return std::regex_search(out, m, pattern) ? m[1].str() : std::string();
}

// The command line is answered as every program's is: --help gives the usage
// and 0; an option it does not know, or not one script, is a wrong command
// line (2); a script that is not there cannot run (1).
TEST(NetpeerProcesses, HelpAndWrongCommandLinesAreAnsweredBeforeAnyScript) {
  testsupport::TempGameDir dir;
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* says;  // on the standard output for 0, else in the error output
  } cases[] = {
      {{"--help"}, 0, "usage: fen_netpeer SCRIPT"},
      {{"--bogus"}, 2, "fen_netpeer: unknown option --bogus"},
      {{}, 2, "fen_netpeer: takes one script"},
      {{"a.txt", "b.txt"}, 2, "fen_netpeer: takes one script"},
      {{"missing.txt"}, 1, "missing.txt: cannot be read"},
  };
  for (const auto& c : cases) {
    const testsupport::ProgramRun run =
        testsupport::RunProgram(testsupport::BuildPath(FEN_NETPEER), c.arguments, dir.path());
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE((c.status == 0 ? run.out : run.err).find(c.says), std::string::npos) << run.out << run.err;
  }
}

TEST(NetpeerProcesses, AHostAndTwoJoinersJoinChooseMoveReachEachOtherAndStartAlike) {
  testsupport::AddressServiceScript service;
  const std::filesystem::path folder = testing::TempDir() + "/netpeer_" + std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  const std::string head = "mode 1\nservice " + std::to_string(service.port()) + "\n";
  const std::string port = (folder / "port").string();
  // The host starts once each joiner has said something after its seat was
  // granted: a joiner sends its addresses on the grant, ahead of any chat on
  // the same connection, and the handshake needs every seated player's
  // addresses (a seat counts on the host as soon as it grants it).
  const std::string host = Script(folder, "host.txt", head + "host 4 " + port + "\nwait seated 3\n" +
                                                          "wait log chat Ann> |ready\nwait log chat Bo> |here\n" +
                                                          "start\nwait countdown\nsleep 300\n");
  const std::string ann = Script(folder, "ann.txt", head + "join " + port + " Ann\nwait seated 3\ntribe 2\nmove 1\n" +
                                                        "chat ready\nwait countdown\nsleep 300\n");
  const std::string bo = Script(folder, "bo.txt", head + "join " + port + " Bo\nwait seated 3\nchat here\n" +
                                                      "wait countdown\nsleep 300\n");

  const auto program = testsupport::BuildPath(FEN_NETPEER);
  testsupport::BackgroundProgram hostRun(program, {host}, folder);
  testsupport::BackgroundProgram annRun(program, {ann}, folder);
  testsupport::BackgroundProgram boRun(program, {bo}, folder);
  const auto h = Finish(hostRun), a = Finish(annRun), b = Finish(boRun);
  for (const auto* run : {&h, &a, &b}) {
    EXPECT_EQ(run->status, 0) << run->out << run->err;
    EXPECT_NE(run->out.find("\nhandshake\n"), std::string::npos) << run->out;
    EXPECT_NE(run->out.find("\ncountdown\n"), std::string::npos) << run->out;
    EXPECT_TRUE(std::regex_search(run->out, std::regex("\ntribe [0-9] 2\n"))) << run->out;
    EXPECT_EQ(Field(run->out, "countdown"), "1");
  }
  // Ann moved to the other group's open slot; the start blocks agree.
  EXPECT_EQ(Field(a.out, "slot"), "3");
  EXPECT_FALSE(Field(h.out, "settings").empty());
  EXPECT_EQ(Field(a.out, "settings"), Field(h.out, "settings"));
  EXPECT_EQ(Field(b.out, "settings"), Field(h.out, "settings"));
  std::filesystem::remove_all(folder);
}

TEST(NetpeerProcesses, AStartBlockReachingAJoinerWithoutASeatSendsItAway) {
  testsupport::AddressServiceScript service;
  const std::filesystem::path folder = testing::TempDir() + "/netpeer_unseated_" + std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  const std::string head = "mode 1\nservice " + std::to_string(service.port()) + "\n";
  const std::string port = (folder / "port").string(), ready = (folder / "ready").string();
  const std::string host =
      Script(folder, "host.txt", head + "host 2 " + port + "\nwait file " + ready + "\nsettings\nsleep 300\n");
  const std::string ann = Script(folder, "ann.txt", head + "join " + port + " Ann unseated\nwait log in the room\n" +
                                                        "mark " + ready + "\nwait log leave\n");

  const auto program = testsupport::BuildPath(FEN_NETPEER);
  testsupport::BackgroundProgram hostRun(program, {host}, folder);
  testsupport::BackgroundProgram annRun(program, {ann}, folder);
  const auto h = Finish(hostRun), a = Finish(annRun);
  EXPECT_EQ(h.status, 0) << h.out << h.err;
  EXPECT_EQ(a.status, 0) << a.out << a.err;
  // The joiner shows "not now" (the join result's text for code 5) and leaves
  // without starting; the host's own start went ahead.
  EXPECT_NE(a.out.find("\nbox t47\nleave\n"), std::string::npos) << a.out;
  EXPECT_EQ(a.out.find("\ncountdown\n"), std::string::npos) << a.out;
  EXPECT_EQ(Field(a.out, "seated"), "0");
  EXPECT_EQ(Field(a.out, "left"), "1");
  EXPECT_EQ(Field(h.out, "countdown"), "1");
  std::filesystem::remove_all(folder);
}

TEST(NetpeerProcesses, AHostThatTheServiceSeesAtAPrivateAddressLeaves) {
  testsupport::AddressServiceScript service("192.168.7.9");
  RoomPeerWorld world;
  ASSERT_TRUE(world.started);
  RoomNetSettings settings;
  settings.mode = 1;
  settings.ownAddress = settings.lobbyAddress = "127.0.0.1";
  settings.addressPort = service.port();
  RoomPeerMachine host(1, "Host");
  EXPECT_FALSE(host.Host(settings, 2));
  EXPECT_EQ(host.view.boxes, std::vector<std::string>{"t98"});
  EXPECT_TRUE(host.room.left);
}

}  // namespace
