// The Mission Objectives page's values: the objectives and briefing texts,
// the playable count, the single-stage number, the win and defeat condition
// bits, the single-player flag, and the start and end movies (page copies of
// the map's two video entries until the sheet is confirmed).
#pragma once

#include <cstdint>
#include <string>

#include "game/media/map_media.h"
#include "game/session/scenario_block.h"
#include "world/state/map_header_block.h"

inline constexpr int MISSION_CONDITION_BITS = 5;
inline constexpr int MISSION_PLAYABLE_CHOICES = 8;
inline constexpr int MISSION_STAGE_CHOICES = 15;

struct MissionMovie {
  MapVideo entry;
  int32_t number = 0;       // the number edit
  bool singleMode = false;  // a stock movie of the movie archive
  std::string display;
};

struct MissionPageFields {
  MissionMovie start, end;
  int32_t stage = -1;     // -1 while the list shows none
  int32_t playable = -1;  // players - 1
  std::string objectives, startBriefing, endBriefing;
  bool win[MISSION_CONDITION_BITS] = {};
  bool defeat[MISSION_CONDITION_BITS] = {};
  bool singlePlayer = false;
};

// "" for none; the path of a file; "<%d> %s " of a stored movie's member and
// map; "<%d> SINGLE MODE " of a stock movie, whose number and single mode it
// also sets.
void MissionMovieDisplay(MissionMovie& movie);

// The page's movie copies are taken once, when it opens.
void MissionPageOpen(const MapMediaState& media, MissionPageFields& fields);
void MissionPageLoadFromBlock(const ScenarioBlock& block, const MapHeaderBlock& header, MissionPageFields& fields);
// A list showing no choice keeps the stored value; single mode makes the
// movie the stock movie of its number; the movies go to `media`.
void MissionPageSaveToBlock(MissionPageFields& fields, ScenarioBlock& block, MapHeaderBlock& header,
                            MapMediaState& media);
// A chosen file: kind 1 with its path, single mode off.
void MissionMovieChooseFile(MissionMovie& movie, const std::string& path);
void MissionMovieClear(MissionMovie& movie);
// The "Single mode" box: on makes the stock movie of the number, off clears.
void MissionMovieSetSingle(MissionMovie& movie, bool on);
