// A map's media read from and written into containers of a temporary game
// folder, and the voice channels played through the mixer without a device.
#include "game/media/map_media.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/media/media_temp.h"
#include "game/media/presentation_random.h"
#include "game/media/tests/media_test_support.h"
#include "platform/clock/manual_clock.h"
#include "platform/fs/names.h"
#include "platform/media/media_writer.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/music/music.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sound/sound_channels.h"

namespace {

// Written with a backslash as the game names files; on disk it is the Maps/Test.qvk that the tests
// remove and rename through dir_.
constexpr char kMap[] = "Maps\\Test.qvk";

// The record is zeroed first because the copy adds no terminator and the tests compare whole
// records byte by byte, including the unused tail of the path. The path must fit the field;
// nothing checks its length here.
DialogVoiceEntry Entry(uint32_t kind, std::string_view path, int32_t member) {
  DialogVoiceEntry e{};
  e.kind = kind;
  std::memcpy(e.path, path.data(), path.size());
  e.member = member;
  return e;
}

std::string Bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }
std::string EntryBytes(uint32_t kind, std::string_view path, int32_t member) {
  const DialogVoiceEntry e = Entry(kind, path, member);
  return Bytes(&e, sizeof e);
}

// Gives each test its own temporary game folder, a reset media state and a fixed random seed.
// Audio is not started here; a test that plays voices calls StartAudio first.
class MapMediaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Encoded once for the whole suite and shared: 500 ms of a 300 Hz tone. The length matters to
    // the test that waits for voices to end.
    gVoice = new std::string(media_test::ToneMp3(22050, 500, 300, 64000));
  }
  static void TearDownTestSuite() {
    delete gVoice;
    gVoice = nullptr;
  }
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "Maps");
    MapMediaReset();
    // Files on disk are refused by default, so a voice that plays without this switch must come
    // from a container.
    DialogVoiceAllowFiles(false);
    PresentationRandomSeed(3);
  }
  void TearDown() override {
    // The media state is dropped while music and sound are still up, and the folder of temporary
    // copies goes last, after everything that may play from it.
    MapMediaReset();
    MusicShutdown();
    SoundShutdown();
    MediaTempFolderRemove();
  }

  // A failed ASSERT in a helper like this returns only from the helper; the test itself goes on
  // with the failure recorded.
  static void StartAudio() {
    media_test::StartManualSound();
    ASSERT_TRUE(MediaAudioOpen());
  }
  // A container whose members 0-26 are fillers, then `media` in order.
  static void WriteMap(std::string_view path, const std::vector<std::string>& media) {
    // The 27 fillers take numbers 0-26, so the first medium becomes member 27. In a full map that
    // is the start video, followed by the end video at 28, the voice table at 29 and stored voices
    // from 30.
    for (int i = 0; i < 27; ++i) ASSERT_TRUE(ArchiveAddEntry(path, "FILL", "x", 1, 50, ARCHIVE_STORED));
    for (const std::string& m : media) {
      ASSERT_TRUE(ArchiveAddEntry(path, "MEDIA", m.data(), static_cast<uint32_t>(m.size()), 50, ARCHIVE_STORED));
    }
  }
  // The count is passed apart from the entries so that a test can build a table whose count does
  // not match its content.
  static std::string Table(const std::vector<DialogVoiceEntry>& entries, uint32_t count) {
    std::string s(4, '\0');
    plat::WriteLE<uint32_t>(s.data(), count);
    for (const DialogVoiceEntry& e : entries) s += Bytes(&e, sizeof e);
    return s;
  }
  static std::string Member(std::string_view path, uint32_t index, std::string* name = nullptr) {
    ArchiveReader r;
    const auto bytes = r.LoadEntryAlloc(path, index, 0);
    if (!bytes) return "<none>";
    if (name) *name = std::string(ArchiveEntryNameOf(r.Entry()));
    return std::string(reinterpret_cast<const char*>(bytes.get()), r.Entry().unpackedSize);
  }
  static uint32_t MemberCount(std::string_view path) {
    ArchiveReader r;
    // Entry 0 is opened only to get the header read; its content is not used.
    r.OpenEntry(path, 0);
    return r.Header().usedCount;
  }
  // Starts a container as a save does, members 0-26 fillers.
  static void BeginSave(std::string_view path) {
    for (int i = 0; i < 27; ++i) ASSERT_TRUE(ArchiveAddEntry(path, "FILL", "x", 1, 50, ARCHIVE_STORED));
  }

  static std::string* gVoice;
  // The order of these members matters: folder_ takes its path from dir_, so dir_ has to be
  // constructed before it and, in reverse order, destroyed after it.
  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_{dir_.path()};
  plat::ScopedManualClock clock_{1000};
};
std::string* MapMediaTest::gVoice = nullptr;

