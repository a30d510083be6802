/*
 * Checks the music streams against the same MP3 files decoded directly, sample by sample where the
 * output should match. The fixture starts sound with manual output and a manual clock, so sound
 * advances only when a test calls Mix, and serving depends only on the time a test sets. Files and
 * an archive are written to a temporary game folder before each fixture test. The last test goes
 * without the fixture because it needs sound to be off.
 */
#include "w95_lib/music/music.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/clock/manual_clock.h"
#include "platform/media/audio_decoder.h"
#include "platform/media/media_writer.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sound/sound_channels.h"

namespace {

constexpr uint32_t kRate = 44100;

// A sine written alike to both channels, so the result holds two samples for each frame.
std::vector<int16_t> Tone(size_t frames, uint32_t rate, double hertz, int16_t amplitude) {
  std::vector<int16_t> v(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    v[i * 2] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * hertz * i / rate));
    v[i * 2 + 1] = v[i * 2];
  }
  return v;
}

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SoundOptions options;
    options.output = plat::SoundOutput::kManual;
    options.rate = kRate;
    // Sound comes first: MusicInit takes the sound channels' mixer and fails without one.
    ASSERT_TRUE(SoundInit(options));
    ASSERT_TRUE(MusicInit(".", 44100, 16, 2));
    // Music: 1.5 s at 44100; a voice: 1 s at 22050.
    const auto music = Tone(kRate * 3 / 2, kRate, 440, 8000);
    const auto voice = Tone(22050, 22050, 300, 6000);
    ASSERT_TRUE(plat::media::WriteMp3File(dir_ / "music.mp3", music.data(), music.size() / 2, kRate, 128000));
    ASSERT_TRUE(plat::media::WriteMp3File(dir_ / "voice.mp3", voice.data(), voice.size() / 2, 22050, 64000));
    // Both stored in an archive after another member, the music also packed.
    AddMember("VK7_15.QVC", "FIRST", std::string(1234, 'f'), ARCHIVE_STORED);
    // The tests name members by index in this order: FIRST 0, MUSIC 1, VOICE 2, PACKED 3. With
    // FIRST in front, the music does not begin at the start of the archive, so a wrong member
    // offset would show.
    AddMember("VK7_15.QVC", "MUSIC", dir_.Read("music.mp3"), ARCHIVE_STORED);
    AddMember("VK7_15.QVC", "VOICE", dir_.Read("voice.mp3"), ARCHIVE_STORED);
    AddMember("VK7_15.QVC", "PACKED", dir_.Read("music.mp3"), ARCHIVE_ZLIB);
  }
  void TearDown() override {
    // Streams go before the sound whose mixer their voices were made on.
    MusicShutdown();
    SoundShutdown();
  }

  void AddMember(const std::string& archive, const std::string& name, const std::string& bytes, uint8_t method) {
    ArchiveWriter w;
    ASSERT_TRUE(w.BeginEntry(archive, name, 8, method));
    ASSERT_TRUE(w.WriteEntryData(bytes.data(), static_cast<uint32_t>(bytes.size())));
    ASSERT_TRUE(w.EndEntry());
  }

  // Pulls frames as the output device would. At 44100 Hz, 4410 frames are 100 ms of playing time.
  std::vector<int16_t> Mix(size_t frames) {
    std::vector<int16_t> out(frames * 2);
    SoundMixer()->Mix(out.data(), frames);
    return out;
  }

  // The music decoded straight from its file.
  std::vector<int16_t> Decoded(const char* name) {
    auto d = plat::media::AudioDecoder::OpenMp3(plat::media::WholeFileSource(plat::fs::OpenRead(dir_.path(), name)));
    std::vector<int16_t> all;
    // DecodeSome adds to the vector, so the loop gathers the whole piece and ends when nothing
    // more comes.
    while (d->DecodeSome(all) > 0) {
    }
    return all;
  }

  testsupport::TempGameDir dir_;
  // Declared after dir_, whose path it needs, and so destroyed before the directory is.
  ScopedGameFolder folder_{dir_.path()};
  plat::ScopedManualClock clock_{1000};
};

