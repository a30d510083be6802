/*
 * Edits which players each player counts as allies and shares vision with, as two grids of check
 * boxes over 8-bit row masks. RunAllyDialog unpacks the masks into the flat `values` array, and
 * OnInitDialog then puts those values into the boxes, so the array has to be filled first. On OK,
 * accept copies the boxes back into `values`, and the masks are rebuilt from there; on Cancel the
 * caller's masks stay as they were. Boxes are not stored: every access goes through the control
 * number that BoxId works out.
 */
#include "landwright/scenario/ally_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "landwright/scenario/editor_texts.h"
#include "platform/appkit/table_dialog.h"

namespace {

void SetTextIfAny(QAbstractButton* b, uint32_t item) {
  if (const QString t = Text10(item); !t.isEmpty()) b->setText(t);
}

}  // namespace

// Numbers are unique across both grids, which Box depends on. Alliance cell (7, 7) has i = 63 and
// gets 1564 + 2 = 1566, just below the vision grid's first number, 1567. Vision cell (2, 1) has i
// = 17 and gets 1584.
int CAllyDialog::BoxId(bool vision, int row, int column) {
  const int i = row * 8 + column;
  if (!vision) return i < 61 ? 1355 + i : 1564 + (i - 61);
  // The vision grid's numbers run in blocks.
  if (i < 13) return 1567 + i;
  if (i < 16) return 1416 + (i - 13);
  if (i == 16) return 1419;
  return 1584 + (i - 17);
}

CAllyDialog::CAllyDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("206"));
  setWindowTitle(QStringLiteral("Ally"));
  auto* grids = new QHBoxLayout;
  for (const bool vision : {false, true}) {
    auto* group = new QGroupBox(vision ? QStringLiteral("Vision players") : QStringLiteral("Allies players"), this);
    auto* grid = new QGridLayout(group);
    for (int c = 0; c < 8; ++c) grid->addWidget(new QLabel(QString::number(c + 1), group), 0, c + 1, Qt::AlignCenter);
    for (int r = 0; r < 8; ++r) {
      grid->addWidget(new QLabel(QStringLiteral("Player %1").arg(r + 1), group), r + 1, 0);
      for (int c = 0; c < 8; ++c) {
        auto* box = new QCheckBox(group);
        plat::appkit::SetControlId(box, BoxId(vision, r, c));
        // The diagonal is a player's relation to itself, which the user may not change.
        box->setEnabled(r != c);
        grid->addWidget(box, r + 1, c + 1, Qt::AlignCenter);
      }
    }
    grids->addWidget(group);
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto* reset = new QPushButton(QStringLiteral("&Reset Allies/Vision"), this);
  ok->setObjectName(QStringLiteral("ok"));
  cancel->setObjectName(QStringLiteral("cancel"));
  reset->setObjectName(QStringLiteral("reset"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(reset, &QPushButton::clicked, this, &CAllyDialog::OnReset);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(reset);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grids);
  layout->addLayout(buttons);
  // A new dialog holds the reset values.
  ResetValues();
}

QCheckBox* CAllyDialog::Box(bool vision, int row, int column) const {
  // The search is by object name, so it finds a box only under the decimal number given to
  // SetControlId in the constructor.
  return findChild<QCheckBox*>(QString::number(BoxId(vision, row, column)));
}

void CAllyDialog::OnInitDialog() {
  if (const QString t = Text10(80); !t.isEmpty()) setWindowTitle(t);
  SetTextIfAny(findChild<QPushButton*>(QStringLiteral("ok")), 1);
  SetTextIfAny(findChild<QPushButton*>(QStringLiteral("cancel")), 2);
  SetTextIfAny(findChild<QPushButton*>(QStringLiteral("reset")), 3);
  ShowValues();
}

void CAllyDialog::ResetValues() {
  values.fill(0);
  for (int g = 0; g < 2; ++g) {
    // r * 9 is r * 8 + r, the diagonal cell: r = 3 gives 27, row 3 column 3.
    for (int r = 0; r < 8; ++r) values[static_cast<size_t>(g * 64 + r * 9)] = 1;
  }
}

void CAllyDialog::ShowValues() {
  // The flat index splits into grid, row and column: i = 75 is the vision grid, row 1, column 3.
  for (int i = 0; i < 128; ++i) Box(i >= 64, (i % 64) / 8, i % 8)->setChecked(values[static_cast<size_t>(i)] != 0);
}

void CAllyDialog::OnReset() {
  ResetValues();
  ShowValues();
}

void CAllyDialog::accept() {
  for (int i = 0; i < 128; ++i) {
    QCheckBox* b = Box(i >= 64, (i % 64) / 8, i % 8);
    // Disabled boxes are skipped, so a diagonal value stays as it was loaded or reset, even when
    // it is 0.
    if (b->isEnabled()) values[static_cast<size_t>(i)] = b->isChecked() ? 1 : 0;
  }
  QDialog::accept();
}

bool RunAllyDialog(QWidget* parent, std::array<int32_t, 8>& allies, std::array<int32_t, 8>& vision) {
  CAllyDialog d(parent);
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      d.values[static_cast<size_t>(r * 8 + c)] = (allies[r] >> c) & 1;
      d.values[static_cast<size_t>(64 + r * 8 + c)] = (vision[r] >> c) & 1;
    }
  }
  d.OnInitDialog();
  if (d.exec() != QDialog::Accepted) return false;
  for (int r = 0; r < 8; ++r) {
    int32_t a = 0, v = 0;
    for (int c = 0; c < 8; ++c) {
      // Only bits 0 to 7 are carried over: a mask of 0x105 comes back as 0x05 after OK.
      a |= d.values[static_cast<size_t>(r * 8 + c)] << c;
      v |= d.values[static_cast<size_t>(64 + r * 8 + c)] << c;
    }
    allies[r] = a;
    vision[r] = v;
  }
  return true;
}
