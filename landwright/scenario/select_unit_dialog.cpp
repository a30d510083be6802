/*
 * Lets the user pick a unit, building, neutral or item number from icon buttons. Control runs
 * downwards: an owner change refills the kind and group lists, a kind change puts the group back
 * to its first entry, and each ends in Rebuild, which turns the selection globals into a list of
 * numbers and one button per number. A click stores only the button's position, which ChosenNumber
 * looks up in the entries of the last Rebuild. OnInitDialog must run before the dialog is shown,
 * since it connects the lists and makes the first buttons.
 */
#include "landwright/scenario/select_unit_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

#include "landwright/scenario/checked_format.h"
#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/icon_strips.h"
#include "platform/appkit/qt_text.h"
#include "platform/appkit/table_dialog.h"
#include "w95_lib/gdi/strip_picture.h"
#include "w95_lib/text/text_tables.h"
#include "world/items/item_table.h"

CSelectUnitDialog* gSelectUnitDialog = nullptr;
int32_t gSelectOwner = 2;
int32_t gSelectKind = 0;
int32_t gSelectGroup = 0;
int32_t gSelectButton = 0;

namespace {

constexpr int kItemsPerPage = 26;
constexpr int kItemPages = 10;
constexpr int kFirstCommand = 32773;
bool gSelectRgb555 = false;

// Indexed by tribe, then group (0 units, 1 buildings). The order is the button order, so moving a
// number moves its button: tribe 1, group 1, position 4 is 117.
const std::vector<int32_t> kTribes[4][2] = {
    {{0, 1, 2, 3, 6, 9, 4, 5, 7, 8, 10, 11, 12, 13, 14, 15, 91, 92, 93, 94, 95},
     {96, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 111}},
    {{16, 17, 18, 19, 20, 21, 23, 22, 24, 25, 26, 27, 28, 29},
     {112, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 127}},
    {{32, 33, 34, 35, 36, 40, 42, 44, 37, 38, 39, 41, 43, 45, 46},
     {128, 130, 131, 132, 133, 134, 135, 136, 137, 138, 143}},
    {{48, 49, 50, 54, 55, 58, 59, 60, 56, 51, 52, 53, 57, 61, 62, 63, 90, 87},
     {144, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 159}},
};

// The empty fourth list also serves every kind out of range, see SelectNeutralList.
const std::vector<int32_t> kNeutral[4] = {
    {64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81}, {160, 161, 162, 163}, {83, 84, 85, 164},
    {}};

}  // namespace

const std::vector<int32_t>& SelectTribeList(int tribe, int group) {
  // Static because the function returns a reference, which must outlive the call when tribe or
  // group is out of range.
  static const std::vector<int32_t> kNone;
  return tribe >= 0 && tribe < 4 && group >= 0 && group < 2 ? kTribes[tribe][group] : kNone;
}

const std::vector<int32_t>& SelectNeutralList(int kind) { return kNeutral[kind >= 0 && kind < 4 ? kind : 3]; }

std::vector<std::vector<int32_t>> SelectItemPages() {
  std::vector<std::vector<int32_t>> pages;
  for (int32_t r = 1; r < gItemCount && r < ITEM_TABLE_CAPACITY; ++r) {
    // Hidden records are skipped before the page test, so they take up no place and never open an
    // empty page. With 29 records and record 5 hidden, page 0 holds 1-4 and 6-27, and page 1 holds
    // 28.
    if (gItemTable[r].flags & 1u) continue;
    if (pages.empty() || pages.back().size() == kItemsPerPage) {
      // Ten pages of 26 hold 260 items; the next visible one ends the walk.
      if (pages.size() == kItemPages) break;
      pages.emplace_back();
    }
    pages.back().push_back(r);
  }
  return pages;
}

// Applies to icons made afterwards; buttons already on the bar keep theirs until the next Rebuild.
void CSelectUnitToolBarParent::SetRgb555(bool rgb555) { gSelectRgb555 = rgb555; }

CSelectUnitToolBarParent::CSelectUnitToolBarParent(QWidget* parent)
    : QWidget(parent), buttons_(new QButtonGroup(this)), grid_(new QGridLayout(this)) {
  setWindowTitle(QString::fromUtf8("툴바 붙는 윈도우"));
  buttons_->setExclusive(true);
  grid_->setSpacing(0);
  grid_->setContentsMargins(0, 0, 0, 0);
  // Button ids are kFirstCommand plus the position, so the difference is an index into entries_.
  connect(buttons_, &QButtonGroup::idClicked, this, [](int id) { gSelectButton = id - kFirstCommand; });
  itemPages_ = SelectItemPages();
}

