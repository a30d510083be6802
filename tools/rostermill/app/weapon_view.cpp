/*
 * Builds the editor page for weapons and magic and connects it to form_, the core object that
 * holds the values, the media lists and the state of the animation. Most handlers follow one path:
 * Sync copies the controls into form_, a core function works on it, and Refresh writes the result
 * back. The preview paints straight from form_, and a timer moves the animation on while it plays.
 * Refresh overwrites what the controls show, so a handler that skips Sync before it loses typed
 * text.
 */
#include "tools/rostermill/app/weapon_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"
#include "platform/fs/names.h"
#include "platform/sound/play_sound_file.h"
#include "tools/rostermill/app/folder_browser.h"
#include "tools/rostermill/core/unit_form_fields.h"
#include "tools/rostermill/core/weapon_preview.h"
#include "w95_lib/services/game_folder.h"

using plat::appkit::FromCp949;
using plat::appkit::ToCp949;

namespace {

// The help texts beside the form, paragraph by paragraph.
const char* const kWeaponHelp[] = {
    "Move Value -> 가속도 방식을 사용  ->  날라갈시 속도(Pixel)은 가속 최대값으로 사용되고 , 방향별 값은 기본 부호 방향으로 사용됨.\n"
    "Move Value -> 가속도 방식 미사용 ->  날라갈시 속도(Pixel)은 사용되지 않고,  각 방향별 값이 실제 스텝당 날라 갈 때의 값으로 사용됨.\n"
    "[실제거리적용],[적용] 버턴은 툴에서만 사용됨.",
    "Adventage Demage -> +,-값으로 해당 조건에서 무기에만 적용된다.\n"
    "영향을 주는정도 -> 마법에만 +,-값으로 적용된다.\n"
    "범위 -> hitting 시 타겟의 주위까지 영향을 미치는 범위(0=한 명만)",
    "Srt Ani Order -> 무기가 날라갈 준비단계시 애니메이션 순서 나열(최대128)\n"
    "Move Ani order -> 무기가 날라갈때의 animation odrer을 나열시키다.(최대 128개까지 가능)\n"
    "Hit Ani order -> 무기가 타겟에 맞았을때 표시할 애니 나열한다(최대 128개 까지)\n"
    "Hit 적용 Ani No -> 마법/무기가 타겟에 맞앗을 경우 해당 frame no에서 데미지 적용한다(최대 128개 까지)",
    "[화살] -> Move Ani Order의 값이 화살 방향별 모양으로 사용되고 각각의 8방향에 해당하는 Spr번호로 인식 사용한다.\n"
    "[타겟 크기사용] -> 해당 타겟의 크기에 따라 출력하도록 한다. 이 경우 Hit Ani Order는 크기별 모든 step이 들어가지 않고 "
    "1개의 크기에 필요한 step만 입력한다.",
    "Move Snd Order -> 무기 날라가는 애니메이션 위치와 소리번호 나열(최대 7쌍과 -1끝 포함)\n"
    "Hit Snd Order -> 무기 맞았을때 애니메이션 위치와 소리번호 나열 (최대 7쌍과 -1=끝)\n"
    "예> 3 2 5 4 -1 = 3번애니서 2번소리, 5번애니서 4번 소리, 끝",
};

// The choices for field 1255, where the position is the line number in the combo: self (none),
// point, point or target, target, dead target.
const char* const kCommandTargets[] = {"자신(없음)", "좌표", "좌표/타겟", "타겟", "죽은타겟"};

// An MFC filter ("Name|*.ext|...||") as a Qt filter ("Name (*.ext);;...").
QString QtFilter(const char* mfc) {
  // The parts alternate between name and pattern, and only the names are kept, so a name must
  // already carry its pattern in brackets. "Bmp (*.bmp)|*.bmp|All (*.*)|*.*||" becomes "Bmp
  // (*.bmp);;All (*.*)"; the empty parts at the end are dropped.
  const QStringList parts = QString::fromUtf8(mfc).split('|', Qt::SkipEmptyParts);
  QStringList out;
  // The bound i + 1 leaves out a last name that has no pattern after it.
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i];
  return out.join(QStringLiteral(";;"));
}

}  // namespace

