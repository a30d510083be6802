/*
 * Lets the user edit one value of a trigger sentence and puts the result back into the sentence.
 * RunSegmentExchange switches on the segment's kind, which decides the dialog, the part of the
 * bound page it edits and where the link's new text comes from. SegmentField supplies the address
 * of a plain number; texts, flags with numbers and tables are reached through the action page
 * itself. The parameter dialogs work on copies that are written back after OK, so a cancelled one
 * leaves page and link as they were.
 */
#include "landwright/scenario/wizard/segment_exchange.h"

#include <QDialog>

#include <cstring>
#include <string_view>

#include "landwright/scenario/ally_dialog.h"
#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/select_unit_dialog.h"
#include "landwright/scenario/trigger_names.h"
#include "landwright/scenario/trigger_tech.h"
#include "landwright/scenario/wizard/hot_static.h"
#include "landwright/scenario/wizard/param_dialogs.h"
#include "landwright/scenario/wizard/trigger_fields.h"
#include "platform/appkit/qt_text.h"
#include "scripting/triggers/trigger_block.h"
#include "w95_lib/text/text_tables.h"
#include "world/types/weapon_tables.h"
#include "world/upgrades/upgrade_table.h"

using plat::appkit::FromCp949;

namespace {

// The sign is tested before the cast, because -1 would turn into 4294967295 as an unsigned index.
// An entry the list does not have gives an empty text.
QString ListText(const TextList& list, int32_t i) {
  const char* t = i >= 0 ? list.GetItem(static_cast<uint32_t>(i)) : nullptr;
  return t ? FromCp949(t) : QString();
}

// `position` counts used teams only, as the list dialog does, and is not a slot number. With slots
// 0, 2 and 5 used, position 1 names slot 2, and position 3 is already past the end and gives an
// empty text. The range test has to come before the slot lookup, whose result indexes the block
// directly.
QString TeamAt(int32_t position) {
  if (position < 0 || position >= TriggerCountUsedTeams(TRIGGER_TEAMS)) return {};
  const TriggerTeam& t = gTriggerBlock.teams[TriggerNthUsedTeam(position)];
  return FieldText(t.name, sizeof t.name);
}

// The position counts used locations, so it goes through the same range test and slot lookup as a
// team's.
QString LocationAt(int32_t position) {
  if (position < 0 || position >= TriggerCountUsedLocations(TRIGGER_LOCATIONS)) return {};
  const TriggerLocation& l = gTriggerBlock.locations[TriggerNthUsedLocation(position)];
  return FieldText(l.name, sizeof l.name);
}

QString TriggerAt(int32_t position) {
  if (position < 0 || position >= TriggerCountUsedTriggers(TRIGGER_COUNT)) return {};
  const TriggerRecord& r = gTriggerBlock.triggers[TriggerNthUsedTrigger(position)];
  return FieldText(r.name, sizeof r.name);
}

QString NameIn(const std::vector<std::string>& list, int32_t i) { return FromCp949(TriggerNameAt(list, i)); }

// Kinds with no caption given to their dialog.
bool CaptionGiven(int32_t kind) {
  // Kinds 26 and 31 open dialogs that take no caption here. The other kinds listed run with the
  // title their dialog already has, since an empty caption does not replace it.
  switch (kind) {
    case 7: case 8: case 11: case 26: case 28: case 31: case 33: case 36: return false;
    default: return true;
  }
}

// Runs a list dialog over `*field`; true on OK.
template <class Dialog>
bool RunList(QWidget* parent, const QString& caption, int32_t* field) {
  // The dialog edits its own `value`, and the page is touched only after OK. The index is copied
  // back as it is, so for teams, locations and triggers the page holds a position among the used
  // ones, which StoreParams later turns into a slot.
  Dialog d(parent);
  d.SetCaption(caption);
  d.value = *field;
  if (d.DoModal() != QDialog::Accepted) return false;
  *field = d.value;
  return true;
}

}  // namespace

