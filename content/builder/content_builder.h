// The content-set builder: each archive of the set is made by one function
// from the sources in content/ and from code, and packed by its stage.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace content {

struct BuildPaths {
  std::filesystem::path out;     // the set's folder (the game folder fenhold runs in)
  std::filesystem::path source;  // content/ of the checkout
};

// "VK7_01.QVC": bitmap fonts, palettes, the loading picture, the version block.
void BuildSystemArchive(const BuildPaths& paths);
// "VK7_03.QVC": tile set 0 and its doodads.
void BuildTilesetArchive(const BuildPaths& paths);
// "VK7_02.QVC": the interface's pictures: the tribes' icon banks (0-51),
// the menu pages (94-141), the sprite groups every tribe shares (142-306),
// the tribes' panel groups (307-338) and the fog shade masks (339, 340).
void BuildInterfaceArchive(const BuildPaths& paths);
// "VK7_18.QVC": the panel extras (0-7, the players' colour marks) and the
// replay controls (8-26).
void BuildPanelExtrasArchive(const BuildPaths& paths);
// Player `player`'s colour mark, a square `side` pixels wide in the player's
// colour, to be drawn through the main palette.
std::string PlayerMark(int player, int32_t side);
// Fog shade table 0 (codes 0-255) or 1 (codes 256-511): 256 masks of 32 x 32
// weights.
std::string FogShadeTable(int table);
// "VK7_05.QVC": the fixed sound effects.
void BuildSoundArchive(const BuildPaths& paths);
// "VK7_04.QVC": the stock dialog voices.
void BuildVoiceArchive(const BuildPaths& paths);
// "VK7_07.QVC": the direction tables.
void BuildDirectionArchive(const BuildPaths& paths);
// "VK7_08.QVC": the movies.
void BuildMovieArchive(const BuildPaths& paths);
// "VK7_10.QVC": the upgrade table (member 0) and the item table (member 2).
void BuildTableArchive(const BuildPaths& paths);
// "VK7_09.QVC", "VK7_12.QVC", "VK7_11.QVC": unit, weapon and magic bundles.
void BuildUnitArchive(const BuildPaths& paths);
void BuildWeaponArchive(const BuildPaths& paths);
void BuildMagicArchive(const BuildPaths& paths);
// The unit archive's bundles of the four tribes' playable types, by type.
std::map<int, std::string> TribeUnitBundles(const BuildPaths& paths);
class Canvas;
// The picture each of those types shows at rest (a figure facing south, a
// finished building), drawn with the record palette, by type.
std::map<int32_t, Canvas> TribeUnitPictures(const BuildPaths& paths);
// The unit archive's members by type (the bundles above and a record-only
// type), each record named as the game's unit name texts name its type: the
// editor and the game show one name.
std::map<int, std::string> UnitArchiveMembers(const BuildPaths& paths);
// The unit and building names by type (texts/unit_names.txt), CP949.
std::map<uint32_t, std::string> UnitNameTexts(const BuildPaths& paths);
// The unit editor's folder `roster` (build/roster beside build/content): its
// RosterData tables, category file and marker archives, and each sample
// type's data folder and record file.
void BuildRosterFolder(const BuildPaths& paths, const std::filesystem::path& roster);
// lobbyd's catalogue of the units a new account may start with, beside the set.
inline constexpr char kLobbyCatalogue[] = "lobby_catalogue.txt";
// Beside it, the set's item table, by which lobbyd checks what an avatar may
// wear.
inline constexpr char kLobbyItemTable[] = "lobby_items.itm";
void BuildLobbyCatalogue(const BuildPaths& paths);
// The set's item table file (the table archive's member 2).
std::string ItemTableBytes();
// Its weapon, magic and doodad media folders, tables, item icons and the name
// tables of the game's texts, cut from the built set's members.
void WriteRosterMedia(const BuildPaths& paths, const std::filesystem::path& roster);
// The magic archive's level-up effect (magic kind 45).
inline constexpr int kLevelUpMagic = 45;
std::string LevelUpEffectBundle(const BuildPaths& paths);
// The UI archive's texts of the network windows: settings, descriptions, layouts.
std::map<uint32_t, std::string> NetWindowTexts();
// "VK7_20.QVC": the alternative death frames.
void BuildSpriteSetArchive(const BuildPaths& paths);
// "VK7_14.QVC" and "VK7_16.QVC": the computer players' scripts.
void BuildScriptArchives(const BuildPaths& paths);
// "VK7_15.QVC": the music tracks.
void BuildMusicArchive(const BuildPaths& paths);
// "VK7_06.QVC": the first campaign's stage maps (campaign_archive.cpp), made
// after the archives their tables, tile set and videos come from.
void BuildCampaignArchive(const BuildPaths& paths);
// The first campaign's briefing page of `stage` (the voice archive holds it).
std::string CampaignBriefingPage(const BuildPaths& paths, int stage);
// A briefing page: the title and lines of the orders over the page, an
// animation of the route, replay, back and start buttons (briefing_pages.cpp).
// The movie is made in `workFolder`.
std::string BriefingPage(const std::filesystem::path& workFolder, int stage, const std::string& title,
                         const std::vector<std::string>& lines);
// A sample map made from its source in content/maps as the others are, saved
// as `file` (a name of the output folder); `beforeSave` sets what the map
// adds to the sample maps (its stage number and media).
struct MapLayout;
void BuildMapFile(const BuildPaths& paths, const char* sourceName, const char* file, const MapLayout& layout,
                  void (*beforeSave)(int32_t), int32_t value);
// "VK7_17.QVC": the text tables.
void BuildTextArchive(const BuildPaths& paths);
// "VK7_19.QVC": the pictures of the network, lobby and replay windows.
void BuildUiArchive(const BuildPaths& paths);

// The sample maps in "Maps" (map_files.cpp), made after the archives whose
// tables and tile set they are made with.
void BuildTwoPlayerMap(const BuildPaths& paths);
void BuildEightPlayerMap(const BuildPaths& paths);
void BuildScenarioMap(const BuildPaths& paths);

class ArchiveStage;
// The boot pictures of the system archive: the cursor images and the progress
// bar (members 10-13, after the version block).
void AddBootSystemMembers(ArchiveStage& stage);
// The cursor images member of the system archive: a header, then per image
// its hot spot and its 32 x 32 pixels.
std::string CursorImagesMember();
// The result screen's sprite group and pictures (members 52-93 of the
// interface archive).
void AddResultPictures(ArchiveStage& stage);
// The menu pages of the interface archive (members 94-141).
void AddMenuPages(ArchiveStage& stage);
// The replay offer page after a game (member 27 of the panel extras).
std::string ReplayOfferPage();
// The system sprite groups of the direction archive (members 2-924).
void AddSystemSpriteGroups(ArchiveStage& stage);
// The tribes' icon banks (members 0-51) and panel groups (307-338) of the
// interface archive.
void AddTribeIconBanks(ArchiveStage& stage, const BuildPaths& paths);
void AddPanelGroups(ArchiveStage& stage);

// Members of the system archive, also used on their own by the builder's
// checks: a narrow font of 256 width bytes and 256 glyph cells, and a KS X
// 1001 syllable font of 2400 square cells of `size` pixels.
std::string NarrowFontMember(int32_t width, int32_t height, int32_t pixelHeight);
std::string SyllableFontMember(int32_t size, int32_t pixelHeight);

// Reads a whole source file; throws when it cannot be read.
std::string ReadSourceFile(const std::filesystem::path& path);

}  // namespace content
