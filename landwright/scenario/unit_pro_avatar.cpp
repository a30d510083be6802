/*
 * Edits the avatars of eight players, one player at a time, in a private copy of the map's avatar
 * block. OnInitDialog fills the copy and builds the controls; Load shows a player's entries and
 * Save takes the controls back, so OnPlayer and OnApply first save the player shown. The unit type
 * is not read from a control: OnPicture writes it straight into the copy, and the event filter
 * paints its icon. OnApply puts the copy and the avatar mode into the map, while OnReset clears
 * the map's block at once.
 */
#include "landwright/scenario/unit_pro_avatar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstring>

#include "landwright/editor/app/editor_calls.h"
#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/icon_strips.h"
#include "landwright/scenario/scenario_pages.h"
#include "platform/appkit/qt_text.h"
#include "platform/appkit/table_dialog.h"
#include "platform/cp949/cp949.h"
#include "world/random/game_random.h"
#include "world/rules/unit_levels.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_record.h"

using plat::appkit::SetControlId;

namespace {

// Fields of an avatar entry the page edits.
constexpr size_t kNameAt = 0, kNameBytes = 20, kTypeAt = 20, kHpAt = 24, kMpAt = 28, kOpAt = 32, kDpAt = 36,
                 kLevelAt = 40, kExpAt = 44;
// Indexed by player. The numbers jump from 1094 to 1099, so they cannot be computed from the
// player.
constexpr int kPlayerButtons[8] = {1093, 1094, 1099, 1100, 1101, 1102, 1103, 1104};

// Uses memcpy because an entry is plain bytes, with no promise of an int32_t's alignment.
int32_t Get(const uint8_t* entry, size_t at) {
  int32_t v;
  std::memcpy(&v, entry + at, 4);
  return v;
}
void Put(uint8_t* entry, size_t at, int32_t v) { std::memcpy(entry + at, &v, 4); }

// The range also limits what setValue is given: a computed HP above 90000 ends as 90000.
QSpinBox* StatBox(int edit, int low, int high, QWidget* parent) {
  auto* s = new QSpinBox(parent);
  SetControlId(s, edit);
  s->setRange(low, high);
  return s;
}

}  // namespace

// Works out the stats by levelling a scratch unit up level - 1 times: level 1 gives the type's own
// values, level 4 calls UnitLevelUp three times. The unit's level counts from 0, as an avatar
// entry's does, and goes up after each call so that the next one sees it. False, with `out`
// untouched, for a type outside the table, such as the -1 of an empty avatar.
bool AvatarStatsAtLevel(int32_t type, int32_t level, AvatarStats& out) {
  if (type < 0 || type >= UNIT_TYPE_COUNT) return false;
  const UnitTypeRecord& t = gUnitTypes[type];
  UnitRecord u{};
  u.type = static_cast<uint32_t>(type);
  u.maxHp = u.hp = static_cast<int32_t>(t.hp);
  u.op = static_cast<int32_t>(t.op);
  u.dp = static_cast<int32_t>(t.dp);
  u.maxMp = static_cast<int32_t>(t.mp);
  // The level-ups draw from the world's generator: give it a seed of the
  // editor's own for the moment and put the map's state back afterwards.
  const GameRandomState kept = gMapHeaderBlock.gameRandom;
  gMapHeaderBlock.gameRandom.seed = LocalRandom(0x7FFFFFFF) ^ 0x5A17u;
  for (int32_t l = 1; l < level; ++l) {
    UnitLevelUp(u);
    u.level += 1;
  }
  gMapHeaderBlock.gameRandom = kept;
  out = {u.maxHp, u.maxMp, u.op, u.dp};
  return true;
}

UnitProAvatar::UnitProAvatar() : PropertyPage(247) { setWindowTitle(QStringLiteral("Avatar")); }

UnitProAvatar::~UnitProAvatar() = default;

int32_t UnitProAvatar::UnitType(int p, int c) const {
  return Get(copy_.data() + p * kAvatarRecordBytes + c * kAvatarItemBytes, kTypeAt);
}

void UnitProAvatar::SetUnitType(int p, int c, int32_t type) { Put(Entry(p, c), kTypeAt, type); }

