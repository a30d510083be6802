/*
 * Shows the item and upgrade tables as editable pages. Text travels in a loop: Sync copies the
 * controls into form_.values, the form turns those values into the current record or refuses, and
 * Refresh puts the values back into the controls. Choosing a record and pressing Save both Sync
 * first, so typed text reaches the form before anything else happens, and a refusal stops the
 * action. Each constructor builds the controls, starts the form and then refreshes. The item page
 * also owns the icon strip that its button and the chooser draw from.
 */
#include "tools/rostermill/app/table_views.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"
#include "platform/fs/file_ops.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/palette_store.h"

using plat::appkit::FromCp949;
using plat::appkit::ToCp949;

namespace {

constexpr int32_t kIconSide = 38;
const QString kItemFilter = QStringLiteral("Item Information Files (*.itm);;All Files(*.*) (*)");
const QString kUpgradeFilter = QStringLiteral("Upgrade Information Files (*.upi);;All Files(*.*) (*)");

// The button that shows the record's icon.
class IconButton : public QPushButton {
 public:
  // The view is still in its constructor when this button is made, so only the reference is kept
  // here; the strip and the form are asked at paint time.
  IconButton(CItemView& view, QWidget* parent) : QPushButton(QStringLiteral("icon"), parent), view_(view) {
    setFixedSize(kIconSide + 8, kIconSide + 8);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPushButton::paintEvent(e);
    // An icon number outside the strip gives a null picture, and the plain button with its caption
    // remains.
    const QImage icon = StripIcon(view_.Icons(), view_.IconCount(), view_.Form().Icon());
    if (!icon.isNull()) QPainter(this).drawImage(0, 0, icon);
  }

 private:
  CItemView& view_;
};

// A table file operation, with its message boxes said.
bool WithBoxes(QWidget* parent, bool (*op)(const std::string&, MessageList&), const std::string& path) {
  MessageList boxes;
  const bool done = op(path, boxes);
  // The messages are shown after the operation has ended, whether it succeeded or not; only its
  // own result is returned.
  for (const std::string& line : boxes) plat::appkit::Prompts().Message(parent, QString::fromStdString(line));
  return done;
}

}  // namespace

QImage StripIcon(const StripPicture& strip, int32_t count, int32_t n) {
  // Valid numbers run from 0 to count - 1, so with 10 icons number 10 gives a null picture, as
  // does a strip that is not loaded.
  if (n < 0 || n >= count || !strip.Loaded()) return {};
  const std::vector<uint8_t> rows = strip.FrameRows(n);
  // The height may be negative, as the item page sets it to -38, so the picture takes its absolute
  // value.
  QImage image(strip.Width(), std::abs(strip.Height()), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Rows are a stride apart, which need not equal the width: with a stride of 40, pixel (5, 2)
      // is byte 85.
      const size_t at = static_cast<size_t>(y) * strip.Stride() + x;
      // The top byte makes the pixel opaque. A position past the end of the frame's bytes becomes
      // black instead of being read.
      image.setPixel(x, y, 0xFF000000u | (at < rows.size() ? strip.ColourAt(rows[at]) : 0));
    }
  }
  return image;
}

CItemIconSelectDlg::CItemIconSelectDlg(QWidget* parent, const StripPicture& strip, int32_t count) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Item Icon select"));
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("id1062"));
  list_->setViewMode(QListView::IconMode);
  list_->setIconSize(QSize(kIconSide, kIconSide));
  list_->setGridSize(QSize(kIconSide + 6, kIconSide + 6));
  list_->setFlow(QListView::TopToBottom);
  list_->setWrapping(true);
  list_->setMinimumSize(360, 200);
  // Items are added in icon order, so the list row is the icon number. Take relies on that;
  // sorting or filtering the list would break it.
  for (int32_t n = 0; n < count; ++n) {
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(StripIcon(strip, count, n))), {}, list_);
    item->setToolTip(QStringLiteral("Icon %1").arg(n));
    item->setData(Qt::AccessibleTextRole, QStringLiteral("Icon %1").arg(n));
  }
  layout->addWidget(list_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Take(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A double click ends the dialog just as OK does, through the same Take.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Take(); });
  layout->addWidget(buttons);
}

void CItemIconSelectDlg::Take() {
  // The row is stored before accept ends the dialog, so Chosen() is ready when exec returns.
  chosen_ = list_->currentRow();
  accept();
}

