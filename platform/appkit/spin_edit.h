// A spin control with its edit as a dialog pairs them: the arrows move the
// value by one within the spin's range, while the edit takes any whole
// number typed, which the dialog's data exchange checks on OK.
#pragma once

#include <QSpinBox>

#include <cstdint>

namespace plat::appkit {

class SpinEdit : public QSpinBox {
  Q_OBJECT

 public:
  explicit SpinEdit(QWidget* parent = nullptr);
  // The arrows' range; the value shown is not changed.
  void SetSpinRange(int32_t min, int32_t max);
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  int32_t min_ = 0, max_ = 100;
};

}  // namespace plat::appkit
