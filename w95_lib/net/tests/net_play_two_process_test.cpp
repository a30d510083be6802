// Two processes on loopback: this one hosts through the layer, a second one
// (net_play_peer) finds the session, is refused a wrong password, joins with
// the right one, exchanges guaranteed messages, leaves, and then both shut
// down while messages arrive.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/netplay/tests/netplay_fixture.h"
#include "w95_lib/net/tests/route_recorder.h"
#include "testsupport/checkout_paths.h"

// Handed to posix_spawn so that the child gets the same environment. It is the C library's
// variable, so it must be declared outside the namespaces.
extern char** environ;

namespace {

using namespace plat;
using nettest::RouteRecorder;
using nettest::Routed;

// A child process whose standard input and output are pipes to the test.
class Child {
 public:
  // Starts args[0] with the rest as its arguments. A failed pipe or spawn leaves pid_ at -1, which
  // the caller sees through started().
  explicit Child(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child must not keep the test's ends of the pipes: holding the write end of its own
    // input, it would never see that input end.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The pointers refer to the strings in args, which live until the spawn returns. The list must
    // end in a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The test gives up the child's ends. With out[1] still open here, a read after the child's
    // exit would never report the end of the stream.
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
  }
  ~Child() {
    // After Wait() the process id may belong to another process, so it is signalled only when not
    // yet waited for. The waitpid after the kill keeps a zombie from staying behind.
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(toChild_);
    close(fromChild_);
  }
  bool started() const { return pid_ > 0; }

  // The next line the child writes, or nothing after `ms` milliseconds.
  std::string ReadLine(int ms = 10000) {
    // One read may bring several lines, or part of one. After "heard x\nleft\n" the first call
    // returns "heard x" and the next takes "left" from pending_ without polling. The time limit
    // applies to each poll, not to the whole line.
    for (;;) {
      size_t end = pending_.find('\n');
      if (end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      pollfd p{fromChild_, POLLIN, 0};
      // A closed pipe also wakes the poll, and the read then returns 0. The bracketed results
      // match no expected line, so a comparison fails with a readable text.
      if (poll(&p, 1, ms) != 1) return "(nothing)";
      char buffer[256];
      ssize_t n = read(fromChild_, buffer, sizeof buffer);
      if (n <= 0) return "(ended)";
      pending_.append(buffer, static_cast<size_t>(n));
    }
  }
  void WriteLine(const std::string& line) {
    std::string text = line + "\n";
    [[maybe_unused]] ssize_t n = write(toChild_, text.data(), text.size());
  }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    // A death by signal is reported as 128 plus its number, so SIGKILL, which is 9, gives 137 and
    // cannot pass for exit code 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  bool waited_ = false;
  int toChild_ = -1;
  int fromChild_ = -1;
  std::string pending_;
};

// Reads the word at a zero-based index as a number. For "joined 7 3" and index 2 the start moves
// from 0 to 7 to 9 and gives 3; with index 1, stoul stops at the space and gives 7.
uint32_t Word(const std::string& line, size_t index) {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) start = line.find(' ', start) + 1;
  return static_cast<uint32_t>(std::stoul(line.substr(start)));
}

TEST(NetPlayTwoProcesses, FindRefuseJoinTalkLeaveAndShutDownWhileMessagesArrive) {
  RouteRecorder recorder;
  netplaytest::QuickPasswordSettings settings;
  NetPlayState& state = gNetPlayState;
  ASSERT_TRUE(NetPlayInit(&state));
  ASSERT_EQ(NetPlayEnumConnections(0), DP_OK);
  std::vector<uint8_t> connection = MakeConnectionAddress(DPSPGUID_IPX, "127.0.0.1", 0);
  ASSERT_EQ(NetPlayInitConnection(connection.data(), 24, &state), DP_OK);
  DPSESSIONDESC2 desc;
  desc.dwFlags = DPSESSION_MIGRATEHOST | DPSESSION_KEEPALIVE | DPSESSION_PASSWORDREQUIRED;
  desc.guidApplication = kGameApplicationGuid;
  desc.dwMaxPlayers = 2;
  desc.lpszSessionNameA = "two machines";
  desc.lpszPasswordA = "pw";
  desc.dwUser1 = 8;
  std::string mapInfo(732, 'M');
  ASSERT_EQ(NetPlayHostSession(&desc, "host", mapInfo.data(), 732, 0, &state), DP_OK);
  // Set before the child is started, since the system message for its player would be dropped
  // without a route.
  gNetPlayRoute = kNetRouteRoom;
  // Kept in a local because the sending thread still needs the id while the shutdown is under way.
  DPID self = state.localPlayer;

  Child child({testsupport::BuildPath(NET_PLAY_PEER).string(), std::to_string(NetPlayObject(&state)->DiscoveryPort())});
  ASSERT_TRUE(child.started());
  EXPECT_EQ(child.ReadLine(), "found two machines");
  // The child prints the code as an unsigned number, so the expected one is cast the same way.
  EXPECT_EQ(child.ReadLine(), "refused " + std::to_string(static_cast<uint32_t>(DPERR_INVALIDPASSWORD)));
  std::string joined = child.ReadLine();
  ASSERT_EQ(joined.rfind("joined ", 0), 0u) << joined;
  DPID member = Word(joined, 1);
  EXPECT_EQ(Word(joined, 2), self);

  // Await looks through all that has been recorded so far, so a message that came in before this
  // line is found too.
  EXPECT_TRUE(recorder.Await([&](const Routed& r) {
    return r.from == DPID_SYSMSG && r.type() == DPSYS_CREATEPLAYERORGROUP && r.systemPlayer() == member;
  }));
  EXPECT_TRUE(recorder.Await([&](const Routed& r) { return r.from == member && r.text() == "hello host"; }));
  std::string answer = "hello joiner";
  ASSERT_EQ(NetPlayObject(&state)->Send(self, member, DPSEND_GUARANTEED, answer.data(), 12), DP_OK);
  EXPECT_EQ(child.ReadLine(), "heard hello joiner");
  EXPECT_EQ(child.ReadLine(), "left");
  EXPECT_TRUE(recorder.Await([&](const Routed& r) {
    return r.from == DPID_SYSMSG && r.type() == DPSYS_DESTROYPLAYERORGROUP && r.systemPlayer() == member;
  }));

  child.WriteLine("flood");
  std::string flooding = child.ReadLine();
  ASSERT_EQ(flooding.rfind("flooding ", 0), 0u) << flooding;
  // The child has left and joined again, so the number it prints now is used instead of the old
  // member id.
  DPID again = Word(flooding, 1);
  std::atomic<bool> stop{false};
  // This reference keeps the DirectPlay object alive for the sending thread while NetPlayShutdown
  // lets go of the state's own. It is dropped only after the thread is joined.
  std::shared_ptr<DirectPlay> dp = NetPlayObject(&state);
  std::thread back([&] {
    std::string record(36, 'b');
    while (!stop && dp->Send(self, again, DPSEND_GUARANTEED, record.data(), 36) == DP_OK) {
    }
  });
  EXPECT_TRUE(recorder.Await([&](const Routed& r) { return r.from == again && r.bytes.size() == 36; }));
  // Records are flowing both ways at this point, and stop is set only once the shutdown has
  // returned.
  NetPlayShutdown(&state);
  stop = true;
  back.join();
  dp.reset();
  EXPECT_EQ(child.ReadLine(), "done");
  EXPECT_EQ(child.Wait(), 0);
  gNetPlayRoute = kNetRouteNone;
}

}  // namespace
