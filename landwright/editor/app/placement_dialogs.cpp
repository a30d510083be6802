/*
 * Shows and changes a berry bush's amount, a map item's amount, the selected units' values and a
 * name. A constructor builds the controls, gives them numeric object names, loads members from the
 * map or the application and pushes these to the controls with UpdateData(false). On OK, accept
 * pulls the controls back with UpdateData(true) and hands the members to the placement or
 * character edits, so Cancel changes nothing. The name dialog is the exception: it touches no map
 * data, and its caller fills it with SetName and reads the result through Name.
 */
#include "landwright/editor/app/placement_dialogs.h"

#include <algorithm>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QRegularExpressionValidator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "landwright/editor/app/landwright_app.h"
#include "landwright/editor/app/piece_tables.h"
#include "landwright/editor/app/placement_edits.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/qt_text.h"
#include "platform/appkit/spin_edit.h"
#include "platform/cp949/cp949.h"
#include "w95_lib/text/text_tables.h"
#include "world/units/unit_pool.h"

namespace {

// A limit in bytes, not characters: a Hangul syllable takes two bytes in CP949, so of 16 syllables
// (32 bytes) only 15 fit.
constexpr int kNameBytes = 31;

QString Caption(uint32_t item) { return plat::appkit::FromCp949(AfxGetLandwrightApp()->TextTable10().GetItem(item)); }

QDialogButtonBox* OkCancel(QDialog* dialog) { return plat::appkit::OkCancelButtons(dialog, Caption(1), Caption(2)); }

// A group box `group` holding a spin control (id `spin`, its arrows within
// min-max) over edit id `edit`; the value goes in through the dialog's data
// exchange.
plat::appkit::SpinEdit* SpinIn(QWidget* parent, QVBoxLayout* layout, int group, uint32_t caption, int edit, int spin,
                               int min, int max) {
  auto* box = new QGroupBox(Caption(caption), parent);
  box->setObjectName(QString::number(group));
  auto* s = new plat::appkit::SpinEdit(box);
  s->setObjectName(QString::number(spin));
  s->SetSpinRange(min, max);
  // The edit id goes on the line edit inside the spin control. The result is used unchecked, so
  // SpinEdit must own its QLineEdit by the end of its constructor.
  s->findChild<QLineEdit*>()->setObjectName(QString::number(edit));
  (new QVBoxLayout(box))->addWidget(s);
  layout->addWidget(box);
  return s;
}

}  // namespace

// A click on the right cell is turned into the left one here, before anything is read, because the
// amount lives in the left cell. If cell 11 is a right half, cx_ becomes 10 and the later reads
// and writes use 10.
CBerryDialog::CBerryDialog(int32_t cx, int32_t cy, QWidget* parent)
    : QDialog(parent), cx_(BerryLeftCell(cx, cy)), cy_(cy) {
  setObjectName(QStringLiteral("188"));
  setWindowTitle(QStringLiteral("Berry"));
  CLandwrightApp& app = *AfxGetLandwrightApp();
  auto* layout = new QVBoxLayout(this);
  selected_ = SpinIn(this, layout, 1353, 711, 1005, 1106, kBerryAmountMin, kBerryAmountMax);
  default_ = SpinIn(this, layout, 1354, 712, 1006, 1107, kBerryAmountMin, kBerryAmountMax);
  all_ = SpinIn(this, layout, 1355, 713, 1007, 1108, kBerryAmountMin, kBerryAmountMax);
  auto* applyAll = new QPushButton(Caption(714), this);
  applyAll->setObjectName(QStringLiteral("3"));
  connect(applyAll, &QPushButton::clicked, this, &CBerryDialog::OnApplyToAll);
  layout->addWidget(applyAll);
  layout->addWidget(OkCancel(this));
  amounts_ = {BerryAmountAt(cx_, cy_), app.GetBerryAmount(), app.GetAllBerryAmount()};
  // Comes last because the exchange needs both the three controls and the loaded amounts.
  UpdateData(false);
}