// The condition page is looked at first, and a kind it does not know ends in null without trying
// the action page. Kinds 12, 13, 26, 27, 31 and 33 give null on both pages, because their values
// are not a single number; RunSegmentExchange handles them through the action page.
int32_t* SegmentField(int32_t kind, ConditionFields* c, ActionFields* a) {
  if (c) {
    switch (kind) {
      case 15: case 16: case 23: return &c->number;
      case 0: case 1: return &c->player;
      case 14: return &c->score;
      case 19: return &c->resource;
      case 20: return &c->count;
      // Kind 21 has a counter of its own on a condition, while on an action it shares `value` with
      // several other kinds.
      case 21: return &c->count2;
      case 35: return &c->upgrade;
      case 4: case 5: return &c->location;
      case 2: case 3: return &c->team;
      case 6: return &c->command;
      case 9: return &c->trigger;
      case 36: return &c->specialIndex;
      case 17: case 18: case 22: case 24: case 25: case 29: case 37: return &c->value;
      case 10: case 30: return &c->special;
      case 34: return &c->direction;
      case 7: case 8: case 11: case 28: return &c->unitType;
      default: return nullptr;
    }
  }
  if (a) {
    switch (kind) {
      case 7: case 11: case 28: return &a->unitType;
      // An action can name two unit types, so kind 8 has a second field here; on a condition it
      // shares `unitType` with kind 7.
      case 8: return &a->unitType2;
      case 38: return &a->magic;
      case 4: return &a->location;
      case 20: return &a->count;
      case 0: return &a->player;
      case 1: return &a->player2;
      case 5: return &a->location2;
      case 6: return &a->command;
      case 15: case 16: case 23: return &a->number;
      case 19: return &a->resource;
      case 14: return &a->score;
      case 9: return &a->trigger;
      case 2: return &a->team;
      case 10: case 30: return &a->special;
      case 17: case 18: case 21: case 22: case 24: case 25: case 29: case 36: case 37: case 39: return &a->value;
      // Kinds 40 and 41 edit one coordinate each, in the same two fields that kind 33 edits
      // together with their flag.
      case 40: return &a->positionX;
      case 41: return &a->positionY;
      case 3: return &a->team2;
      case 35: return &a->upgrade;
      case 34: return &a->direction;
      default: return nullptr;
    }
  }
  return nullptr;
}

