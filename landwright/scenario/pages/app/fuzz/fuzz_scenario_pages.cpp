// Any blocks, override records, text tables, icon lists and typed fields
// through each scenario page's values: loaded, edited, stored and applied.
// The texts a page reads from a block never reach past their fields, a store
// either takes every field or none, forces keep their member masks within
// the eight players, and the previews answer at any level without running
// long. The sanitizers watch every read of a field or table.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "landwright/scenario/pages/app/mission_page_fields.h"
#include "landwright/scenario/pages/avatar_icon_choice.h"
#include "landwright/scenario/pages/forces_page_fields.h"
#include "landwright/scenario/pages/level_up_preview.h"
#include "landwright/scenario/pages/magic_page_fields.h"
#include "landwright/scenario/pages/map_page_fields.h"
#include "landwright/scenario/pages/map_password.h"
#include "landwright/scenario/pages/player_page_fields.h"
#include "landwright/scenario/pages/unit_building_fields.h"
#include "landwright/scenario/pages/upgrade_page_fields.h"
#include "landwright/scenario/pages/weapon_page_fields.h"
#include "testsupport/fuzz_folder.h"

namespace {

using testsupport::FuzzCheck;

// Deals out the fuzz bytes in order and never fails: past the end it yields zeros, so even an
// empty input drives the whole run. It does not own the bytes. Adding or removing a read shifts
// the meaning of the bytes after it, and saved inputs then exercise different values.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // Fills `out` with the next bytes (zeros once the input ends).
  void Fill(void* out, size_t n) {
    std::memset(out, 0, n);
    // at_ never passes size_, so the subtraction cannot wrap. With one byte left and n = 4, one
    // byte is copied and three stay zero.
    const size_t take = std::min(n, size_ - at_);
    std::memcpy(out, data_ + at_, take);
    at_ += take;
  }
  uint8_t Byte() {
    uint8_t b = 0;
    Fill(&b, 1);
    return b;
  }
  int32_t Int() {
    int32_t v = 0;
    Fill(&v, sizeof v);
    return v;
  }
  // A text of up to 40 bytes (a length byte first), digits more often than not.
  std::string Text() {
    // The remainder gives 0 to 40.
    const uint8_t length = Byte() % 41;
    std::string s(length, '\0');
    Fill(s.data(), length);
    // This flag byte comes after the text. Remainders 0 to 9 turn into digits and 10 into ':', the
    // character after '9'; 'A' is 65, and 65 % 11 = 10.
    if (Byte() & 1)
      for (char& c : s) c = static_cast<char>('0' + static_cast<uint8_t>(c) % 11);  // digits and '/'
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The bound is inclusive: a text that fills its field with no terminator still passes.
template <size_t N>
bool WithinField(const std::string& text) {
  return text.size() <= N;
}

void MapAndPlayers(Input& in) {
  MapPropertiesBlock map;
  in.Fill(&map, sizeof map);
  MapPageFields mf;
  MapPageLoadFromBlock(map, mf);
  // Checked before the title is lengthened below, since the bound concerns what the load read.
  FuzzCheck(WithinField<MAP_TITLE_SIZE>(mf.title) && WithinField<MAP_DESCRIPTION_SIZE>(mf.description));
  // Can push the title past its field, a case the save has to handle.
  mf.title += in.Text();
  mf.size = in.Int();
  mf.authorMark = in.Int();
  MapPageSaveToBlock(mf, map);

  PlayerSetupBlock players;
  in.Fill(&players, sizeof players);
  static MapHeaderBlock header;
  in.Fill(header.expReduction, sizeof header.expReduction);
  PlayerPageFields pf;
  PlayerPageLoadFromBlock(players, header, pf);
  for (const std::string& name : pf.names) FuzzCheck(WithinField<PLAYER_NAME_SIZE>(name));
  // The remainder keeps the index inside the array while the value stored there stays arbitrary.
  pf.names[in.Byte() % PLAYER_PAGE_SLOTS] = in.Text();
  pf.tribe[in.Byte() % PLAYER_PAGE_SLOTS] = in.Int();
  pf.userSlot = in.Int();
  PlayerPageCopyBerry(pf);
  PlayerPageSaveToBlock(pf, players, header);
  // One bit per player for eight players, so 0xFF is the largest mask.
  for (int i = 0; i < PLAYER_PAGE_SLOTS; ++i) FuzzCheck(players.allianceMask[i] <= 0xFF);

  ForceRecord forces[FORCE_COUNT];
  in.Fill(forces, sizeof forces);
  TextList text9;
  text9.LoadText(in.Text().c_str());
  ForcesPageFields ff;
  // The players block has been through the save above, so the forces see its edited values.
  ForcesPageLoad(forces, players, text9, ff);
  for (ForceFields& f : ff.forces) {
    // The added member may be any integer, negative or huge; the save must keep it from setting
    // bits above the eighth, which the check after it tests.
    if (in.Byte() & 1) f.members.push_back(in.Int());
    ForcesSetAllies(f, in.Byte() & 1);
  }
  ForcesPageSave(ff, forces);
  for (const ForceRecord& f : forces) FuzzCheck(f.members <= 0xFF);

  MapResetAlliances(players);
  char password[MAP_PASSWORD_FIELD];
  in.Fill(password, sizeof password);
  // Named strings fix the order of the reads. As call arguments their order of evaluation would be
  // unspecified, and one input could mean different things under different compilers.
  const std::string oldPw = in.Text(), newPw = in.Text();
  // An unrelated confirmation would seldom match the new password, so one bit decides whether it
  // is repeated exactly.
  MapPasswordChange(password, oldPw, newPw, (in.Byte() & 1) ? newPw : in.Text());
}

void Overrides(Input& in) {
  MagicOverride magic;
  in.Fill(&magic, sizeof magic);
  MagicEntryView mv = MagicShowRecord(magic);
  if (in.Byte() & 1) mv.level = in.Text();
  mv.hpCost = in.Text();
  // Taken before the store: a refusal must leave the record equal byte for byte, with no field
  // half written.
  const MagicOverride before = magic;
  if (!MagicStoreRecord(mv, magic).ok) FuzzCheck(std::memcmp(&before, &magic, sizeof magic) == 0);

  WeaponOverride weapon;
  in.Fill(&weapon, sizeof weapon);
  WeaponEntryView wv = WeaponLoadEntry(weapon);
  wv.percents[in.Byte() % WEAPON_PERCENT_COUNT] = in.Text();
  WeaponStoreEntry(wv, weapon);

  static UpgradeOverride upgrade;
  in.Fill(&upgrade, sizeof upgrade);
  UpgradeEntryView uv = UpgradeLoadEntry(upgrade);
  FuzzCheck(WithinField<UPGRADE_NAME_MAX + 1>(uv.name));
  uv.startLevels[in.Byte() % OVERRIDE_PLAYER_COUNT] = in.Text();
  UpgradeStoreEntry(uv, upgrade);
  // A separate copy, so the detail store below does not touch `upgrade`.
  UpgradeRecord record = upgrade.record;
  UpgradeDetailView dv = UpgradeDetailLoad(record);
  dv.kind[in.Byte() % UPGRADE_FORMULA_COUNT] = in.Int();
  dv.hotkey = in.Text();
  dv.initial[in.Byte() % UPGRADE_FORMULA_COUNT] = in.Text();
  UpgradeDetailStore(dv, record);
  int32_t values[UPGRADE_FORMULA_COUNT];
  UpgradeDetailPreview(record, in.Int(), values);

  UnitOverride unit;
  in.Fill(&unit, sizeof unit);
  UnitEntryView nv = UnitLoadEntry(unit);
  nv.name += in.Text();
  nv.values[in.Byte() % UNIT_VALUE_COUNT] = in.Text();
  // The name may have grown by up to 40 bytes; an accepted store must still end the field with a
  // zero.
  if (UnitStoreEntry(nv, unit).ok) FuzzCheck(unit.name[sizeof unit.name - 1] == 0);

  LevelUpFields fields = LevelUpFieldsOf(unit);
  LevelUpRandom random(static_cast<uint32_t>(in.Int()));
  LevelUpPreview preview;
  // The remainder keeps the sign, so levels run from -699 to 699 and include values no unit would
  // have.
  LevelUpPreviewAt(fields, in.Int() % 700, random, preview);
}

void AvatarsAndMission(Input& in) {
  TextList icons;
  icons.LoadText(in.Text().c_str());
  for (int k = 0; k < 4; ++k) {
    // Gives -7 to 7, so cells before the first one are tried too.
    const int32_t cell = in.Int() % 8;
    const int32_t frame = AvatarCellFrame(icons, cell);
    // Valid cells run from 0 to Count() inclusive, the last being the empty slot. With three icons
    // cell 3 is valid and cell 4 must give -1; for valid cells nothing is checked.
    FuzzCheck(cell < 0 || cell > static_cast<int32_t>(icons.Count()) ? frame == -1 : true);
    AvatarCellChoice(icons, cell);
  }

  static ScenarioBlock block;
  in.Fill(&block, sizeof block);
  static MapHeaderBlock header;
  header.mapSettings = static_cast<uint32_t>(in.Int());
  MapMediaState media;
  // Gives kinds 0 to 4.
  media.startVideo.kind = in.Byte() % 5;
  media.startVideo.path = in.Text();
  media.startVideo.member = in.Int();
  media.endVideo.kind = in.Byte() % 5;
  MissionPageFields mf;
  MissionPageOpen(media, mf);
  MissionPageLoadFromBlock(block, header, mf);
  FuzzCheck(WithinField<SCENARIO_OBJECTIVES_SIZE>(mf.objectives) && WithinField<SCENARIO_BRIEFING_SIZE>(mf.endBriefing));
  mf.stage = in.Int();
  mf.playable = in.Int();
  MissionMovieSetSingle(mf.end, in.Byte() & 1);
  MissionPageSaveToBlock(mf, block, header, media);
}

}  // namespace

// The three parts share one Input, each going on where the previous one stopped, so a short input
// leaves the later parts running on zeros. A failure shows through FuzzCheck or a sanitizer, not
// through the return value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  MapAndPlayers(in);
  Overrides(in);
  AvatarsAndMission(in);
  return 0;
}
