// The sprite tool's small dialogs: the animation information with the play
// rate, the file-name generator's setup, the script viewer the batch run
// fills, and the About box.
#pragma once

#include <QDialog>

class CFramewrightView;
class FlicReader;
class FramewrightCore;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;

// "Flc Information": the animation's size and frames, and the view's play
// rate (1 to 64 frames a second).
class DlgFlcInfo : public QDialog {
  Q_OBJECT
 public:
  DlgFlcInfo(const FlicReader& flic, CFramewrightView& view, QWidget* parent = nullptr);
  QLineEdit* RateEdit() const { return rateEdit_; }
  QLabel* SizeText() const { return sizeText_; }
  QLabel* FramesText() const { return framesText_; }
  void accept() override;

 private:
  // Sets the rate from the edit, at most 64; a text that reads as 0 (or no
  // number) keeps the rate.
  void TakeRate();

  CFramewrightView& view_;
  QLabel* sizeText_ = nullptr;
  QLabel* framesText_ = nullptr;
  QLineEdit* rateEdit_ = nullptr;
  QSpinBox* spin_ = nullptr;
};

// "Auto write file name generator setup.": the generator's format, order,
// start and end names.
class DlgSetupAutoFn : public QDialog {
  Q_OBJECT
 public:
  explicit DlgSetupAutoFn(FramewrightCore& core, QWidget* parent = nullptr);
  QLineEdit* Edit(int i) const { return edits_[i]; }
  // Sets the generator up; closes on success, otherwise says so and stays.
  void accept() override;

 private:
  FramewrightCore& core_;
  QLineEdit* edits_[4] = {};
};

// "Script Viewer": the lines of the batch run, one a row.
class DlgScript : public QDialog {
  Q_OBJECT
 public:
  explicit DlgScript(QWidget* parent = nullptr);
  void AddLine(const QString& text);
  QListWidget* List() const { return list_; }

 private:
  QListWidget* list_ = nullptr;
};

// "About Framewright".
class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};