// The preview box: the core draws the current step into a 5-5-5 picture that
// keeps what a smaller background leaves uncovered.
class WeaponPreviewBox : public QWidget {
 public:
  WeaponPreviewBox(CWeaphonView& view, QWidget* parent) : QWidget(parent), view_(view) { setFixedSize(240, 180); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const int w = width(), h = height();
    // The size is fixed, so this clears the picture at the first paint only. Later paints draw
    // over the old pixels, which is how uncovered parts stay.
    if (pixels_.size() != static_cast<size_t>(w * h)) pixels_.assign(static_cast<size_t>(w * h), 0);
    const BlitSurface surface{pixels_.data(), w, w, h};
    const auto text = WeaponPreviewDraw(view_.form_, surface, view_.background_ ? &*view_.background_ : nullptr);
    QPainter painter(this);
    // QImage counts a line in bytes, hence w * 2, while the surface above counts in pixels. The
    // image only wraps pixels_ and copies nothing, so the buffer must not change size before it is
    // drawn.
    painter.drawImage(0, 0, QImage(reinterpret_cast<const uchar*>(pixels_.data()), w, h, w * 2, QImage::Format_RGB555));
    if (text) {
      const QString line = QString::fromStdString(text->text);
      // The core gives the top of the text, but drawText wants the baseline, so the font's ascent
      // is added.
      const int top = text->y + painter.fontMetrics().ascent();
      // boundingRect is measured from the baseline too, so the black box takes the same shift as
      // the text and lies exactly behind it.
      painter.fillRect(painter.fontMetrics().boundingRect(line).translated(text->x, top), Qt::black);
      painter.setPen(QColor(250, 250, 250));
      painter.drawText(text->x, top, line);
    }
    // The step buttons and the timer redraw only the preview, so the information text is brought
    // up to date here.
    view_.info_->setPlainText(QString::fromStdString(view_.form_.info));
  }

 private:
  CWeaphonView& view_;
  std::vector<uint16_t> pixels_;
};

// Returns a reference to one shared function, which a caller can replace. The default looks the
// name up below the game folder and plays nothing when no file is found.
std::function<void(const std::string&)>& CWeaphonView::PlaySound() {
  static std::function<void(const std::string&)> play = [](const std::string& name) {
    if (const auto file = plat::fs::Resolve(GameFolder(), name)) plat::PlaySoundFile(*file, plat::SoundFileMode::kIfSilent);
  };
  return play;
}

// The order matters: Build makes the controls, Start prepares the form, FillModeLists puts the
// form's lines into the combos, and only then can Refresh select lines in them.
CWeaphonView::CWeaphonView(QWidget* parent) : FormView(parent) {
  // The core works with CP949 paths, so the choice is converted here; a cancelled dialog becomes
  // an empty optional.
  form_.askPath = [this](const char* filter) -> std::optional<std::string> {
    const QString path = plat::appkit::Prompts().OpenFileName(this, QtFilter(filter), {});
    if (path.isEmpty()) return std::nullopt;
    return ToCp949(path);
  };
  Build();
  form_.media.spriteBase = -1;  // taken at the first scan: the store's count then
  form_.Start();
  FillModeLists();
  Refresh();
  timer_.setInterval(kWeaponTimerMs);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // The timer can be active while nothing plays, and such a tick must not move the animation.
    if (!form_.animation.playing) return;
    // A tick returns the names of the sounds due at the new step, which may be none.
    for (const std::string& sound : WeaponAnimationTick(form_)) PlaySound()(sound);
    RedrawPreview();
  });
}

CWeaphonView::~CWeaphonView() { form_.media.Release(); }

QWidget* CWeaphonView::PreviewBox() const { return preview_; }

