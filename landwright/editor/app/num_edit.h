// The number edit and its spin control: an edit that only ever holds a
// number within its range (a keystroke that would make it anything else is
// undone, the text selected and the keys still queued dropped), and the
// spin arrows that move such an edit's value by its step.
#pragma once

#include <QLineEdit>
#include <QWidget>

#include "landwright/editor/app/num_edit_core.h"

class CNumEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CNumEdit(QWidget* parent = nullptr);

  NumCheck CheckText() const { return core_.Check(text().toStdString()); }
  float GetValue() const { return core_.Value(text().toStdString()); }
  // False, the text kept, when the value lies outside the range.
  bool SetValue(float value);
  // Value + n steps, held within the range.
  void ChangeBy(int n);
  void SetRange(float minimum, float maximum) { core_.SetRange(minimum, maximum); }
  void SetStep(float step) { core_.SetStep(step); }
  float GetStep() const { return core_.Step(); }
  const NumEditCore& Core() const { return core_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  NumEditCore core_;
  bool dropping_ = false;  // a refused key: the keys queued behind it are dropped
};

class CNumSpinCtrl : public QWidget {
  Q_OBJECT

 public:
  explicit CNumSpinCtrl(QWidget* parent = nullptr);
  void SetBuddy(QWidget* buddy) { buddy_ = buddy; }
  QWidget* GetBuddy() const { return buddy_; }
  // A click: up is +1, down -1.
  void OnDeltaPos(int delta);

 private:
  QWidget* buddy_ = nullptr;
};
