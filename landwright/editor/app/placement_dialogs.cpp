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
#include <QSpinBox>
#include <QVBoxLayout>

#include "landwright/editor/app/landwright_app.h"
#include "landwright/editor/app/piece_tables.h"
#include "landwright/editor/app/placement_edits.h"
#include "platform/appkit/qt_text.h"
#include "platform/cp949/cp949.h"
#include "w95_lib/text/text_tables.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int kNameBytes = 31;

QString Caption(uint32_t item) { return plat::appkit::FromCp949(AfxGetLandwrightApp()->TextTable10().GetItem(item)); }

// OK and Cancel with the editor's captions (items 1 and 2), ids 1 and 2.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
  buttons->button(QDialogButtonBox::Ok)->setText(Caption(1));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
  buttons->button(QDialogButtonBox::Cancel)->setText(Caption(2));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// A group box `group` holding a spin box (id `spin`) over edit id `edit`.
QSpinBox* SpinIn(QWidget* parent, QVBoxLayout* layout, int group, uint32_t caption, int edit, int spin, int min,
                 int max, int value) {
  auto* box = new QGroupBox(Caption(caption), parent);
  box->setObjectName(QString::number(group));
  auto* s = new QSpinBox(box);
  s->setObjectName(QString::number(spin));
  s->setRange(min, max);
  s->setValue(std::clamp(value, min, max));
  s->findChild<QLineEdit*>()->setObjectName(QString::number(edit));
  (new QVBoxLayout(box))->addWidget(s);
  layout->addWidget(box);
  return s;
}

}  // namespace

CBerryDialog::CBerryDialog(int32_t cx, int32_t cy, QWidget* parent)
    : QDialog(parent), cx_(BerryLeftCell(cx, cy)), cy_(cy) {
  setObjectName(QStringLiteral("188"));
  setWindowTitle(QStringLiteral("Berry"));
  CLandwrightApp& app = *AfxGetLandwrightApp();
  auto* layout = new QVBoxLayout(this);
  selected_ = SpinIn(this, layout, 1353, 711, 1005, 1106, kBerryAmountMin, kBerryAmountMax, BerryAmountAt(cx_, cy_));
  default_ = SpinIn(this, layout, 1354, 712, 1006, 1107, kBerryAmountMin, kBerryAmountMax, app.GetBerryAmount());
  all_ = SpinIn(this, layout, 1355, 713, 1007, 1108, kBerryAmountMin, kBerryAmountMax, app.GetAllBerryAmount());
  auto* applyAll = new QPushButton(Caption(714), this);
  applyAll->setObjectName(QStringLiteral("3"));
  connect(applyAll, &QPushButton::clicked, this, &CBerryDialog::OnApplyToAll);
  layout->addWidget(applyAll);
  layout->addWidget(OkCancel(this));
}

void CBerryDialog::StoreDefaults() {
  AfxGetLandwrightApp()->SetBerryAmounts(BerryAmountLimited(default_->value()), BerryAmountLimited(all_->value()));
}

void CBerryDialog::accept() {
  BerrySetAmount(cx_, cy_, BerryAmountLimited(selected_->value()));
  StoreDefaults();
  QDialog::accept();
}

void CBerryDialog::OnApplyToAll() {
  BerrySetAllAmounts(BerryAmountLimited(all_->value()));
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
  amount_ = SpinIn(this, layout, 1353, 691, 1266, 1267, kItemAmountMin, kItemAmountMax, ItemAmountOf(object));
  layout->addWidget(OkCancel(this));
}

void CItemDialog::accept() {
  ItemSetAmount(object_, amount_->value());
  QDialog::accept();
}

CNameDialog::CNameDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("207"));
  setWindowTitle(Caption(541));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(Caption(542), this);
  label->setObjectName(QStringLiteral("1182"));
  layout->addWidget(label);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("1139"));
  layout->addWidget(name_);
  layout->addWidget(OkCancel(this));
}

void CNameDialog::SetName(const std::string& cp949) { name_->setText(plat::appkit::FromCp949(cp949)); }

std::string CNameDialog::Name() const {
  return std::string(plat::cp949::CutToBytes(plat::appkit::ToCp949(name_->text()), kNameBytes));
}

namespace {

// The usable magics' boxes keep their own captions.
const char* const kMagicCaptions[32] = {
    "Fallout", "Thunderbolt", "Shield",  "Mass Temper", "Teleport",  "Jump Portal",  "Drop Stone",   "Vanish",
    "Fake",    "Meteor",      "Resurrect", "Stone Curse", "Suicide", "Noxious Gas",  "Quake",        "Rise Death",
    "Sky Fallout", "Blessing", "Shadow force", "Hide", "Interlace", "Exchange",     "Entangle",     "Hurdle",
    "Corrupt", "Rebirth",     "Recharage", "Absorb",   "Bone Fighter", "Air quake", "Res 30",       "Res 31"};

struct CharacterFieldSpec {
  CharacterValue value;
  const char* label;
  int id;
};
const CharacterFieldSpec kCharacterFields[] = {
    {kCharHpPercent, "HP %", 1186}, {kCharMpPercent, "MP %", 1187}, {kCharHpMax, "HP max", 1190},
    {kCharMpMax, "MP max", 1191},   {kCharOp, "OP", 1188},          {kCharDp, "DP", 1189},
    {kCharLevel, "Level", 1212},    {kCharFood, "Food", 1112},      {kCharPlayer, "Player", 1113}};

}  // namespace

