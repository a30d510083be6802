// The Replay list and ReplaySave windows on a private Xvfb display with the
// Qt desktop, opened by the game thread of a test program as the front end
// opens them and driven by XTest events (xdotool): a click on a replay shows
// its details (the screen is the window's golden picture), OK plays it;
// the offer page's save key opens ReplaySave (its golden picture), a typed
// name and Enter save the recording as that name with ".ply" and ".vpo".
// Every wait is bounded: a grab or a step that does not come fails the test
// with what was missing. Skips, saying why, when Xvfb or xdotool is
// missing or the server cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/controls/tests/control_golden.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/private_display.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;
using testsupport::RgbImage;

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};

// The size of a window's golden picture: its rows after the legend.
Box GoldenSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line) && line != "--") {
  }
  Box box;
  while (std::getline(in, line)) {
    box.width = static_cast<int>(line.size());
    ++box.height;
  }
  return box;
}

// The screen's rectangle at the top left as 5-6-5 pixels.
std::vector<uint16_t> Pixels565(const RgbImage& screen, const Box& box) {
  std::vector<uint16_t> pixels;
  for (int y = 0; y < box.height && y < screen.height; ++y)
    for (int x = 0; x < box.width && x < screen.width; ++x) {
      const uint8_t* p = &screen.rgb[(static_cast<size_t>(y) * screen.width + x) * 3];
      pixels.push_back(static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3));
    }
  return pixels;
}

class ReplayWindowsXvfbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    x_ = testsupport::FindXTools();
    if (!x_.Found()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh)";
    testsupport::LinkContentSet(testsupport::BuildPath(FEN_CONTENT_DIR), dir_.path());
    server_ = std::make_unique<testsupport::PrivateDisplay>(x_.xvfb, "800x600x24", dir_.path());
    if (server_->Name().empty()) GTEST_SKIP() << "Xvfb could not start a display";
    testsupport::ProgramEnvironment environment = server_->QtEnvironment(dir_.path());
    environment["SDL_AUDIODRIVER"] = "dummy";
    program_.emplace(testsupport::BuildPath(FEN_PROGRAM), std::vector<std::string>{}, dir_.path(), environment);
  }

  void Xdo(const std::vector<std::string>& args) { server_->Xdo(x_.xdotool, args, dir_.path()); }
  void ClickAt(int x, int y) {
    Xdo({"mousemove", std::to_string(x), std::to_string(y)});
    Xdo({"click", "1"});
  }
  std::string Output() const { return program_->OutputSoFar(); }

  // Waits until the program has told a line starting with `line` after the
  // first `from` bytes of its output; the rest of that line.
  ::testing::AssertionResult Told(const std::string& line, size_t from = 0, std::string* rest = nullptr) {
    size_t at = std::string::npos;
    testsupport::WaitFor(
        [&] {
          at = Output().find(line, from);
          return (at != std::string::npos && Output().find('\n', at) != std::string::npos) || !program_->Running();
        },
        seconds(240));
    const std::string out = Output();
    at = out.find(line, from);
    if (at == std::string::npos || out.find('\n', at) == std::string::npos)
      return ::testing::AssertionFailure() << "the program did not tell \"" << line << "\"; it told:\n" << out;
    if (rest) *rest = out.substr(at + line.size(), out.find('\n', at) - at - line.size());
    return ::testing::AssertionSuccess();
  }

  Box ToldBox(const std::string& name) {
    std::string rest;
    Box box;
    EXPECT_TRUE(Told(name + " ", 0, &rest));
    EXPECT_EQ(std::sscanf(rest.c_str(), "%d %d %d %d", &box.x, &box.y, &box.width, &box.height), 4) << rest;
    return box;
  }

  // Waits until the window at the screen's top left is its golden picture
  // `name`, with the pointer in the screen's far corner.
  ::testing::AssertionResult Shows(const std::string& name) {
    const fs::path file = testsupport::SourcePath(FEN_REPLAY_GOLDEN_DIR) / (name + ".txt");
    const Box box = GoldenSize(file);
    if (box.width == 0) return ::testing::AssertionFailure() << "cannot read " << file;
    std::ifstream in(file, std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    std::optional<RgbImage> screen;
    testsupport::WaitFor(
        [&] {
          Xdo({"mousemove", "799", "599"});
          if (std::optional<RgbImage> grab = server_->Grab()) screen = std::move(grab);
          return (screen && controlgolden::ToText(Pixels565(*screen, box), box.width, box.height, false) ==
                                golden.str()) ||
                 !program_->Running();
        },
        seconds(180));
    if (!screen) return ::testing::AssertionFailure() << "no screen grab while waiting for " << name;
    return controlgolden::Matches(file, Pixels565(*screen, box), box.width, box.height, false);
  }

  // Waits until the window at the screen's top left shows the first `rows`
  // rows of its golden picture `name`: what stands above its edits, before
  // anything is typed into them. (The pictures' symbols are given in the
  // order the pixels are met, so the first rows read alike in both texts.)
  ::testing::AssertionResult ShowsTop(const std::string& name, int rows) {
    const fs::path file = testsupport::SourcePath(FEN_REPLAY_GOLDEN_DIR) / (name + ".txt");
    const Box box = GoldenSize(file);
    if (box.width == 0 || rows > box.height) return ::testing::AssertionFailure() << "cannot read " << file;
    std::ifstream in(file, std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    const auto topRows = [&](const std::string& text) {
      const size_t at = text.find("--\n");
      return at == std::string::npos ? std::string() : text.substr(at + 3, static_cast<size_t>(rows) * (box.width + 1));
    };
    const std::string expected = topRows(golden.str());
    bool shown = false;
    testsupport::WaitFor(
        [&] {
          Xdo({"mousemove", "799", "599"});
          if (std::optional<RgbImage> grab = server_->Grab())
            shown = topRows(controlgolden::ToText(Pixels565(*grab, box), box.width, box.height, false)) == expected;
          return shown || !program_->Running();
        },
        seconds(180));
    if (!shown) return ::testing::AssertionFailure() << name << " did not open";
    return ::testing::AssertionSuccess();
  }

  testsupport::XTools x_;
  testsupport::TempGameDir dir_;
  std::unique_ptr<testsupport::PrivateDisplay> server_;
  std::optional<testsupport::BackgroundProgram> program_;
};

TEST_F(ReplayWindowsXvfbTest, AReplayChosenAndPlayedThenTheGameSavedByName) {
  const Box list = ToldBox("list"), ok = ToldBox("ok");
  ASSERT_TRUE(Told("list open\n"));
  // The folder lists " sub", "broken.ply", "good.ply": the third item.
  constexpr int kItemHeight = 20;
  ClickAt(list.x + list.width / 2, list.y + 2 * kItemHeight + kItemHeight / 2);
  EXPECT_TRUE(Shows("replay_list_window"));
  ClickAt(ok.x + ok.width / 2, ok.y + ok.height / 2);
  ASSERT_TRUE(Told("played Replays\\good.ply\n")) << program_->Stop().err;

  ASSERT_TRUE(Told("offer open\n"));
  Xdo({"key", "s"});
  // The window open before anything is typed (above its name edit).
  ASSERT_TRUE(ShowsTop("replay_save_window", 280));
  // The name typed, the caret back at its start as in the picture.
  Xdo({"type", "mine"});
  Xdo({"key", "Home"});
  EXPECT_TRUE(Shows("replay_save_window"));
  const size_t saved = Output().size();
  Xdo({"key", "Return"});
  // Saved: the offer is not made again.
  testsupport::WaitFor(
      [&] {
        return (fs::exists(dir_ / "Replays" / "mine.ply") && fs::exists(dir_ / "Replays" / "mine.vpo")) ||
               !program_->Running();
      },
      seconds(180));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "Replays" / "mine.ply"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "Replays" / "mine.vpo"));
  EXPECT_TRUE(Told("offer closed\n", saved));
  ASSERT_TRUE(Told("end\n"));
  EXPECT_TRUE(testsupport::WaitFor([&] { return !program_->Running(); }, seconds(180))) << "the program did not end";
  const testsupport::ProgramRun run = program_->Stop();
  EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
