#include "platform/appkit/spin_edit.h"

#include <algorithm>

namespace plat::appkit {

namespace {
constexpr int kWidest = 999999999;  // nine digits, as many as an edit of the kind holds
}  // namespace

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent) { setRange(-kWidest, kWidest); }

void SpinEdit::SetSpinRange(int32_t min, int32_t max) {
  min_ = min;
  max_ = std::max(min, max);
}

void SpinEdit::stepBy(int steps) {
  setValue(static_cast<int>(std::clamp<int64_t>(int64_t{value()} + steps, min_, max_)));
  selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
  StepEnabled enabled = StepNone;
  if (value() < max_) enabled |= StepUpEnabled;
  if (value() > min_) enabled |= StepDownEnabled;
  return enabled;
}

}  // namespace plat::appkit
