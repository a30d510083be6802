// The item and upgrade table pages and the item icon chooser: the core's
// table forms as controls, the record lists, and the table files' Load and
// Save through the file dialogs.
#pragma once

#include <QDialog>
#include <QScrollArea>

#include "tools/rostermill/app/form_controls.h"
#include "tools/rostermill/core/table_forms.h"
#include "w95_lib/gdi/strip_picture.h"

class QComboBox;
class QListWidget;
class QPushButton;

// Icon n of the strip as a picture; a null picture for a number outside it.
QImage StripIcon(const StripPicture& strip, int32_t count, int32_t n);

class CItemIconSelectDlg : public QDialog {
 public:
  CItemIconSelectDlg(QWidget* parent, const StripPicture& strip, int32_t count);
  // The icon chosen when the dialog ended with OK: -1 when none was selected.
  int32_t Chosen() const { return chosen_; }
  QListWidget* List() const { return list_; }

 private:
  void Take();
  QListWidget* list_ = nullptr;
  int32_t chosen_ = -1;
};

class CItemView : public FormView {
 public:
  explicit CItemView(QWidget* parent = nullptr);
  ~CItemView() override;

  ItemForm& Form() { return form_; }
  int32_t IconCount() const { return iconCount_; }
  const StripPicture& Icons() const { return strip_; }
  // Loads a table file as "&Load itm" or a drop does; true when it replaced the table.
  bool LoadTable(const std::string& path);
  void SaveTable(const std::string& path);
  // The icon chooser (tests answer it).
  static std::function<std::optional<int32_t>(QWidget*, const StripPicture&, int32_t)>& ChooseIcon();

 private:
  void Build();
  void Sync() override;
  void Refresh() override;
  void Dropped(const std::string& name) override;
  bool Store();

  ItemForm form_;
  QComboBox* list_ = nullptr;
  QPushButton* icon_ = nullptr;
  std::string iconPixels_;
  int32_t iconCount_ = 0;
  int32_t itemPalette_ = -1;
  IconStripPicture strip_;
};

class CUpgradeView : public FormView {
 public:
  explicit CUpgradeView(QWidget* parent = nullptr);

  UpgradeForm& Form() { return form_; }
  bool LoadTable(const std::string& path);
  void SaveTable(const std::string& path);

 private:
  void Build();
  void Sync() override;
  void Refresh() override;
  void Dropped(const std::string& name) override;
  void Recompute();

  UpgradeForm form_;
  QComboBox* list_ = nullptr;
  bool showing_ = false;
};