bool CBerryDialog::UpdateData(bool toMembers) {
  // The selected and the default amount are checked; all three are then
  // limited as the map takes them.
  const bool read = plat::appkit::UpdateData(this, toMembers, [this](plat::appkit::DataExchange& dx) {
    dx.Number(selected_, amounts_.selected);
    dx.Range(amounts_.selected, kBerryAmountMin, kBerryAmountMax);
    dx.Number(default_, amounts_.defaultAmount);
    dx.Range(amounts_.defaultAmount, kBerryAmountMin, kBerryAmountMax);
    // Without a range check, an out-of-range number here does not make the exchange fail. The
    // limit below settles it instead: 0 becomes 1 and 70,000 becomes 60,000.
    dx.Number(all_, amounts_.all);
  });
  // Limits only values that came from the controls; after a failed read the members are not used,
  // since both callers return at once.
  if (read && toMembers) {
    amounts_.selected = BerryAmountLimited(amounts_.selected);
    amounts_.defaultAmount = BerryAmountLimited(amounts_.defaultAmount);
    amounts_.all = BerryAmountLimited(amounts_.all);
  }
  return read;
}

// Hands both amounts to the application, which is where the constructor looks for them when the
// dialog is opened again.
void CBerryDialog::StoreDefaults() { AfxGetLandwrightApp()->SetBerryAmounts(amounts_.defaultAmount, amounts_.all); }

// Writes only the selected amount to the map, and only to this bush. The amount for all bushes is
// kept for next time but not applied.
void CBerryDialog::accept() {
  if (!UpdateData(true)) return;  // told; nothing written, the dialog stays
  BerrySetAmount(cx_, cy_, amounts_.selected);
  StoreDefaults();
  QDialog::accept();
}

// Gives every bush the third amount, this one included. The selected amount must still pass its
// range check although it is not written. Ends with the base class's accept, since the dialog's
// own would put the selected amount back on this bush.
void CBerryDialog::OnApplyToAll() {
  if (!UpdateData(true)) return;
  BerrySetAllAmounts(amounts_.all);
  StoreDefaults();
  QDialog::accept();
}

CItemDialog::CItemDialog(uint32_t object, QWidget* parent) : QDialog(parent), object_(object) {
  setObjectName(QStringLiteral("243"));
  setWindowTitle(QStringLiteral("Item"));
  auto* layout = new QVBoxLayout(this);
  auto* description = new QLabel(Caption(692), this);
  description->setObjectName(QStringLiteral("1107"));
  layout->addWidget(description);
  amount_ = SpinIn(this, layout, 1353, 691, 1266, 1267, kItemAmountMin, kItemAmountMax);
  layout->addWidget(OkCancel(this));
  // ItemAmountOf limits what it returns, so the starting value lies within the spin control's
  // range.
  amountValue_ = ItemAmountOf(object);
  UpdateData(false);
}

// Exchanges the number without a range check; ItemSetAmount does the limiting when the value is
// written.
bool CItemDialog::UpdateData(bool toMembers) {
  return plat::appkit::UpdateData(this, toMembers,
                                  [this](plat::appkit::DataExchange& dx) { dx.Number(amount_, amountValue_); });
}

void CItemDialog::accept() {
  if (!UpdateData(true)) return;
  ItemSetAmount(object_, amountValue_);  // limited to the items' range there
  QDialog::accept();
}

// Leaves the edit empty: nothing is exchanged until SetName supplies a text.
CNameDialog::CNameDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("207"));
  setWindowTitle(Caption(541));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(Caption(542), this);
  label->setObjectName(QStringLiteral("1182"));
  layout->addWidget(label);
  nameEdit_ = new QLineEdit(this);
  nameEdit_->setObjectName(QStringLiteral("1139"));
  layout->addWidget(nameEdit_);
  layout->addWidget(OkCancel(this));
}

// Converts to Unicode for the edit and shows the text at once, so it needs the control the
// constructor made.
void CNameDialog::SetName(const std::string& cp949) {
  name_ = plat::appkit::FromCp949(cp949);
  UpdateData(false);
}

