// The replay windows' folder browsing and save names: what is listed, where
// an item leads and what a typed name writes, all inside "Replays".
#include <gtest/gtest.h>

#include <filesystem>

#include "game/replay/replay_browser.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"

namespace {

// Checks the browsing functions against a real folder tree that SetUp builds anew for each test in
// a temporary game folder. The tree mixes replays with names that must stay out of the list: a
// backup, a text file, hidden entries and a link leading out of "Replays". Texts turns a listing
// into strings, so that one comparison covers names, flags and order.
class ReplayBrowser : public testing::Test {
 protected:
  void SetUp() override {
    SetGameFolder(dir_.path());
    EXPECT_EQ(ReplayRootOpen(), "Replays");
    for (const char* f : {"Replays/b.ply", "Replays/b.mp3", "Replays/b.vpo", "Replays/A.PLY", "Replays/a.ply.bak",
                          "Replays/notes.txt", "Replays/.hidden.ply", "Replays/games/c.ply", "outside/d.ply"})
      dir_.Write(f, "x");
    std::filesystem::create_directory(dir_ / "Replays/.cache");
    // The target lies inside the game folder but outside "Replays", so only a check against the
    // replay root can refuse it.
    std::filesystem::create_directory_symlink(dir_ / "outside", dir_ / "Replays/away");
  }
  // Joins text and flags with a slash: a folder "games" with flags 8 becomes " games/8", its
  // leading space being part of the item's text.
  static std::vector<std::string> Texts(const std::vector<ReplayListItem>& items) {
    std::vector<std::string> out;
    for (const ReplayListItem& i : items) out.push_back(i.text + "/" + std::to_string(i.flags));
    return out;
  }
  testsupport::TempGameDir dir_;
};

TEST_F(ReplayBrowser, TheRootListsFoldersAndReplaysButNoParentNorLinksOut) {
  // b.ply has both a .mp3 and a .vpo beside it, which add 6 to the 1 of a plain replay; A.PLY has
  // neither.
  EXPECT_EQ(Texts(ReplayListFill("Replays", ReplayListKind::kPlay)),
            (std::vector<std::string>{" games/8", "A.PLY/1", "b.ply/7"}));
  // The save window lists every name that holds ".ply".
  EXPECT_EQ(Texts(ReplayListFill("Replays", ReplayListKind::kSave)),
            (std::vector<std::string>{" games/8", "A.PLY/1", "a.ply.bak/1", "b.ply/1"}));
  EXPECT_TRUE(ReplayListFill("Replays\\away", ReplayListKind::kPlay).empty());
  EXPECT_TRUE(ReplayListFill("Maps", ReplayListKind::kPlay).empty());
}

TEST_F(ReplayBrowser, ItemsOpenFoldersOnlyInsideTheRoot) {
  const auto sub = ReplayOpenFolder("Replays", " games");
  ASSERT_TRUE(sub);
  EXPECT_EQ(*sub, "Replays\\games");
  // Below the root the parent item comes first, and unlike other folders it has no leading space.
  EXPECT_EQ(Texts(ReplayListFill(*sub, ReplayListKind::kPlay)), (std::vector<std::string>{"../8", "c.ply/1"}));
  EXPECT_EQ(ReplayOpenFolder(*sub, ".."), std::optional<std::string>("Replays"));
  // Each is refused for its own reason, among them the parent of the root, the link, a path
  // climbing out, a plain file and a folder that does not exist.
  for (const char* item : {"..", " away", " ..", " games\\..\\..", " a:b", "b.ply", " missing"})
    EXPECT_FALSE(ReplayOpenFolder("Replays", item)) << item;
}

TEST_F(ReplayBrowser, ATypedNameIsOneFileNameWithItsExtension) {
  // An empty `path` means the name is refused. The 20-character name loses its last letter, as 19
  // are kept before the extension; a name already holding ".ply" in either case gets none added.
  struct Case {
    const char* typed;
    std::optional<std::string> path;
  } const cases[] = {
      {"final", "Replays\\final.ply"},
      {"Final.PLY", "Replays\\Final.PLY"},
      {"a.ply.old", "Replays\\a.ply.old"},
      {"twenty characters xx", "Replays\\twenty characters x.ply"},
      {"", std::nullopt},
      {"..", std::nullopt},
      {"..\\up", std::nullopt},
      {"sub/x", std::nullopt},
      {"c:x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaySavePath("Replays", c.typed), c.path) << c.typed;
  EXPECT_EQ(ReplaySavePath("Replays\\games", "g"), std::optional<std::string>("Replays\\games\\g.ply"));
}

}  // namespace
