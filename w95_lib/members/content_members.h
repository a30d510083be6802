// The archives of the game's content and the numbers of their members, as the
// game reads them and the content builder writes them. A member is found by
// its number alone (its name inside the archive is never used to find it), so
// these numbers are the contract between the two; the counts are how many
// entries of a kind the game reads.
#pragma once

#include <cstdint>

namespace content {

// "VK7_01.QVC": bitmap fonts, palettes, the loading picture, the version block.
inline constexpr char kSystemArchive[] = "VK7_01.QVC";
constexpr uint32_t kNarrowFontMembers[] = {0, 1, 2};  // font slots 0-2
constexpr uint32_t kSyllableFontMember = 3;           // font slot 3
constexpr uint32_t kFontPaletteMember = 4;
constexpr uint32_t kMainPaletteMember = 5;
constexpr uint32_t kUnusedSystemMember = 6;  // read by nothing; keeps the numbering
constexpr uint32_t kLoadingPaletteMember = 7;
constexpr uint32_t kLoadingPictureMember = 8;  // always right after its palette
constexpr uint32_t kVersionMember = 9;
constexpr uint32_t kUnusedSystemMember10 = 10;  // read by nothing; keeps the numbering
// The cursor images: a header, then per image its hot spot and its pixels.
constexpr uint32_t kCursorImagesMember = 11;
constexpr uint32_t kCursorImageCount = 100;
constexpr uint32_t kCursorImageSide = 32;
// The boot progress bar: a palette and one sprite after it.
constexpr uint32_t kProgressBarPaletteMember = 12;
constexpr uint32_t kProgressBarMembers = 2;
// The small syllables of font slot 5, for the status panel's rows, which lie
// closer together than the double-byte font's glyphs are tall.
constexpr uint32_t kSmallSyllableFontMember = 14;

// A run of sprite groups of an archive, each a palette member followed by
// sprite members drawn through it: `groups` groups of `members` members
// (palette included), back to back from member `first`.
struct SpriteGroupRun {
  uint32_t first;
  uint32_t groups;
  uint32_t members;
};

// "VK7_02.QVC": the interface's pictures and menu pages. Members 142-306
// the sprite groups that every tribe shares: the small characters, the owner
// markers, the status group and the order-point markers; members 339 and 340
// the two tables of fog shade masks (codes 0-255 and 256-511).
inline constexpr char kInterfaceArchive[] = "VK7_02.QVC";
// The menu pages: the front end's from the main menu (94) to the outcome
// page (101), then ten in-game pages a tribe, tribe t's at 102 + 10t.
constexpr uint32_t kMainMenuPage = 94;
constexpr uint32_t kReplayEndPage = 97;  // shown over the game when a replay has ended
constexpr uint32_t kInGamePagesFirst = 102;
constexpr uint32_t kInGamePagesPerTribe = 10;
constexpr uint32_t kInGamePageTribes = 4;
constexpr SpriteGroupRun kInterfaceSpriteGroups[] = {{142, 1, 50}, {192, 1, 65}, {257, 1, 41}, {298, 1, 9}};
constexpr uint32_t kFogShadeMembers[] = {339, 340};
// Per tribe t: the icon banks at 13t + 0 to 12 (palettes at + 0, 3, 5, 9,
// 11; + 7 and + 8 unused), and the panel group at 307 + 8t (a palette, the
// unpacked panel picture, six buttons).
constexpr uint32_t kIconBankMembersPerTribe = 13;
constexpr uint32_t kPanelGroupFirst = 307;
constexpr uint32_t kPanelGroupMembers = 8;
// The icon banks' sizes in bytes (the item bank's at most).
constexpr uint32_t kIconBankBytes[5] = {245480, 425000, 60648, 46208, 85196};
constexpr uint32_t kItemIconBankBytes = 380484;
// The large unit icon that the command panel's large cancel button shows.
constexpr int32_t kCancelLargeIcon = 169;

// "VK7_03.QVC": tile sets of 15 members each (the tiles, then 14 doodad
// files); the set has tile set 0.
inline constexpr char kTilesetArchive[] = "VK7_03.QVC";
constexpr uint32_t kTilesetFirstMember = 0;
constexpr uint32_t kTilesetDoodads = 14;

// "VK7_04.QVC": the campaigns' briefing pages at 20 x campaign + 80 x stage,
// and the stock dialog voices a map's voice table names by member number at
// the numbers between them; the set has campaign 0's two stages, and the
// numbers up to its second page that hold nothing hold a 4-byte placeholder.
inline constexpr char kVoiceArchive[] = "VK7_04.QVC";
constexpr uint32_t kBriefingPageMembers[] = {0, 80};
constexpr uint32_t kStockVoiceMembers[] = {1, 2, 3, 4};

// "VK7_06.QVC": the campaigns' stage maps at 12 x campaign + stage; the set
// has campaign 0's stages 0 and 1.
inline constexpr char kCampaignArchive[] = "VK7_06.QVC";
constexpr uint32_t kCampaignStageMembers[] = {0, 1};

// "VK7_05.QVC": the fixed sounds; member n is sound number n.
inline constexpr char kSoundArchive[] = "VK7_05.QVC";
constexpr uint32_t kFixedSoundCount = 33;

// "VK7_07.QVC": the direction tables (16 and 8 facings).
inline constexpr char kDirectionArchive[] = "VK7_07.QVC";
constexpr uint32_t kDirection16Member = 0;
constexpr uint32_t kDirection8Member = 1;
// Then the system sprite groups: the terrain effects, a group the game does
// not draw, the berry bushes, the fires, the explosions, the rubble and the
// items lying on the map.
constexpr SpriteGroupRun kSystemSpriteGroups[] = {{2, 1, 9},    {11, 1, 9},   {20, 4, 5},   {40, 9, 64},
                                                  {616, 5, 20}, {716, 22, 4}, {804, 1, 121}};

// "VK7_08.QVC": the movies, stored so that they play in place.
inline constexpr char kMovieArchive[] = "VK7_08.QVC";
constexpr uint32_t kOpeningMovieMembers[] = {0, 1, 2};
constexpr uint32_t kEndingMovieMember = 3;
// Stock briefing videos a map's start or end video names by member number.
constexpr uint32_t kStockBriefingMovieMembers[] = {4, 5};

// "VK7_09.QVC": one unit bundle per unit type; "VK7_11.QVC" one magic bundle
// per magic kind; "VK7_12.QVC" one weapon bundle per weapon.
inline constexpr char kUnitArchive[] = "VK7_09.QVC";
inline constexpr char kMagicArchive[] = "VK7_11.QVC";
// "VK7_10.QVC": the upgrade table, a placeholder and the item table.
inline constexpr char kTableArchive[] = "VK7_10.QVC";
inline constexpr char kWeaponArchive[] = "VK7_12.QVC";

// "VK7_14.QVC": the computer players' skirmish script (member 0) and the
// scripts its LOAD_SCENARIO commands name; "VK7_16.QVC": the scenario
// scripts, by member slot + 8 x stage number + 64 x player count.
inline constexpr char kSkirmishScriptArchive[] = "VK7_14.QVC";
inline constexpr char kScenarioScriptArchive[] = "VK7_16.QVC";
constexpr uint32_t kSkirmishScriptMember = 0;
constexpr uint32_t kFordScenarioScriptMember = 128;  // slot 0 of Ford as a scenario

// "VK7_15.QVC": the music tracks, stored so that they stream in place.
inline constexpr char kMusicArchive[] = "VK7_15.QVC";
constexpr uint32_t kMusicTrackCount = 19;

// "VK7_17.QVC": the text tables.
inline constexpr char kTextArchive[] = "VK7_17.QVC";
constexpr uint32_t kMessageLinesMember = 0;
constexpr uint32_t kMenuTextMember = 1;
// The numbered lists of names and descriptions follow the menu texts.
constexpr uint32_t kUnitNamesMember = 2;
constexpr uint32_t kWeaponNamesMember = 3;
constexpr uint32_t kMagicNamesMember = 4;
constexpr uint32_t kUpgradeNamesMember = 5;
constexpr uint32_t kUpgradeDescriptionsMember = 6;
constexpr uint32_t kItemNamesMember = 7;
constexpr uint32_t kItemDescriptionsMember = 8;
// The map editor's two numbered lists: its messages and captions, and the
// texts its dialogs and tool windows put over their design-time captions.
constexpr uint32_t kEditorTextsMember = 9;
constexpr uint32_t kEditorCaptionsMember = 10;
// How many lines and list items the game reads.
constexpr uint32_t kMessageLineCount = 257;
constexpr uint32_t kMenuTextLineCount = 281;
constexpr uint32_t kUnitNameCount = 170;
constexpr uint32_t kWeaponNameCount = 61;
constexpr uint32_t kMagicNameCount = 46;
constexpr uint32_t kUpgradeCount = 64;
constexpr uint32_t kItemCount = 150;

// "VK7_18.QVC": eight interface sprites drawn with the main palette
// (members 0-7), then the replay controls: a palette (8) and eighteen
// sprites (9-26), then the page offering to save the replay (27).
inline constexpr char kPanelExtrasArchive[] = "VK7_18.QVC";
constexpr uint32_t kPanelExtraSprites = 8;
constexpr uint32_t kReplayControlsPalette = 8;
constexpr uint32_t kReplayControlSprites = 18;
constexpr uint32_t kReplayOfferPage = 27;

// "VK7_19.QVC": the layouts, texts and pictures of the network and lobby
// windows (the windows open it as "Vk7_19.qvc").
inline constexpr char kUiArchive[] = "VK7_19.QVC";

// "VK7_20.QVC": the alternative death frames of some unit types.
inline constexpr char kSpriteSetArchive[] = "VK7_20.QVC";

// The sample maps in the game's "Maps" folder, 256 x 256 cells on tile set 0.
inline constexpr char kTwoPlayerMap[] = "Maps/Ford.qvk";
inline constexpr char kEightPlayerMap[] = "Maps/Octagon.qvk";
// A small scenario: two camps, placed units, and triggers that play it.
inline constexpr char kScenarioMap[] = "Maps/Outpost.qvk";

}  // namespace content
