// The trigger wizard: a condition page and an action page, each a list of
// sentences with the chosen one shown in the sentence control, whose links
// set the page's values. A stored code the list does not offer is shown as
// an entry of its own and kept, with its parameters, unless another
// sentence is chosen.
#pragma once

#include "landwright/scenario/wizard/trigger_fields.h"
#include "platform/appkit/property_sheet.h"

class CMyHotStatic;
class QCheckBox;
class QComboBox;

class Property_Trigger_Condition : public plat::appkit::PropertyPage {
  Q_OBJECT

 public:
  Property_Trigger_Condition();
  void OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  void OnSelChange(int index);

  ConditionFields fields;
  CMyHotStatic* Sentence() const { return sentence_; }
  QComboBox* List() const { return list_; }
  QCheckBox* Keep() const { return keep_; }

 private:
  CMyHotStatic* sentence_;
  QComboBox* list_ = nullptr;
  QCheckBox* keep_ = nullptr;
  int32_t unlisted_ = -1;  // the stored code the list does not offer
};

class Property_Trigger_Action : public plat::appkit::PropertyPage {
  Q_OBJECT

 public:
  Property_Trigger_Action();
  void OnInitDialog() override;
  bool OnSetActive() override;
  bool OnWizardFinish() override;
  void OnSelChange(int index);

  ActionFields fields;
  CMyHotStatic* Sentence() const { return sentence_; }
  QComboBox* List() const { return list_; }

 private:
  CMyHotStatic* sentence_;
  QComboBox* list_ = nullptr;
  int32_t unlisted_ = -1;
};

class Trigger_Property_Sheet : public plat::appkit::PropertySheet {
  Q_OBJECT

 public:
  Trigger_Property_Sheet(const QString& caption, QWidget* parent = nullptr, int firstPage = 0);
  ~Trigger_Property_Sheet() override;

  Property_Trigger_Condition m_condition;
  Property_Trigger_Action m_action;
};
