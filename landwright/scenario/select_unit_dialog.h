// Picking a unit type, building type, neutral unit or item by its icon:
// an owner list (players 1-8, neutral, items), a second and third list whose
// meaning follows the owner, and a bar of 38 x 38 icon buttons, three to a
// row. The caller reads the pressed button's number after OK.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QPushButton;

class CSelectUnitDialog;

// The selection, kept between openings and reset by each.
extern CSelectUnitDialog* gSelectUnitDialog;
extern int32_t gSelectOwner;   // 2-9 players 1-8, 10 neutral, 11 items
extern int32_t gSelectKind;    // tribe, neutral kind or item page
extern int32_t gSelectGroup;   // 0 units, 1 buildings (players)
extern int32_t gSelectButton;  // the pressed button

struct SelectEntry {
  int32_t number;
  QString name;
};

// The numbers of a tribe's units (group 0) or buildings (group 1), and of a
// neutral kind (0-2; kind 3 has none).
const std::vector<int32_t>& SelectTribeList(int tribe, int group);
const std::vector<int32_t>& SelectNeutralList(int kind);
// The item pages: items not flagged hidden among records 1 .. count - 1, 26
// to a page.
std::vector<std::vector<int32_t>> SelectItemPages();

// The bar of icon buttons for the current selection.
class CSelectUnitToolBarParent : public QWidget {
  Q_OBJECT

 public:
  explicit CSelectUnitToolBarParent(QWidget* parent = nullptr);
  // Remakes the buttons for the current owner, kind and group and presses
  // the first.
  void Rebuild();
  // The pressed button's number: tribe, neutral or item entry; 0 otherwise.
  int32_t ChosenNumber() const;
  const std::vector<SelectEntry>& Entries() const { return entries_; }
  QButtonGroup* Buttons() const { return buttons_; }

  // The display's 16-bit format the icons are shown in (set: 5-5-5).
  static void SetRgb555(bool rgb555);

 private:
  QImage Icon(int32_t number) const;
  std::vector<SelectEntry> entries_;
  std::vector<std::vector<int32_t>> itemPages_;
  QButtonGroup* buttons_;
  QGridLayout* grid_;
};

class CSelectUnitDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CSelectUnitDialog(QWidget* parent = nullptr);
  ~CSelectUnitDialog() override;
  void OnInitDialog();
  void OnOwnerChange(int entry);
  void OnKindChange(int entry);
  void OnGroupChange(int entry);
  CSelectUnitToolBarParent* ToolBar() const { return bar_; }
  QComboBox* Owner() const { return owner_; }
  QComboBox* Kind() const { return kind_; }
  QComboBox* Group() const { return group_; }

 private:
  QComboBox* owner_;
  QComboBox* kind_;
  QComboBox* group_;
  CSelectUnitToolBarParent* bar_;
};

// Runs the dialog; true on OK with the chosen number.
bool RunSelectUnitDialog(QWidget* parent, int32_t* number);