void CWeaphonView::Build() {
  QVBoxLayout* layout = StartPage();
  QWidget* page = formPage_;
  FormControls& c = controls_;
  auto button = [&](int32_t id, const QString& caption, std::function<void()> act) {
    return c.Button(id, page, caption, std::move(act));
  };

  // Mode and folder.
  auto* top = new QHBoxLayout;
  auto* modes = new QButtonGroup(this);
  for (auto [id, caption] : {std::pair{weapon_id::kWeaponMode, "무기(&W)"}, {weapon_id::kMagicMode, "마법(&M)"}}) {
    auto* radio = c.Add(id, new QPushButton(QString::fromUtf8(caption), page));
    // Checkable buttons in an exclusive group behave like radio buttons: pressing one releases the
    // other.
    radio->setCheckable(true);
    modes->addButton(radio);
    top->addWidget(radio);
    connect(radio, &QPushButton::clicked, this, [this, id = id] {
      // Typed values are taken in first, since the Refresh below writes the form's values over the
      // controls.
      Sync();
      if (id == weapon_id::kWeaponMode) form_.SetWeaponMode();
      else form_.SetMagicMode();
      // The modes have their own id and kind lines, so the lists are refilled before Refresh
      // selects a line in them.
      FillModeLists();
      Refresh();
    });
  }
  QPushButton* choose = button(weapon_id::kChooseFolder, QStringLiteral("폴더 지정"), [this] {
    const QString folder = ChooseFolder()(this, QStringLiteral("무기 폴더를 고르세요."));
    if (!folder.isEmpty()) form_.WeaponFolderScan(ToCp949(folder));  // a cancelled choice scans nothing
  });
  choose->setDefault(true);
  top->addWidget(choose);
  top->addWidget(c.Add(weapon_id::kFolder, new QLineEdit(page)), 1);
  layout->addLayout(top);

  // The record's fields.
  auto* fields = new QGridLayout;
  QStringList blends;
  for (const char* name : kUnitBlendNames) blends << QString::fromUtf8(name);
  // The returned lines are a field's choices, and an empty list means it has none. Id and kind get
  // one blank line, which FillModeLists replaces once the form has started.
  c.AddFields(page, WeaponFormFields(), fields, 4, [&](int32_t id) -> QStringList {
    if (id == weapon_id::kId || id == weapon_id::kKind) return {QString()};  // filled by the mode
    if (id == 1255) return Utf8Lines(kCommandTargets);
    if (id == weapon_id::kStartDraw || id == weapon_id::kMoveDraw || id == weapon_id::kHitDraw) return blends;
    return {};
  });
  layout->addLayout(fields);
  auto* speed = new QHBoxLayout;
  speed->addWidget(c.Add(weapon_id::kRealDistance, new QCheckBox(QStringLiteral("실제거리 적용"), page)));
  speed->addWidget(button(weapon_id::kApplySpeed, QStringLiteral("적용"), [this] { form_.ApplyFlightSpeed(); }));
  speed->addStretch();
  layout->addLayout(speed);

  // The number lists.
  auto* lists = new QGridLayout;
  const std::pair<int32_t, const char*> listFields[] = {
      {weapon_id::kStartOrder, "Srt Ani Order"}, {weapon_id::kMoveOrder, "Move Ani Order"},
      {weapon_id::kHitOrder, "Hit Ani Order"},   {weapon_id::kHitApply, "Hit 적용 Ani No"},
      {weapon_id::kMoveSounds, "Move Snd Order"}, {weapon_id::kHitSounds, "Hit Snd Order"}};
  int row = 0;
  for (auto [id, caption] : listFields) {
    auto* edit = c.Add(id, new QLineEdit(page));
    lists->addWidget(new QLabel(QString::fromUtf8(caption), page), row, 0);
    lists->addWidget(edit, row++, 1);
    if (id == weapon_id::kStartOrder) continue;  // parsed when the start view is chosen
    // editingFinished comes with Enter or when the field loses focus, so a half-typed list is not
    // parsed.
    connect(edit, &QLineEdit::editingFinished, this, [this, id = id] {
      Sync();
      if (id == weapon_id::kMoveSounds) form_.ParseSoundPairs(WeaponSounds::kMove);
      else if (id == weapon_id::kHitSounds) form_.ParseSoundPairs(WeaponSounds::kHit);
      else form_.ParseAnimationOrder(id == weapon_id::kMoveOrder ? WeaponOrder::kMove
                                     : id == weapon_id::kHitOrder ? WeaponOrder::kHit
                                                                  : WeaponOrder::kHitApply);
      Refresh();
    });
  }
  lists->addWidget(new QLabel(QStringLiteral(" (Ani 프레임 번호, 소리번호) 나열, 마지막 -1입력."), page), row, 1);
  layout->addLayout(lists);

  // Copies into the record as the first sound and the draw modes change.
  connect(c.Edit(weapon_id::kFirstSound), &QLineEdit::textEdited, this, [this] {
    // textEdited fires for typing and not for setText, so writing the field back from the program
    // does not lead here again.
    Sync();
    // A refused value moves the focus to the control at fault, which need not be the one being
    // typed in.
    if (auto refusal = form_.WeaponControlsToRecord()) controls_.Control(refusal->id)->setFocus();
    Refresh();
  });
  for (int32_t id : {weapon_id::kStartDraw, weapon_id::kMoveDraw, weapon_id::kHitDraw}) {
    // This signal also comes when the program changes the line, and it stays silent when the same
    // line is set again.
    connect(c.Combo(id), &QComboBox::currentIndexChanged, this, [this] {
      Sync();
      form_.WeaponControlsToRecord();
      Refresh();
      RedrawPreview();
    });
  }
  connect(static_cast<QCheckBox*>(c.Control(weapon_id::kUseTargetSize)), &QCheckBox::clicked, this, [this] {
    // The frame count per size depends on this box, so its new state has to be in the form before
    // the count is worked out.
    Sync();
    form_.UpdateHitFramesPerSize();
  });

  // Media lists, information, preview and its buttons.
  auto* middle = new QHBoxLayout;
  sprites_ = c.Add(weapon_id::kSpriteList, new QListWidget(page));
  sounds_ = c.Add(weapon_id::kSoundList, new QListWidget(page));
  info_ = c.Add(weapon_id::kInfo, new QPlainTextEdit(page));
  info_->setReadOnly(true);
  for (QWidget* w : std::initializer_list<QWidget*>{sprites_, sounds_, info_}) w->setFixedHeight(180);
  middle->addWidget(sprites_);
  middle->addWidget(sounds_);
  middle->addWidget(info_);
  // Made after info_, because each paint of the preview also writes the information text.
  preview_ = c.Add(1247, new WeaponPreviewBox(*this, page));
  middle->addWidget(preview_);
  layout->addLayout(middle);

  auto* anim = new QGroupBox(QStringLiteral("애니매이션 보기 종류"), page);
  auto* animRow = new QHBoxLayout(anim);
  auto* views = new QButtonGroup(this);
  // The position is the view number passed to WeaponChooseView: 0 start, 1 move, 2 hit. The ids
  // are not in numeric order, and Refresh lists them in this same order to press the right button.
  const std::pair<int32_t, const char*> viewButtons[] = {{1138, "Srarting"}, {1136, "Moving "}, {1137, "Hitting "}};
  for (int v = 0; v < 3; ++v) {
    auto* radio = c.Add(viewButtons[v].first, new QPushButton(QString::fromUtf8(viewButtons[v].second), anim));
    radio->setCheckable(true);
    views->addButton(radio);
    animRow->addWidget(radio);
    connect(radio, &QPushButton::clicked, this, [this, v] {
      // The start order is parsed by this choice and not when its field is left, so its text must
      // be in the form first.
      Sync();
      WeaponChooseView(form_, v);
      Refresh();
      RedrawPreview();
    });
  }
  auto* sizes = new QButtonGroup(this);
  // Again the position is the number used: 0 for S, 1 for M, 2 for L, with the ids running
  // downwards as they do in Refresh.
  const std::pair<int32_t, const char*> sizeButtons[] = {{1143, "S"}, {1142, "M"}, {1141, "L"}};
  for (int s = 0; s < 3; ++s) {
    auto* radio = c.Add(sizeButtons[s].first, new QPushButton(QString::fromUtf8(sizeButtons[s].second), anim));
    radio->setCheckable(true);
    sizes->addButton(radio);
    animRow->addWidget(radio);
    connect(radio, &QPushButton::clicked, this, [this, s] {
      Sync();
      WeaponChooseSize(form_, s);
      Refresh();
      RedrawPreview();
    });
  }
  layout->addWidget(anim);

  auto* play = new QHBoxLayout;
  // Takes a plain function pointer, so an action works on the form it is handed and cannot capture
  // anything.
  auto step = [&](int32_t id, const char* caption, void (*act)(WeaponForm&)) {
    auto* push = c.Add(id, new QPushButton(QString::fromUtf8(caption), page));
    connect(push, &QPushButton::clicked, this, [this, act] {
      act(form_);
      timer_.setInterval(kWeaponTimerMs);
      // The core only sets a flag saying whether it wants ticks; the real timer is started or
      // stopped here to match. A timer already running is left to run.
      if (form_.animation.timer && !timer_.isActive()) timer_.start();
      if (!form_.animation.timer) timer_.stop();
      RedrawPreview();
    });
    play->addWidget(push);
  };
  step(1238, "|<", WeaponStepFirst);
  step(1239, "<", WeaponStepBack);
  step(1240, ">", WeaponStepNext);
  step(1241, ">|", WeaponStepLast);
  step(1242, "Play", [](WeaponForm& f) { WeaponPlay(f); });
  step(1254, "Pause", WeaponPause);
  step(1243, "Stop", WeaponStop);
  auto* back = c.Add(1333, new QPushButton(QStringLiteral("바탕그림 불러오기"), page));
  connect(back, &QPushButton::clicked, this, [this] { LoadBackgroundPicture(); });
  play->addWidget(back);
  play->addWidget(button(weapon_id::kLoad, QStringLiteral("Load"), [this] { WeaponBundleLoad(form_); }));
  play->addWidget(button(weapon_id::kSave, QStringLiteral("Save"), [this] { WeaponBundleSave(form_); }));
  layout->addLayout(play);

  for (const char* help : kWeaponHelp) {
    auto* text = new QLabel(QString::fromUtf8(help), page);
    text->setWordWrap(true);
    layout->addWidget(text);
  }
  FinishPage();
}

