/*
 * Paints the minimap into one image and turns left presses and drags on it into scrolling of the
 * map view. Draw fills `picture_`, creating it when it is still null, and hands the result to a
 * label as a pixmap. Mouse input takes the other way: the label lets it through to the content
 * widget, whose event filter converts the position to label coordinates and passes it to
 * ScrollToPoint.
 */
#include "landwright/editor/app/minimap_bar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

#include "landwright/editor/app/landwright_app.h"
#include "landwright/editor/app/landwright_view.h"
#include "landwright/editor/app/view_geometry.h"
#include "platform/appkit/qt_text.h"
#include "world/terrain_edit/minimap.h"

namespace {

constexpr uint32_t kTitleText = 851;
constexpr int kBorder = 5, kFrame = 6;  // the control's place and its frame around the picture
constexpr uint32_t kNoiseSeed = 1;      // the picture's shading; local to this window

}  // namespace

CMiniMapDialogBar::CMiniMapDialogBar(QWidget* parent) : QDockWidget(parent) {
  setObjectName(QStringLiteral("103"));
  setWindowTitle(plat::appkit::FromCp949(AfxGetLandwrightApp()->TextTable10().GetItem(kTitleText)));
  setAllowedAreas(Qt::NoDockWidgetArea);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  auto* content = new QWidget(this);
  content->setObjectName(QStringLiteral("102"));
  // 128 + 6 + 2 * 5 = 144 pixels a side: the label of 134 with a margin of 5 around it.
  content->setFixedSize(kPicture + kFrame + 2 * kBorder, kPicture + kFrame + 2 * kBorder);
  control_ = new QLabel(content);
  control_->setObjectName(QStringLiteral("1004"));
  control_->setGeometry(kBorder, kBorder, kPicture + kFrame, kPicture + kFrame);
  control_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Presses anywhere on the bar reach the bar, which tells the control's
  // points from the border's.
  control_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // With the label transparent to the mouse, its presses land on `content`, so the filter has to
  // sit there.
  content->installEventFilter(this);
  setWidget(content);
}

QWidget* CMiniMapDialogBar::PictureControl() const { return control_; }

void CMiniMapDialogBar::Initialise() {
  // Two bytes a pixel, which Draw relies on when it treats the buffer as uint16_t.
  picture_ = QImage(kPicture, kPicture, QImage::Format_RGB555);
  picture_.fill(0);
  MinimapNoiseFill(kNoiseSeed);
  MinimapColoursDefault(true);
}

void CMiniMapDialogBar::Draw(int32_t viewX, int32_t viewY, int32_t viewWidth, int32_t viewHeight) {
  if (picture_.isNull()) Initialise();
  // The row pitch is passed in pixels, not bytes: 256 bytes a line gives 128.
  MinimapBarDraw(reinterpret_cast<uint16_t*>(picture_.bits()), static_cast<int32_t>(picture_.bytesPerLine() / 2), viewX,
                 viewY, viewWidth, viewHeight);
  // The pixmap is a copy, so whatever is painted into `picture_` shows only after this call.
  control_->setPixmap(QPixmap::fromImage(picture_));
}

void CMiniMapDialogBar::ScrollToPoint(QPoint atControl) {
  CLandwrightView* view = AfxGetLandwrightApp()->GetView();
  if (!view) return;
  int32_t mx = 0, my = 0;
  // The size given is the label's 134 with its frame, matching the coordinates; a false result
  // leaves the view where it is.
  if (!MinimapScrollTarget(atControl.x(), atControl.y(), kPicture + kFrame, view->BackBuffer().width(),
                           view->BackBuffer().height(), mx, my))
    return;
  view->ScrollTo(mx, my);
}

bool CMiniMapDialogBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched != widget()) return QDockWidget::eventFilter(watched, event);
  const auto at = [&](QMouseEvent* e) { return control_->mapFrom(widget(), e->position().toPoint()); };
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton) break;
      dragging_ = true;
      ScrollToPoint(at(e));
      return true;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      // A move scrolls only when the drag began with a press here. It asks buttons(), since
      // button() names no button in a move event.
      if ((e->buttons() & Qt::LeftButton) && dragging_) ScrollToPoint(at(e));
      return true;
    }
    case QEvent::MouseButtonRelease:
      // Releasing another button leaves a left drag running.
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) dragging_ = false;
      return true;
    default: break;
  }
  return QDockWidget::eventFilter(watched, event);
}
