// The minimap tool window: the whole map as a 128 x 128 picture with the
// units and the view's rectangle, redrawn each time the view paints, and a
// press or drag on it scrolls the view there. It floats and never docks.
#pragma once

#include <QDockWidget>
#include <QImage>

class QLabel;

class CMiniMapDialogBar : public QDockWidget {
  Q_OBJECT

 public:
  static constexpr int kPicture = 128;
  explicit CMiniMapDialogBar(QWidget* parent = nullptr);

  // The picture's buffer and colours, once, when the view first shows the map.
  void Initialise();
  // Steps 1-4: the terrain picture, units, the copy, the view's rectangle
  // at (viewX, viewY) for a view of viewWidth x viewHeight, then shown.
  void Draw(int32_t viewX, int32_t viewY, int32_t viewWidth, int32_t viewHeight);
  const QImage& Picture() const { return picture_; }
  QWidget* PictureControl() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ScrollToPoint(QPoint atControl);
  QLabel* control_;  // static 1004
  QImage picture_;
  bool dragging_ = false;
};
