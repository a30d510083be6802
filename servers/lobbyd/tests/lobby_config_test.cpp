/*
 * Checks the two loaders lobbyd depends on at startup, the one for settings and the one for the
 * catalogue. Each test writes small files into a temporary directory of its own, loads them, and
 * compares either the parsed values or the error text. Files that a catalogue names must be
 * written before the catalogue is loaded. Refusals matter as much as successes here: the message
 * has to lead the operator to the file and line at fault.
 */
#include "servers/lobbyd/lobby_config.h"

#include <gtest/gtest.h>

#include <fstream>

#include "servers/lobbyd/lobby_catalogue.h"
#include "servers/lobbyd/lobby_names.h"
#include "world/records/table_files.h"
#include "world/records/unit_bundle.h"
#include "testsupport/temp_game_dir.h"

namespace {

// The temporary stream closes at the end of its statement, so the text is in the file before a
// loader opens it. Writing to a name again replaces the old contents, which lets the loops below
// reuse one file.
std::string Write(const testsupport::TempGameDir& dir, const std::string& name, const std::string& text) {
  std::string path = (dir.path() / name).string();
  std::ofstream(path) << text;
  return path;
}

// Covers good settings first, then one refusal for each case in the table, and last a file that
// does not exist.
TEST(LobbyConfig, ReadsSettingsAndNamesTheBadLine) {
  testsupport::TempGameDir dir;
  std::string good = Write(dir, "good.conf", "# ports\nlobby_port = 7000\nnotice = Hello there  \nstore = sqlite:/tmp/x.db\n");
  std::string error;
  auto c = LobbyConfigLoad(good, &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->lobbyPort, 7000);
  // The two blanks after the value in the file are trimmed, while the one inside it stays.
  EXPECT_EQ(c->notice, "Hello there");
  // This file does not set checks_per_address, so 2 is the default.
  EXPECT_EQ(c->checksPerAddress, 2u);
  c = LobbyConfigLoad(Write(dir, "checks.conf", "checks_per_address = 5\n"), &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->checksPerAddress, 5u);
  // The game's texts are written in UTF-8 and kept in its code page.
  const std::string korean = Write(dir, "korean.conf",
                                   "notice = \xED\x99\x98\xEC\x98\x81\naccount_text = \xC8\xAF\xBF\xB5\n"
                                   "password_notice = ok\n");
  c = LobbyConfigLoad(korean, &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->notice, "\xC8\xAF\xBF\xB5") << "UTF-8 Hangul becomes CP949";
  // These four bytes are not valid UTF-8 as a whole: C8 AF could be a two-byte sequence, but BF
  // cannot begin a character.
  EXPECT_EQ(c->accountText, "\xC8\xAF\xBF\xB5") << "bytes already in the code page stay";
  EXPECT_EQ(c->passwordNotice, "ok");
  struct Case {
    std::string text, reason;
  } cases[] = {
      {"lobby_port = 70000\n", ":1: bad value \"70000\" for lobby_port"},
      {"checks_per_address = 0\n", ":1: bad value \"0\" for checks_per_address"},
      {"\n\nwhat = 1\n", ":3: unknown setting \"what\""},
      {"notice\n", ":1: expected \"key = value\""},
      {"store = postgres:x\n", ":1: bad value"},
      {"notice = \xF0\x9F\x98\x80\n", ":1: bad value"},   // no such character in the game's code page
      // Bytes that are no text are shown escaped, never raw.
      {std::string("\x1b[2J\xff\xfe = 1\n"), ":1: unknown setting \"\\x1b[2J\\xff\\xfe\"\n"},
      {std::string("notice = 1\nlobby_port = \x07\x01") + std::string(60, 'z') + "\n",
       ":2: bad value \"\\x07\\x01" + std::string(38, 'z') + "...\" for lobby_port\n"},
  };
  for (const Case& k : cases) {
    std::string path = Write(dir, "bad.conf", k.text);
    EXPECT_FALSE(LobbyConfigLoad(path, &error));
    // Only the start of the message is compared. The added line end lets a reason that ends in
    // "\n" require that the message stops there too.
    EXPECT_EQ((error + "\n").rfind(path + k.reason, 0), 0u) << error;
  }
  const std::string missing = (dir.path() / "missing.conf").string();
  EXPECT_FALSE(LobbyConfigLoad(missing, &error));
  EXPECT_EQ(error, missing + ": cannot be opened: No such file or directory");
}

// Follows a unit line into the record a new account starts with: the third number, 50, becomes the
// avatar's hit points.
TEST(LobbyCatalogue, OffersAndTheStartingRecord) {
  testsupport::TempGameDir dir;
  std::string error;
  auto c = LobbyCatalogueLoad(Write(dir, "c.txt", "unit 3 100 50 10 7 4\nitem 5 1 30\ngold 500\n"), &error);
  ASSERT_TRUE(c) << error;
  ASSERT_TRUE(c->Unit(3));
  EXPECT_FALSE(c->Unit(4));
  std::string record = LobbyStartingAvatar(*c->Unit(3), *c);
  // Must hold before the record is loaded from these bytes, since a shorter string would be read
  // past its end.
  ASSERT_EQ(record.size(), 1012u);
  LobbyAvatarInfo info = plat::LoadRecordAt<LobbyAvatarInfo>(record.data());
  EXPECT_EQ(info.avatars[0].unitType, 3);
  EXPECT_EQ(info.avatars[0].maxHitPoints, 50);
  // An unused avatar slot is marked with -1, not 0.
  EXPECT_EQ(info.avatars[7].unitType, -1);
  EXPECT_EQ(info.gold, 500);
  EXPECT_FALSE(LobbyCatalogueLoad(Write(dir, "bad.txt", "unit 3 100\n"), &error));
  EXPECT_NE(error.find("bad.txt:1:"), std::string::npos);
}

// Three records give indexes 0 to 2: 2 is found, 3 is past the end, and 0 is never offered.
TEST(LobbyCatalogue, ItemTableAndGrowthFromTheirLines) {
  testsupport::TempGameDir dir;
  std::vector<ItemRecord> records(3);
  records[2].purpose = ITEM_ARMOUR;
  std::string table = WriteItemTableFile(ITEM_TABLE_VERSION, records);
  std::ofstream(dir.path() / "items.itm", std::ios::binary) << table;
  std::string error;
  auto c = LobbyCatalogueLoad(
      Write(dir, "c.txt", "items items.itm\ngrowth 3 2 3 20 10 2 2\nguild 4 Fen - https://fen.example/\nmember 4 alpha\n"), &error);
  ASSERT_TRUE(c) << error;
  ASSERT_TRUE(c->Item(2));
  EXPECT_EQ(c->Item(2)->purpose, ITEM_ARMOUR);
  EXPECT_FALSE(c->Item(0));   // the "none" record
  EXPECT_FALSE(c->Item(3));
  ASSERT_TRUE(c->Growth(3));
  EXPECT_EQ(c->Growth(3)->experienceStep, 3);
  // The catalogue says "alpha", so member lookup ignores case.
  EXPECT_EQ(c->GuildOf("ALPHA"), 4);
  EXPECT_FALSE(c->GuildOf("bravo"));
  // The "-" in the guild line stands where a mark file would be named and yields the plain mark.
  EXPECT_EQ(c->guilds[4]->mark, LobbyPlainMark());
  for (const char* bad : {"member 5 alpha\n", "guild 150 X - -\n", "guild 1 X missing.bmp -\n",
                          "guild 1 X - -\nmember 1 alpha\nmember 1 ALPHA\n"})
    EXPECT_FALSE(LobbyCatalogueLoad(Write(dir, "g.txt", bad), &error)) << bad;
  // A file that is no item table is named with the catalogue's line.
  std::ofstream(dir.path() / "short.itm", std::ios::binary) << table.substr(0, table.size() - 1);
  EXPECT_FALSE(LobbyCatalogueLoad(Write(dir, "bad.txt", "gold 1\nitems short.itm\n"), &error));
  EXPECT_NE(error.find("bad.txt:2: "), std::string::npos) << error;
}

// An avatar's stats may come from the game's own unit record; a file of the
// wrong size or version is refused with the catalogue's line.
TEST(LobbyCatalogue, UnitStatsFromTheGamesRecordFile) {
  testsupport::TempGameDir dir;
  UnitTypeRecord r{};
  r.version = UNIT_TYPE_VERSION;
  r.hp = 120;
  r.mp = 30;
  r.op = 9;
  r.dp = 5;
  std::string bytes(plat::RecordBytes(r));
  std::ofstream(dir.path() / "knight.unit", std::ios::binary) << bytes;
  std::ofstream(dir.path() / "short.unit", std::ios::binary) << bytes.substr(1);
  // Changed only after the good bytes were taken, so old.unit has the right size and differs in
  // its version alone.
  r.version = 99;
  std::ofstream(dir.path() / "old.unit", std::ios::binary) << plat::RecordBytes(r);
  std::string error;
  auto c = LobbyCatalogueLoad(Write(dir, "c.txt", "unitrecord 7 250 knight.unit\n"), &error);
  ASSERT_TRUE(c) << error;
  ASSERT_TRUE(c->Unit(7));
  const LobbyUnitOffer& u = *c->Unit(7);
  // The price comes from the catalogue line and the other four from the record. Comparing them as
  // one list shows every value on a failure.
  EXPECT_EQ(std::vector<int32_t>({u.price, u.maxHitPoints, u.maxMana, u.attack, u.defence}),
            std::vector<int32_t>({250, 120, 30, 9, 5}));
  // The last case names a good record file, so only its negative price can be the reason for the
  // refusal.
  for (const char* bad : {"unitrecord 7 250 short.unit\n", "unitrecord 7 250 old.unit\n", "unitrecord 7 250 none.unit\n",
                          "unitrecord 7 -1 knight.unit\n"}) {
    EXPECT_FALSE(LobbyCatalogueLoad(Write(dir, "bad.txt", bad), &error)) << bad;
    EXPECT_NE(error.find("bad.txt:1:"), std::string::npos) << error;
  }
}

}  // namespace