CCharacterDialog::CCharacterDialog(QWidget* parent) : QDialog(parent), merged_(MergeSelectedUnits()) {
  setObjectName(QStringLiteral("189"));
  setWindowTitle(QStringLiteral("Character"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* values = new QGroupBox(Caption(731), this);
  values->setObjectName(QStringLiteral("1353"));
  auto* form = new QFormLayout(values);
  const auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this);
  for (const CharacterFieldSpec& spec : kCharacterFields) {
    auto* edit = new QLineEdit(values);
    edit->setObjectName(QString::number(spec.id));
    edit->setValidator(digits);
    if (merged_.values[spec.value]) edit->setText(QString::number(*merged_.values[spec.value]));
    edit->setReadOnly(spec.value == kCharPlayer);
    form->addRow(QString::fromUtf8(spec.label), edit);
    fields_[spec.value] = edit;
  }
  auto* description = new QLabel(values);
  description->setObjectName(QStringLiteral("1107"));
  name_ = new QLineEdit(values);
  name_->setObjectName(QStringLiteral("1108"));
  if (merged_.units == 1) {
    description->setText(plat::appkit::FromCp949(gUnitTypeNames.GetItem(UnitAt(merged_.firstUnit).type)));
    name_->setText(plat::appkit::FromCp949(merged_.name));
  }
  form->addRow(QStringLiteral("Description"), description);
  form->addRow(QStringLiteral("&Name"), name_);
  top->addWidget(values);

  auto* magic = new QGroupBox(Caption(732), this);
  magic->setObjectName(QStringLiteral("1354"));
  auto* grid = new QGridLayout(magic);
  const auto box = [this](QWidget* parent, int flag, const QString& caption) {
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(QStringLiteral("Flag%1").arg(flag));
    check->setTristate(true);
    check->setCheckState(merged_.flags[flag] == kFlagMixed ? Qt::PartiallyChecked
                         : merged_.flags[flag] == kFlagSet ? Qt::Checked
                                                           : Qt::Unchecked);
    flags_[flag] = check;
    return check;
  };
  for (int b = 0; b < 32; ++b) grid->addWidget(box(magic, b, QString::fromUtf8(kMagicCaptions[b])), b / 4, b % 4);
  const uint32_t flagCaptions[] = {736, 737, 738, 739};
  for (int f = kCharDisguised; f < kCharFlagCount; ++f)
    grid->addWidget(box(magic, f, Caption(flagCaptions[f - kCharDisguised])), 8 + (f - kCharDisguised) / 2,
                    (f - kCharDisguised) % 2 * 2, 1, 2);
  flags_[kCharDisguised]->setObjectName(QStringLiteral("1138"));
  flags_[kCharFacked]->setObjectName(QStringLiteral("1139"));
  flags_[kCharRegenerate]->setObjectName(QStringLiteral("1140"));
  flags_[kCharIndestructible]->setObjectName(QStringLiteral("1141"));
  for (const int hidden : {7, 30, 31, static_cast<int>(kCharDisguised), static_cast<int>(kCharFacked)}) {
    flags_[hidden]->setEnabled(false);
    flags_[hidden]->setVisible(false);
  }
  top->addWidget(magic);
  layout->addLayout(top);
  layout->addWidget(OkCancel(this));
}

int CCharacterDialog::exec() {
  if (merged_.units == 0) return QDialog::Rejected;
  return QDialog::exec();
}

void CCharacterDialog::accept() {
  CharacterFields fields = merged_;
  for (int v = 0; v < kCharValueCount; ++v) {
    const QString text = fields_[v]->text();
    fields.values[v] = text.isEmpty() ? std::nullopt : std::optional<int64_t>(text.toLongLong());
  }
  fields.name = std::string(plat::cp949::CutToBytes(plat::appkit::ToCp949(name_->text()), kNameBytes));
  for (int f = 0; f < kCharFlagCount; ++f) {
    const Qt::CheckState state = flags_[f]->checkState();
    fields.flags[f] = state == Qt::PartiallyChecked ? kFlagMixed : state == Qt::Checked ? kFlagSet : kFlagClear;
  }
  LimitCharacterFields(fields);
  ApplyCharacterFields(fields);
  QDialog::accept();
}
