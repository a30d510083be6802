/*
 * Runs a dialog made of pages, either under tabs or as a wizard with Back, Next and Finish. The
 * index active_ ties together pages_, the tab bar and the stack, which must keep the same order.
 * SetActivePage asks the page being left through OnKillActive, and ShowPage then makes the switch
 * and calls the new page's hooks. The Press functions serve the buttons and can be called
 * directly. EnsureInit picks the first page once, so pages should be added before the sheet is
 * shown or used.
 */
#include "platform/appkit/property_sheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace plat::appkit {

PropertyPage::PropertyPage(int templateId) : templateId_(templateId) {
  setObjectName(QString::number(templateId));
}

// A page may go before its sheet, which then has to drop its pointer, tab and stack entry.
PropertyPage::~PropertyPage() {
  if (sheet_) sheet_->Forget(this);
}

// Runs OnInitDialog once, when the page is first shown. The flag is set beforehand, so a nested
// call returns at once.
void PropertyPage::Create() {
  if (created_) return;
  created_ = true;
  OnInitDialog();
}

namespace {

QPushButton* SheetButton(const QString& text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  // With auto-default on, a button that gets the focus would also take over the Enter key from the
  // one chosen with setDefault.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

PropertySheet::PropertySheet(const QString& caption, QWidget* parent, int firstPage)
    : QDialog(parent), firstPage_(firstPage) {
  setWindowTitle(caption);
  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("tabs"));
  tabs_->setExpanding(false);
  tabs_->setDrawBase(true);
  stack_ = new QStackedWidget(this);
  ok_ = SheetButton(tr("OK"), "ok", this);
  cancel_ = SheetButton(tr("Cancel"), "cancel", this);
  apply_ = SheetButton(tr("Apply"), "apply", this);
  back_ = SheetButton(tr("< &Back"), "back", this);
  next_ = SheetButton(tr("&Next >"), "next", this);
  finish_ = SheetButton(tr("&Finish"), "finish", this);
  ok_->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {back_, next_, finish_, ok_, cancel_, apply_}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(stack_, 1);
  layout->addLayout(buttons);
  for (QPushButton* b : {back_, next_, finish_}) b->hide();

  // The bar has already moved when this signal arrives, so if the page refuses to be left, the bar
  // is set back to active_. An index equal to active_ needs no work.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (index == active_ || SetActivePage(index)) return;
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(active_);
  });
  // Ctrl+Tab and Ctrl+Shift+Tab step through the tabs.
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this, [this] {
    // The remainder wraps past the end: with three pages, page 2 leads to (2 + 1) % 3 = 0.
    if (!wizard_ && GetPageCount() > 0) SetActivePage((active_ + 1) % GetPageCount());
  });
  // Qt reports Tab with Shift held as Key_Backtab. Adding the page count first keeps the sum from
  // going negative: with three pages, page 0 leads to (0 + 3 - 1) % 3 = 2.
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this), &QShortcut::activated, this,
          [this] {
            if (!wizard_ && GetPageCount() > 0) SetActivePage((active_ + GetPageCount() - 1) % GetPageCount());
          });
  connect(ok_, &QPushButton::clicked, this, [this] { PressOk(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { PressCancel(); });
  connect(apply_, &QPushButton::clicked, this, [this] { PressApply(); });
  connect(back_, &QPushButton::clicked, this, [this] { PressBack(); });
  connect(next_, &QPushButton::clicked, this, [this] { PressNext(); });
  connect(finish_, &QPushButton::clicked, this, [this] { PressFinish(); });
}

PropertySheet::~PropertySheet() {
  // The pages belong to the sheet's owner: give them back before the
  // sheet's children go.
  for (PropertyPage* p : pages_) {
    // Clearing sheet_ keeps the page's destructor from calling into a sheet that is gone, and
    // clearing the parent keeps Qt from deleting the page with the stack.
    p->sheet_ = nullptr;
    p->setParent(nullptr);
  }
}

void PropertySheet::Forget(PropertyPage* page) {
  const int index = GetPageIndex(page);
  if (index < 0) return;
  pages_.erase(pages_.begin() + index);
  stack_->removeWidget(page);
  // Removing the current tab makes the bar choose another and signal it, which would start a page
  // change while active_ still holds the old index.
  const QSignalBlocker block(tabs_);
  tabs_->removeTab(index);
  // Later pages move down by one: with page 2 active, removing page 0 makes it page 1. If the
  // active page itself goes, -1 records that none is active.
  if (active_ == index) active_ = -1;
  else if (active_ > index) --active_;
}

void PropertySheet::AddPage(PropertyPage* page) {
  page->sheet_ = this;
  pages_.push_back(page);
  stack_->addWidget(page);
  // The first tab added becomes current and would signal it, activating the page before the sheet
  // is initialised.
  const QSignalBlocker block(tabs_);
  // The title is read only now, so a later change to it needs SetTabText.
  tabs_->addTab(page->windowTitle().isEmpty() ? page->objectName() : page->windowTitle());
}

PropertyPage* PropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

int PropertySheet::GetPageIndex(const PropertyPage* page) const {
  for (int i = 0; i < GetPageCount(); ++i) {
    if (pages_[static_cast<size_t>(i)] == page) return i;
  }
  return -1;
}

// Returns false for an index with no page or when the shown page refuses to be left. On an
// uninitialised sheet EnsureInit first activates the starting page, so that page's OnKillActive
// also runs before a different one is shown.
bool PropertySheet::SetActivePage(int index) {
  EnsureInit();
  PropertyPage* next = GetPage(index);
  if (!next) return false;
  if (index == active_) return true;
  if (PropertyPage* shown = GetActivePage(); shown && !shown->OnKillActive()) return false;
  ShowPage(index);
  return true;
}

// Switches without asking the page being left, so callers must have done that and must pass a
// valid index. active_ changes first so that hooks calling back into the sheet see the new page,
// and Create comes before OnSetActive so that the page is set up by then.
void PropertySheet::ShowPage(int index) {
  PropertyPage* next = pages_[static_cast<size_t>(index)];
  active_ = index;
  stack_->setCurrentWidget(next);
  next->Create();
  {
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(index);
  }
  next->OnSetActive();
}

void PropertySheet::SetTabText(int index, const QString& text) { tabs_->setTabText(index, text); }

QString PropertySheet::TabText(int index) const { return tabs_->tabText(index); }

void PropertySheet::SetWizardMode() {
  wizard_ = true;
  tabs_->hide();
  for (QPushButton* b : {ok_, apply_}) b->hide();
  for (QPushButton* b : {back_, next_, finish_}) b->show();
  // Applies the stored mask again, because the loop above shows buttons that it may leave out.
  SetWizardButtons(wizardButtons_);
}

// The mask is stored even before wizard mode, and SetWizardMode applies it later. With kBack |
// kFinish, Next is hidden and Finish is enabled and takes Enter; kDisabledFinish without kFinish
// shows a greyed Finish beside Next.
void PropertySheet::SetWizardButtons(int buttons) {
  wizardButtons_ = buttons;
  back_->setEnabled(buttons & kBack);
  next_->setEnabled(buttons & kNext);
  finish_->setEnabled((buttons & kFinish) != 0);
  finish_->setVisible(wizard_ && (buttons & (kFinish | kDisabledFinish)) != 0);
  next_->setVisible(wizard_ && !(buttons & kFinish));
  if (wizard_) (buttons & kFinish ? finish_ : next_)->setDefault(true);
}

// A starting index with no page falls back to page 0; an empty sheet stays without an active page.
void PropertySheet::OnInitDialog() {
  if (GetPage(firstPage_)) SetActivePage(firstPage_);
  else if (GetPageCount() > 0) SetActivePage(0);
}

void PropertySheet::EnsureInit() {
  if (initDone_) return;
  // Set before OnInitDialog, because SetActivePage calls EnsureInit again and would otherwise
  // recurse without end.
  initDone_ = true;
  OnInitDialog();
}

void PropertySheet::showEvent(QShowEvent* event) {
  // Covers a sheet opened with show() rather than DoModal.
  EnsureInit();
  QDialog::showEvent(event);
}

int PropertySheet::DoModal() {
  EnsureInit();
  return exec();
}

// The shown page is validated first, then the pages are applied in order. Pages applied before a
// refusal are not undone.
bool PropertySheet::ApplyAll() {
  EnsureInit();
  if (PropertyPage* shown = GetActivePage(); shown && !shown->OnKillActive()) return false;
  for (int i = 0; i < GetPageCount(); ++i) {
    PropertyPage* p = pages_[static_cast<size_t>(i)];
    // A page that was never shown has not run OnInitDialog, so its controls hold nothing to apply.
    if (!p->IsCreated()) continue;
    if (!p->OnApply()) {
      // Brings the refusing page to the front. It goes straight to ShowPage because the shown page
      // has already agreed to be left.
      ShowPage(i);
      return false;
    }
  }
  return true;
}

bool PropertySheet::PressApply() { return ApplyAll(); }

bool PropertySheet::PressOk() {
  if (!ApplyAll()) return false;
  Finish(kOk);
  return true;
}

// OnKillActive is not asked, so invalid input on a page cannot block cancelling.
void PropertySheet::PressCancel() {
  for (PropertyPage* p : pages_) {
    if (p->IsCreated()) p->OnCancel();
  }
  Finish(kCancel);
}

void PropertySheet::reject() {
  // Escape and the window's close box cancel like the button.
  PressCancel();
}

void PropertySheet::Finish(int result) {
  setResult(result);
  // Hides the sheet and ends the loop in DoModal, which returns this result.
  done(result);
}

bool PropertySheet::PressNext() {
  EnsureInit();
  PropertyPage* shown = GetActivePage();
  if (!shown || active_ + 1 >= GetPageCount()) return false;
  // A non-zero answer keeps the page. After a zero, SetActivePage still asks OnKillActive, so a
  // page can stop the step in either hook.
  if (shown->OnWizardNext() != 0) return false;
  return SetActivePage(active_ + 1);
}

bool PropertySheet::PressBack() {
  EnsureInit();
  PropertyPage* shown = GetActivePage();
  if (!shown || active_ == 0) return false;
  if (shown->OnWizardBack() != 0) return false;
  return SetActivePage(active_ - 1);
}

bool PropertySheet::PressFinish() {
  EnsureInit();
  PropertyPage* shown = GetActivePage();
  // Here OnKillActive comes first, so OnWizardFinish runs only on a page that passed its checks.
  // OnApply is not called on this path.
  if (!shown || !shown->OnKillActive() || !shown->OnWizardFinish()) return false;
  Finish(kWizardFinish);
  return true;
}

QPushButton* PropertySheet::Button(const char* name) const {
  // Looks by object name, such as "ok" or "next", through nested children too, so a page's own
  // push buttons should not reuse those names. An unknown name gives null.
  return findChild<QPushButton*>(QString::fromLatin1(name));
}

}  // namespace plat::appkit