QImage CSelectUnitToolBarParent::Icon(int32_t number) const {
  StripPicture strip;
  int32_t frame = number, frames = 0;
  if (gSelectOwner == 11) {
    frames = SetItemIconStrip(strip);
    // For items the number is a record number and the frame comes from the record; for the other
    // owners the number is itself the frame.
    frame = number >= 0 && number < ITEM_TABLE_CAPACITY ? gItemTable[number].icon : -1;
  } else {
    frames = SetUnitIconStrip(strip);
  }
  QImage image = StripFrameImage(strip, frames, frame);
  if (image.isNull()) return image;
  // Through the display's 16-bit format, as the bar's bitmap holds it.
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = line[x];
      // Packs 8-bit channels into 5-6-5 by dropping low bits: (200, 100, 50) gives 25, 25 and 6,
      // that is 0xCB26.
      const uint16_t c565 = static_cast<uint16_t>((qRed(c) >> 3) << 11 | (qGreen(c) >> 2) << 5 | qBlue(c) >> 3);
      line[x] = IconDisplayColour(IconDisplayPixel(c565, gSelectRgb555), gSelectRgb555);
    }
  }
  return image;
}

void CSelectUnitToolBarParent::Rebuild() {
  // buttons() returns a copy of the list, so removing from the group inside the loop does not
  // disturb it. The buttons are deleted here, so do not call this from a button's own click.
  for (QAbstractButton* b : buttons_->buttons()) {
    buttons_->removeButton(b);
    delete b;
  }
  entries_.clear();
  std::vector<int32_t> numbers;
  // A selection without a list leaves numbers empty, and the bar then has no buttons.
  if (gSelectOwner >= 2 && gSelectOwner <= 9) numbers = SelectTribeList(gSelectKind, gSelectGroup);
  else if (gSelectOwner == 10) numbers = SelectNeutralList(gSelectKind);
  else if (gSelectOwner == 11 && gSelectKind >= 0 && static_cast<size_t>(gSelectKind) < itemPages_.size())
    numbers = itemPages_[static_cast<size_t>(gSelectKind)];
  for (int32_t n : numbers) {
    QString name;
    if (gSelectOwner == 11) name = FieldText(gItemTable[n].name, sizeof gItemTable[n].name);
    else if (const char* t = gUnitTypeNames.GetItem(static_cast<uint32_t>(n))) name = plat::appkit::FromCp949(t);
    // For items the entry carries the record's index field, which is what the dialog answers,
    // while numbers keeps the record's place in gItemTable.
    entries_.push_back({gSelectOwner == 11 ? gItemTable[n].index : n, name});
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    auto* b = new QToolButton(this);
    b->setCheckable(true);
    b->setFixedSize(kIconSize + 6, kIconSize + 6);
    b->setIconSize(QSize(kIconSize, kIconSize));
    // Icon needs the record number for items, so it takes numbers[i] here and not the entry's
    // index field.
    const QImage icon = Icon(gSelectOwner == 11 ? numbers[i] : entries_[i].number);
    if (!icon.isNull()) b->setIcon(QPixmap::fromImage(icon));
    b->setToolTip(entries_[i].name);
    b->setObjectName(QString::number(kFirstCommand + static_cast<int>(i)));
    buttons_->addButton(b, kFirstCommand + static_cast<int>(i));
    // Three to a row: position 4 goes to row 1, column 1.
    grid_->addWidget(b, static_cast<int>(i) / 3, static_cast<int>(i) % 3);
  }
  // setChecked does not emit idClicked, so the stored position is set by hand below. An empty bar
  // has no such button.
  if (QAbstractButton* first = buttons_->button(kFirstCommand)) first->setChecked(true);
  gSelectButton = 0;
  adjustSize();
  if (window()) window()->adjustSize();
}

int32_t CSelectUnitToolBarParent::ChosenNumber() const {
  // An empty bar still has position 0 stored, so the upper bound is needed as well.
  if (gSelectButton < 0 || static_cast<size_t>(gSelectButton) >= entries_.size()) return 0;
  return entries_[static_cast<size_t>(gSelectButton)].number;
}

