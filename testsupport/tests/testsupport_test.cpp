/*
 * Exercises the test helpers against real files, child processes, sockets and a private X server,
 * and the picture code against small images built in memory. The golden-file tests steer the
 * helpers through FEN_ARTIFACT_DIR and FEN_UPDATE_GOLDEN, which belong to the whole process, so
 * they point them at a temporary folder and unset them at the end. The display test is skipped
 * where Xvfb is not installed.
 */
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "testsupport/golden.h"
#include "testsupport/loopback.h"
#include "testsupport/png_reader.h"
#include "testsupport/private_display.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"
#include "testsupport/screen_grab.h"

namespace {

TEST(TempGameDir, IsFreshAndRemovedAfterwards) {
  std::filesystem::path kept;
  {
    testsupport::TempGameDir dir;
    // A copy, because the folder object is gone by the time the path is checked again.
    kept = dir.path();
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // Neither parent folder exists yet, so this also covers their creation.
    dir.Write("Maps/DownLoad/a.qvk", "xyz");
    EXPECT_EQ(dir.Read("Maps/DownLoad/a.qvk"), "xyz");
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(Golden, MismatchLeavesThreePictures) {
  testsupport::TempGameDir artifacts;
  setenv("FEN_ARTIFACT_DIR", artifacts.path().c_str(), 1);
  const uint16_t a[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  // Only the last pixel differs from `a`; index 3 in a picture two wide is (1, 1), the place the
  // message must name.
  const uint16_t b[4] = {0xF800, 0x07E0, 0x001F, 0x0000};
  EXPECT_TRUE(testsupport::Pixels16Equal("same", a, a, 2, 2));
  auto result = testsupport::Pixels16Equal("pic", a, b, 2, 2);
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("1 pixels differ, first at (1, 1)"), std::string::npos);
  auto dir = testsupport::ArtifactDir();
  for (const char* suffix : {"-actual.png", "-expected.png", "-diff.png"}) {
    std::string png = testsupport::ReadFileBytes(dir / (std::string("pic") + suffix));
    // A PNG starts with one non-letter byte, then these three letters.
    EXPECT_EQ(png.substr(1, 3), "PNG");
  }
  // 5-5-5 pictures that differ only in the unused top bit still fail.
  const uint16_t c[1] = {0x7FFF}, d[1] = {0xFFFF};
  EXPECT_FALSE(testsupport::Pixels16Equal("top-bit", c, d, 1, 1, testsupport::PixelLayout::Rgb555));
  // Reached only when nothing above threw; a later test in the same process would otherwise write
  // into a folder already removed.
  unsetenv("FEN_ARTIFACT_DIR");
}

// One switch for every kind of golden file: a missing one is written only
// when it is set (and the check fails either way); one that is there is
// compared, never rewritten.
TEST(Golden, TheSwitchWritesOnlyMissingFilesAndTheCheckFails) {
  testsupport::TempGameDir dir;
  setenv("FEN_ARTIFACT_DIR", dir.path().c_str(), 1);
  const struct {
    const char* value;  // nullptr: not set
    bool writes;
  } cases[] = {{nullptr, false}, {"", false}, {"1", true}};
  for (const auto& c : cases) {
    const std::string label = c.value ? std::string("\"") + c.value + "\"" : "unset";
    if (c.value) setenv("FEN_UPDATE_GOLDEN", c.value, 1);
    else unsetenv("FEN_UPDATE_GOLDEN");
    // The flag becomes 0 or 1 in the name. The two cases that write nothing share text-0.txt,
    // which works only because neither may create it.
    const std::filesystem::path text = dir.path() / ("text-" + std::to_string(c.writes) + ".txt");
    int writes = 0;
    const ::testing::AssertionResult missing = testsupport::MissingGolden("text", text, [&](const auto& f) {
      ++writes;
      // The temporary stream closes at the end of this statement, so the text is on disk before
      // the file is looked for.
      return static_cast<bool>(std::ofstream(f) << "golden");
    });
    EXPECT_FALSE(missing) << label;
    EXPECT_EQ(writes, c.writes ? 1 : 0) << label;
    EXPECT_EQ(std::filesystem::exists(text), c.writes) << label;
    // The message must say either that a file was made or which setting would make one.
    EXPECT_NE(std::string(missing.message()).find(c.writes ? "wrote the new golden file" : "FEN_UPDATE_GOLDEN=1"),
              std::string::npos)
        << label << ": " << missing.message();
    // A picture golden likewise, and once there it is compared as it stands.
    const testsupport::RgbImage red{1, 1, {255, 0, 0}}, blue{1, 1, {0, 0, 255}};
    const std::filesystem::path png = dir.path() / ("pic-" + std::to_string(c.writes) + ".png");
    EXPECT_FALSE(testsupport::MatchesGoldenPng("pic", red, png)) << label;
    ASSERT_EQ(std::filesystem::exists(png), c.writes) << label;
    // Without the switch there is no picture to compare with, so the remaining checks apply to the
    // last case alone.
    if (!c.writes) continue;
    EXPECT_TRUE(testsupport::MatchesGoldenPng("pic", red, png));
    // The switch is still on while the blue picture fails to match; reading red back afterwards
    // proves that a mismatch did not replace the file.
    EXPECT_FALSE(testsupport::MatchesGoldenPng("pic", blue, png));
    EXPECT_EQ(testsupport::ReadPng(png)->rgb, red.rgb);
  }
  unsetenv("FEN_UPDATE_GOLDEN");
  unsetenv("FEN_ARTIFACT_DIR");
}

// A walk's golden screen keeps what the screen showed in the corner where
// the pointer rests; only the comparison leaves that corner out.
TEST(Golden, AScreensGoldenIsWholeAndItsPointerCornerIsNotCompared) {
  testsupport::TempGameDir dir;
  setenv("FEN_ARTIFACT_DIR", dir.path().c_str(), 1);
  setenv("FEN_UPDATE_GOLDEN", "1", 1);
  testsupport::RgbImage screen{800, 600, std::vector<uint8_t>(800 * 600 * 3, 0x40)};
  // Points at the red byte of a pixel: (790, 590) is pixel 590 * 800 + 790 = 472790, so byte
  // 1418370.
  const auto at = [](testsupport::RgbImage& s, int x, int y) { return &s.rgb[(static_cast<size_t>(y) * 800 + x) * 3]; };
  *at(screen, 790, 590) = 0xFF;
  const std::filesystem::path file = dir.path() / "screen.png";
  EXPECT_FALSE(testsupport::MatchesGoldenScreen("new", screen, file));  // written, to be looked at
  // The bright pixel at (790, 590) is part of this comparison, so a golden written with its corner
  // blanked would fail.
  ASSERT_EQ(testsupport::ReadPng(file)->rgb, screen.rgb);
  // Each copy gets one changed byte on the same row: `cursor` inside the corner left out, `moved`
  // 90 pixels to the left of it, where a difference must still count.
  testsupport::RgbImage cursor = screen, moved = screen;
  *at(cursor, 790, 590) = 0x00;
  EXPECT_TRUE(testsupport::MatchesGoldenScreen("cursor", cursor, file));
  *at(moved, 700, 590) = 0x00;
  EXPECT_FALSE(testsupport::MatchesGoldenScreen("moved", moved, file));
  unsetenv("FEN_UPDATE_GOLDEN");
  unsetenv("FEN_ARTIFACT_DIR");
}

TEST(Png, WhatIsWrittenReadsBackWhicheverRowFilterWasChosen) {
  // A ramp (packs as differences to the left), repeated rows (as the row
  // above) and noise (as it is).
  testsupport::RgbImage image{37, 9, {}};
  // A fixed seed gives the same noise on each run, so a failure can be repeated. The top byte is
  // used because the low bits of such a generator repeat quickly.
  uint32_t seed = 7;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width * 3; ++x) {
      seed = seed * 1103515245u + 12345u;
      // Three rows of each kind, 111 bytes a row. The ramp wraps in the cast: x = 52 gives 260,
      // stored as 4.
      image.rgb.push_back(static_cast<uint8_t>(y < 3 ? x * 5 : y < 6 ? 200 : seed >> 24));
    }
  }
  const std::optional<testsupport::RgbImage> back = testsupport::DecodePng(testsupport::EncodePng(image));
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(testsupport::ImagesEqual("png", *back, image));
  EXPECT_FALSE(testsupport::DecodePng("not a png").has_value());
}

// 2 x 2 true-colour pixels, 32 bits each in the given byte order, rows
// padded to 12 bytes, as the server sends them.
std::string ZPixels(bool msbFirst) {
  std::string out;
  const uint32_t pixels[4] = {0x102030, 0xFFFFFF, 0x0000FF, 0x808000};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      const uint32_t p = pixels[y * 2 + x];
      // The shifts run 24, 16, 8, 0 for the most significant byte first, and the other way round
      // otherwise.
      for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(p >> (8 * (msbFirst ? 3 - k : k))));
    }
    out.append(4, '\0');
  }
  return out;
}

