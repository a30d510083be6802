/*
 * Checks the MP3 decoder and the header parser against a tone that the media writer encodes afresh
 * for each fixture test. The decoder is held to exact lengths and positions, and to carrying on
 * through damaged input. The header test needs no files: it builds small frames by hand, so that
 * each version, channel mode and refusal can be reached.
 */
#include "platform/media/audio_decoder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/fs/file.h"
#include "platform/media/mp3_header.h"
#include "platform/media/tests/media_fixtures.h"
#include "testsupport/temp_game_dir.h"

namespace plat::media {
namespace {

constexpr uint32_t kRate = 44100;
// 66150 stereo frames, exactly 1500 ms. This is not a multiple of 1152, so the exact length can
// only come out when delay and padding are taken off.
constexpr size_t kFrames = kRate * 3 / 2;  // 1.5 seconds

class AudioDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tone_ = fixtures::Tone(kFrames, kRate, 440, 10000);
    // A fatal failure here keeps the test body from running without its file.
    ASSERT_TRUE(WriteMp3File(dir_ / "tone.mp3", tone_.data(), kFrames, kRate, 128000));
    mp3_ = fixtures::ReadBytes(dir_ / "tone.mp3");
  }

  // Gathers blocks until a call yields nothing, which marks the end of the sound.
  static std::vector<int16_t> DecodeAll(AudioDecoder& d) {
    std::vector<int16_t> all;
    while (d.DecodeSome(all) > 0) {
    }
    return all;
  }

  testsupport::TempGameDir dir_;
  std::vector<int16_t> tone_;
  std::vector<uint8_t> mp3_;
};

TEST_F(AudioDecoderTest, WriterMakesConstantBitRateWithInfoHeaderDeterministically) {
  const std::string head(mp3_.begin(), mp3_.begin() + 64);
  EXPECT_NE(head.find("Info"), std::string::npos);  // the Xing header of a CBR stream
  // A second run must match byte for byte, so anything that varies between runs, such as a time
  // stamp, would show up here.
  ASSERT_TRUE(WriteMp3File(dir_ / "again.mp3", tone_.data(), kFrames, kRate, 128000));
  EXPECT_EQ(fixtures::ReadBytes(dir_ / "again.mp3"), mp3_);
  const auto info = ParseMp3Info(mp3_);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->rate, kRate);
  EXPECT_EQ(info->samplesPerFrame, 1152u);
  EXPECT_TRUE(info->hasEncoderInfo);
  EXPECT_EQ(info->samples(), kFrames);
}

TEST_F(AudioDecoderTest, DecodesFromFileRangeAndMemoryAlike) {
  // The same stream stored between other bytes, as a member of an archive is.
  std::string padded(1000, 'x');
  padded.append(mp3_.begin(), mp3_.end());
  padded.append(500, 'y');
  dir_.Write("pack.bin", padded);

  std::vector<std::unique_ptr<ByteSource>> sources;
  sources.push_back(WholeFileSource(plat::fs::OpenRead(dir_.path(), "tone.mp3")));
  // The range starts after the 1000 filler bytes. A source that ignored its bounds would hand
  // filler to the decoder and change the result.
  sources.push_back(FileRangeSource(plat::fs::OpenRead(dir_.path(), "pack.bin"), 1000,
                                    static_cast<int64_t>(mp3_.size())));
  sources.push_back(MemoryViewSource(mp3_));
  std::vector<int16_t> first;
  for (auto& source : sources) {
    auto d = AudioDecoder::OpenMp3(std::move(source));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->sampleRate(), kRate);
    EXPECT_EQ(d->lengthMs(), 1500);
    const auto all = DecodeAll(*d);
    EXPECT_TRUE(d->atEnd());
    EXPECT_EQ(all.size(), tone_.size());
    // The first source sets the reference; the others must match it sample for sample.
    if (first.empty()) first = all;
    EXPECT_EQ(all, first);
  }
  // The decoded tone follows the original closely.
  double err = 0, sig = 0;
  for (size_t i = 0; i < tone_.size(); ++i) {
    err += std::pow(first[i] - tone_[i], 2);
    sig += std::pow(tone_[i], 2);
  }
  // MP3 is lossy, so the error is measured as a share of the signal's energy and must stay under
  // one hundredth.
  EXPECT_LT(err / sig, 0.01);
}

TEST_F(AudioDecoderTest, SeekLandsOnTheExactSample) {
  auto whole = AudioDecoder::OpenMp3(MemoryViewSource(mp3_));
  ASSERT_TRUE(whole);
  const auto all = DecodeAll(*whole);
  for (int64_t ms : {0, 250, 1000, 1499}) {
    auto d = AudioDecoder::OpenMp3(MemoryViewSource(mp3_));
    ASSERT_TRUE(d->Seek(ms));
    std::vector<int16_t> rest;
    while (d->DecodeSome(rest) > 0) {
    }
    // Rounded down to a whole stereo frame: 1499 ms is frame 66105, which leaves 45 frames. The
    // close comparison below skips two MPEG-1 frames (2304 samples a channel), so for that
    // position only the length is checked.
    const size_t at = static_cast<size_t>(ms) * kRate / 1000;
    ASSERT_EQ(rest.size(), all.size() - at * 2) << ms;
    // Past the first frames after the landing point the samples are the same.
    for (size_t i = 2304 * 2; i < rest.size(); ++i) ASSERT_NEAR(rest[i], all[at * 2 + i], 2) << ms << " " << i;
  }
  // Seeking past the end succeeds and leaves nothing to decode; the later seek to 0 shows that the
  // end state is not permanent.
  ASSERT_TRUE(whole->Seek(5000));
  std::vector<int16_t> none;
  EXPECT_EQ(whole->DecodeSome(none), 0u);
  EXPECT_TRUE(whole->atEnd());
  ASSERT_TRUE(whole->Seek(0));
  EXPECT_GT(whole->DecodeSome(none), 0u);
}

