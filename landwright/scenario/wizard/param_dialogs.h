// The small dialogs a trigger sentence's parameters open: one value each
// (a list position, a number, a text, a flag with numbers), captioned with
// the parameter's keyword when one is given. A list dialog offers OK only
// while an entry is chosen, so it never answers "nothing chosen".
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CProTriggerDlg : public QDialog {
  Q_OBJECT

 public:
  CProTriggerDlg(int templateId, const QString& title, QWidget* parent);
  // Replaces the title when not empty.
  void SetCaption(const QString& caption) { caption_ = caption; }
  // The initial set-up (caption, lists), then a modal run.
  int DoModal();
  virtual void OnInitDialog();
  QPushButton* OkButton() const { return ok_; }

 protected:
  // Adds the OK and Cancel row under what the dialog put in its layout.
  void AddButtons();
  QString caption_;
  QPushButton* ok_ = nullptr;
};

// A drop-down list of names; the value is the chosen entry's index.
class CProTriggerListDlg : public CProTriggerDlg {
  Q_OBJECT

 public:
  CProTriggerListDlg(int templateId, const QString& title, int listControl, QWidget* parent);
  void OnInitDialog() override;
  void accept() override;
  int32_t value = 0;
  QComboBox* List() const { return list_; }

 protected:
  // The entries, made at the initial set-up.
  virtual QStringList Entries() const = 0;

 private:
  QComboBox* list_;
};

#define FEN_LIST_DIALOG(Name)                                         \
  class Name : public CProTriggerListDlg {                            \
   public:                                                            \
    explicit Name(QWidget* parent = nullptr);                         \
                                                                      \
   protected:                                                         \
    QStringList Entries() const override;                             \
  };

FEN_LIST_DIALOG(CProTriggerPlayerDlg)
FEN_LIST_DIALOG(CProTriggerTeamDlg)
FEN_LIST_DIALOG(CProTriggerLocationDlg)
FEN_LIST_DIALOG(CProTriggerCommandDlg)
FEN_LIST_DIALOG(CProTriggerTriggerDlg)
FEN_LIST_DIALOG(CProTriggerSpecialDlg)
FEN_LIST_DIALOG(CProTriggerUpgradeDlg)
FEN_LIST_DIALOG(CProTriggerSpecialIndexDlg)
FEN_LIST_DIALOG(CProTriggerItemIndexDlg)
FEN_LIST_DIALOG(CProTriggerMagicDlg)
FEN_LIST_DIALOG(CProTriggerInfoDlg)
#undef FEN_LIST_DIALOG

// One line of text (a new name), at most 1,355 bytes stored.
class CProTriggerNewNameDlg : public CProTriggerDlg {
  Q_OBJECT

 public:
  explicit CProTriggerNewNameDlg(QWidget* parent = nullptr);
  void OnInitDialog() override;
  void accept() override;
  std::string text;  // CP949
  QLineEdit* Edit() const { return edit_; }

 private:
  QLineEdit* edit_;
};

// Several lines of text; Enter makes a new line.
class CProTriggerTextDlg : public CProTriggerDlg {
  Q_OBJECT

 public:
  explicit CProTriggerTextDlg(QWidget* parent = nullptr);
  void OnInitDialog() override;
  void accept() override;
  std::string text;  // CP949
  QPlainTextEdit* Edit() const { return edit_; }

 private:
  QPlainTextEdit* edit_;
};

// A whole number from -9,999,999 to 9,999,999; an empty field is 0.
class CProTriggerScoreDlg : public CProTriggerDlg {
  Q_OBJECT

 public:
  explicit CProTriggerScoreDlg(QWidget* parent = nullptr);
  void OnInitDialog() override;
  int32_t value = 0;
  QLineEdit* Edit() const { return edit_; }

 private:
  QLineEdit* edit_;
};

// Eight buttons on a ring, 1 at the top, then clockwise; the value is the
// checked button's index 0-7.
class CProTriggerDirectDlg : public CProTriggerDlg {
  Q_OBJECT

 public:
  explicit CProTriggerDirectDlg(QWidget* parent = nullptr);
  void OnInitDialog() override;
  int32_t value = 0;
  QAbstractButton* Button(int i) const;
};

// A flag whose box enables the numbers beside it (they start disabled).
class CProTriggerFlagDlg : public CProTriggerDlg {
  Q_OBJECT

 public:
  CProTriggerFlagDlg(int templateId, const QString& title, int boxControl, const QString& boxText, QWidget* parent);
  void OnInitDialog() override;
  void accept() override;
  QCheckBox* Box() const { return box_; }

 protected:
  virtual void ShowNumbers() = 0;
  virtual void TakeNumbers() = 0;
  void EnableNumbers(bool on);
  QList<QWidget*> numbers_;
  int32_t* flag_ = nullptr;

 private:
  QCheckBox* box_;
};

// The voice of a text: use flag and voice number, "..." picks from the map's
// voice list.
class CProTriggerMp3Dlg : public CProTriggerFlagDlg {
  Q_OBJECT

 public:
  explicit CProTriggerMp3Dlg(QWidget* parent = nullptr);
  int32_t use = 0, number = 0;
  void OnBrowse();

 protected:
  void ShowNumbers() override;
  void TakeNumbers() override;

 private:
  QLineEdit* number_;
};

// Where a text is shown: a flag, x and y.
class CProTriggerXyDlg : public CProTriggerFlagDlg {
  Q_OBJECT

 public:
  explicit CProTriggerXyDlg(QWidget* parent = nullptr);
  int32_t use = 0, x = 0, y = 0;

 protected:
  void ShowNumbers() override;
  void TakeNumbers() override;

 private:
  QLineEdit* x_;
  QLineEdit* y_;
};
