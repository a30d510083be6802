/*
 * Converts between the map's stored blocks and the plain values the Mission Objectives page edits,
 * without touching a control. Loading turns stored numbers into list indexes and condition words
 * into flags; saving reverses this and then loads again, so the caller's fields match the blocks.
 * Movies follow their own path: MissionPageOpen copies them in, the MissionMovie functions change
 * the copy, and saving hands it back to the media state.
 */
#include "landwright/scenario/pages/app/mission_page_fields.h"

#include <cstdio>

#include "platform/records/packed.h"

namespace {

// N is deduced from the destination array, so the size always belongs to the field being written.
template <size_t N>
void StoreWhole(char (&field)[N], const std::string& text) {
  plat::SetFieldText(field, text, false);
}

// Flag k becomes bit k: with only flags 0 and 2 set the result is 1 + 4 = 5. Higher bits are
// always zero.
uint32_t BitsOf(const bool (&bits)[MISSION_CONDITION_BITS]) {
  uint32_t v = 0;
  for (int k = 0; k < MISSION_CONDITION_BITS; ++k) v |= static_cast<uint32_t>(bits[k]) << k;
  return v;
}

}  // namespace

void MissionMovieDisplay(MissionMovie& m) {
  char text[400];
  switch (m.entry.kind) {
    case MEDIA_FILE:
      m.display = m.entry.path;
      return;
    case MEDIA_MEMBER:
      // snprintf cuts the text at 399 characters, so a long path shortens only the display, not
      // the entry.
      std::snprintf(text, sizeof text, "<%d> %s ", m.entry.member, m.entry.path.c_str());
      m.display = text;
      return;
    case MEDIA_STOCK:
      std::snprintf(text, sizeof text, "<%d> SINGLE MODE ", m.entry.member);
      m.display = text;
      // A stock entry decides both the box and the number, replacing what the fields held; the
      // other kinds leave the two alone.
      m.singleMode = true;
      m.number = m.entry.member;
      return;
    default:
      m.display.clear();
  }
}

void MissionPageOpen(const MapMediaState& media, MissionPageFields& f) {
  f.start.entry = media.startVideo;
  f.end.entry = media.endVideo;
  // The number starts from the entry's member whatever its kind; singleMode waits for the first
  // MissionMovieDisplay.
  f.start.number = f.start.entry.member;
  f.end.number = f.end.entry.member;
}

void MissionPageLoadFromBlock(const ScenarioBlock& b, const MapHeaderBlock& h, MissionPageFields& f) {
  // Stored stages 0 to 14 are used as they are, while player counts 1 to 8 become indexes 0 to 7.
  // Anything outside gives -1.
  f.stage = b.stageNumber >= 0 && b.stageNumber < MISSION_STAGE_CHOICES ? b.stageNumber : -1;
  f.playable = b.playerCount >= 1 && b.playerCount <= MISSION_PLAYABLE_CHOICES ? b.playerCount - 1 : -1;
  f.singlePlayer = h.mapSettings == 1;
  f.objectives = std::string(plat::FieldText(b.objectives));
  f.startBriefing = std::string(plat::FieldText(b.startBriefing));
  f.endBriefing = std::string(plat::FieldText(b.endBriefing));
  for (int k = 0; k < MISSION_CONDITION_BITS; ++k) {
    f.win[k] = (b.winConditions >> k & 1) != 0;
    f.defeat[k] = (b.defeatConditions >> k & 1) != 0;
  }
  MissionMovieDisplay(f.start);
  MissionMovieDisplay(f.end);
}

void MissionPageSaveToBlock(MissionPageFields& f, ScenarioBlock& b, MapHeaderBlock& h, MapMediaState& media) {
  if (f.stage >= 0 && f.stage < MISSION_STAGE_CHOICES) b.stageNumber = f.stage;
  if (f.playable >= 0 && f.playable < MISSION_PLAYABLE_CHOICES) b.playerCount = f.playable + 1;
  h.mapSettings = f.singlePlayer ? 1 : 0;
  StoreWhole(b.objectives, f.objectives);
  // The page has no controls for the briefings. They pass through the fields unchanged, so a load
  // must come before a save or empty texts would replace them.
  StoreWhole(b.startBriefing, f.startBriefing);
  StoreWhole(b.endBriefing, f.endBriefing);
  b.winConditions = BitsOf(f.win);
  b.defeatConditions = BitsOf(f.defeat);
  for (MissionMovie* m : {&f.start, &f.end}) {
    // Without single mode the entry goes back as it stands, so a chosen file or stored movie is
    // kept.
    if (!m->singleMode) continue;
    m->entry.kind = MEDIA_STOCK;
    m->entry.path = MEDIA_STOCK_VIDEO_ARCHIVE;
    m->entry.member = m->number;
  }
  media.startVideo = f.start.entry;
  media.endVideo = f.end.entry;
  MissionPageLoadFromBlock(b, h, f);
}

void MissionMovieChooseFile(MissionMovie& m, const std::string& path) {
  m.display = path;
  m.entry.kind = MEDIA_FILE;
  m.entry.path = path;
  m.singleMode = false;
}

void MissionMovieClear(MissionMovie& m) {
  // Only the kind marks the movie as absent; path, member and number keep their values, so the
  // number can serve again for single mode.
  m.entry.kind = MEDIA_NONE;
  m.display.clear();
  m.singleMode = false;
}

void MissionMovieSetSingle(MissionMovie& m, bool on) {
  if (!on) {
    MissionMovieClear(m);
    return;
  }
  m.singleMode = true;
  m.entry.kind = MEDIA_STOCK;
  m.entry.path = MEDIA_STOCK_VIDEO_ARCHIVE;
  m.entry.member = m.number;
  MissionMovieDisplay(m);
}