void CWeaphonView::FillModeLists() {
  for (auto [id, lines] : {std::pair{weapon_id::kId, &form_.idLines}, {weapon_id::kKind, &form_.kindLines}}) {
    QComboBox* combo = controls_.Combo(id);
    const QSignalBlocker block(combo);
    const int line = combo->currentIndex();
    combo->clear();
    combo->addItems(Utf8Lines(*lines));
    combo->setCurrentIndex(line < combo->count() ? line : -1);
  }
}

// Overwrites only the ids that Read returns; other entries in the form's values keep what they
// had.
void CWeaphonView::Sync() {
  for (auto& [id, value] : controls_.Read()) form_.values[id] = value;
}

void CWeaphonView::Refresh() {
  controls_.Show(form_.values);
  auto fill = [](QListWidget* list, const std::vector<CatalogueEntry>& entries) {
    // The lists are rebuilt from nothing, so a line selected in them does not survive a Refresh.
    list->clear();
    for (const CatalogueEntry& e : entries) list->addItem(FromCp949(e.name));
  };
  fill(sprites_, form_.media.sprites);
  fill(sounds_, form_.media.sounds);
  // setChecked emits toggled but not clicked, and the handlers above listen to clicked, so showing
  // the state does not choose a view or size again.
  const QSignalBlocker a(controls_.Control(1138)), b(controls_.Control(1143));
  // view and size index arrays of three without a check, so both have to stay within 0 to 2.
  static_cast<QPushButton*>(controls_.Control(std::array{1138, 1136, 1137}[form_.animation.view]))->setChecked(true);
  static_cast<QPushButton*>(controls_.Control(std::array{1143, 1142, 1141}[form_.animation.size]))->setChecked(true);
  info_->setPlainText(QString::fromStdString(form_.info));
  RedrawPreview();
}