// The cut happens here and not in the edit, so name_ may hold a longer text than the caller
// receives. After Cancel this still gives the name last passed to SetName, because only accept
// reads the edit.
std::string CNameDialog::Name() const {
  return std::string(plat::cp949::CutToBytes(plat::appkit::ToCp949(name_), kNameBytes));
}

bool CNameDialog::UpdateData(bool toMembers) {
  return plat::appkit::UpdateData(this, toMembers, [this](plat::appkit::DataExchange& dx) { dx.Text(nameEdit_, name_); });
}

void CNameDialog::accept() {
  UpdateData(true);
  QDialog::accept();
}

namespace {

// The usable magics' boxes keep their own captions.
const char* const kMagicCaptions[32] = {
    "Fallout", "Thunderbolt", "Shield",  "Mass Temper", "Teleport",  "Jump Portal",  "Drop Stone",   "Vanish",
    "Fake",    "Meteor",      "Resurrect", "Stone Curse", "Suicide", "Noxious Gas",  "Quake",        "Rise Death",
    "Sky Fallout", "Blessing", "Shadow force", "Hide", "Interlace", "Exchange",     "Entangle",     "Hurdle",
    "Corrupt", "Rebirth",     "Recharage", "Absorb",   "Bone Fighter", "Air quake", "Res 30",       "Res 31"};

// Ties a value's index in CharacterFields to its row label and its control id.
struct CharacterFieldSpec {
  CharacterValue value;
  const char* label;
  int id;
};
// Row order is display order. The table must cover every index below kCharValueCount, because
// UpdateData walks them all and a missing row would leave a null pointer in fields_.
const CharacterFieldSpec kCharacterFields[] = {
    {kCharHpPercent, "HP %", 1186}, {kCharMpPercent, "MP %", 1187}, {kCharHpMax, "HP max", 1190},
    {kCharMpMax, "MP max", 1191},   {kCharOp, "OP", 1188},          {kCharDp, "DP", 1189},
    {kCharLevel, "Level", 1212},    {kCharFood, "Food", 1112},      {kCharPlayer, "Player", 1113}};

}  // namespace

