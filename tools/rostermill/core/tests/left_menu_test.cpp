/*
 * Checks the left menu from text to tree: menu lines are parsed into flat records with a level, a
 * label, a kind and a value, the records are nested by level through an insert callback, and a
 * record is mapped to the view it opens. Unit labels come from the global name tables, so the
 * fixture writes a names file and starts the editor's tables before a test parses anything.
 */
#include "tools/rostermill/core/left_menu.h"

#include <gtest/gtest.h>

#include "testsupport/temp_game_dir.h"
#include "tools/rostermill/core/roster_name_tables.h"
#include "w95_lib/services/game_folder.h"

namespace {

class LeftMenuTest : public ::testing::Test {
 protected:
  // The names file has to exist before RostermillStart reads it, and the reset first drops tables
  // left by an earlier test. dir_ is declared before folder_ because folder_ is built from its
  // path.
  LeftMenuTest() : folder_(dir_.path()) {
    dir_.Write("RosterData/_UnitNames.txt", "0 = \"Raider\"\n5 = \"Archer\"\n");
    RosterNameTablesReset();
    RostermillStart();
  }
  ~LeftMenuTest() override { RosterNameTablesReset(); }

  // Takes the expected outcome and returns the records either way; the message stays in error_ for
  // the caller to check.
  std::vector<LeftMenuItem> Parse(const std::string& text, bool ok = true) {
    std::vector<LeftMenuItem> records;
    EXPECT_EQ(LeftMenuParse(text, "menu.txt", records, error_), ok) << text;
    return records;
  }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_;
  std::string error_;
};

// Holds the compared fields of a record, with an equality that lets whole lists be checked at
// once.
struct Row {
  int32_t level;
  std::string text;
  int32_t kind, value;
  bool operator==(const Row&) const = default;
};

std::vector<Row> Rows(const std::vector<LeftMenuItem>& records) {
  std::vector<Row> rows;
  for (const LeftMenuItem& r : records) rows.push_back({r.level, r.text, r.kind, r.value});
  return rows;
}

TEST_F(LeftMenuTest, LinesBecomeRecords) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Row> rows;
  };
  // A CHARACTER line gives a heading of kind 0 and then one kind 1 record, a level deeper, for
  // each type number up to -1, also across line ends. Type 9 has no name here, so its label stops
  // after "9) ". Keywords may be in lower case. MISC keeps its own record and ends the menu, while
  // END ends it without one.
  const Case cases[] = {
      {"units", "0, \"Units\", CHARACTER 0 5 -1\n",
       {{0, "Units", 0, -1}, {1, "0) Raider", 1, 0}, {1, "5) Archer", 1, 5}}},
      {"units_over_lines", "0, \"Units\", character 0,\n 5\n 9 -1\n1, \"Weapons\", WEAPON\n",
       {{0, "Units", 0, -1}, {1, "0) Raider", 1, 0}, {1, "5) Archer", 1, 5}, {1, "9) ", 1, 9}, {1, "Weapons", 4, -1}}},
      {"comments_and_rest_ignored", "; a comment \"x\"\n0, \"Items\", ITEM trailing words\n",
       {{0, "Items", 5, -1}}},
      {"misc_ends", "0, \"Misc\", MISC\n0, \"Later\", DOODAD\n", {{0, "Misc", 8, -1}}},
      {"end_ends_without_record", "0, \"A\", NONE\n0, \"B\", END\n0, \"C\", ITEM\n", {{0, "A", 0, -1}}},
      {"every_kind",
       "0, \"a\", BUILDING\n0, \"b\", MAGIC\n0, \"c\", UPGRADE\n0, \"d\", DOODAD\n",
       {{0, "a", 2, -1}, {0, "b", 3, -1}, {0, "c", 6, -1}, {0, "d", 7, -1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(Parse(c.text)), c.rows) << c.what;
}

TEST_F(LeftMenuTest, LongLabelsAreCutOnACharacter) {
  // 126 single bytes and a two-byte character: the character does not fit.
  const std::string label = std::string(126, 'a') + "\xB0\xA1" + "b";
  // Labels hold up to 127 bytes. 126 plus the two-byte character would be 128, so that character
  // is dropped whole and the "b" after it goes too, although one byte is free.
  const auto records = Parse("0, \"" + label + "\", ITEM\n");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].text, std::string(126, 'a'));
}