TEST_F(AudioDecoderTest, DamagedAndForeignBytes) {
  EXPECT_FALSE(AudioDecoder::OpenMp3(nullptr));
  EXPECT_FALSE(AudioDecoder::OpenMp3(MemorySource(std::vector<uint8_t>(5000, 0x55))));
  EXPECT_FALSE(AudioDecoder::OpenMp3(MemorySource({})));
  // Cut in half: plays what is there.
  auto half = AudioDecoder::OpenMp3(MemorySource(std::vector<uint8_t>(mp3_.begin(), mp3_.begin() + mp3_.size() / 2)));
  ASSERT_TRUE(half);
  EXPECT_EQ(half->lengthMs(), 1500);  // the header still says so
  const auto some = DecodeAll(*half);
  // At a constant bit rate half the bytes hold about half the sound; the bounds are loose because
  // the cut may fall inside a frame.
  EXPECT_GT(some.size(), tone_.size() / 4);
  EXPECT_LT(some.size(), tone_.size());
  // Noise in the middle: decoding goes on to the end.
  auto noisy = mp3_;
  // An MPEG-1 frame at this rate and bit rate is about 418 bytes, so 700 bytes damage at least
  // two. The pattern is fixed, which keeps runs alike, and starts a third of the way in, clear of
  // the header.
  for (size_t i = mp3_.size() / 3; i < mp3_.size() / 3 + 700; ++i) noisy[i] = static_cast<uint8_t>(i * 37);
  auto d = AudioDecoder::OpenMp3(MemoryViewSource(noisy));
  ASSERT_TRUE(d);
  EXPECT_GT(DecodeAll(*d).size(), tone_.size() / 2);
}

TEST(Mp3Header, FramesAndTags) {
  // A minimal first frame with an Info header, in several forms.
  auto frame = [](uint8_t b1, uint8_t b2, uint8_t b3, size_t side, bool lame) {
    std::vector<uint8_t> f = {0xFF, b1, b2, b3};
    f.resize(4 + side, 0);
    // Flags 0x0F announce all four optional fields, and the frame count is 100. The 4 + 100 + 4
    // zero bytes added next stand for the byte count, seek table and quality.
    const uint8_t tag[] = {'I', 'n', 'f', 'o', 0, 0, 0, 0x0F, 0, 0, 0, 100};
    f.insert(f.end(), std::begin(tag), std::end(tag));
    f.resize(f.size() + 4 + 100 + 4, 0);
    if (lame) {
      const std::string s = "LAME3.100";
      f.insert(f.end(), s.begin(), s.end());
      // Nine characters and 12 zeros put the delay field at offset 21, where the parser reads it.
      f.resize(f.size() + 12, 0);
      f.push_back(0x24);  // delay 576 (0x240), padding 0x321
      f.push_back(0x03);
      f.push_back(0x21);
    }
    f.resize(f.size() + 64, 0);
    return f;
  };
  struct Case {
    std::vector<uint8_t> bytes;
    uint32_t rate, spf;
    uint64_t samples;
  };
  // The third header byte picks the base rate: 0x84 selects 48000, halved to 24000 for MPEG-2. A
  // fourth byte of 0xC4 means mono, which shortens the side information before the tag.
  const Case cases[] = {
      {frame(0xFB, 0x90, 0x44, 32, true), 44100, 1152, 115200 - 576 - 0x321},  // MPEG-1 stereo
      {frame(0xFB, 0x90, 0xC4, 17, false), 44100, 1152, 115200},              // mono, no encoder info
      {frame(0xF3, 0x84, 0x44, 17, true), 24000, 576, 57600 - 576 - 0x321},    // MPEG-2
      {frame(0xE3, 0x88, 0xC4, 9, false), 8000, 576, 57600},                   // MPEG-2.5 mono
  };
  for (const Case& c : cases) {
    const auto info = ParseMp3Info(c.bytes);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->rate, c.rate);
    EXPECT_EQ(info->samplesPerFrame, c.spf);
    EXPECT_EQ(info->frames, 100u);
    EXPECT_EQ(info->samples(), c.samples);
  }
  // Behind an ID3v2 tag of 20 bytes.
  std::vector<uint8_t> tagged = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};
  // A 10-byte tag header and 20 bytes of content, so the frame starts at 30.
  tagged.resize(30, 0);
  const auto plain = frame(0xFB, 0x90, 0x44, 32, true);
  tagged.insert(tagged.end(), plain.begin(), plain.end());
  ASSERT_TRUE(ParseMp3Info(tagged));
  // Refused: no sync, layer II, no Xing tag, cut short.
  auto noXing = plain;
  // The tag follows 4 header bytes and 32 of side information, hence offset 36.
  noXing[36] = 'X';
  noXing[37] = 'X';
  auto layer2 = plain;
  layer2[1] = 0xFD;
  // Cut at 40 bytes, the input holds the tag name but not the flags, which end at 44.
  for (const auto& bad : {std::vector<uint8_t>(200, 0), layer2, noXing, std::vector<uint8_t>(plain.begin(), plain.begin() + 40)}) {
    EXPECT_FALSE(ParseMp3Info(bad));
  }
}

}  // namespace
}  // namespace plat::media
