/*
 * Builds the form for editing a doodad and connects its controls to a page object, which holds the
 * field values, the work picture and the playback state. Edits travel from the controls into the
 * page through Sync, the page does the work, and Refresh carries the result back to the controls,
 * lists and canvas. Sync has to come before an action that needs typed values, because Refresh
 * fills the controls from the page's values. While an animation plays, a timer drives the page and
 * redraws after each tick.
 */
#include "tools/rostermill/app/doodad_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"
#include "tools/rostermill/app/folder_browser.h"

using plat::appkit::FromCp949;
using plat::appkit::ToCp949;

// The canvas control: the page's work picture at (1, 1) inside a frame.
class DoodadCanvas : public QWidget {
 public:
  // The fixed size leaves room for a 320 by 256 picture with a one-pixel frame on each side, since
  // painting starts at (1, 1).
  DoodadCanvas(Doodad_View& view, QWidget* parent) : QWidget(parent), view_(view) { setFixedSize(322, 258); }

 protected:
  void paintEvent(QPaintEvent*) override {
    DoodadPage& p = view_.page_;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!p.work.empty()) {
      // QImage wraps the page's pixels without copying them, so it lives only for this draw call.
      // The pitch is passed in bytes because rows may be longer than the visible width.
      painter.drawImage(1, 1, QImage(reinterpret_cast<const uchar*>(p.work.data()), p.width, p.height, p.pitch,
                                     QImage::Format_RGB555));
    }
    if (p.canvasText) {
      const QString text = QString::fromStdString(p.canvasText->text);
      const int w = painter.fontMetrics().horizontalAdvance(text);
      // The text is centred on its x and hangs down from its y. With x = 100 and a width of 40 the
      // left edge is 1 + 100 - 20 = 81.
      const int x = 1 + p.canvasText->x - w / 2, top = 1 + p.canvasText->y;
      painter.fillRect(QRect(x, top, w, painter.fontMetrics().height()), Qt::black);
      painter.setPen(Qt::white);
      // drawText takes the baseline, so the ascent is added to keep the text inside the black box
      // that starts at top.
      painter.drawText(x, top + painter.fontMetrics().ascent(), text);
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    view_.page_.ToggleCell(at.x(), at.y());
    view_.Refresh();
  }

 private:
  Doodad_View& view_;
};

// Build must run first because it creates canvas_, whose size Start takes. The timer is only
// configured here, at about 16 ticks a second; the Play button starts it.
Doodad_View::Doodad_View(QWidget* parent) : FormView(parent) {
  Build();
  page_.Start(canvas_->width(), canvas_->height());
  Refresh();
  timer_.setInterval(62);
  connect(&timer_, &QTimer::timeout, this, [this] {
    page_.Tick();
    Refresh();
  });
}

QWidget* Doodad_View::Canvas() const { return canvas_; }