// The size of member 27 decides how it is read: four bytes are a stock video's number in
// little-endian order, one or three bytes mean no video, and 100 bytes are a stored video, named
// by its container and member number. A missing member also means no video, and the call still
// returns true.
TEST_F(MapMediaTest, VideosReadByTheirMembersSize) {
  struct Case {
    const char* name;
    std::vector<std::string> media;
    uint32_t kind;
    std::string path;
    int32_t member;
  } cases[] = {{"stock", {std::string("\x05\0\0\0", 4)}, MEDIA_STOCK, MEDIA_STOCK_VIDEO_ARCHIVE, 5},
               {"one zero byte", {std::string(1, '\0')}, MEDIA_NONE, "", 0},
               {"three bytes", {std::string(3, '\x05')}, MEDIA_NONE, "", 0},
               {"stored", {std::string(100, 'v')}, MEDIA_MEMBER, kMap, 27},
               {"missing", {}, MEDIA_NONE, "", 0}};
  for (const Case& c : cases) {
    // Adding an entry appends to an existing container, so without the removal member 27 would
    // still be the one from the previous case.
    std::filesystem::remove(dir_ / "Maps" / "Test.qvk");
    WriteMap(kMap, c.media);
    // Stale values in all three fields show that the reader replaces each of them, even when it
    // finds no video.
    gMapMedia.startVideo = MapVideo{MEDIA_FILE, "stale", 9};
    EXPECT_TRUE(MapMediaReadStartVideo(kMap));
    EXPECT_EQ(gMapMedia.startVideo.kind, c.kind) << c.name;
    EXPECT_EQ(gMapMedia.startVideo.path, c.path) << c.name;
    EXPECT_EQ(gMapMedia.startVideo.member, c.member) << c.name;
  }
}

// Writes both videos and reads them back. The unknown kind 7 is stored as a single zero byte and
// so returns as no video, while stock video 4 is stored as its four-byte number.
TEST_F(MapMediaTest, VideosWrittenByKind) {
  BeginSave(kMap);
  gMapMedia.startVideo = MapVideo{7, "", 0};  // a kind this program does not know
  gMapMedia.endVideo = MapVideo{MEDIA_STOCK, MEDIA_STOCK_VIDEO_ARCHIVE, 4};
  ASSERT_TRUE(MapMediaWriteStartVideo(kMap));
  ASSERT_TRUE(MapMediaWriteEndVideo(kMap));
  std::string name;
  EXPECT_EQ(Member(kMap, 27, &name), std::string(1, '\0'));
  EXPECT_EQ(name, "BRIFBIK_SRT");
  EXPECT_EQ(Member(kMap, 28, &name), std::string("\x04\0\0\0", 4));
  EXPECT_EQ(name, "BRIFBIK_END");
  EXPECT_TRUE(MapMediaReadStartVideo(kMap));
  EXPECT_TRUE(MapMediaReadEndVideo(kMap));
  EXPECT_EQ(gMapMedia.startVideo.kind, MEDIA_NONE);
  EXPECT_EQ(gMapMedia.endVideo.kind, MEDIA_STOCK);
  EXPECT_EQ(gMapMedia.endVideo.member, 4);
}