void RunSegmentExchange(CMyHotStatic& control, HotSegment& segment) {
  ConditionFields* c = control.BoundCondition();
  ActionFields* a = control.BoundAction();
  QWidget* parent = control.window();
  const int32_t kind = segment.kind;
  const QString caption = CaptionGiven(kind) ? segment.keyword : QString();
  // This points into the bound page, so an assignment through it changes the page at once. Null is
  // normal for the kinds without a number field, and each case that uses the pointer checks first.
  int32_t* field = SegmentField(kind, c, a);
  QString text;
  bool changed = false;  // the segment shows `text`

  switch (kind) {
    case 0: case 1:
      if (!field || !RunList<CProTriggerPlayerDlg>(parent, caption, field)) return;
      text = NameIn(gTriggerNames.players, *field), changed = true;
      break;
    case 2: case 3:
      if (!field || !RunList<CProTriggerTeamDlg>(parent, caption, field)) return;
      text = TeamAt(*field), changed = true;
      break;
    case 4: case 5:
      if (!field || !RunList<CProTriggerLocationDlg>(parent, caption, field)) return;
      text = LocationAt(*field), changed = true;
      break;
    case 6:
      if (!field || !RunList<CProTriggerCommandDlg>(parent, caption, field)) return;
      text = NameIn(gTriggerNames.commands, *field), changed = true;
      break;
    case 7: case 8: case 11: case 28: {
      // The unit dialog is handed 0 rather than the page's present number, and the page is written
      // only after it reports success.
      int32_t number = 0;
      if (!field || !RunSelectUnitDialog(parent, &number)) return;
      *field = number;
      // The four kinds share one dialog, but the number of kind 11 is looked up among the items
      // and the others among the unit types.
      text = ListText(kind == 11 ? gItemNames : gUnitTypeNames, number), changed = true;
      break;
    }
    case 9:
      if (!field || !RunList<CProTriggerTriggerDlg>(parent, caption, field)) return;
      text = TriggerAt(*field), changed = true;
      break;
    case 10: case 30:
      if (!field || !RunList<CProTriggerSpecialDlg>(parent, caption, field)) return;
      text = NameIn(gTriggerNames.specials, *field), changed = true;
      break;
    case 12: {
      if (!a) return;
      CProTriggerTextDlg d(parent);
      d.SetCaption(caption);
      d.text = a->text;
      if (d.DoModal() != QDialog::Accepted) return;
      a->text = d.text;
      // The text may run over several lines, so the link shows only dots and the full text stays
      // on the page.
      text = QStringLiteral("..."), changed = true;
      break;
    }
    case 13: {
      if (!a) return;
      CProTriggerMp3Dlg d(parent);
      d.SetCaption(caption);
      d.use = a->voiceOn;
      d.number = a->voiceNumber;
      if (d.DoModal() != QDialog::Accepted) return;
      a->voiceOn = d.use;
      a->voiceNumber = d.number;
      // `changed` stays false, so the link keeps its wording. The same holds for kinds 26, 31 and
      // 33, whose values are not spelled out in the sentence.
      break;
    }
    case 14: case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 25:
    case 29: case 40: case 41: {
      if (!field) return;
      CProTriggerScoreDlg d(parent);
      d.SetCaption(caption);
      d.value = *field;
      if (d.DoModal() != QDialog::Accepted) return;
      *field = d.value;
      text = QString::number(d.value), changed = true;
      break;
    }
    case 26:
      // The ally dialog gets the page's own arrays instead of copies, so there is nothing to write
      // back here. Kind 31 passes its two availability tables in the same way.
      if (!a || !RunAllyDialog(parent, a->allies, a->vision)) return;
      break;
    case 27: {
      if (!a) return;
      CProTriggerNewNameDlg d(parent);
      d.SetCaption(caption);
      d.text = a->newName;
      if (d.DoModal() != QDialog::Accepted) return;
      a->newName = d.text;
      // The name is held as CP949 bytes on the page and in the dialog, and is converted only for
      // display.
      text = FromCp949(d.text), changed = true;
      break;
    }
    case 31:
      if (!a || !RunTriggerTech(parent, Text9(2000), a->unitAvailability, a->buildingAvailability)) return;
      break;
    case 33: {
      if (!a) return;
      CProTriggerXyDlg d(parent);
      d.use = a->positionOn;
      d.x = a->positionX;
      d.y = a->positionY;
      if (d.DoModal() != QDialog::Accepted) return;
      a->positionOn = d.use;
      a->positionX = d.x;
      a->positionY = d.y;
      break;
    }
    case 34: {
      if (!field) return;
      CProTriggerDirectDlg d(parent);
      d.SetCaption(caption);
      // The page counts directions from 1 and the dialog's buttons from 0. A stored 3 opens with
      // button 2 checked, and OK on that button stores 3 again. A stored 0 opens on button 0, so
      // OK turns it into 1.
      d.value = *field > 0 ? *field - 1 : 0;
      if (d.DoModal() != QDialog::Accepted) return;
      *field = d.value + 1;
      text = QString::number(*field), changed = true;
      break;
    }
    case 35:
      if (!field || !RunList<CProTriggerUpgradeDlg>(parent, caption, field)) return;
      // The number is checked before it indexes the table; an invalid one leaves the link empty.
      text = UpgradeNumberValid(*field) ? FieldText(gUpgradeTable[*field].name, sizeof gUpgradeTable[*field].name)
                                        : QString();
      changed = true;
      break;
    case 36:
      if (!field || !RunList<CProTriggerSpecialIndexDlg>(parent, QString(), field)) return;
      // The stored index starts at 0 but the sentence counts from 1, so index 0 reads as "1".
      text = QString::number(*field + 1), changed = true;
      break;
    case 37:
      if (!field || !RunList<CProTriggerItemIndexDlg>(parent, caption, field)) return;
      // Seven consecutive texts name the entries: index 0 is text 271 and index 6 is text 277.
      // Without the range test, another index would show an unrelated text.
      text = *field >= 0 && *field < 7 ? Text9(271 + static_cast<uint32_t>(*field)) : QString();
      changed = true;
      break;
    case 38:
      if (!a || !RunList<CProTriggerMagicDlg>(parent, caption, field)) return;
      text = *field >= 0 && *field < MAGIC_COUNT ? FieldText(gMagicTable[*field].name, sizeof gMagicTable[*field].name)
                                                 : QString();
      changed = true;
      break;
    case 39:
      if (!a || !RunList<CProTriggerInfoDlg>(parent, caption, field)) return;
      // Works like kind 37 with another run of seven texts, from 791 to 797.
      text = *field >= 0 && *field < 7 ? Text9(791 + static_cast<uint32_t>(*field)) : QString();
      changed = true;
      break;
    default:
      return;
  }
  // Cancelled dialogs have already returned, so what stops here are the accepted kinds whose link
  // text does not depend on the value.
  if (!changed) return;
  segment.text = text;
  // A new name can be of any length up to its limit, so the link's width is measured again; the
  // other kinds keep the width they had.
  if (kind == 27) segment.width = control.MeasureText(text);
  control.update();
}
