/*
 * Puts NumEditCore's rules behind a line edit and gives it a pair of arrows. A typed character is
 * first let into the text, then checked, and the earlier value is written back if the result is
 * refused. The arrows reach the edit through the buddy and ChangeBy.
 */
#include "landwright/editor/app/num_edit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent) {}

bool CNumEdit::SetValue(float value) {
  std::string written;
  if (!core_.Format(value, written)) return false;
  setText(QString::fromStdString(written));
  return true;
}

void CNumEdit::ChangeBy(int n) {
  // Clamping first keeps SetValue from refusing: at 9.5 with step 1 and maximum 10, one step up
  // gives 10. A text that is no number counts as the minimum.
  const float value = std::clamp(GetValue() + static_cast<float>(n) * core_.Step(), core_.Minimum(), core_.Maximum());
  SetValue(value);
}

void CNumEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  const bool character = !typed.isEmpty() && typed.at(0).isPrint();
  if (!character) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Check would accept blanks around a number, so spaces are turned away here.
  if (dropping_ || typed == QStringLiteral(" ")) return;
  const float before = GetValue();
  QLineEdit::keyPressEvent(event);
  switch (CheckText()) {
    // Called only to raise the decimal places: after typing 1.25, later values are written with at
    // least two.
    case NumCheck::kInRange: core_.DisplayFormat(GetValue()); break;
    case NumCheck::kSignOnly: break;
    default:
      SetValue(before);
      selectAll();
      // The characters already queued behind this one are dropped.
      dropping_ = true;
      // Delivers the queued key presses now, while `dropping_` makes this method discard the
      // printable ones; the timer clears the flag once the event loop runs again.
      QCoreApplication::sendPostedEvents(this, QEvent::KeyPress);
      QTimer::singleShot(0, this, [this] { dropping_ = false; });
      break;
  }
}

CNumSpinCtrl::CNumSpinCtrl(QWidget* parent) : QWidget(parent) {
  auto* arrows = new QVBoxLayout(this);
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->setSpacing(0);
  for (const int delta : {1, -1}) {
    auto* arrow = new QToolButton(this);
    arrow->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
    arrow->setFixedSize(16, 11);
    arrow->setAutoRepeat(true);
    arrow->setObjectName(delta > 0 ? QStringLiteral("Up") : QStringLiteral("Down"));
    connect(arrow, &QToolButton::clicked, this, [this, delta] { OnDeltaPos(delta); });
    arrows->addWidget(arrow);
  }
}

void CNumSpinCtrl::OnDeltaPos(int delta) {
  // The cast gives null for a missing buddy or another kind of widget, and the click then does
  // nothing.
  if (auto* edit = qobject_cast<CNumEdit*>(buddy_)) edit->ChangeBy(delta);
}
