/*
 * Checks how values travel between a dialog's controls and plain members, and how a refused field
 * ends the exchange. Form holds one control of each kind and runs the same list of steps in both
 * directions; the flag passed to UpdateData picks the direction. Told stands in for the message
 * box, so the tests can count and compare what the user would read. The last two tests cover the
 * spin's arrows and the captions set by control number.
 */
#include "platform/appkit/data_exchange.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include "platform/appkit/prompts.h"
#include "platform/appkit/spin_edit.h"

namespace {

using plat::appkit::DataExchange;
using plat::appkit::UpdateData;

class Told : public plat::appkit::PromptHandler {
 public:
  void Message(QWidget*, const QString& text, const plat::appkit::MessageStyle&) override { messages << text; }
  QStringList messages;
};

// A dialog of two numbers (the first checked against 1-60,000), a text, a
// three-state box, a radio group of three and a list of four, as members.
struct Members {
  int32_t first = 5, second = 7;
  QString title = QStringLiteral("walk");
  int32_t box = 2, radio = 1, combo = 3;
};

struct Form {
  // Declared first so that it is destroyed last: the button group below is a member as well as the
  // dialog's child, and must have left the dialog before the dialog deletes its children.
  QDialog dialog;
  QLineEdit* first = new QLineEdit(&dialog);
  plat::appkit::SpinEdit* second = new plat::appkit::SpinEdit(&dialog);
  QLineEdit* title = new QLineEdit(&dialog);
  QCheckBox* box = new QCheckBox(&dialog);
  QButtonGroup radios{&dialog};
  QComboBox* combo = new QComboBox(&dialog);
  Form() {
    // The ids 0 to 2 are the values that the radio member takes.
    for (int i = 0; i < 3; ++i) radios.addButton(new QRadioButton(&dialog), i);
    combo->addItems({"a", "b", "c", "d"});
  }
  bool Exchange(Members& m, bool toMembers) {
    return UpdateData(&dialog, toMembers, [&](DataExchange& dx) {
      dx.Number(first, m.first);
      // Follows the Number step for the same member, since it checks the value just read, not the
      // control's text.
      dx.Range(m.first, 1, 60000);
      dx.Number(second, m.second);
      dx.Text(title, m.title);
      dx.ThreeState(box, m.box);
      dx.Radio(&radios, m.radio);
      dx.ComboIndex(combo, m.combo);
    });
  }
};

TEST(DataExchangeTest, MembersGoIntoTheControlsAndComeBackUnchanged) {
  Told told;
  plat::appkit::ScopedPrompts prompts(told);
  Form form;
  Members m;
  ASSERT_TRUE(form.Exchange(m, false));
  EXPECT_EQ(form.first->text(), "5");
  EXPECT_EQ(form.second->text(), "7");
  EXPECT_EQ(form.box->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(form.radios.checkedId(), 1);
  EXPECT_EQ(form.combo->currentIndex(), 3);
  // Every start value differs from the one expected, so a step that read nothing would show.
  Members back{0, 0, {}, 0, 0, 0};
  ASSERT_TRUE(form.Exchange(back, true));
  EXPECT_EQ(back.first, 5);
  EXPECT_EQ(back.second, 7);
  EXPECT_EQ(back.title, "walk");
  EXPECT_EQ(back.box, 2);
  EXPECT_EQ(back.radio, 1);
  EXPECT_EQ(back.combo, 3);
  EXPECT_TRUE(told.messages.isEmpty());

  // A value with no button or entry leaves none chosen, and reads back as -1.
  Members none;
  // The buttons have ids 0 to 2 and the list has rows 0 to 3, so 7 and 9 match nothing.
  none.radio = 7;
  none.combo = 9;
  ASSERT_TRUE(form.Exchange(none, false));
  Members read;
  ASSERT_TRUE(form.Exchange(read, true));
  EXPECT_EQ(read.radio, -1);
  EXPECT_EQ(read.combo, -1);
}

TEST(DataExchangeTest, TheFirstFailedCheckTellsOnceSelectsTheFieldAndStops) {
  // The read column shows what is left in the first member, which starts as 5. A whole number is
  // stored before its range is checked, so 60001 stays there though refused; text that is no
  // 32-bit integer, such as "12a" or 99999999999, leaves the 5.
  const struct {
    const char* first;
    const char* second;
    bool ok;
    int32_t read;
    const char* message;
  } cases[] = {
      {" 42 ", "1", true, 42, ""},
      {"+60000", "1", true, 60000, ""},
      {"60001", "1", false, 60001, "Please enter an integer between 1 and 60000."},
      {"0", "1", false, 0, "Please enter an integer between 1 and 60000."},
      {"-3", "1", false, -3, "Please enter an integer between 1 and 60000."},
      {"", "1", false, 5, "Please enter an integer."},
      {"12a", "1", false, 5, "Please enter an integer."},
      {"-", "1", false, 5, "Please enter an integer."},
      {"99999999999", "1", false, 5, "Please enter an integer."},
      {"3", "x", false, 3, "Please enter an integer."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.first + "\", \"" + c.second + "\"");
    Told told;
    plat::appkit::ScopedPrompts prompts(told);
    Form form;
    Members m;
    ASSERT_TRUE(form.Exchange(m, false));
    form.first->setText(QString::fromLatin1(c.first));
    // Writes to the spin's inner line edit, because setValue takes only numbers and could not put
    // "x" there.
    form.second->findChild<QLineEdit*>()->setText(QString::fromLatin1(c.second));
    form.title->setText(QStringLiteral("changed"));
    EXPECT_EQ(form.Exchange(m, true), c.ok);
    EXPECT_EQ(m.first, c.read);
    if (c.ok) {
      EXPECT_TRUE(told.messages.isEmpty());
      EXPECT_EQ(m.title, "changed");
      continue;
    }
    // Comparing the whole list also proves that one message was shown, not several.
    EXPECT_EQ(told.messages, QStringList{QString::fromLatin1(c.message)});
    EXPECT_EQ(m.title, "walk") << "nothing after the failed field is read";
    // In the "x" row the second field is the one refused, so the first need not be selected.
    if (std::string(c.second) == "1") { EXPECT_EQ(form.first->selectedText(), form.first->text()); }
  }
}

TEST(DataExchangeTest, TheSpinsArrowsKeepToItsRangeWhileTheEditTakesAnyNumber) {
  plat::appkit::SpinEdit spin;
  spin.SetSpinRange(1, 3);
  spin.setValue(2);
  // 2 + 5 is 7, held to 3; the next step, 3 - 9, is -6, held to 1.
  spin.stepBy(5);
  EXPECT_EQ(spin.value(), 3);
  spin.stepBy(-9);
  EXPECT_EQ(spin.value(), 1);
  // The range given to SetSpinRange limits the arrows only, so 70000 is kept until the next step:
  // 70001 is held to 3.
  spin.setValue(70000);
  EXPECT_EQ(spin.text(), "70000");
  spin.stepBy(1);
  EXPECT_EQ(spin.value(), 3) << "an arrow brings a value beyond the range back into it";
}

TEST(DataExchangeTest, CaptionsAndTheOkCancelButtonsTakeTheTablesTexts) {
  QDialog dialog;
  auto* group = new QGroupBox(QStringLiteral("Map size"), &dialog);
  group->setObjectName(QStringLiteral("1354"));
  // A child of the group box, not of the dialog itself, so the captions must also reach nested
  // controls.
  auto* radio = new QRadioButton(QStringLiteral("User size"), group);
  radio->setObjectName(QStringLiteral("1036"));
  QDialogButtonBox* buttons = plat::appkit::OkCancelButtons(&dialog, QStringLiteral("확인"), QStringLiteral("취소"));
  // Number 0 stands for the dialog's own title; the others are matched with the object names given
  // above.
  plat::appkit::SetCaptions(&dialog, {{0, QStringLiteral("Map")}, {1354, QStringLiteral("크기")}, {1036, QStringLiteral("사용자")}});
  EXPECT_EQ(dialog.windowTitle(), "Map");
  EXPECT_EQ(group->title(), "크기");
  EXPECT_EQ(radio->text(), "사용자");
  EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->objectName(), "1");
  EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), "확인");
  EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->objectName(), "2");
  EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "취소");
  buttons->button(QDialogButtonBox::Cancel)->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