void CWeaphonView::RedrawPreview() {
  // repaint draws at once, where update would wait for the event loop and merge several requests
  // into one.
  if (preview_ != nullptr) preview_->repaint();
}

// The form first turns its record into values, and Refresh then shows them; text typed but not yet
// synced is replaced.
void CWeaphonView::WeaponRecordToControls() {
  form_.WeaponRecordToControls();
  Refresh();
}

void CWeaphonView::ScanFolder(const std::string& folder) {
  // Keeps what was typed in the other fields, as the Refresh after the scan rewrites them all. The
  // folder itself comes from the argument.
  Sync();
  form_.WeaponFolderScan(folder);
  Refresh();
}

void CWeaphonView::LoadBackgroundPicture() {
  const QString path = plat::appkit::Prompts().OpenFileName(this, QStringLiteral("Bmp Files (*.bmp)"), QStringLiteral("bmp"));
  // Cancelling keeps the present background.
  if (path.isEmpty()) return;
  // A file that cannot be read leaves background_ empty, so the old picture is dropped and the
  // preview is drawn without one.
  background_ = LoadPicture555(ToCp949(path));
  if (!background_) {
    plat::appkit::Prompts().Message(this, path, {QStringLiteral("File load error"), true});
  }
  RedrawPreview();
}


void CWeaphonView::Dropped(const std::string& name) {
  form_.values[weapon_id::kFolder] = name;
  ScanFolder(name);
}