// A table whose size does not fit its count gives an empty list rather than a failure: each read
// still returns true.
TEST_F(MapMediaTest, MalformedVoiceTablesReadEmpty) {
  const DialogVoiceEntry stock = Entry(MEDIA_STOCK, "hello", 7);
  struct Case {
    const char* name;
    std::string table;
  } cases[] = {{"count 3 in two entries", Table({stock, stock}, 3)},
               {"count 1 in two entries", Table({stock, stock}, 1)},
               {"a count that wraps 32 bits", Table({stock}, 0x00F4898Eu)},
               {"short", std::string(3, '\x01')},
               {"count 0", Table({}, 0)}};
  for (const Case& c : cases) {
    std::filesystem::remove(dir_ / "Maps" / "Test.qvk");
    // Two one-byte videos fill members 27 and 28, which puts the table at 29.
    WriteMap(kMap, {std::string(1, '\0'), std::string(1, '\0'), c.table});
    // A voice from before shows that reading drops the old list even when the new table is
    // unusable.
    DialogVoiceAddStock(1, "left over");
    EXPECT_TRUE(DialogVoiceTableRead(kMap));
    EXPECT_TRUE(gMapMedia.voices.empty()) << c.name;
  }
}

// The container is written under a temporary name, but its table must already carry the name the
// file will have later, which is the second argument of DialogVoiceTableWrite.
TEST_F(MapMediaTest, StoredVoicesAreNamedAsMembersOfTheirContainer) {
  dir_.Write("a.mp3", "AAAA");
  dir_.Write("b.mp3", "BBBBBB");
  ASSERT_TRUE(DialogVoiceAddFile("a.mp3"));
  ASSERT_TRUE(DialogVoiceAddStock(7, "name"));
  ASSERT_TRUE(DialogVoiceAddFile("b.mp3"));
  BeginSave("Maps\\Tmp.qvk");
  // These two stand in the places of the videos, so that the table lands at member 29.
  ASSERT_TRUE(ArchiveAddEntry("Maps\\Tmp.qvk", "V", "s", 1, 20, ARCHIVE_STORED));
  ASSERT_TRUE(ArchiveAddEntry("Maps\\Tmp.qvk", "V", "e", 1, 20, ARCHIVE_STORED));
  ASSERT_TRUE(DialogVoiceTableWrite("Maps\\Tmp.qvk", kMap));
  const std::string table = Member("Maps\\Tmp.qvk", 29);
  // Only the two file voices are stored, in list order, at 30 and 31; the stock voice between them
  // keeps its archive number 7 and takes no member. That makes 27 fillers, 2 videos, 1 table and 2
  // voices, 32 members in all.
  EXPECT_EQ(table, Table({Entry(MEDIA_MEMBER, kMap, 30), Entry(MEDIA_STOCK, "name", 7), Entry(MEDIA_MEMBER, kMap, 31)}, 3));
  EXPECT_EQ(Member("Maps\\Tmp.qvk", 30), "AAAA");
  EXPECT_EQ(Member("Maps\\Tmp.qvk", 31), "BBBBBB");
  EXPECT_EQ(MemberCount("Maps\\Tmp.qvk"), 32u);

  // Read back under another name, every stored voice names that container.
  std::filesystem::rename(dir_ / "Maps" / "Tmp.qvk", dir_ / "Maps" / "Moved.qvk");
  // The table on disk still says Test.qvk; the reader puts in the path it was given, so a renamed
  // map finds its own voices.
  ASSERT_TRUE(DialogVoiceTableRead("Maps\\Moved.qvk"));
  ASSERT_EQ(gMapMedia.voices.size(), 3u);
  EXPECT_EQ(Bytes(&gMapMedia.voices[0], 268), EntryBytes(MEDIA_MEMBER, "Maps\\Moved.qvk", 30));
  EXPECT_EQ(Bytes(&gMapMedia.voices[2], 268), EntryBytes(MEDIA_MEMBER, "Maps\\Moved.qvk", 31));
}

