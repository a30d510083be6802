/*
 * Drives a PropertySheet from code and checks which page callbacks run, in which order, and what a
 * refusal does. The pages append to one shared journal, and a test clears it just before the step
 * it looks at. OnInitDialog is called directly where no modal loop is wanted.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <string>

#include "platform/appkit/property_sheet.h"

namespace {

using plat::appkit::PropertyPage;
using plat::appkit::PropertySheet;

// A page that writes what happens to it into a shared journal.
class JournalPage : public PropertyPage {
 public:
  JournalPage(int id, std::string& journal) : PropertyPage(id), journal_(journal) {}
  void OnInitDialog() override { Note("init"); }
  // The comma operator writes the note before the answer is given, so a refused call shows up in
  // the journal too.
  bool OnSetActive() override { return Note("show"), true; }
  bool OnKillActive() override { return Note("leave"), !refuseLeave; }
  bool OnApply() override { return Note("apply"), !refuseApply; }
  void OnCancel() override { Note("cancel"); }
  // -1 keeps the wizard on this page, 0 lets it go on to the following one.
  int OnWizardNext() override { return Note("next"), refuseLeave ? -1 : 0; }
  bool OnWizardFinish() override { return Note("finish"), true; }
  bool refuseLeave = false;
  bool refuseApply = false;

 private:
  // An entry is the page's id, the event and a space, as in "3init 3show ".
  void Note(const char* what) { journal_ += std::to_string(TemplateId()) + what + " "; }
  std::string& journal_;
};

// The member order matters: the journal comes first because the pages refer to it, and the sheet
// last, so that it is destroyed while the pages it points to still exist.
struct ThreePages {
  explicit ThreePages(int first = 0) : sheet("Sheet", nullptr, first) {
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.AddPage(&c);
  }
  std::string journal;
  JournalPage a{1, journal}, b{2, journal}, c{3, journal}, unadded{4, journal};
  PropertySheet sheet;
};

TEST(PropertySheetTest, PagesAreMadeWhenFirstShownAndOkAppliesThoseInOrder) {
  ThreePages t(2);
  EXPECT_FALSE(t.c.IsCreated());
  t.sheet.OnInitDialog();
  EXPECT_EQ(t.journal, "3init 3show ");
  EXPECT_TRUE(t.sheet.SetActivePage(0));
  EXPECT_FALSE(t.b.IsCreated());
  EXPECT_FALSE(t.unadded.IsCreated());
  t.journal.clear();
  EXPECT_TRUE(t.sheet.PressOk());
  // Page 2 was never shown, so it has nothing to apply. The others apply in tab order, although
  // page 3 was shown first.
  EXPECT_EQ(t.journal, "1leave 1apply 3apply ");
  EXPECT_EQ(t.sheet.result(), PropertySheet::kOk);
}

TEST(PropertySheetTest, ARefusedValueKeepsItsPage) {
  ThreePages t;
  t.sheet.OnInitDialog();
  t.a.refuseLeave = true;
  // Neither a tab nor OK leaves it.
  t.sheet.GetTabControl()->setCurrentIndex(1);
  EXPECT_EQ(t.sheet.GetActiveIndex(), 0);
  // The tab bar must go back as well, or the marked tab would not match the page on view.
  EXPECT_EQ(t.sheet.GetTabControl()->currentIndex(), 0);
  EXPECT_FALSE(t.b.IsCreated());
  EXPECT_FALSE(t.sheet.PressOk());
  t.a.refuseLeave = false;
  t.sheet.GetTabControl()->setCurrentIndex(2);
  EXPECT_EQ(t.sheet.GetActiveIndex(), 2);
  // A page refusing its apply is shown again and the sheet stays.
  t.a.refuseApply = true;
  t.journal.clear();
  EXPECT_FALSE(t.sheet.PressOk());
  // The first refusal ends the round: page 3 has left but is not applied, and page 1 comes back.
  EXPECT_EQ(t.journal, "3leave 1apply 1show ");
  EXPECT_EQ(t.sheet.GetActiveIndex(), 0);
}

TEST(PropertySheetTest, CancelReachesOnlyMadePages) {
  ThreePages t;
  t.sheet.OnInitDialog();
  t.sheet.SetActivePage(2);
  t.journal.clear();
  t.sheet.PressCancel();
  // Cancel does not ask the active page for leave, so no "leave" entry appears.
  EXPECT_EQ(t.journal, "1cancel 3cancel ");
  EXPECT_EQ(t.sheet.result(), PropertySheet::kCancel);
}

TEST(PropertySheetTest, TabTextsAndAModalRun) {
  ThreePages t;
  t.sheet.OnInitDialog();
  t.sheet.SetTabText(1, QStringLiteral("Players"));
  EXPECT_EQ(t.sheet.TabText(1), QStringLiteral("Players"));
  EXPECT_EQ(t.sheet.GetTabControl()->count(), 3);
  // DoModal blocks, so the click is queued first; the zero timer fires once the modal event loop
  // runs.
  QTimer::singleShot(0, [&] { t.sheet.Button("ok")->click(); });
  EXPECT_EQ(t.sheet.DoModal(), PropertySheet::kOk);
  // The same sheet runs a second time, and its new result replaces the earlier kOk.
  QTimer::singleShot(0, [&] { t.sheet.reject(); });
  EXPECT_EQ(t.sheet.DoModal(), PropertySheet::kCancel);
}

TEST(PropertySheetTest, WizardStepsWithBackNextAndFinish) {
  ThreePages t;
  t.sheet.SetWizardMode();
  t.sheet.OnInitDialog();
  EXPECT_TRUE(t.sheet.GetTabControl()->isHidden());
  EXPECT_TRUE(t.sheet.Button("ok")->isHidden());
  t.sheet.SetWizardButtons(PropertySheet::kNext);
  EXPECT_FALSE(t.sheet.Button("back")->isEnabled());
  t.a.refuseLeave = true;
  EXPECT_FALSE(t.sheet.PressNext());
  t.a.refuseLeave = false;
  EXPECT_TRUE(t.sheet.PressNext());
  EXPECT_TRUE(t.sheet.PressNext());
  EXPECT_FALSE(t.sheet.PressNext());  // no page after the last
  EXPECT_TRUE(t.sheet.PressBack());
  // Two steps forward and one back from index 0 end at index 1, the page with id 2.
  EXPECT_EQ(t.sheet.GetActiveIndex(), 1);
  t.sheet.SetWizardButtons(PropertySheet::kBack | PropertySheet::kFinish);
  EXPECT_TRUE(t.sheet.Button("next")->isHidden());
  t.journal.clear();
  EXPECT_TRUE(t.sheet.PressFinish());
  // Finishing asks only the active page, first to leave and then to finish; no page gets an
  // "apply".
  EXPECT_EQ(t.journal, "2leave 2finish ");
  EXPECT_EQ(t.sheet.result(), PropertySheet::kWizardFinish);
}

}  // namespace