TEST_F(MusicTest, ArchiveMemberPlaysInPlace) {
  ArchiveReader reader;
  HSTREAM s = 0;
  ASSERT_TRUE(MusicOpenArchiveEntry(reader, "VK7_15.QVC", 1, &s));
  EXPECT_NE(s, 0u);
  EXPECT_EQ(MusicGetLength(s), 1500);
  EXPECT_EQ(MusicGetPosition(s), 0);
  EXPECT_EQ(MusicGetRate(s), 44100);
  EXPECT_FALSE(MusicStatus(s));  // not started
  MusicStart(s, 1);
  EXPECT_TRUE(MusicStatus(s));

  // 22050 frames at 44100 Hz are 500 ms, the position expected next.
  const auto out = Mix(22050);
  EXPECT_EQ(MusicGetPosition(s), 500);
  const auto expected = Decoded("music.mp3");
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], expected[i]) << i;

  // The reader may go; the stream has its own handle on the archive.
  MusicReleaseArchive(reader);
  EXPECT_FALSE(reader.IsOpen());
  clock_->Advance(100);
  MusicServe();
  Mix(22050);
  EXPECT_EQ(MusicGetPosition(s), 1000);
  Mix(22050);  // past the end
  EXPECT_EQ(MusicGetPosition(s), 1500);
  EXPECT_FALSE(MusicStatus(s));
  MusicHalt(s);
  MusicClose(s);
  EXPECT_EQ(MusicGetPosition(s), -1);  // the handle names nothing now
}

TEST_F(MusicTest, MembersThatCannotPlayInPlace) {
  ArchiveReader reader;
  // A value other than 0, so the check below proves that a failed open clears the handle.
  HSTREAM s = 77;
  EXPECT_FALSE(MusicOpenArchiveEntry(reader, "VK7_15.QVC", 3, &s));  // zlib: its file bytes are not MP3
  EXPECT_EQ(s, 0u);
  EXPECT_FALSE(MusicOpenArchiveEntry(reader, "VK7_15.QVC", 0, &s));  // not MP3
  EXPECT_FALSE(MusicOpenArchiveEntry(reader, "VK7_15.QVC", 9, &s));  // no such member
  EXPECT_FALSE(MusicOpenArchiveEntry(reader, "VK7_16.QVC", 0, &s));  // no such archive
  EXPECT_FALSE(MusicOpenFile("missing.mp3", &s));
  EXPECT_EQ(s, 0u);
}

TEST_F(MusicTest, VolumeReadsBackAndScales) {
  HSTREAM s = 0;
  // The file was written as music.mp3: the name is found whatever its case.
  ASSERT_TRUE(MusicOpenFile("MUSIC.MP3", &s));
  EXPECT_EQ(MusicGetVolume(s), 100);
  MusicSetVolume(s, 50);
  EXPECT_EQ(MusicGetVolume(s), 50);
  MusicStart(s, 1);
  const auto out = Mix(4410);
  const auto expected = Decoded("music.mp3");
  // The integer division cuts towards zero while the mixer may round otherwise, hence a tolerance
  // of 1.
  for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], expected[i] / 2, 1) << i;
  MusicSetVolume(s, 0);
  // These frames were queued by MusicStart, before the volume changed, so the gain has to act at
  // mixing time and not when decoding.
  for (int16_t v : Mix(100)) ASSERT_EQ(v, 0);
}