// The result only views `bytes`, so the caller must keep that string alive, and a temporary must
// not be passed unless the result is used within the same expression.
testsupport::ZPixmap ZPixmapOf(const std::string& bytes, bool msbFirst) {
  return {bytes, 2, 2, 12, 32, msbFirst, 0xFF0000, 0xFF00, 0xFF};
}

TEST(ScreenGrab, TrueColourPixelsReadInEitherByteOrderAndOthersAreRefused) {
  const std::vector<uint8_t> expected = {0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0x80, 0x80, 0};
  for (bool msbFirst : {false, true}) {
    const std::string bytes = ZPixels(msbFirst);
    const std::optional<testsupport::RgbImage> image = testsupport::DecodeZPixmap(ZPixmapOf(bytes, msbFirst));
    ASSERT_TRUE(image.has_value()) << msbFirst;
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->rgb, expected) << msbFirst;
  }
  const std::string bytes = ZPixels(false);
  // The copies are taken before any field is changed, so each of the three has exactly one defect.
  testsupport::ZPixmap shortRows = ZPixmapOf(bytes, false), paletted = shortRows, narrow = shortRows;
  // Leaves 23 bytes where 2 rows of 12 need 24. The missing byte is mere padding, but the picture
  // is refused all the same.
  shortRows.bytes.remove_suffix(1);
  paletted.redMask = paletted.greenMask = paletted.blueMask = 0;  // a pseudo-colour visual
  // Rows of 12 bytes are long enough for two such pixels, so it is the pixel width that gets this
  // one refused.
  narrow.bitsPerPixel = 16;
  for (const testsupport::ZPixmap& bad : {shortRows, paletted, narrow})
    EXPECT_FALSE(testsupport::DecodeZPixmap(bad).has_value());
  // 5-6-5 keeps the top 5, 6, 5 bits: 0x10 stays 0x10, 0x20 in green too, 0x30 becomes 0x31.
  const testsupport::RgbImage cut = testsupport::As16BitPicture(*testsupport::DecodeZPixmap(ZPixmapOf(bytes, false)), false);
  EXPECT_EQ(std::vector<uint8_t>(cut.rgb.begin(), cut.rgb.begin() + 3), (std::vector<uint8_t>{0x10, 0x20, 0x31}));
}

