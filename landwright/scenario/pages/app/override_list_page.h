// What the Magic, Upgrade and Weapon pages share: a list of the master
// records' names, the shown entry of the page's copy of an override table,
// the "Enable user settings" box, Reset and Restore all. Changing the list's
// selection stores the shown entry first; a refused field keeps the
// selection where it was and focuses the field.
#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

#include "landwright/scenario/pages/app/page_controls.h"
#include "landwright/scenario/pages/override_page_copy.h"
#include "platform/appkit/property_sheet.h"
#include "platform/appkit/prompts.h"

// What a page that could not take its copy says when the sheet is confirmed.
QString PageWithoutCopyText();

template <class Record>
class OverrideListPage : public plat::appkit::PropertyPage {
 public:
  OverrideListPage(int templateId, OverrideTable<Record>& table) : PropertyPage(templateId), table_(table) {}

  int32_t Shown() const { return shown_; }
  const OverridePageCopy<Record>& Copy() const { return copy_; }

  bool OnApply() override {
    if (!copy_.Valid()) {
      plat::appkit::Prompts().Message(this, PageWithoutCopyText());
      return true;
    }
    if (!StoreShown()) return false;
    copy_.Apply(table_);
    return true;
  }
  bool OnKillActive() override { return !copy_.Valid() || StoreShown(); }

 protected:
  virtual void LoadEntry(int32_t n) = 0;
  virtual RangedRead StoreEntry(int32_t n) = 0;
  virtual void UpdateControls() = 0;

  // Takes the copy; false leaves the page empty.
  bool OpenCopy() { return copy_.Open(table_); }
  // The list with `names`, its line 0 chosen and shown.
  void FillList(QListWidget* list, const QStringList& names) {
    list_ = list;
    list->addItems(names);
    list->setCurrentRow(0);
    shown_ = 0;
    LoadEntry(0);
    QObject::connect(list, &QListWidget::currentRowChanged, this, [this](int row) { OnSelChange(row); });
  }
  void OnSelChange(int row) {
    if (row == shown_) return;
    if (!StoreShown()) {
      QSignalBlocker block(list_);
      list_->setCurrentRow(shown_);
      return;
    }
    shown_ = row;
    LoadEntry(row);
  }
  bool StoreShown() {
    if (!copy_.Has(shown_)) return true;
    const RangedRead read = StoreEntry(shown_);
    scenario_pages::ShowRefused(this, read);
    return read.ok;
  }
  void OnToggleEnabled() {
    copy_.ToggleEnabled(shown_);
    UpdateControls();
  }
  void OnReset() {
    copy_.ResetEntry(table_, shown_);
    LoadEntry(shown_);
  }
  void OnRestoreAll() {
    copy_.RestoreAll(table_);
    LoadEntry(shown_);
  }
  bool ShownEnabled() const { return copy_.Has(shown_) && copy_.At(shown_).enabled == 1; }

  OverrideTable<Record>& table_;
  OverridePageCopy<Record> copy_;
  QListWidget* list_ = nullptr;
  int32_t shown_ = -1;
};