// The item page.

std::function<std::optional<int32_t>(QWidget*, const StripPicture&, int32_t)>& CItemView::ChooseIcon() {
  // One function shared by all item pages. It is returned by reference, so assigning to it
  // replaces the dialog for every later click.
  static std::function<std::optional<int32_t>(QWidget*, const StripPicture&, int32_t)> choose =
      [](QWidget* parent, const StripPicture& strip, int32_t count) -> std::optional<int32_t> {
    CItemIconSelectDlg dialog(parent, strip, count);
    // No value means cancelled, which the caller must tell apart from a chosen number.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Chosen();
  };
  return choose;
}

CItemView::CItemView(QWidget* parent) : FormView(parent) {
  // The icons: the item palette as the strip's palette, else its own.
  itemPalette_ = PaletteLoadFile("RosterData\\Item.pnt");
  strip_.paletteIndex = itemPalette_;
  if (auto pixels = plat::fs::ReadWholeFile(GameFolder(), "RosterData\\Item.trt")) {
    iconPixels_ = std::move(*pixels);
    // One byte per pixel, 38 x 38 = 1444 bytes an icon: a file of 15000 bytes gives 10 icons and
    // the last 560 bytes are not counted. A missing file leaves the count at 0.
    iconCount_ = static_cast<int32_t>(iconPixels_.size() / (kIconSide * kIconSide));
    // The strip is given a pointer into iconPixels_, so the string is filled before this and must
    // not be changed afterwards.
    if (iconCount_ > 0) strip_.Set(reinterpret_cast<const uint8_t*>(iconPixels_.data()), kIconSide, -kIconSide);
  }
  // Build comes first because Refresh needs the controls to exist, and Start comes before Refresh
  // so that there are values to show.
  Build();
  form_.Start();
  Refresh();
}

CItemView::~CItemView() {
  // The strip refers to the palette by index, so it is freed before the palette is dropped. The
  // check skips an index of -1, the value before any palette is loaded.
  strip_.Free();
  if (itemPalette_ >= 0) PaletteStoreTruncate(itemPalette_);
}