TEST_F(LeftMenuTest, FailuresLeaveNoRecords) {
  // The first line is valid, yet its record is discarded when the second fails.
  EXPECT_TRUE(Parse("0, \"A\", ITEM\n0, \"B\", WIDGET\n", false).empty());
  EXPECT_EQ(error_, "Left menu information read error ( \"menu.txt\", \"WIDGET\" )");
  EXPECT_TRUE(Parse("0, \"never closed, ITEM\n", false).empty());
  std::vector<LeftMenuItem> records;
  // The menu file has not been written yet, and the message for a missing file names no keyword.
  EXPECT_FALSE(LeftMenuLoad("RosterData\\_LeftViewMenu.txt", records, error_));
  EXPECT_EQ(error_, "Left menu information read error( \"RosterData\\_LeftViewMenu.txt\" )");
  dir_.Write("RosterData/_LeftViewMenu.txt", "0, \"Units\", CHARACTER 5 -1\n");
  EXPECT_TRUE(LeftMenuLoad("RosterData\\_LeftViewMenu.txt", records, error_));
  // The heading and the one type, 5.
  EXPECT_EQ(records.size(), 2u);
}

TEST_F(LeftMenuTest, TreeNestsByLevel) {
  struct Case {
    std::vector<int32_t> levels;
    std::vector<int64_t> parents;  // of each inserted record; 0 the root, else record index + 1
    size_t end;
  };
  // In the first case the record of level 2 hangs under record 2, whose handle is 3, and the final
  // level 0 returns to the root.
  const Case cases[] = {
      {{0, 1, 1, 2, 0}, {0, 1, 1, 3, 0}, 5},
      {{1, 0, 1}, {0}, 1},              // shallower than the first: stops
      {{0, 2, 2, 0}, {0, 1, 1, 0}, 4},  // a deeper jump nests under the last
      {{0, 1, -1, 0}, {0, 1}, 2},       // level -1 stops
  };
  for (const Case& c : cases) {
    std::vector<LeftMenuItem> records;
    for (int32_t l : c.levels) records.push_back({l, "x", 0, -1});
    std::vector<int64_t> parents;
    // Handles are the index plus one, which keeps 0 free for the root. The result is the index
    // where building stopped.
    const size_t end = LeftMenuBuildTree(records, 0, 0, [&](int64_t parent, size_t index) {
      parents.push_back(parent);
      return static_cast<int64_t>(index + 1);
    });
    EXPECT_EQ(parents, c.parents);
    EXPECT_EQ(end, c.end);
  }
  std::vector<LeftMenuItem> deep;
  // Each record is one level deeper than the last, so a builder that called itself per level could
  // run out of stack here.
  for (int32_t l = 0; l < 200000; ++l) deep.push_back({l, "", 0, -1});
  EXPECT_EQ(LeftMenuBuildTree(deep, 0, 0, [](int64_t, size_t i) { return static_cast<int64_t>(i); }), deep.size());
}

TEST_F(LeftMenuTest, ItemsChooseTheirView) {
  struct Case {
    LeftMenuItem item;
    int32_t view;
  };
  // With 6 types, unit 5 opens the unit view, while 6 and -2 fall back to view 0. Kinds 3 and 4
  // share view 4, and the unknown kind 9 gives 0.
  const Case cases[] = {{{0, "", 0, -1}, 0}, {{1, "", 1, 5}, 1},   {{1, "", 1, 6}, 0},  {{1, "", 1, -2}, 0},
                        {{0, "", 2, -1}, 2}, {{0, "", 3, -1}, 4},  {{0, "", 4, -1}, 4}, {{0, "", 5, -1}, 5},
                        {{0, "", 6, -1}, 6}, {{0, "", 7, -1}, 7},  {{0, "", 8, -1}, 8}, {{0, "", 9, -1}, 0}};
  for (const Case& c : cases) EXPECT_EQ(LeftMenuViewFor(c.item, 6), c.view) << c.item.kind << " " << c.item.value;
  // Type 170 is refused although the count passed is 400, so a fixed bound applies besides the
  // argument.
  EXPECT_EQ(LeftMenuViewFor({1, "", 1, 170}, 400), 0);
}

}  // namespace
