// The property sheet and its pages, in the shape the editors use: a page is
// made (its controls built) the first time it is shown; leaving a page asks
// it first, so a refused value keeps its page; OK applies every page that
// was made, in page order, and stays on a page that refuses; Cancel tells
// every made page; pages may be owned by the sheet's owner without being
// added; tab texts can be replaced; a sheet in wizard mode has Back, Next
// and Finish instead of tabs and OK.
#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class QPushButton;
class QStackedWidget;
class QTabBar;

namespace plat::appkit {

class PropertySheet;

class PropertyPage : public QWidget {
  Q_OBJECT

 public:
  // `templateId` names the page's dialog template; it is the page's object
  // name, so tests find a page by it.
  explicit PropertyPage(int templateId);
  ~PropertyPage() override;

  int TemplateId() const { return templateId_; }
  // True once the page has been shown and its controls built.
  bool IsCreated() const { return created_; }
  PropertySheet* Sheet() const { return sheet_; }

  // Builds the controls; called once, the first time the page is shown.
  virtual void OnInitDialog() {}
  // The page becomes the shown one (after OnInitDialog the first time).
  virtual bool OnSetActive() { return true; }
  // The page is about to be left (another tab, OK, Next, Back, Finish):
  // false refuses and keeps the page shown.
  virtual bool OnKillActive() { return true; }
  // OK or Apply reached this made page: write its settings; false refuses,
  // and the sheet stays open on this page.
  virtual bool OnApply() { return true; }
  // Cancel reached this made page.
  virtual void OnCancel() {}
  // Wizard mode: the step to take, 0 for the next (previous) page, -1 to
  // stay on this one.
  virtual int OnWizardNext() { return 0; }
  virtual int OnWizardBack() { return 0; }
  // Wizard mode, Finish: false keeps the wizard open.
  virtual bool OnWizardFinish() { return true; }

 private:
  friend class PropertySheet;
  void Create();
  int templateId_;
  bool created_ = false;
  PropertySheet* sheet_ = nullptr;
};

class PropertySheet : public QDialog {
  Q_OBJECT

 public:
  // What a modal run ends with.
  enum Result { kOk = 1, kCancel = 2, kWizardFinish = 0x3025 };
  // Wizard buttons.
  enum WizardButton { kBack = 1, kNext = 2, kFinish = 4, kDisabledFinish = 8 };

  PropertySheet(const QString& caption, QWidget* parent = nullptr, int firstPage = 0);
  ~PropertySheet() override;

  // Adds a page (kept by its owner, never deleted by the sheet).
  void AddPage(PropertyPage* page);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  PropertyPage* GetPage(int index) const;
  int GetPageIndex(const PropertyPage* page) const;
  int GetActiveIndex() const { return active_; }
  PropertyPage* GetActivePage() const { return GetPage(active_); }
  // Shows page `index`, asking the shown page first; false when refused or
  // out of range.
  bool SetActivePage(int index);

  QTabBar* GetTabControl() const { return tabs_; }
  void SetTabText(int index, const QString& text);
  QString TabText(int index) const;

  // Before the first run: Back, Next and Finish, no tabs.
  void SetWizardMode();
  bool IsWizardMode() const { return wizard_; }
  // Which of Back, Next and Finish the wizard offers (kBack | kNext, ...).
  void SetWizardButtons(int buttons);
  int WizardButtons() const { return wizardButtons_; }

  // Builds the sheet's window and shows the first page; called once, before
  // the first showing. Sheets replace tab texts after the base's set-up.
  virtual void OnInitDialog();

  // Runs the sheet modally: kOk, kCancel or kWizardFinish.
  int DoModal();

  // The buttons, as a press does them (tests press them without a run).
  bool PressOk();
  bool PressApply();
  void PressCancel();
  bool PressNext();
  bool PressBack();
  bool PressFinish();

  QPushButton* Button(const char* name) const;
  // A page changed its document at once, beyond what Cancel gives back (a
  // file loaded, a block reset): the sheet's owner then treats the
  // document as changed whatever button ends the sheet.
  void NoteLastingChange() { lastingChange_ = true; }
  bool HasLastingChange() const { return lastingChange_; }
  // Escape and the close box: Cancel.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  friend class PropertyPage;
  void EnsureInit();
  // A page unmade while the sheet lives leaves it.
  void Forget(PropertyPage* page);
  // Shows page `index` without asking the shown one.
  void ShowPage(int index);
  bool ApplyAll();
  void Finish(int result);

  std::vector<PropertyPage*> pages_;
  int firstPage_;
  int active_ = -1;
  bool initDone_ = false;
  bool wizard_ = false;
  bool lastingChange_ = false;
  int wizardButtons_ = kBack | kNext;
  QTabBar* tabs_;
  QStackedWidget* stack_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* apply_;
  QPushButton* back_;
  QPushButton* next_;
  QPushButton* finish_;
};

}  // namespace plat::appkit