void CItemView::Build() {
  QVBoxLayout* layout = StartPage();
  QWidget* page = formPage_;
  FormControls& c = controls_;
  auto* top = new QHBoxLayout;
  list_ = c.Add(item_id::kList, new QComboBox(page));
  list_->addItems(Utf8Lines(ItemListLines()));
  // Set before the signal is connected, so filling the list does not call Choose on a form that
  // has not started.
  list_->setCurrentIndex(0);
  connect(list_, &QComboBox::currentIndexChanged, this, [this](int line) {
    // Typed text must be in the form before Choose, which may refuse to leave the current record.
    Sync();
    if (auto refusal = form_.Choose(line)) {
      // Without the blocker, putting the old line back would raise this same signal and run the
      // choice again.
      const QSignalBlocker block(list_);
      list_->setCurrentIndex(form_.current);  // the choice does not happen
      controls_.Refuse(this, *refusal);
      return;
    }
    Refresh();
  });
  top->addWidget(list_, 1);
  auto* load = c.Add(item_id::kLoad, new QPushButton(QStringLiteral("&Load itm"), page));
  connect(load, &QPushButton::clicked, this, [this] {
    const QString path = plat::appkit::Prompts().OpenFileName(this, kItemFilter, {});
    if (!path.isEmpty()) LoadTable(ToCp949(path));
  });
  auto* save = c.Add(item_id::kSave, new QPushButton(QStringLiteral("&Save itm"), page));
  connect(save, &QPushButton::clicked, this, [this] {
    Sync();
    // A refused record stops the save before a file name is asked for.
    if (!Store()) return;
    const QString path = plat::appkit::Prompts().SaveFileName(this, kItemFilter, QStringLiteral("itm"));
    if (!path.isEmpty()) SaveTable(ToCp949(path));
  });
  top->addWidget(load);
  top->addWidget(save);
  layout->addLayout(top);
  auto* path = c.Add(item_id::kPath, new QLineEdit(page));
  path->setReadOnly(true);
  layout->addWidget(path);

  auto* head = new QGridLayout;
  icon_ = c.Add(item_id::kIcon, new IconButton(*this, page));
  connect(icon_, &QPushButton::clicked, this, [this] {
    Sync();
    // Cancelling leaves the icon number as it was. The number goes straight to the form, because
    // Sync does not read the icon control.
    if (const auto chosen = ChooseIcon()(this, strip_, iconCount_)) form_.SetIcon(*chosen);
    icon_->update();
  });
  head->addWidget(new QLabel(QStringLiteral("그림(icon) 모양 선택"), page), 0, 0);
  head->addWidget(icon_, 0, 1);
  for (auto [id, label, row] : {std::tuple{item_id::kName, "이름", 1}, std::tuple{item_id::kDescription, "설명", 2}}) {
    auto* edit = c.Add(id, new QLineEdit(page));
    edit->setReadOnly(true);
    head->addWidget(new QLabel(QString::fromUtf8(label), page), row, 0);
    head->addWidget(edit, row, 1, 1, 3);
  }
  head->addWidget(new QLabel(QStringLiteral("이름,설명 크기는 최대 64자"), page), 3, 1);
  layout->addLayout(head);

  auto* fields = new QGridLayout;
  std::vector<RecordFormField> shown;
  for (const RecordFormField& f : ItemFormFields()) {
    // The icon has its own button above, so it is kept out of the general field grid; adding it
    // there would make a second control for the same id.
    if (f.id != item_id::kIcon) shown.push_back(f);
  }
  // Gives the combo lines for a field id, and an empty list for an id that has none.
  c.AddFields(page, shown, fields, 3, [](int32_t id) -> QStringList {
    for (const ItemComboList& lines : ItemComboLines()) {
      if (lines.id == id) return Utf8Lines(lines.lines);
    }
    return {};
  });
  layout->addLayout(fields);

  auto* lists = new QGridLayout;
  const std::tuple<int32_t, int32_t, const char*> listRows[] = {
      {item_id::kUnitTypes, item_id::kUnitNames, "사용 가능한 유닛 (최대 255개 나열 가능)"},
      {item_id::kRequired, item_id::kRequiredNames, "생산 필요사항 입력(최대 31개 까지 나열)"}};
  int row = 0;
  for (auto [id, names, caption] : listRows) {
    auto* edit = c.Add(id, new QLineEdit(page));
    // Runs when the edit loses focus or Enter is pressed, not at each key, so a half-typed list is
    // not parsed.
    connect(edit, &QLineEdit::editingFinished, this, [this] {
      Sync();
      // On refusal the page is not refreshed, so the typed text stays for the user to correct.
      if (auto refusal = form_.Reparse()) return controls_.Refuse(this, *refusal);
      Refresh();
    });
    auto* nameEdit = c.Add(names, new QLineEdit(page));
    nameEdit->setReadOnly(true);
    lists->addWidget(new QLabel(QString::fromUtf8(caption), page), row, 0);
    lists->addWidget(edit, row, 1);
    // The row advances only with the last of the three widgets, which keeps caption, numbers and
    // names on one line.
    lists->addWidget(nameEdit, row++, 2);
  }
  layout->addLayout(lists);
  FinishPage();
}

// Copies every control's value except the icon's, which the form holds by itself; reading the
// button would overwrite the chosen number.
void CItemView::Sync() {
  for (auto& [id, value] : controls_.Read()) {
    if (id != item_id::kIcon) form_.values[id] = value;
  }
}

// Puts the form's values into the current record. Call Sync first, or the record gets the values
// from before the last typing.
bool CItemView::Store() {
  if (auto refusal = form_.ControlsToRecord(form_.current)) {
    controls_.Refuse(this, *refusal);
    return false;
  }
  return true;
}

void CItemView::Refresh() {
  controls_.Show(form_.values);
  icon_->update();
}

bool CItemView::LoadTable(const std::string& path) {
  // A failed load returns before the path or the fields are touched, so the page keeps what it
  // showed.
  if (!WithBoxes(this, ItemTableLoad, path)) return false;
  form_.values[item_id::kPath] = path;
  // The current record keeps its number but now comes from the new table, so the values are filled
  // again from it.
  form_.RecordToControls(form_.current);
  Refresh();
  return true;
}

// Writes the table as it stands and does not read the controls. The Save button runs Sync and
// Store first; another caller must do the same for typed text to be included.
void CItemView::SaveTable(const std::string& path) {
  form_.values[item_id::kPath] = path;
  Refresh();
  WithBoxes(this, ItemTableSave, path);
}

void CItemView::Dropped(const std::string& name) { LoadTable(name); }

// The upgrade page.