CSelectUnitDialog::CSelectUnitDialog(QWidget* parent)
    : QDialog(parent),
      owner_(new QComboBox(this)),
      kind_(new QComboBox(this)),
      group_(new QComboBox(this)),
      bar_(new CSelectUnitToolBarParent(this)) {
  // Registers the newest dialog; the destructor clears the pointer only if it still names this
  // one.
  gSelectUnitDialog = this;
  setObjectName(QStringLiteral("203"));
  setWindowTitle(QStringLiteral("Select Unit"));
  plat::appkit::SetControlId(owner_, 1005);
  plat::appkit::SetControlId(kind_, 1144);
  plat::appkit::SetControlId(group_, 1145);
  // Adding the first entry changes the current index, but the handlers are connected only in
  // OnInitDialog, so nothing is rebuilt yet.
  for (int p = 1; p <= 8; ++p) owner_->addItem(QStringLiteral("Player %1").arg(p));
  owner_->addItem(QStringLiteral("NPC & Resource"));
  owner_->addItem(QStringLiteral("Item"));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  ok->setObjectName(QStringLiteral("ok"));
  cancel->setObjectName(QStringLiteral("cancel"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  // Keeps the dialog at its layout's size, so it grows and shrinks with the number of buttons.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  for (QWidget* w : {static_cast<QWidget*>(owner_), static_cast<QWidget*>(kind_), static_cast<QWidget*>(group_),
                     static_cast<QWidget*>(bar_)}) {
    layout->addWidget(w);
  }
  layout->addLayout(buttons);
}

CSelectUnitDialog::~CSelectUnitDialog() {
  if (gSelectUnitDialog == this) gSelectUnitDialog = nullptr;
}

void CSelectUnitDialog::OnInitDialog() {
  // An empty text leaves the English caption set by the constructor.
  if (const QString t = Text10(551); !t.isEmpty()) setWindowTitle(t);
  if (const QString t = Text10(1); !t.isEmpty()) findChild<QPushButton*>(QStringLiteral("ok"))->setText(t);
  if (const QString t = Text10(2); !t.isEmpty()) findChild<QPushButton*>(QStringLiteral("cancel"))->setText(t);
  connect(owner_, &QComboBox::currentIndexChanged, this, &CSelectUnitDialog::OnOwnerChange);
  connect(kind_, &QComboBox::currentIndexChanged, this, &CSelectUnitDialog::OnKindChange);
  connect(group_, &QComboBox::currentIndexChanged, this, &CSelectUnitDialog::OnGroupChange);
  {
    const QSignalBlocker block(owner_);
    owner_->setCurrentIndex(0);
  }
  // Called directly because the signal is blocked above; this resets the selection left by an
  // earlier opening.
  OnOwnerChange(0);
}

void CSelectUnitDialog::OnOwnerChange(int entry) {
  // Entries 0-7 become owners 2-9, entry 8 becomes 10 and entry 9 becomes 11.
  gSelectOwner = entry + 2;
  // Clearing and refilling would otherwise fire OnKindChange and OnGroupChange, each rebuilding
  // the bar from half-filled lists.
  const QSignalBlocker blockKind(kind_);
  const QSignalBlocker blockGroup(group_);
  kind_->clear();
  group_->clear();
  if (gSelectOwner <= 9) {
    for (uint32_t t = 77; t <= 80; ++t) kind_->addItem(Text9(t));
    for (uint32_t t = 81; t <= 82; ++t) group_->addItem(Text9(t));
    kind_->setEnabled(true);
    group_->setEnabled(true);
    group_->setCurrentIndex(0);
    gSelectGroup = 0;
  } else if (gSelectOwner == 10) {
    for (uint32_t t = 83; t <= 86; ++t) kind_->addItem(Text9(t));
    kind_->setEnabled(true);
    group_->setEnabled(false);
  } else {
    const size_t pages = SelectItemPages().size();
    const std::string prefix = EditorText9(702);
    // Page captions count from 1 while gSelectKind counts from 0, so the first entry is page 0.
    for (size_t p = 1; p <= pages; ++p) {
      const FormatArg args[] = {std::string_view(prefix), static_cast<int32_t>(p)};
      kind_->addItem(plat::appkit::FromCp949(FormatChecked("%s - %d", args)));
    }
    kind_->setEnabled(true);
    group_->setEnabled(false);
  }
  kind_->setCurrentIndex(kind_->count() > 0 ? 0 : -1);
  // Set by hand, as the blocked list reports no change; it must be done before Rebuild reads it.
  gSelectKind = 0;
  bar_->Rebuild();
}

void CSelectUnitDialog::OnKindChange(int entry) {
  gSelectKind = entry;
  if (gSelectOwner <= 9) {
    // Without the block, going back to units would rebuild the bar a second time through
    // OnGroupChange.
    const QSignalBlocker block(group_);
    group_->setCurrentIndex(0);
    gSelectGroup = 0;
  }
  bar_->Rebuild();
}

void CSelectUnitDialog::OnGroupChange(int entry) {
  gSelectGroup = entry;
  bar_->Rebuild();
}

bool RunSelectUnitDialog(QWidget* parent, int32_t* number) {
  CSelectUnitDialog dialog(parent);
  dialog.OnInitDialog();
  // On cancel the caller's number is left as it was.
  if (dialog.exec() != QDialog::Accepted) return false;
  *number = dialog.ToolBar()->ChosenNumber();
  return true;
}
