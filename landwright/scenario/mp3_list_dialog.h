// The map's dialog voice list: voice files and stock voices that trigger
// texts play. Adding and deleting change the map's table at once (Cancel
// keeps them); OK answers the chosen row.
#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class CMp3ListDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CMp3ListDialog(QWidget* parent = nullptr);
  ~CMp3ListDialog() override;

  void OnInitDialog();
  void Refill();
  void OnAdd();
  void OnDelete();
  void OnPlay();
  void done(int result) override;

  int32_t singleMode = 0;
  int32_t number = 0;
  int32_t selectedRow = -1;
  QTreeWidget* List() const { return list_; }

 private:
  void UpdateDelete();
  QTreeWidget* list_;
  QPushButton* delete_;
  QPushButton* add_;
  QPushButton* play_;
  QCheckBox* single_;
  QLineEdit* number_;
};

// Runs the list; true on OK with the chosen row (-1: none) in `row`.
bool RunMp3ListDialog(QWidget* parent, int32_t* row);