CUpgradeView::CUpgradeView(QWidget* parent) : FormView(parent) {
  Build();
  form_.Start();
  Refresh();
}

void CUpgradeView::Build() {
  QVBoxLayout* layout = StartPage();
  QWidget* page = formPage_;
  FormControls& c = controls_;
  auto* top = new QHBoxLayout;
  auto* load = c.Add(upgrade_id::kLoad, new QPushButton(QStringLiteral("Load"), page));
  connect(load, &QPushButton::clicked, this, [this] {
    const QString path = plat::appkit::Prompts().OpenFileName(this, kUpgradeFilter, {});
    if (!path.isEmpty()) LoadTable(ToCp949(path));
  });
  auto* save = c.Add(upgrade_id::kSave, new QPushButton(QStringLiteral("Save"), page));
  connect(save, &QPushButton::clicked, this, [this] {
    Sync();
    if (auto refusal = form_.ControlsToRecord(form_.current)) return controls_.Refuse(this, *refusal);
    const QString path = plat::appkit::Prompts().SaveFileName(this, kUpgradeFilter, QStringLiteral("upi"));
    if (!path.isEmpty()) SaveTable(ToCp949(path));
  });
  top->addWidget(load);
  top->addWidget(save);
  top->addWidget(new QLabel(QStringLiteral("Upgrade File Name:"), page));
  auto* path = c.Add(upgrade_id::kPath, new QLineEdit(page));
  path->setReadOnly(true);
  top->addWidget(path, 1);
  layout->addLayout(top);

  list_ = c.Add(upgrade_id::kList, new QComboBox(page));
  list_->addItems(Utf8Lines(UpgradeListLines()));
  // The list starts with no line chosen. As on the item page, this precedes the connection, so
  // Choose is not called before Start.
  list_->setCurrentIndex(-1);
  connect(list_, &QComboBox::currentIndexChanged, this, [this](int line) {
    Sync();
    if (auto refusal = form_.Choose(line)) {
      const QSignalBlocker block(list_);
      // The list returns to the record the form still holds, with signals blocked so the choice is
      // not tried again.
      list_->setCurrentIndex(form_.current);
      controls_.Refuse(this, *refusal);
      return;
    }
    Refresh();
  });
  layout->addWidget(list_);

  auto* head = new QGridLayout;
  int row = 0;
  for (auto [id, label] : {std::pair{upgrade_id::kName, "이름"}, {upgrade_id::kDescription, "설명"}}) {
    auto* edit = c.Add(id, new QLineEdit(page));
    edit->setReadOnly(true);
    head->addWidget(new QLabel(QString::fromUtf8(label), page), row, 0);
    head->addWidget(edit, row++, 1, 1, 3);
  }
  for (auto [id, names, caption] :
       {std::tuple{upgrade_id::kUnitTypes, upgrade_id::kUnitNames, "영향을 받는 유닛 번호들 나열 (최대 32개)"},
        std::tuple{upgrade_id::kBuildings, upgrade_id::kBuildingNames, "필요건물 번호 나열 [최대 32개]"}}) {
    head->addWidget(new QLabel(QString::fromUtf8(caption), page), row, 0);
    head->addWidget(c.Add(id, new QLineEdit(page)), row, 1);
    head->addWidget(c.Add(names, new QLabel(page)), row++, 2, 1, 2);
  }
  // The hot key, and the two numbers with their spin buttons.
  auto* hotkey = c.Add(upgrade_id::kHotkey, new QLineEdit(page));
  hotkey->setMaxLength(1);
  hotkey->setAlignment(Qt::AlignCenter);
  // textEdited comes only from the user's typing and not from setText, so changing "a" to "A" here
  // does not call this again.
  connect(hotkey, &QLineEdit::textEdited, hotkey, [hotkey](const QString& t) { hotkey->setText(t.toUpper()); });
  head->addWidget(new QLabel(QStringLiteral("단축 키"), page), row, 0);
  head->addWidget(hotkey, row++, 1);
  for (auto [id, spin, label] : {std::tuple{upgrade_id::kMaxLevel, upgrade_id::kMaxLevelSpin, "최고단계"},
                                 std::tuple{upgrade_id::kLevel, upgrade_id::kLevelSpin, "해당단계"}}) {
    auto* edit = c.Add(id, new QLineEdit(page));
    auto* spins = c.Add(spin, new QWidget(page));
    auto* spinRow = new QHBoxLayout(spins);
    spinRow->setContentsMargins(0, 0, 0, 0);
    for (auto [arrow, step] : {std::pair{Qt::UpArrow, 1}, {Qt::DownArrow, -1}}) {
      auto* b = new QToolButton(spins);
      b->setArrowType(arrow);
      spinRow->addWidget(b);
      // step is a structured binding, so it is copied into the lambda under its own name; edit is
      // an ordinary pointer.
      connect(b, &QToolButton::clicked, this, [edit, step = step] {
        // Empty text or text that is no number reads as 0 before the step.
        const int64_t next = SpinStepPosition(edit->text().toLongLong(), step);
        // Results above 999999 are cut to it. Setting the level's text also raises textChanged, so
        // an arrow click recomputes the page like typing does.
        edit->setText(QString::number(std::min<int64_t>(next, 999999)));
      });
    }
    head->addWidget(new QLabel(QString::fromUtf8(label), page), row, 0);
    head->addWidget(edit, row, 1);
    head->addWidget(spins, row++, 2);
  }
  connect(c.Edit(upgrade_id::kLevel), &QLineEdit::textChanged, this, [this] {
    // While Refresh fills the controls, this signal must not start a recompute: it would read a
    // half-filled page and refresh again from inside itself.
    if (!showing_) Recompute();
  });
  layout->addLayout(head);

  auto* rows = new QGridLayout;
  const char* headings[] = {"", "최초", "해당단계", "증가되는 방법 결정", "값1", "값2"};
  for (int i = 0; i < 6; ++i) rows->addWidget(new QLabel(QString::fromUtf8(headings[i]), page), 0, i);
  // Grid row 0 holds the headings, so formula k sits in row k + 1.
  for (int k = 0; k < UPGRADE_FORMULA_COUNT; ++k) {
    const UpgradeRow& r = kUpgradeRows[k];
    rows->addWidget(new QLabel(QString::fromUtf8(r.label), page), k + 1, 0);
    rows->addWidget(c.Add(r.initial, new QLineEdit(page)), k + 1, 1);
    auto* shown = c.Add(r.shown, new QLineEdit(page));
    shown->setReadOnly(true);
    rows->addWidget(shown, k + 1, 2);
    auto* kind = c.Add(r.kind, new QComboBox(page));
    kind->addItems(Utf8Lines(kUpgradeKindLines));
    rows->addWidget(kind, k + 1, 3);
    rows->addWidget(c.Add(r.value1, new QLineEdit(page)), k + 1, 4);
    rows->addWidget(c.Add(r.value2, new QLineEdit(page)), k + 1, 5);
  }
  auto* group = new QWidget(page);
  // The widgets were made as children of the page; setting the layout moves them into the group.
  group->setLayout(rows);
  layout->addWidget(new QLabel(QStringLiteral("특성 세팅"), page));
  layout->addWidget(group);
  FinishPage();
}