// Follows a map through load, extraction, save over itself and reload. Extraction has to come
// before the save, since the stored media live in the very file that is about to be replaced.
TEST_F(MapMediaTest, AMapSavedOverItselfReplaysItsVoices) {
  StartAudio();
  // The first voice is listed as a file under a path outside the game folder, while its sound is
  // member 30. The later check of member 30 shows that the sound is taken from the container and
  // not from the listed path.
  WriteMap(kMap, {std::string(1, '\0'), std::string(300, 'v'),
                  Table({Entry(MEDIA_FILE, "C:\\elsewhere\\x.mp3", 0), Entry(MEDIA_STOCK, "stock", 2)}, 2), *gVoice});
  ASSERT_TRUE(MapMediaReadStartVideo(kMap));
  ASSERT_TRUE(MapMediaReadEndVideo(kMap));
  ASSERT_TRUE(DialogVoiceTableRead(kMap));
  MapMediaSetMapPath(kMap);
  // The path differs from the map's only in letter case and must still be recognised as the same
  // file.
  ASSERT_TRUE(MapMediaExtractToTemp("maps\\TEST.qvk"));
  EXPECT_EQ(gMapMedia.voices[0].kind, MEDIA_FILE);
  // The video was a member of the map after reading; kind MEDIA_FILE now shows that it points at
  // an extracted copy.
  EXPECT_EQ(gMapMedia.endVideo.kind, MEDIA_FILE);
  // The save writes beside the map and then puts its file in place.
  BeginSave("Maps\\Save.tmp");
  ASSERT_TRUE(MapMediaWriteStartVideo("Maps\\Save.tmp"));
  ASSERT_TRUE(MapMediaWriteEndVideo("Maps\\Save.tmp"));
  ASSERT_TRUE(DialogVoiceTableWrite("Maps\\Save.tmp", kMap));
  std::filesystem::rename(dir_ / "Maps" / "Save.tmp", dir_ / "Maps" / "Test.qvk");
  EXPECT_EQ(Member(kMap, 28), std::string(300, 'v'));
  EXPECT_EQ(Member(kMap, 30), *gVoice);
  // Writing the table also turns the voice in memory back into a member of the final map, so it
  // plays although files on disk are not allowed, and only once the rename has put that map in
  // place.
  EXPECT_EQ(gMapMedia.voices[0].kind, MEDIA_MEMBER);
  EXPECT_EQ(gMapMedia.voices[0].member, 30);
  EXPECT_TRUE(DialogVoicePlay(0));
  EXPECT_TRUE(DialogVoiceIsPlaying(0));
  // Loaded again, it plays the same.
  DialogVoiceStopAll();
  ASSERT_TRUE(DialogVoiceTableRead(kMap));
  EXPECT_TRUE(DialogVoicePlay(0));
}

// The first call names another container and the second the map itself. The only voice is a stock
// one, stored in neither, so its record has to stay the same to the last byte.
TEST_F(MapMediaTest, SavingElsewhereLeavesTheMediaWhereTheyAre) {
  WriteMap(kMap, {std::string(1, '\0'), std::string(1, '\0'), Table({Entry(MEDIA_STOCK, "stock", 2)}, 1)});
  ASSERT_TRUE(DialogVoiceTableRead(kMap));
  MapMediaSetMapPath(kMap);
  ASSERT_TRUE(MapMediaExtractToTemp("Save\\_Vk7_00.sav"));
  ASSERT_TRUE(MapMediaExtractToTemp(kMap));
  EXPECT_EQ(Bytes(&gMapMedia.voices[0], 268), EntryBytes(MEDIA_STOCK, "stock", 2));
}

