/*
 * Checks how WAVE data gets into the sound slots by three routes: an open file, bytes in memory
 * and an archive member. The tests build well-formed bytes with WaveBuild, alter them through
 * WaveWith or Edited, load them, then read the outcome from the shared gSoundChannels and
 * gArchiveReader. A load gives its slot number, or -1 and leaves the slot count alone. The
 * SoundTest fixture starts and stops sound around each test, so slot numbers are expected to count
 * from 0 in the order of the loads.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/sound/tests/sound_test_support.h"

namespace {

using namespace sound_test;

// A WAVE whose format chunk has `extra` bytes beyond the 16, and an optional
// chunk between it and "data".
std::string WaveWith(uint32_t extra, const std::string& chunkBefore, const std::string& samples) {
  std::string w = WaveBuild(1, 22050, 16, samples);
  WaveHeader h = plat::LoadRecordAt<WaveHeader>(w.data());
  h.fmtSize = 16 + extra;
  // The RIFF size has to grow with the inserted bytes or the file would no longer describe itself.
  // With `extra` 2 and 200 sample bytes it goes from 236 to 238, and 238 + 8 is the whole 246
  // bytes.
  h.riffSize += extra + static_cast<uint32_t>(chunkBefore.size());
  plat::StoreRecord(w.data(), h);
  // Offset 36 is the end of the 16-byte format body and the start of the "data" head, so the zeros
  // extend the format chunk and `chunkBefore` follows it.
  w.insert(36, std::string(extra, '\0') + chunkBefore);
  return w;
}

// Edits one field of a well-formed WAVE's head.
std::string Edited(void (*edit)(WaveHeader&, WaveChunkHead&)) {
  // 400 sample bytes, which is 100 stereo frames. Fields derived from others, such as blockAlign,
  // are not recomputed after the edit, so an edited head may also disagree with itself.
  std::string w = WaveBuild(2, 22050, 16, Level16(200, 9));
  WaveHeader h = plat::LoadRecordAt<WaveHeader>(w.data());
  WaveChunkHead d = plat::LoadRecordAt<WaveChunkHead>(w.data() + 36);
  edit(h, d);
  plat::StoreRecord(w.data(), h);
  plat::StoreRecord(w.data() + 36, d);
  return w;
}

// A whole 12-byte chunk: tag, body size 4, body. The lengths are passed explicitly because the
// literals contain zero bytes, at which a plain C string would end.
const std::string kFact = std::string("fact") + std::string("\x04\0\0\0", 4) + std::string("\x10\0\0\0", 4);

TEST_F(SoundTest, WavesStoredOneAfterAnotherLoadInTurn) {
  // The first RIFF chunk carries a trailing chunk after its samples; the
  // loader moves on by the RIFF size.
  std::string first = WaveBuild(1, 22050, 16, Level16(50, 100));
  WaveHeader h = plat::LoadRecordAt<WaveHeader>(first.data());
  // Counts the 12 bytes of the "LIST" chunk appended below: 4 for the tag, 4 for the size and 4
  // for "INFO".
  h.riffSize += 12;
  plat::StoreRecord(first.data(), h);
  first += "LIST" + std::string("\x04\0\0\0", 4) + "INFO";
  const std::string second = WaveBuild(2, 11025, 8, std::string(40, '\xC0'));
  dir_.Write("bundle.bin", first + second);
  plat::fs::File f = plat::fs::OpenRead(dir_.path(), "bundle.bin");
  EXPECT_EQ(WaveLoadFromHandle(f), 0);
  // 44 head bytes, 100 sample bytes and the 12 trailing ones make 156. A loader that stopped after
  // the samples would leave the handle at 144, and the second load would start on "LIST".
  EXPECT_EQ(f.Tell(), static_cast<long long>(first.size()));
  EXPECT_EQ(WaveLoadFromHandle(f), 1);
  EXPECT_EQ(f.Tell(), static_cast<long long>(first.size() + second.size()));
  EXPECT_EQ(gSoundChannels.slots[1]->sizeBytes(), 40u);
  // Playing slot 1 shows that the second wave's own format was used. Its 8-bit samples are
  // unsigned around 0x80, so 0xC0 is 64 above silence, and 64 * 256 is 0x4000 on both sides.
  SoundPlay(1, 0);
  const auto out = Mix(1);
  EXPECT_EQ(out[0], 0x4000);
  EXPECT_EQ(out[1], 0x4000);
}

TEST_F(SoundTest, WavesInMemoryAreCheckedAgainstTheirBytes) {
  const std::string wave = WaveWith(2, "", Level16(100, 7));
  const auto bytes = [](const std::string& s) { return std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()); };
  EXPECT_EQ(WaveLoadFromMemory(bytes(wave)), 0);
  EXPECT_EQ(gSoundChannels.slots[0]->sizeBytes(), 200u);
  // Cut anywhere before the last sample, the same bytes load nothing.
  for (size_t cut : {size_t{0}, size_t{20}, size_t{44}, wave.size() - 1}) {
    // The 2 extra format bytes put the "data" head at bytes 38 to 45 and the samples at 46 to 245.
    // The cut at 44 therefore ends inside that head, and the last cut loses half of the final
    // sample.
    EXPECT_EQ(WaveLoadFromMemory(bytes(wave.substr(0, cut))), -1) << cut;
  }
  EXPECT_EQ(WaveLoadFromMemory(bytes(WaveWith(0, kFact, Level16(10, 7)))), -1);
  EXPECT_EQ(gSoundChannels.slotCount, 1);
}

// The two routes differ on purpose here: the same bytes take slot 0 from a file and are refused as
// a member. The refusal must also leave the archive reader closed, since the reader is shared by
// later loads.
TEST_F(SoundTest, FormatChunkOf18BytesLoadsFromAFileButNotFromAMember) {
  const std::string wave = WaveWith(2, "", Level16(100, 7));
  EXPECT_EQ(LoadWave(wave), 0);
  WriteArchive("VK7_05.QVC", {wave});
  EXPECT_EQ(WaveLoadArchiveEntry("VK7_05.QVC", 0), -1);
  EXPECT_EQ(gSoundChannels.slotCount, 1);
  EXPECT_FALSE(gArchiveReader.IsOpen());
}

TEST_F(SoundTest, AChunkBeforeTheSamplesFailsTheLoad) {
  const std::string wave = WaveWith(0, kFact, Level16(100, 7));
  EXPECT_EQ(LoadWave(wave), -1);
  WriteArchive("VK7_05.QVC", {wave});
  EXPECT_EQ(WaveLoadArchiveEntry("VK7_05.QVC", 0), -1);
  EXPECT_EQ(gSoundChannels.slotCount, 0);
}

TEST_F(SoundTest, AMemberWithNextToNoSamplesKeepsASilentSlot) {
  WriteArchive("VK7_05.QVC", {WaveBuild(1, 22050, 16, Level16(4, 5000)), WaveBuild(1, 22050, 8, std::string(11, 'x'))});
  EXPECT_EQ(WaveLoadArchiveEntry("VK7_05.QVC", 0), 0);
  EXPECT_EQ(gSoundChannels.slotCount, 1);
  // Eight sample bytes are too few for a buffer, yet the load succeeds and the slot is counted.
  // Slot numbers of later members therefore stay in step, and code that uses a slot must expect a
  // null pointer.
  EXPECT_EQ(gSoundChannels.slots[0], nullptr);
  EXPECT_FALSE(gArchiveReader.IsOpen());
  // Both ways of playing must cope with the null slot: no voice starts, and the result is left in
  // lastResult.
  SoundPlayDuplicate(0);
  SoundPlay(0, 0);
  EXPECT_EQ(gSoundChannels.lastResult, plat::DSERR_INVALIDCALL);
  EXPECT_EQ(SoundMixer()->PlayingVoices(), 0u);
  // Eleven bytes get a buffer.
  EXPECT_EQ(WaveLoadArchiveEntry("VK7_05.QVC", 1), 1);
  EXPECT_NE(gSoundChannels.slots[1], nullptr);
}

TEST_F(SoundTest, AFailedTenthLoadLeavesNineSlots) {
  std::vector<std::string> group;
  for (int i = 0; i < 9; ++i) group.push_back(WaveBuild(1, 22050, 16, Level16(30 + i, static_cast<int16_t>(i))));
  // The tenth member has a chunk before its samples, which makes its load fail after nine good
  // ones.
  group.push_back(WaveWith(0, kFact, Level16(30, 1)));
  WriteArchive("VK7_05.QVC", group, ARCHIVE_ZLIB);
  // Slots are numbered from the count before the group, so the expectations hold whatever was
  // loaded earlier.
  const int32_t mark = gSoundChannels.slotCount;
  for (uint32_t i = 0; i < 9; ++i) ASSERT_EQ(WaveLoadArchiveEntry("VK7_05.QVC", i), mark + static_cast<int32_t>(i));
  EXPECT_EQ(WaveLoadArchiveEntry("VK7_05.QVC", 9), -1);
  EXPECT_EQ(gSoundChannels.slotCount, mark + 9);
  EXPECT_EQ(WaveLoadArchiveEntry("VK7_05.QVC", 10), -1);  // no such member
  EXPECT_EQ(WaveLoadArchiveEntry("VK7_99.QVC", 0), -1);   // no such archive
  EXPECT_EQ(gSoundChannels.slotCount, mark + 9);
  // The reader names what was asked last, for the fatal report.
  EXPECT_EQ(gArchiveReader.ArchivePath(), "VK7_99.QVC");
}

// Heads the loaders refuse, from a file and from a member alike, leaving no slot.
TEST_F(SoundTest, MalformedHeadsAreRefused) {
  struct Case {
    const char* what;
    std::string wave;
  };
  // Each lambda captures nothing, which lets it convert to the plain function pointer Edited
  // takes. The last case has no samples and keeps 30 of its 44 bytes, less than the 36 before the
  // "data" head.
  const Case cases[] = {
      {"not WAVE", Edited([](WaveHeader& h, WaveChunkHead&) { std::memcpy(h.wave, "AVI ", 4); })},
      {"not fmt", Edited([](WaveHeader& h, WaveChunkHead&) { std::memcpy(h.fmt, "LIST", 4); })},
      {"not PCM", Edited([](WaveHeader& h, WaveChunkHead&) { h.formatTag = 3; })},
      {"format chunk of 12", Edited([](WaveHeader& h, WaveChunkHead&) { h.fmtSize = 12; })},
      {"no channels", Edited([](WaveHeader& h, WaveChunkHead&) { h.channels = 0; })},
      {"three channels", Edited([](WaveHeader& h, WaveChunkHead&) { h.channels = 3; })},
      {"12 bits", Edited([](WaveHeader& h, WaveChunkHead&) { h.bitsPerSample = 12; })},
      {"24 bits", Edited([](WaveHeader& h, WaveChunkHead&) { h.bitsPerSample = 24; })},
      {"rate 0", Edited([](WaveHeader& h, WaveChunkHead&) { h.samplesPerSec = 0; })},
      {"rate 10 MHz", Edited([](WaveHeader& h, WaveChunkHead&) { h.samplesPerSec = 10000000; })},
      {"data past the end", Edited([](WaveHeader&, WaveChunkHead& d) { d.size += 2; })},
      {"data of 4 GB", Edited([](WaveHeader&, WaveChunkHead& d) { d.size = 0xFFFFFFF0u; })},
      {"cut short", WaveBuild(1, 22050, 16, "").substr(0, 30)},
  };
  std::vector<std::string> members;
  // Every case goes through the file route first and is collected, so that member i of the archive
  // holds the bytes of cases[i].
  for (const Case& c : cases) {
    EXPECT_EQ(LoadWave(c.wave), -1) << c.what;
    members.push_back(c.wave);
  }
  WriteArchive("VK7_05.QVC", members);
  for (uint32_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(WaveLoadArchiveEntry("VK7_05.QVC", i), -1) << cases[i].what;
  }
  EXPECT_EQ(gSoundChannels.slotCount, 0);
  EXPECT_FALSE(gArchiveReader.IsOpen());
}

TEST_F(SoundTest, StaticBuffersWhenAsked) {
  const std::string wave = WaveBuild(1, 22050, 16, Level16(20, 1));
  EXPECT_EQ(LoadWave(wave), 0);
  EXPECT_EQ(gSoundChannels.slots[0]->caps() & plat::DSBCAPS_STATIC, 0u);
  // The setting applies to loads made after it, which is why slot 0 was loaded and checked before
  // the switch.
  WaveUseStaticBuffers();
  WriteArchive("VK7_05.QVC", {wave});
  EXPECT_EQ(WaveLoadArchiveEntry("VK7_05.QVC", 0), 1);
  const uint32_t caps = gSoundChannels.slots[1]->caps();
  EXPECT_EQ(caps & plat::DSBCAPS_STATIC, plat::DSBCAPS_STATIC);
  EXPECT_EQ(caps & (plat::DSBCAPS_CTRLVOLUME | plat::DSBCAPS_CTRLPAN | plat::DSBCAPS_LOCSOFTWARE),
            plat::DSBCAPS_CTRLVOLUME | plat::DSBCAPS_CTRLPAN | plat::DSBCAPS_LOCSOFTWARE);
}

TEST_F(SoundTest, WriterMakesTheFormTheLoaderReads) {
  const std::string w = WaveBuild(2, 22050, 16, std::string(8, '\0'));
  // 44 head bytes and 8 sample bytes. The RIFF size leaves out its own tag and size field, giving
  // 44; a frame is 2 channels of 2 bytes, and 22050 * 4 gives 88200 bytes a second.
  ASSERT_EQ(w.size(), 52u);
  EXPECT_EQ(w.substr(0, 4), "RIFF");
  const WaveHeader h = plat::LoadRecordAt<WaveHeader>(w.data());
  EXPECT_EQ(h.riffSize, 44u);
  EXPECT_EQ(h.fmtSize, 16u);
  EXPECT_EQ(h.blockAlign, 4);
  EXPECT_EQ(h.avgBytesPerSec, 88200u);
  EXPECT_TRUE(WaveHeaderUsable(h));
  EXPECT_EQ(w.substr(36, 4), "data");
}

}  // namespace