// The units are merged once, before any control exists, and accept starts from that same snapshot.
CCharacterDialog::CCharacterDialog(QWidget* parent) : QDialog(parent), merged_(MergeSelectedUnits()) {
  setObjectName(QStringLiteral("189"));
  setWindowTitle(QStringLiteral("Character"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* values = new QGroupBox(Caption(731), this);
  values->setObjectName(QStringLiteral("1353"));
  auto* form = new QFormLayout(values);
  // Allows nothing or up to nine digits: no sign gets in, and the largest entry, 999,999,999,
  // converts without overflow. The empty text has to stay valid because it stands for "leave as
  // is".
  const auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this);
  for (const CharacterFieldSpec& spec : kCharacterFields) {
    auto* edit = new QLineEdit(values);
    edit->setObjectName(QString::number(spec.id));
    edit->setValidator(digits);
    // A mixed value shows as an empty field.
    if (merged_.values[spec.value]) texts_[spec.value] = QString::number(*merged_.values[spec.value]);
    edit->setReadOnly(spec.value == kCharPlayer);
    form->addRow(QString::fromUtf8(spec.label), edit);
    fields_[spec.value] = edit;
  }
  auto* description = new QLabel(values);
  description->setObjectName(QStringLiteral("1107"));
  name_ = new QLineEdit(values);
  name_->setObjectName(QStringLiteral("1108"));
  // Type name and unit name make sense for a single unit only; with several, both stay empty.
  if (merged_.units == 1) {
    description->setText(plat::appkit::FromCp949(gUnitTypeNames.GetItem(UnitAt(merged_.firstUnit).type)));
    nameText_ = plat::appkit::FromCp949(merged_.name);
  }
  form->addRow(QStringLiteral("Description"), description);
  form->addRow(QStringLiteral("&Name"), name_);
  top->addWidget(values);

  auto* magic = new QGroupBox(Caption(732), this);
  magic->setObjectName(QStringLiteral("1354"));
  auto* grid = new QGridLayout(magic);
  // Builds one box and its start state. The numbers are 0 clear, 1 set and 2 mixed, which is not
  // Qt::CheckState, where 1 is partial and 2 is checked. accept decodes the same numbering, so the
  // two must change together.
  const auto box = [this](QWidget* parent, int flag, const QString& caption) {
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(QStringLiteral("Flag%1").arg(flag));
    check->setTristate(true);
    states_[flag] = merged_.flags[flag] == kFlagMixed ? 2 : merged_.flags[flag] == kFlagSet ? 1 : 0;
    flags_[flag] = check;
    return check;
  };
  for (int b = 0; b < 32; ++b) grid->addWidget(box(magic, b, QString::fromUtf8(kMagicCaptions[b])), b / 4, b % 4);
  const uint32_t flagCaptions[] = {736, 737, 738, 739};
  // The flags go below the eight rows of magics, two to a row and each two columns wide. The
  // fourth has offset 3, so it lands in row 8 + 3 / 2 = 9 and column 3 % 2 * 2 = 2.
  for (int f = kCharDisguised; f < kCharFlagCount; ++f)
    grid->addWidget(box(magic, f, Caption(flagCaptions[f - kCharDisguised])), 8 + (f - kCharDisguised) / 2,
                    (f - kCharDisguised) % 2 * 2, 1, 2);
  // Replaces the "Flag" names given by the lambda with control ids.
  flags_[kCharDisguised]->setObjectName(QStringLiteral("1138"));
  flags_[kCharFacked]->setObjectName(QStringLiteral("1139"));
  flags_[kCharRegenerate]->setObjectName(QStringLiteral("1140"));
  flags_[kCharIndestructible]->setObjectName(QStringLiteral("1141"));
  // These boxes are hidden but not left out: they still take part in the exchange, so their merged
  // state goes through accept unchanged.
  for (const int hidden : {7, 30, 31, static_cast<int>(kCharDisguised), static_cast<int>(kCharFacked)}) {
    flags_[hidden]->setEnabled(false);
    flags_[hidden]->setVisible(false);
  }
  top->addWidget(magic);
  layout->addLayout(top);
  layout->addWidget(OkCancel(this));
  UpdateData(false);
}

bool CCharacterDialog::UpdateData(bool toMembers) {
  return plat::appkit::UpdateData(this, toMembers, [this](plat::appkit::DataExchange& dx) {
    for (int v = 0; v < kCharValueCount; ++v) dx.Text(fields_[v], texts_[v]);
    dx.Text(name_, nameText_);
    for (int f = 0; f < kCharFlagCount; ++f) dx.ThreeState(flags_[f], states_[f]);
  });
}

// Checks the merged count before the window opens, so an empty selection never shows a dialog.
int CCharacterDialog::exec() {
  if (merged_.units == 0) return QDialog::Rejected;
  return QDialog::exec();
}

void CCharacterDialog::accept() {
  UpdateData(true);
  // Starts from the snapshot so that members without a control, such as the unit count and first
  // unit, reach the edits unchanged.
  CharacterFields fields = merged_;
  // An empty text becomes "no value", which is different from 0: empty HP % keeps each unit's HP,
  // while "0" asks for zero percent.
  for (int v = 0; v < kCharValueCount; ++v)
    fields.values[v] = texts_[v].isEmpty() ? std::nullopt : std::optional<int64_t>(texts_[v].toLongLong());
  fields.name = std::string(plat::cp949::CutToBytes(plat::appkit::ToCp949(nameText_), kNameBytes));
  for (int f = 0; f < kCharFlagCount; ++f)
    fields.flags[f] = states_[f] == 2 ? kFlagMixed : states_[f] == 1 ? kFlagSet : kFlagClear;
  // Limits must come before the write, since the validator bounds only the number of digits, not
  // each value's own range.
  LimitCharacterFields(fields);
  ApplyCharacterFields(fields);
  QDialog::accept();
}