TEST_F(MapMediaTest, FiveChannelsAndTheirLimits) {
  StartAudio();
  WriteMap(kMap, {std::string(1, '\0'), std::string(1, '\0'), Table({}, 0)});
  ASSERT_TRUE(ArchiveAddEntry(MEDIA_STOCK_VOICE_ARCHIVE, "V", gVoice->data(), static_cast<uint32_t>(gVoice->size()), 20,
                              ARCHIVE_STORED));
  // The six stock voices share archive member 0 and differ in name only. They take list indices
  // 0-5, the file voice gets 6, and so 7 is the first index past the end.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(DialogVoiceAddStock(0, "v" + std::to_string(i)));
  dir_.Write("file.mp3", *gVoice);
  ASSERT_TRUE(DialogVoiceAddFile("file.mp3"));
  const int32_t fileVoice = 6;

  for (int32_t index : {-1, 7, 100}) {
    EXPECT_FALSE(DialogVoicePlay(index)) << index;
    EXPECT_FALSE(DialogVoiceIsPlaying(index));
    EXPECT_FALSE(DialogVoiceStop(index));
  }
  EXPECT_FALSE(DialogVoicePlay(fileVoice)) << "files on disk play only in the editor";
  DialogVoiceAllowFiles(true);
  EXPECT_TRUE(DialogVoicePlay(fileVoice));
  DialogVoiceAllowFiles(false);
  // Frees the channel again, so the five plays that follow start with all channels idle.
  DialogVoiceStop(fileVoice);

  for (int i = 0; i < 5; ++i) ASSERT_TRUE(DialogVoicePlay(i));
  // With all five channels busy the sixth voice still starts, at the cost of one of the others.
  // The test counts the voices left and does not fix which one gives way.
  ASSERT_TRUE(DialogVoicePlay(5));
  int playing = 0;
  for (int i = 0; i < 6; ++i) playing += DialogVoiceIsPlaying(i);
  EXPECT_EQ(playing, 5) << "the sixth voice took one of the five channels";
  EXPECT_TRUE(DialogVoiceIsPlaying(5));

  // A voice that ended leaves its channel first in line.
  DialogVoiceStopAll();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(DialogVoicePlay(i));
  // Each pass mixes 1,024 frames, about 23 ms at 44,100 Hz, so 40 passes take some 930 ms out of
  // the mixer, well past the 500 ms voice. The clock moves on and MusicServe runs after each.
  for (int i = 0; i < 40; ++i) {
    std::vector<int16_t> out(2 * 1024);
    SoundMixer()->Mix(out.data(), 1024);
    clock_->Advance(100);
    MusicServe();
  }
  for (int i = 0; i < 5; ++i) ASSERT_FALSE(DialogVoiceIsPlaying(i)) << "half a second of voice has ended";
  ASSERT_TRUE(DialogVoicePlay(5));
  EXPECT_TRUE(DialogVoiceIsPlaying(5));
  EXPECT_TRUE(DialogVoiceStop(5));
  EXPECT_FALSE(DialogVoiceIsPlaying(5));
}

TEST_F(MapMediaTest, RemovingAndFreeing) {
  DialogVoiceAddStock(1, "a");
  DialogVoiceAddStock(2, "b");
  // Two voices have indices 0 and 1, so 2 is refused. Removing index 0 then moves the second
  // voice, member 2, to the front.
  EXPECT_FALSE(DialogVoiceRemove(2));
  EXPECT_TRUE(DialogVoiceRemove(0));
  ASSERT_EQ(gMapMedia.voices.size(), 1u);
  EXPECT_EQ(gMapMedia.voices[0].member, 2);
  MapMediaSetMapPath(kMap);
  MapMediaReset();
  EXPECT_TRUE(gMapMedia.voices.empty());
  EXPECT_TRUE(gMapMedia.mapPath.empty());
}

// No videos are written here, so the table itself becomes member 27. An empty list still gets a
// member, holding just the zero count.
TEST_F(MapMediaTest, ASaveTableWithNothingToWriteStaysAFourByteCount) {
  BeginSave(kMap);
  ASSERT_TRUE(DialogVoiceTableWrite(kMap));
  std::string name;
  EXPECT_EQ(Member(kMap, 27, &name), std::string(4, '\0'));
  EXPECT_EQ(name, "DLG_MP3_INFO");
}

TEST_F(MapMediaTest, MultibyteComparisonFoldsOnlyAsciiLetters) {
  EXPECT_EQ(MbStrICmp("Maps\\A.qvk", "maps\\a.QVK"), 0);
  EXPECT_NE(MbStrICmp("a", "b"), 0);
  // 0xB0 starts a two-byte character, which makes 0x41 and 0x61 its second byte and not the
  // letters A and a. Folding byte by byte would wrongly call the two strings equal.
  EXPECT_NE(MbStrICmp("\xB0\x41", "\xB0\x61"), 0) << "a trail byte never folds";
  EXPECT_NE(MbStrICmp("abc", "ab"), 0);
}

TEST_F(MapMediaTest, TemporaryCopiesLiveInAPrivateFolder) {
  const std::optional<std::string> a = MediaTempFileCreate();
  const std::optional<std::string> b = MediaTempFileCreate();
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  // The returned names are in the game's form and have to be resolved to a host path before their
  // folder can be examined.
  const std::optional<std::filesystem::path> file = plat::fs::Resolve(dir_.path(), *a);
  ASSERT_TRUE(file);
  const std::filesystem::path folder = file->parent_path();
  // Owner-only access, 0700, keeps other users of the machine out of the copies.
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  // The folder goes together with the files still inside it.
  MediaTempFolderRemove();
  EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