void UnitProAvatar::OnInitDialog() {
  // Has to come before Load(0) further down, which reads the copy. With no block the copy stays as
  // it was.
  if (uint8_t* block = gScenarioPageMakers.avatarBlock()) std::memcpy(copy_.data(), block, copy_.size());
  iconFrames_ = SetUnitIconStrip(icons_);
  avatarMode = static_cast<int32_t>(gMapHeaderBlock.avatarGame != 0);
  player = 0;

  mode_ = new QCheckBox(QStringLiteral("&Use avatar mode"), this);
  SetControlId(mode_, 1138);
  mode_->setChecked(avatarMode != 0);
  auto* reset = new QPushButton(QStringLiteral("&Reset all avatar "), this);
  SetControlId(reset, 1163);
  auto* players = new QGroupBox(QStringLiteral("Players"), this);
  SetControlId(players, 1346);
  auto* playerRow = new QHBoxLayout(players);
  auto* group = new QButtonGroup(this);
  for (int p = 0; p < 8; ++p) {
    auto* b = new QPushButton(QStringLiteral("&%1").arg(p + 1), players);
    b->setCheckable(true);
    SetControlId(b, kPlayerButtons[p]);
    group->addButton(b, p);
    playerRow->addWidget(b);
  }
  group->setExclusive(true);
  group->button(0)->setChecked(true);

  // Control numbers by column: picture at index 0, name at 1, level at 2, Apply Level at 4, then
  // HP, MP, OP and DP at 5, 7, 9 and 11, and the hidden exp box at 13.
  static constexpr int kIds[kAvatarColumns][14] = {
      {1000, 1269, 1275, 1280, 1133, 1271, 1276, 1272, 1277, 1273, 1278, 1274, 1279, 1011},
      {1001, 1270, 1290, 1291, 1134, 1282, 1283, 1284, 1285, 1286, 1287, 1288, 1289, 1012},
      {1002, 1293, 1302, 1303, 1135, 1294, 1295, 1296, 1297, 1298, 1299, 1300, 1301, 1013},
      {1003, 1305, 1314, 1315, 1136, 1306, 1307, 1308, 1309, 1310, 1311, 1312, 1313, 1014}};
  auto* avatars = new QHBoxLayout;
  for (int c = 0; c < kAvatarColumns; ++c) {
    const int* id = kIds[c];
    auto* box = new QGroupBox(QStringLiteral("Avatar %1").arg(c + 1), this);
    SetControlId(box, 1342 + c);
    Column& col = columns_[c];
    col.picture = new QPushButton(box);
    SetControlId(col.picture, id[0]);
    col.picture->setFixedSize(kIconSize + 4, kIconSize + 4);
    col.picture->installEventFilter(this);
    col.name = new QLineEdit(box);
    SetControlId(col.name, id[1]);
    // Counts characters, not bytes, so Save still has to cut the CP949 text.
    col.name->setMaxLength(static_cast<int>(kNameBytes - 1));
    col.level = StatBox(id[2], 1, 1000, box);
    col.applyLevel = new QPushButton(QStringLiteral("Apply Level"), box);
    SetControlId(col.applyLevel, id[4]);
    col.hp = StatBox(id[5], 1, 90000, box);
    col.mp = StatBox(id[7], 0, 90000, box);
    col.op = StatBox(id[9], 0, 90000, box);
    col.dp = StatBox(id[11], 0, 90000, box);
    col.exp = StatBox(id[13], 1, 1000, box);
    col.exp->hide();
    col.exp->setEnabled(false);
    auto* form = new QGridLayout(box);
    int row = 0;
    form->addWidget(col.picture, row++, 0, 1, 2, Qt::AlignLeft);
    const std::pair<const char*, QWidget*> fields[] = {{"Name", col.name}, {"Level", col.level}, {"HP", col.hp},
                                                       {"MP", col.mp},     {"OP", col.op},       {"DP", col.dp}};
    for (const auto& [label, w] : fields) {
      auto* l = new QLabel(QString::fromLatin1(label), box);
      // The picture has row 0, so Name is at 1 and Level at 2; Apply Level takes 3 and HP follows
      // at 4. The numbers given to these two labels are what the lookups at the end of this method
      // find them by.
      if (c == 0 && row == 1) SetControlId(l, 1108);
      if (c == 0 && row == 2) SetControlId(l, 1347);
      form->addWidget(l, row, 0);
      form->addWidget(w, row++, 1);
      if (w == col.level) form->addWidget(col.applyLevel, row++, 1);
    }
    avatars->addWidget(box);
    connect(col.picture, &QPushButton::clicked, this, [this, c] { OnPicture(c); });
    connect(col.applyLevel, &QPushButton::clicked, this, [this, c] { OnApplyLevel(c); });
  }
  auto* top = new QHBoxLayout;
  top->addWidget(mode_);
  top->addStretch(1);
  top->addWidget(reset);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(players);
  layout->addLayout(avatars);
  layout->addStretch(1);

  connect(group, &QButtonGroup::idClicked, this, &UnitProAvatar::OnPlayer);
  connect(mode_, &QCheckBox::clicked, this, &UnitProAvatar::OnAvatarMode);
  connect(reset, &QPushButton::clicked, this, &UnitProAvatar::OnReset);

  Load(0);
  EnableAvatars();

  const std::pair<QWidget*, uint32_t> texts[] = {{mode_, 472}, {reset, 473}, {players, 474}};
  for (const auto& [w, item] : texts) {
    const QString t = Text10(item);
    // An empty text leaves the English caption set above. The check box and the push button are
    // both a QAbstractButton; the group box is not, hence the second cast.
    if (t.isEmpty()) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
  }
  for (int c = 0; c < kAvatarColumns; ++c) {
    if (const QString t = Text10(475 + static_cast<uint32_t>(c)); !t.isEmpty())
      findChild<QGroupBox*>(QString::number(1342 + c))->setTitle(t);
    if (const QString t = Text10(481); !t.isEmpty()) columns_[c].applyLevel->setText(t);
  }
  if (const QString t = Text10(479); !t.isEmpty()) findChild<QLabel*>(QStringLiteral("1108"))->setText(t);
  if (const QString t = Text10(480); !t.isEmpty()) findChild<QLabel*>(QStringLiteral("1347"))->setText(t);
}

