#include "landwright/editor/app/placement_dialogs.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "landwright/editor/app/landwright_app.h"
#include "landwright/editor/app/placement_edits.h"
#include "platform/appkit/qt_text.h"
#include "platform/cp949/cp949.h"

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
