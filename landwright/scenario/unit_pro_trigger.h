// The scenario sheet's trigger page: the map's triggers, three lines each
// (name, condition, action); Add and Edit through the trigger wizard,
// Delete, Edit Name, and Load and Save of trigger files. It works on the
// trigger block in place and keeps a copy of the records, taken when the
// page is first shown or a trigger file is loaded, that Cancel goes back to.
#pragma once

#include <QListWidget>

#include <cstdint>
#include <string>

#include "landwright/scenario/trigger_edits.h"
#include "platform/appkit/property_sheet.h"

class QLineEdit;

// The trigger list: owner-drawn lines of three text lines in a grey frame,
// inverted when selected.
class CTriggerListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit CTriggerListBox(QWidget* parent = nullptr);
  // The text line height; an item is 3 x that + 10 pixels high.
  int LineHeight() const { return lineHeight_; }
  void SetLineHeight(int height) { lineHeight_ = height; }

 private:
  int lineHeight_ = 0;
};

class UnitProTrigger : public plat::appkit::PropertyPage {
  Q_OBJECT

 public:
  UnitProTrigger();
  ~UnitProTrigger() override;

  void OnInitDialog() override;
  void OnCancel() override;

  void OnAddTrigger();
  void OnEditTrigger();
  void OnDeleteTrigger();
  void OnRenameTrigger();
  void LoadTriggerFile();
  void SaveTriggerFile();
  void RefreshTriggerList();
  // The list's item height for the page's font: 3 x text height + 10.
  int OnMeasureItem();

  CTriggerListBox* List() const { return list_; }

 private:
  // Runs the wizard over `c` and `a`; true when it ended with Finish.
  bool RunWizard(ConditionFields& c, ActionFields& a);
  void Message(const QString& text, const QString& caption = {});

  std::string limitMessage_;
  TriggerRecordsCopy saved_;
  CTriggerListBox* list_ = nullptr;
  QLineEdit* name_ = nullptr;
};