void UnitProAvatar::Load(int p) {
  for (int c = 0; c < kAvatarColumns; ++c) {
    const uint8_t* e = Entry(p, c);
    Column& col = columns_[c];
    col.name->setText(FieldText(reinterpret_cast<const char*>(e) + kNameAt, kNameBytes));
    col.hp->setValue(Get(e, kHpAt));
    col.mp->setValue(Get(e, kMpAt));
    col.op->setValue(Get(e, kOpAt));
    col.dp->setValue(Get(e, kDpAt));
    col.exp->setValue(Get(e, kExpAt));
    // Stored from 0 but shown from 1: a stored 4 appears as 5, and Save takes the 1 off again.
    col.level->setValue(Get(e, kLevelAt) + 1);
    col.picture->update();
  }
}

void UnitProAvatar::Save(int p) {
  avatarMode = mode_->isChecked() ? 1 : 0;
  for (int c = 0; c < kAvatarColumns; ++c) {
    uint8_t* e = Entry(p, c);
    const Column& col = columns_[c];
    // Cut to 19 bytes, so the cleared 20-byte field always ends in a zero. Twelve Hangul syllables
    // take 24 bytes in CP949 and are cut to nine, 18 bytes, as half a character is not kept. The
    // result is copied into a string because the converted text lasts only to the end of this
    // statement.
    const std::string name(plat::cp949::CutToBytes(plat::appkit::ToCp949(col.name->text()), kNameBytes - 1));
    std::memset(e + kNameAt, 0, kNameBytes);
    std::memcpy(e + kNameAt, name.data(), name.size());
    Put(e, kHpAt, col.hp->value());
    Put(e, kMpAt, col.mp->value());
    Put(e, kOpAt, col.op->value());
    Put(e, kDpAt, col.dp->value());
    Put(e, kExpAt, col.exp->value());
    Put(e, kLevelAt, col.level->value() - 1);
  }
}

void UnitProAvatar::OnPlayer(int p) {
  // Must use the old player: the controls still hold that player's values.
  Save(player);
  player = p;
  Load(p);
  update();
}