void Doodad_View::Build() {
  QVBoxLayout* layout = StartPage();
  QWidget* page = formPage_;
  FormControls& c = controls_;
  auto button = [&](int32_t id, const QString& caption, std::function<void()> act) {
    return c.Button(id, page, caption, std::move(act));
  };

  auto* top = new QGridLayout;
  top->addWidget(new QLabel(QStringLiteral("이름"), page), 0, 0);
  top->addWidget(c.Add(doodad_id::kName, new QLineEdit(page)), 0, 1);
  top->addWidget(new QLabel(QStringLiteral("ID"), page), 0, 2);
  auto* ids = c.Add(doodad_id::kId, new QComboBox(page));
  ids->addItems(Utf8Lines(kDoodadIdLines));
  top->addWidget(ids, 0, 3);
  top->addWidget(button(doodad_id::kChooseFolder, QStringLiteral("경로 지정"), [this] {
                   const QString folder = ChooseFolder()(this, QStringLiteral("보조지형 폴더를 고르세요."));
                   if (!folder.isEmpty()) page_.ScanFolder(ToCp949(folder));  // a cancelled choice scans nothing
                 }),
                 1, 0);
  top->addWidget(c.Add(doodad_id::kFolder, new QLineEdit(page)), 1, 1, 1, 3);
  top->addWidget(new QLabel(QStringLiteral("애니메이션 순서"), page), 2, 0);
  top->addWidget(c.Add(doodad_id::kOrder, new QLineEdit(page)), 2, 1, 1, 3);
  layout->addLayout(top);

  // The three boxes take consecutive control ids from first, so 1345 covers 1345 to 1347 and 1348
  // covers 1348 to 1350. A fourth box in the first group would collide with the second.
  auto attributes = [&](const char* title, int32_t first) {
    auto* box = new QGroupBox(QString::fromUtf8(title), page);
    auto* row = new QHBoxLayout(box);
    const char* labels[] = {"땅유닛 이동가능", "물유닛 이동가능", "건설가능"};
    for (int i = 0; i < 3; ++i) row->addWidget(c.Add(first + i, new QCheckBox(QString::fromUtf8(labels[i]), box)));
    return box;
  };
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(attributes("찍기전 필요속성", 1345));
  boxes->addWidget(attributes("찍은후 속성", 1348));
  auto* type = new QGroupBox(QStringLiteral("타입"), page);
  auto* typeRow = new QHBoxLayout(type);
  auto* modes = new QButtonGroup(this);
  for (auto [id, caption, random] : {std::tuple{doodad_id::kAnimation, "애니", false},
                                     std::tuple{doodad_id::kRandomSet, "랜덤셋", true}}) {
    auto* radio = c.Add(id, new QRadioButton(QString::fromUtf8(caption), type));
    modes->addButton(radio);
    typeRow->addWidget(radio);
    // clicked fires for the user's action and not when code checks the button, so filling the form
    // in Refresh does not set the mode again. The init capture copies the structured binding,
    // which C++17 lambdas cannot capture by name.
    connect(radio, &QRadioButton::clicked, this, [this, random = random] {
      page_.SetMode(random);
      Refresh();
    });
  }
  boxes->addWidget(type);
  layout->addLayout(boxes);

  auto* middle = new QHBoxLayout;
  canvas_ = c.Add(doodad_id::kCanvas, new DoodadCanvas(*this, page));
  middle->addWidget(canvas_);
  auto* side = new QVBoxLayout;
  side->addWidget(new QLabel(QStringLiteral("Sprite File List"), page));
  sprites_ = c.Add(doodad_id::kSpriteList, new QListWidget(page));
  side->addWidget(sprites_);
  side->addWidget(new QLabel(QStringLiteral("Info"), page));
  info_ = c.Add(doodad_id::kInfo, new QPlainTextEdit(page));
  info_->setReadOnly(true);
  info_->setFixedHeight(60);
  side->addWidget(info_);
  middle->addLayout(side);
  layout->addLayout(middle);

  auto* buttons = new QHBoxLayout;
  auto act = [&](int32_t id, const char* caption, std::function<void()> what) {
    buttons->addWidget(button(id, QString::fromUtf8(caption), std::move(what)));
  };
  act(doodad_id::kPlay, "Play", [this] {
    page_.Play();
    timer_.start();
  });
  // Pause leaves the timer running, so the page still receives Tick; only Stop halts the timer.
  act(doodad_id::kPause, "Pause", [this] { page_.Pause(); });
  act(doodad_id::kStop, "Stop", [this] {
    timer_.stop();
    page_.Stop();
  });
  // The step buttons move first and render afterwards, so the picture is made from the new
  // position.
  act(doodad_id::kFirst, "|<", [this] { page_.StepFirst(); page_.Render(); });
  act(doodad_id::kBack, "<", [this] { page_.StepBack(); page_.Render(); });
  act(doodad_id::kNext, ">", [this] { page_.StepNext(); page_.Render(); });
  act(doodad_id::kLast, ">|", [this] { page_.StepLast(); page_.Render(); });
  act(doodad_id::kBackground, "바탕그림 불러오기", [this] {
    const QString path = plat::appkit::Prompts().OpenFileName(this, QStringLiteral("Bmp Files (*.bmp)"), QStringLiteral("bmp"));
    // A cancelled dialog gives an empty path and ends here silently; only a chosen file that fails
    // to load brings up the message.
    if (!path.isEmpty() && !page_.LoadBackground(ToCp949(path))) {
      plat::appkit::Prompts().Message(this, path, {QStringLiteral("File load error"), true});
    }
  });
  act(doodad_id::kLoad, "불러오기", [this] {
    const QString path =
        plat::appkit::Prompts().OpenFileName(this, QStringLiteral("Doodad editor Files (*.doo);;All Files (*)"), {});
    if (!path.isEmpty()) page_.DoodadLoad(ToCp949(path));
  });
  act(doodad_id::kSave, "저장하기", [this] { page_.DoodadSave(); });
  for (auto [id, caption, overlay] : {std::tuple{doodad_id::kGrid, "격자", &DoodadPage::grid},
                                      std::tuple{doodad_id::kCells, "체크타일", &DoodadPage::cells}}) {
    auto* check = c.Add(id, new QCheckBox(QString::fromUtf8(caption), page));
    // The pointer to member lets one handler serve both overlay flags. toggled also fires when
    // code changes the box, so the flag follows it either way.
    connect(check, &QCheckBox::toggled, this, [this, overlay = overlay](bool on) {
      page_.*overlay = on;
      page_.Render();
      Refresh();
    });
    buttons->addWidget(check);
  }
  layout->addLayout(buttons);
  FinishPage();
}

// Overwrites the page's values with what the controls hold now. If a file gave ID 99 and the list
// lacks it, the combo box reads "-1" and the stored 99 survives.
void Doodad_View::Sync() {
  for (auto& [id, value] : controls_.Read()) {
    // An ID the list has no line for stays as the file gave it.
    if (id == doodad_id::kId && value == "-1") continue;
    page_.values[id] = value;
  }
}

// Replaces whatever the controls show with the page's values, so edits not yet synced are lost.
// Playback buttons and the order field are enabled only in animation mode.
void Doodad_View::Refresh() {
  controls_.Show(page_.values);
  const bool animation = !page_.randomSet;
  for (int32_t id : {doodad_id::kPlay, doodad_id::kPause, doodad_id::kStop, doodad_id::kOrder}) {
    controls_.Control(id)->setEnabled(animation);
  }
  sprites_->clear();
  // Sprite names are kept in CP949 and need converting, while the info text below is already
  // UTF-8.
  for (const CatalogueEntry& e : page_.media.sprites) sprites_->addItem(FromCp949(e.name));
  info_->setPlainText(QString::fromStdString(page_.info));
  canvas_->update();
}

void Doodad_View::ScanFolder(const std::string& folder) {
  Sync();
  // Set after Sync, which would otherwise put the folder field's old text back over the new
  // folder.
  page_.values[doodad_id::kFolder] = folder;
  page_.ScanFolder(folder);
  Refresh();
}

void Doodad_View::Load(const std::string& path) {
  // Syncing after the load instead would overwrite the loaded values with the old contents of the
  // controls.
  Sync();
  page_.DoodadLoad(path);
  Refresh();
}


void Doodad_View::Dropped(const std::string& name) {
  Sync();
  page_.Drop(name);
  Refresh();
}