TEST_F(MusicTest, TwoStreamsAtOnce) {
  ArchiveReader musicReader, voiceReader;
  HSTREAM music = 0, voice = 0;
  ASSERT_TRUE(MusicOpenArchiveEntry(musicReader, "VK7_15.QVC", 1, &music));
  ASSERT_TRUE(MusicOpenArchiveEntry(voiceReader, "VK7_15.QVC", 2, &voice));
  EXPECT_NE(music, voice);
  EXPECT_EQ(MusicGetLength(voice), 1000);
  EXPECT_EQ(MusicGetRate(voice), 22050);
  MusicStart(music, 1);
  MusicStart(voice, 1);
  // In the same 200 ms the music uses 8820 of its frames and the voice, at 22050 Hz, 4410; both
  // positions must still read 200.
  const auto out = Mix(8820);  // 200 ms
  EXPECT_EQ(MusicGetPosition(music), 200);
  EXPECT_EQ(MusicGetPosition(voice), 200);
  // The mix holds both: it differs from the music alone.
  const auto musicAlone = Decoded("music.mp3");
  size_t differ = 0;
  for (size_t i = 0; i < out.size(); ++i) differ += out[i] != musicAlone[i];
  EXPECT_GT(differ, out.size() / 2);
  MusicPause(voice);
  EXPECT_FALSE(MusicStatus(voice));
  EXPECT_TRUE(MusicStatus(music));
  const auto alone = Mix(441);
  // With the voice paused, the mix has to be the music alone again, going on from frame 8820,
  // where the first mix stopped.
  for (size_t i = 0; i < alone.size(); ++i) ASSERT_EQ(alone[i], musicAlone[8820 * 2 + i]) << i;
  EXPECT_EQ(MusicGetPosition(voice), 200);
  MusicResume(voice);
  EXPECT_TRUE(MusicStatus(voice));
}

TEST_F(MusicTest, ServeRunsAtMostOnceIn100Milliseconds) {
  HSTREAM s = 0;
  ASSERT_TRUE(MusicOpenFile("music.mp3", &s));
  MusicStart(s, 1);
  MusicServe();  // 1000 ms after the (zero) start: serves
  EXPECT_EQ(gMusicDriver.lastServe, 1000u);
  const int32_t buffered = MusicGetLength(s);  // the whole piece fits the buffer
  (void)buffered;
  Mix(44100);  // a second played
  clock_->Advance(50);
  MusicServe();  // 50 ms later: not served
  EXPECT_EQ(gMusicDriver.lastServe, 1000u);
  clock_->Advance(49);
  MusicServe();  // 99 ms
  EXPECT_EQ(gMusicDriver.lastServe, 1000u);
  clock_->Advance(1);
  MusicServe();  // 100 ms: served
  EXPECT_EQ(gMusicDriver.lastServe, 1100u);
  // The clock wraps: still measured as a difference.
  clock_->Set(0xFFFFFFF0u);
  MusicServe();
  EXPECT_EQ(gMusicDriver.lastServe, 0xFFFFFFF0u);
  // 0x10 ticks to the wrap and 0x50 after it make 0x60 = 96, short of the interval.
  clock_->Set(0x00000050u);  // 96 ms later across the wrap
  MusicServe();
  EXPECT_EQ(gMusicDriver.lastServe, 0xFFFFFFF0u);
  // Four more make 100, so this one is served.
  clock_->Set(0x00000054u);
  MusicServe();
  EXPECT_EQ(gMusicDriver.lastServe, 0x54u);
}

