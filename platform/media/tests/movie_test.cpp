/*
 * Tests Movie on a seven-frame, 15 fps file that the fixture writes afresh for each test. The
 * usual path is Open, DoFrame to decode the current picture, CopyToBuffer to put it on a 16-bit
 * surface, and NextFrame to move on, with Wait telling whether the picture is still too early.
 * Since each frame has one known colour, a single pixel shows which frame was decoded. A manual
 * clock makes the due times exact.
 */
#include "platform/media/movie.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/clock/manual_clock.h"
#include "platform/fs/file.h"
#include "platform/media/tests/media_fixtures.h"
#include "testsupport/temp_game_dir.h"

namespace plat::media {
namespace {

// Drops the low bits of each channel and packs red highest. Colour 0 (0x84, 0x24, 0xC4) gives 16,
// 9 and 24 in 5-6-5, which is 0x8138. In 5-5-5 green keeps one bit less and becomes 4, which gives
// 0x4098.
uint16_t Pack(fixtures::Rgb c, PixelLayout layout) {
  return layout == PixelLayout::k565 ? static_cast<uint16_t>((c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3)
                                     : static_cast<uint16_t>((c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3);
}

// A 16-bit surface with a sentinel in every pixel and in the padding of each row.
struct Surface {
  // The pitch is eight bytes more than the pixels need, so a copy that ignores it lands in the
  // wrong place. Members are initialised in declaration order, and bytes uses pitch, so pitch must
  // stay declared before it.
  Surface(uint32_t w, uint32_t h) : width(w), height(h), pitch(w * 2 + 8), bytes(pitch * h, 0xEE) {}
  uint16_t At(uint32_t x, uint32_t y) const {
    uint16_t v;
    std::memcpy(&v, bytes.data() + y * pitch + x * 2, 2);
    return v;
  }
  void Copy(Movie& m, int32_t x, int32_t y, PixelLayout layout = PixelLayout::k565) {
    m.CopyToBuffer(bytes.data(), pitch, width, height, x, y, layout);
  }
  uint32_t width, height, pitch;
  std::vector<uint8_t> bytes;
};
constexpr uint16_t kSentinel = 0xEEEE;

class MovieTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running on missing data. The one second of
  // sound outlasts the pictures, which take 7/15 of a second.
  void SetUp() override {
    ASSERT_TRUE(fixtures::WriteColourMovie(dir_ / "seven.avi", 64, 48, 7, 15, true));
    bytes_ = fixtures::ReadBytes(dir_ / "seven.avi");
  }
  testsupport::TempGameDir dir_;
  std::vector<uint8_t> bytes_;
  plat::ScopedManualClock clock_{1000};
};

TEST_F(MovieTest, OpensFromFileRangeAndMemory) {
  std::string padded(333, 'p');
  padded.append(bytes_.begin(), bytes_.end());
  padded.append(77, 'q');
  dir_.Write("VK7_08.QVC", padded);
  std::vector<std::unique_ptr<ByteSource>> sources;
  sources.push_back(WholeFileSource(plat::fs::OpenRead(dir_.path(), "SEVEN.AVI")));
  // The range has to hide the 333 bytes before the movie and the 77 after it, so that offsets
  // inside the movie still count from its own start.
  sources.push_back(FileRangeSource(plat::fs::OpenRead(dir_.path(), "VK7_08.QVC"), 333,
                                    static_cast<int64_t>(bytes_.size())));
  sources.push_back(MemoryViewSource(bytes_));
  for (auto& source : sources) {
    auto m = Movie::Open(std::move(source), nullptr);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->width(), 64u);
    EXPECT_EQ(m->height(), 48u);
    EXPECT_EQ(m->frameCount(), 7u);
    EXPECT_EQ(m->fpsNum() / m->fpsDen(), 15u);
    // Frame numbers start at 1, while FrameColour counts from 0, hence the f - 1 below.
    EXPECT_EQ(m->currentFrame(), 1u);
    Surface s(64, 48);
    for (uint32_t f = 1; f <= 7; ++f) {
      ASSERT_TRUE(m->DoFrame());
      s.Copy(*m, 0, 0);
      EXPECT_EQ(s.At(10, 10), Pack(fixtures::FrameColour(f - 1), PixelLayout::k565)) << f;
      m->NextFrame();
    }
    // Moving on from the last frame leaves the number one past the count.
    EXPECT_EQ(m->currentFrame(), 8u);
  }
}

TEST_F(MovieTest, PixelLayouts) {
  auto m = Movie::Open(MemoryViewSource(bytes_), nullptr);
  ASSERT_TRUE(m->DoFrame());
  for (PixelLayout layout : {PixelLayout::k565, PixelLayout::k555}) {
    Surface s(64, 48);
    s.Copy(*m, 0, 0, layout);
    // First, middle and last rows and columns, so a picture that is flipped, shifted or cut short
    // at an edge has a chance to show.
    for (uint32_t y : {0u, 23u, 47u}) {
      for (uint32_t x : {0u, 31u, 63u}) EXPECT_EQ(s.At(x, y), Pack(fixtures::FrameColour(0), layout));
    }
  }
}

TEST_F(MovieTest, CopyIsClippedToTheSurface) {
  auto m = Movie::Open(MemoryViewSource(bytes_), nullptr);
  ASSERT_TRUE(m->DoFrame());
  const uint16_t c = Pack(fixtures::FrameColour(0), PixelLayout::k565);
  struct Case {
    int32_t x, y;
    uint32_t sw, sh;
  };
  // Hanging over each edge, larger than the surface, and wholly outside.
  for (const Case k : {Case{-10, -5, 50, 40}, Case{20, 30, 50, 40}, Case{-7, -3, 40, 30}, Case{0, 0, 30, 20},
                       Case{50, 0, 50, 40}, Case{0, -48, 50, 40}, Case{-64, 5, 50, 40}}) {
    Surface s(k.sw, k.sh);
    s.Copy(*m, k.x, k.y);
    for (uint32_t y = 0; y < k.sh; ++y) {
      for (uint32_t x = 0; x < k.sw; ++x) {
        // The coordinates are cast to signed because k.x and k.y can be negative; in an unsigned
        // comparison -10 would become a huge number. At (20, 30) on a 50 by 40 surface, columns 20
        // to 49 and rows 30 to 39 take the colour. At y = -48 the picture ends just above row 0,
        // so every pixel keeps the sentinel.
        const bool inside = static_cast<int32_t>(x) >= k.x && static_cast<int32_t>(x) < k.x + 64 &&
                            static_cast<int32_t>(y) >= k.y && static_cast<int32_t>(y) < k.y + 48;
        ASSERT_EQ(s.At(x, y), inside ? c : kSentinel) << k.x << "," << k.y << " at " << x << "," << y;
      }
      // The row padding is never written.
      for (uint32_t b = k.sw * 2; b < s.pitch; ++b) ASSERT_EQ(s.bytes[y * s.pitch + b], 0xEE);
    }
  }
}

TEST_F(MovieTest, FramesFallDueAtTheFrameRate) {
  auto m = Movie::Open(MemoryViewSource(bytes_), nullptr);
  EXPECT_FALSE(m->Wait());  // the first frame is due at once
  ASSERT_TRUE(m->DoFrame());
  m->NextFrame();
  // Frame 2 is due at 1000 / 15 = 66 ms, so it must still wait at 0 and at 65.
  EXPECT_TRUE(m->Wait());
  clock_->Advance(65);
  EXPECT_TRUE(m->Wait());
  clock_->Advance(1);  // frame k is due k x 1000 / 15 ms after the start, rounded down
  EXPECT_FALSE(m->Wait());
  ASSERT_TRUE(m->DoFrame());
  // NextFrame is not called here, yet showing the frame has used up its turn: the next one comes
  // at 2000 / 15 = 133 ms, which is 66 + 67.
  EXPECT_TRUE(m->Wait());
  clock_->Advance(67);  // frame 3 at 133 ms
  EXPECT_FALSE(m->Wait());

  // Shown again without moving on: the same picture, due once a period.
  Surface s(64, 48);
  ASSERT_TRUE(m->DoFrame());
  s.Copy(*m, 0, 0);
  EXPECT_EQ(s.At(0, 0), Pack(fixtures::FrameColour(1), PixelLayout::k565));
  EXPECT_TRUE(m->Wait());

  // Back to the start: frame 1, due now.
  ASSERT_TRUE(m->GoToFirstFrame());
  EXPECT_EQ(m->currentFrame(), 1u);
  EXPECT_FALSE(m->Wait());
  ASSERT_TRUE(m->DoFrame());
  s.Copy(*m, 0, 0);
  EXPECT_EQ(s.At(0, 0), Pack(fixtures::FrameColour(0), PixelLayout::k565));
}

TEST_F(MovieTest, CountsFramesWhenTheHeaderHasNoCount) {
  auto bytes = bytes_;
  // Clears four bytes at an offset counted from the start of the tag, at every place the tag
  // occurs, so one call covers the headers of both streams. The offsets include the eight bytes of
  // chunk tag and size: 24 is field offset 16 in the main header.
  auto zeroAfter = [&](const char* tag, size_t offset) {
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
      if (std::memcmp(&bytes[i], tag, 4) == 0 && i + offset + 4 <= bytes.size()) {
        std::memset(&bytes[i + offset], 0, 4);
      }
    }
  };
  zeroAfter("avih", 24);  // total frames
  zeroAfter("strh", 40);  // stream lengths
  zeroAfter("dmlh", 8);   // extended total
  auto m = Movie::Open(MemoryViewSource(bytes), nullptr);
  ASSERT_TRUE(m);
  // With all three counts cleared, seven can only come from the movie's data.
  EXPECT_EQ(m->frameCount(), 7u);
  ASSERT_TRUE(m->DoFrame());
  Surface s(64, 48);
  s.Copy(*m, 0, 0);
  EXPECT_EQ(s.At(0, 0), Pack(fixtures::FrameColour(0), PixelLayout::k565));
}

TEST_F(MovieTest, SoundPlaysThroughTheMixer) {
  auto mixer = std::make_shared<Mixer>(44100);
  auto m = Movie::Open(MemoryViewSource(bytes_), mixer);
  ASSERT_TRUE(m);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(m->DoFrame());
    m->NextFrame();
  }
  std::vector<int16_t> out(2000 * 2);
  // 2000 frames at 44100 Hz are about 45 ms, or some 20 periods of the 440 Hz tone, enough to meet
  // its peaks. The limit is half the written amplitude of 8000, which leaves room for losses in
  // coding and rate conversion.
  mixer->Mix(out.data(), 2000);
  int peak = 0;
  for (int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_GT(peak, 4000);

  m->SetVolume(0);
  mixer->Mix(out.data(), 2000);
  for (int16_t v : out) ASSERT_EQ(v, 0);
  // The mixer is shared and outlives the movie, so the movie must give up its voice when
  // destroyed.
  m.reset();
  EXPECT_EQ(mixer->PlayingVoices(), 0u);
}

TEST_F(MovieTest, RefusesWhatIsNotAMovie) {
  EXPECT_FALSE(Movie::Open(nullptr, nullptr));
  EXPECT_FALSE(Movie::Open(MemorySource(std::vector<uint8_t>(4000, 0x41)), nullptr));
  const auto tone = fixtures::Tone(4410, 44100, 440, 1000);
  ASSERT_TRUE(WriteMp3File(dir_ / "t.mp3", tone.data(), 4410, 44100, 128000));
  // Readable media of another kind must be refused as well as plain noise.
  EXPECT_FALSE(Movie::Open(MemorySource(fixtures::ReadBytes(dir_ / "t.mp3")), nullptr));
  // Cut in the middle of its fourth picture: opens by its header, shows three
  // frames and fails on the rest.
  const std::string text(bytes_.begin(), bytes_.end());
  size_t at = text.find("movi");  // picture chunks follow the "movi" list tag
  // Each search starts one past the last hit, so after four rounds the position is that of the
  // fourth picture's tag.
  for (int n = 0; n < 4 && at != std::string::npos; ++n) at = text.find("00dc", at + 1);
  ASSERT_NE(at, std::string::npos);
  // The extra 20 bytes keep the fourth chunk's tag, its size and 12 bytes of data, so three
  // pictures are whole.
  auto cut = Movie::Open(MemorySource(std::vector<uint8_t>(bytes_.begin(), bytes_.begin() + at + 20)), nullptr);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->frameCount(), 7u);
  for (uint32_t f = 1; f <= 7; ++f) {
    // NextFrame is called after failures too, so each of frames 4 to 7 is tried in its own right.
    EXPECT_EQ(cut->DoFrame(), f <= 3) << f;
    cut->NextFrame();
  }
}

TEST_F(MovieTest, WriterIsDeterministic) {
  ASSERT_TRUE(fixtures::WriteColourMovie(dir_ / "again.avi", 64, 48, 7, 15, true));
  // Compares whole files, so a time stamp or leftover memory in the output would show up here.
  EXPECT_EQ(fixtures::ReadBytes(dir_ / "again.avi"), bytes_);
}

}  // namespace
}  // namespace plat::media
