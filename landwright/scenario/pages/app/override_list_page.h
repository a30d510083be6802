// What the Magic, Upgrade and Weapon pages share: a list of the master
// records' names, the shown entry of the page's copy of an override table,
// the "Enable user settings" box, Reset and Restore all. Changing the list's
// selection stores the shown entry first; a refused field keeps the
// selection where it was and focuses the field.
#pragma once

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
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

  // The list (`listRows` tall) on the left; on the right Restore all, the
  // Enable box (1195) and the User settings group (1176), wired. The page
  // adds its own controls to the grid from row 3, columns 1 on.
  QGridLayout* BuildHead(int restoreId, const QString& restoreText, const QString& enableText, int listRows) {
    auto* grid = new QGridLayout(this);
    list_ = new QListWidget(this);
    plat::appkit::SetControlId(list_, 1062);
    grid->addWidget(list_, 0, 0, listRows, 1);
    QPushButton* restore = scenario_pages::NewButton(this, restoreId, restoreText);
    QCheckBox* enable = scenario_pages::NewCheck(this, 1195, enableText);
    grid->addWidget(restore, 0, 1, 1, 4);
    grid->addWidget(enable, 1, 1, 1, 4);
    grid->addWidget(scenario_pages::NewCaption(this, 1176, QStringLiteral("User settings")), 2, 1, 1, 4);
    QObject::connect(enable, &QCheckBox::clicked, this, [this] { OnToggleEnabled(); });
    QObject::connect(restore, &QPushButton::clicked, this, [this] { OnRestoreAll(); });
    return grid;
  }
  // The Reset button `id` at (row, column).
  void AddReset(QGridLayout* grid, int id, int row, int column) {
    QPushButton* reset = scenario_pages::NewButton(this, id, QStringLiteral("Rese&t"));
    grid->addWidget(reset, row, column);
    QObject::connect(reset, &QPushButton::clicked, this, [this] { OnReset(); });
  }

  // Takes the copy; false leaves the page empty.
  bool OpenCopy() { return copy_.Open(table_); }
  // The list with `names`, its line 0 chosen and shown.
  void FillList(const QStringList& names) {
    QListWidget* list = list_;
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