void CUpgradeView::Sync() {
  for (auto& [id, value] : controls_.Read()) {
    // The list is left out because the current record changes only through Choose, not through a
    // copied value.
    if (id != upgrade_id::kList) form_.values[id] = value;
  }
}

void CUpgradeView::Refresh() {
  // The flag covers just this call, which works because the controls' signals run at once, inside
  // Show.
  showing_ = true;
  controls_.Show(form_.values);
  showing_ = false;
}

// Reads the typed level, works out the values for it and shows them. Refresh sets showing_, so the
// new text does not lead back here.
void CUpgradeView::Recompute() {
  Sync();
  form_.Recompute();  // a level being typed that is no level yet shows nothing new
  Refresh();
}

bool CUpgradeView::LoadTable(const std::string& path) {
  if (!WithBoxes(this, UpgradeTableLoad, path)) return false;
  form_.values[upgrade_id::kPath] = path;
  form_.RecordToControls(form_.current);
  // This must come before Recompute, which starts with Sync: otherwise the old text still in the
  // controls would replace the values just loaded.
  Refresh();
  Recompute();
  return true;
}

// As on the item page, the caller must already have put typed text into the record.
void CUpgradeView::SaveTable(const std::string& path) {
  form_.values[upgrade_id::kPath] = path;
  Refresh();
  WithBoxes(this, UpgradeTableSave, path);
}

void CUpgradeView::Dropped(const std::string& name) { LoadTable(name); }