TEST(RunProgram, CapturesStatusAndBothStreamsInAFolderWithTheEnvironmentGiven) {
  testsupport::TempGameDir dir;
  // The shell's ${NAME-word} gives the word only for a variable that is not set, not for an empty
  // one, so this tells removal from emptying.
  const testsupport::ProgramRun run = testsupport::RunProgram(
      "/bin/sh", {"-c", "pwd; echo \"${FEN_PROBE-unset}\" >&2; exit 3"}, dir.path(), {{"FEN_PROBE", std::nullopt}});
  EXPECT_EQ(run.status, 3);
  // The temporary directory may be reached through a symbolic link, while pwd can report the
  // resolved path.
  EXPECT_EQ(run.out, std::filesystem::canonical(dir.path()).string() + "\n");
  EXPECT_EQ(run.err, "unset\n");
}

TEST(RunProgram, StandardInputIsEmptyAndAProgramThatCannotStartEndsWithStatus127) {
  testsupport::TempGameDir dir;
  // An inherited terminal would leave wc waiting; a count of 0 shows that the input ended at once.
  EXPECT_EQ(testsupport::RunProgram("/bin/sh", {"-c", "wc -c"}, dir.path()).out, "0\n");
  // A missing program and a missing folder both give 127, the status a shell uses for a command it
  // cannot find.
  EXPECT_EQ(testsupport::RunProgram(dir / "missing", {}, dir.path()).status, 127);
  EXPECT_EQ(testsupport::RunProgram("/bin/sh", {"-c", "true"}, dir / "no-such-folder").status, 127);
  testsupport::BackgroundProgram missing(dir / "missing", {}, dir.path());
  // Asked straight after the start with no wait, so a failed start must already be known here.
  EXPECT_FALSE(missing.Running());
  EXPECT_EQ(missing.Stop().status, 127);
}

// A key held down stays one press: a walk's key presses arrive as sent
// however long the tool sending them is held up between press and release.
TEST(PrivateDisplay, KeysDoNotRepeat) {
  const testsupport::XTools x = testsupport::FindXTools();
  if (x.xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh)";
  testsupport::TempGameDir dir;
  const testsupport::PrivateDisplay display(x.xvfb, "320x200x24", dir.path());
  ASSERT_FALSE(display.Name().empty()) << "Xvfb could not start a display";
  // Declared after `display`, so it is destroyed first and disconnects while the server is still
  // up.
  const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> c(xcb_connect(display.Name().c_str(), nullptr),
                                                                          &xcb_disconnect);
  ASSERT_EQ(xcb_connection_has_error(c.get()), 0);
  const std::unique_ptr<xcb_get_keyboard_control_reply_t, void (*)(void*)> keyboard(
      xcb_get_keyboard_control_reply(c.get(), xcb_get_keyboard_control(c.get()), nullptr), &std::free);
  ASSERT_TRUE(keyboard);
  EXPECT_EQ(keyboard->global_auto_repeat, XCB_AUTO_REPEAT_MODE_OFF);
}

TEST(Loopback, TcpAndUdpCarryBytes) {
  testsupport::TcpListener listener;
  // Connecting before Accept works on one thread because the system queues the connection at the
  // listening socket.
  auto client = testsupport::ConnectLoopback(listener.port());
  ASSERT_TRUE(client);
  auto server = listener.Accept();
  ASSERT_TRUE(server);
  ASSERT_TRUE(client->SendAll("hello"));
  // TCP keeps no message bounds, hence the explicit length; a UDP datagram arrives as one piece
  // and needs none.
  EXPECT_EQ(server->ReceiveExactly(5), "hello");

  testsupport::UdpEndpoint x, y;
  ASSERT_TRUE(x.SendTo(y.port(), "datagram"));
  EXPECT_EQ(y.Receive(), "datagram");
}

}  // namespace