TEST_F(MusicTest, ServeKeepsALongStreamFed) {
  // 5 s of music: more than the buffer holds at once.
  const auto longTone = Tone(kRate * 5, kRate, 220, 5000);
  ASSERT_TRUE(plat::media::WriteMp3File(dir_ / "long.mp3", longTone.data(), longTone.size() / 2, kRate, 128000));
  HSTREAM s = 0;
  ASSERT_TRUE(MusicOpenFile("long.mp3", &s));
  EXPECT_EQ(MusicGetLength(s), 5000);
  MusicStart(s, 1);
  const auto expected = Decoded("long.mp3");
  std::vector<int16_t> played;
  // 60 steps are 6 s for a piece of 5 s, so the last steps run past the end and the stream can
  // finish.
  for (int step = 0; step < 60; ++step) {  // 100 ms steps
    const auto out = Mix(4410);
    played.insert(played.end(), out.begin(), out.end());
    clock_->Advance(100);
    // Each step uses up 100 ms and serves once, which tops the two seconds ahead up again; without
    // it the sound would run dry after about 2 s.
    MusicServe();
  }
  EXPECT_EQ(MusicGetPosition(s), 5000);
  EXPECT_FALSE(MusicStatus(s));
  // Guards the indexing in the loop below.
  ASSERT_GE(played.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(played[i], expected[i]) << i;
}

TEST_F(MusicTest, PositionRateAndLoops) {
  HSTREAM s = 0;
  ASSERT_TRUE(MusicOpenFile("music.mp3", &s));
  MusicStart(s, 1);
  MusicSetPosition(s, 1000);
  EXPECT_EQ(MusicGetPosition(s), 1000);
  const auto expected = Decoded("music.mp3");
  const auto out = Mix(4410);
  // After a seek the samples are compared only from frame 2304 on and within 2, not exactly as in
  // playing from the start. Output frame 0 belongs to frame 44100 of the piece, 1000 ms in.
  for (size_t i = 2304 * 2; i < out.size(); ++i) ASSERT_NEAR(out[i], expected[44100 * 2 + i], 2) << i;
  EXPECT_EQ(MusicGetPosition(s), 1100);

  MusicSetRate(s, 88200);  // twice as fast
  EXPECT_EQ(MusicGetRate(s), 88200);
  Mix(4410);
  // 4410 output frames at double rate use up 8820 of the stream's, which is 200 ms: 1100 becomes
  // 1300.
  EXPECT_EQ(MusicGetPosition(s), 1300);
  MusicSetRate(s, 44100);

  // Started again: from the beginning, twice through.
  MusicStart(s, 2);
  EXPECT_EQ(MusicGetPosition(s), 0);
  Mix(44100 * 2);
  EXPECT_EQ(MusicGetPosition(s), 500);  // 2000 ms into two rounds of 1500
  EXPECT_TRUE(MusicStatus(s));
  clock_->Advance(100);
  // MusicStart queued only 2000 of the 3000 ms in two rounds, and all of it has been played. This
  // serve decodes the last 1000 ms, which the next mix drains.
  MusicServe();
  Mix(44100);
  EXPECT_FALSE(MusicStatus(s));
}

TEST(MusicWithoutDriver, EverythingFailsOrDoesNothing) {
  plat::ScopedManualClock clock(500);
  SoundShutdown();
  EXPECT_FALSE(MusicInit(".", 44100, 16, 2));  // no sound, no driver
  EXPECT_FALSE(gMusicDriver.open);
  HSTREAM s = 5;
  EXPECT_FALSE(MusicOpenFile("music.mp3", &s));
  EXPECT_EQ(s, 0u);
  ArchiveReader reader;
  EXPECT_FALSE(MusicOpenArchiveEntry(reader, "VK7_15.QVC", 1, &s));
  EXPECT_EQ(MusicGetPosition(1), -1);
  EXPECT_EQ(MusicGetLength(1), -1);
  EXPECT_EQ(MusicGetRate(1), -1);
  EXPECT_FALSE(MusicStatus(1));
  MusicStart(1, 1);
  MusicSetPosition(1, 10);
  MusicSetRate(1, 1000);
  MusicSetVolume(1, 10);
  MusicServe();
  // The clock stands at 500, past the interval, so 0 shows that MusicServe returned before
  // serving.
  EXPECT_EQ(gMusicDriver.lastServe, 0u);
  MusicClose(1);
  MusicShutdown();

  // A format the driver cannot take.
  plat::SoundOptions options;
  options.output = plat::SoundOutput::kManual;
  ASSERT_TRUE(SoundInit(options));
  EXPECT_FALSE(MusicInit(".", 44100, 24, 2));
  EXPECT_FALSE(MusicInit(".", 44100, 16, 6));
  // The folder is never looked into.
  EXPECT_TRUE(MusicInit("no/such/folder", 44100, 16, 2));
  MusicShutdown();
  SoundShutdown();
}

}  // namespace
