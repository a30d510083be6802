// Which players each player treats as allies and lets see its vision: two
// 8 x 8 grids of boxes over an action's 16 row masks (bit c of row r: player
// r + 1 has player c + 1 checked).
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;

class CAllyDialog : public QDialog {
  Q_OBJECT

 public:
  // The box of row r, column c (from 0) of the alliance grid, then the vision
  // grid, as the dialog numbers them.
  static int BoxId(bool vision, int row, int column);

  explicit CAllyDialog(QWidget* parent = nullptr);
  void OnInitDialog();
  void OnReset();
  void accept() override;
  QCheckBox* Box(bool vision, int row, int column) const;

  // 64 alliance values, then 64 vision values, row by row.
  std::array<int32_t, 128> values{};

 private:
  // Each player allied with itself and seeing itself, nothing else.
  void ResetValues();
  void ShowValues();
};

// The dialog over the masks; true on OK, with the masks rebuilt.
bool RunAllyDialog(QWidget* parent, std::array<int32_t, 8>& allies, std::array<int32_t, 8>& vision);