void UnitProAvatar::EnableAvatars() {
  const bool on = avatarMode != 0;
  for (int p = 0; p < 8; ++p) findChild<QWidget*>(QString::number(kPlayerButtons[p]))->setEnabled(on);
  for (const Column& col : columns_) {
    for (QWidget* w : {static_cast<QWidget*>(col.picture), static_cast<QWidget*>(col.name),
                       static_cast<QWidget*>(col.applyLevel)}) {
      w->setEnabled(on);
    }
    for (QSpinBox* s : {col.level, col.hp, col.mp, col.op, col.dp}) s->setEnabled(on);
  }
}

void UnitProAvatar::OnAvatarMode() {
  // Has to come first, since Save sets avatarMode from the check box and EnableAvatars reads it.
  Save(player);
  EnableAvatars();
}

void UnitProAvatar::OnPicture(int c) {
  // Goes in as the current type and comes back as the choice; a false return leaves the entry
  // alone.
  int32_t chosen = UnitType(player, c);
  if (!gScenarioPageMakers.avatarSelect(this, &icons_, &chosen)) return;
  SetUnitType(player, c, chosen);
  update();
  columns_[c].picture->update();
}

// Takes the level from its box, counted from 1, and puts the results into the boxes; they reach
// the copy at the next Save. An avatar without a type keeps the stats it shows.
void UnitProAvatar::OnApplyLevel(int c) {
  Save(player);
  AvatarStats s;
  if (!AvatarStatsAtLevel(UnitType(player, c), columns_[c].level->value(), s)) return;
  Column& col = columns_[c];
  col.hp->setValue(s.hp);
  col.mp->setValue(s.mp);
  col.op->setValue(s.op);
  col.dp->setValue(s.dp);
}

void UnitProAvatar::OnReset() {
  gLandwrightCalls.avatarBlockClear();
  if (Sheet()) Sheet()->NoteLastingChange();  // the map's block is cleared, whatever the sheet's end
  if (uint8_t* block = gScenarioPageMakers.avatarBlock()) {
    std::memcpy(copy_.data(), block, copy_.size());
  } else {
    // What a cleared block holds: every avatar empty, no unit type.
    copy_.fill(0);
    // Marks 8 entries in each of 20 records, more than the page shows. The -1 is needed because 0
    // counts as a unit type, so zeroed bytes alone would not mean an empty avatar.
    for (int p = 0; p < 20; ++p) {
      for (int c = 0; c < 8; ++c) Put(copy_.data() + p * kAvatarRecordBytes + c * kAvatarItemBytes, kTypeAt, -1);
    }
  }
  Load(player);
  update();
}

bool UnitProAvatar::OnApply() {
  Save(player);
  gMapHeaderBlock.avatarGame = static_cast<uint32_t>(avatarMode);
  // The whole copy goes over the block, so entries the page does not show go back as they were
  // last copied.
  if (uint8_t* block = gScenarioPageMakers.avatarBlock()) std::memcpy(block, copy_.data(), copy_.size());
  return true;
}

// Paints the picture buttons in place of Qt: returning true keeps the button from drawing itself
// over the icon. Other events and other widgets go on to the base page.
bool UnitProAvatar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) {
    for (int c = 0; c < kAvatarColumns; ++c) {
      if (watched != columns_[c].picture) continue;
      const int32_t type = UnitType(player, c);
      const QImage icon = StripFrameImage(icons_, iconFrames_, type < 0 ? kNoAvatarFrame : type);
      QPainter p(columns_[c].picture);
      p.fillRect(columns_[c].picture->rect(), palette().color(QPalette::Button));
      // The button is 4 pixels larger than the icon each way, so an offset of 2 centres it.
      if (!icon.isNull()) p.drawImage(2, 2, icon);
      p.setPen(palette().color(QPalette::Dark));
      // drawRect reaches one pixel past the width and height it is given, so the rectangle is made
      // one smaller to keep its right and bottom edges on the button.
      p.drawRect(columns_[c].picture->rect().adjusted(0, 0, -1, -1));
      return true;
    }
  }
  return PropertyPage::eventFilter(watched, event);
}
