// landwright's map view: the map drawn one map pixel per screen pixel from a
// 5-5-5 back buffer, scrolled by its bars, the arrow keys and hand drags, and
// edited with the mouse by work type.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>

#include <cstdint>

#include "landwright/editor/app/view_geometry.h"

class CLandwrightView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit CLandwrightView(QWidget* parent = nullptr);
  ~CLandwrightView() override;

  // The first initial update: the view's texts, and drawing begins.
  void OnInitialUpdate();
  // A new or loaded map: scroll ranges, the scroll position, the unit count.
  void MapReplaced(int32_t viewX, int32_t viewY);

  void ScrollTo(int32_t x, int32_t y);
  void UpdateScrollBars();
  void ShowUnitCount();
  void ClearMapLabels() { labels_.Clear(); }
  void AddMapLabel(const char* text, int32_t x, int32_t y) { labels_.Add(text, x, y); }
  const MapLabelList& MapLabels() const { return labels_; }

  // The picture as the last paint composed it (the back buffer).
  const QImage& BackBuffer() const { return buffer_; }
  // Composes the picture into the back buffer without showing it.
  void Compose();
  // Prints by the paint step: the picture one map pixel per device pixel,
  // the labels over it.
  void PrintTo(QPaintDevice& device);

  bool HandMode() const { return hand_; }
  void SetHandMode(bool on);
  int32_t LocationMode() const { return locationMode_; }
  void SetLocationMode(int32_t mode) { locationMode_ = mode; }
  int32_t CurrentLocation() const { return currentLocation_; }
  void SetCurrentLocation(int32_t slot) { currentLocation_ = slot; }

  // Command 32884.
  void OnEditDelete();

 signals:
  // The hand mode turned on or off, by whoever turned it.
  void HandModeChanged(bool on);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void OnLButtonDown(int32_t x, int32_t y, bool buttonHeld);
  void OnMouseMove(int32_t x, int32_t y, bool buttonHeld, bool shift);
  void OnLButtonUp(int32_t x, int32_t y, bool shift);
  void OnRButtonUp(int32_t x, int32_t y);
  void RenameLocationAt(int32_t x, int32_t y);
  void ApplyTerrainBrush();
  void DrawBrushCursor();
  void DrawOverlay();
  void DrawLocationLayer(QImage& picture);
  void DrawStartMarkers();
  void DrawStartMarker(int32_t player, int32_t x, int32_t y);
  void DrawMapLabels(QPainter& painter);
  void PaintPicture(QPainter& painter);
  void Redraw();
  void MarkModified();
  const char* ViewText(int32_t item) const;

  QImage buffer_;
  MapLabelList labels_;
  bool active_ = false;
  bool hand_ = false;
  bool initialised_ = false;
  int32_t dragX_ = 0, dragY_ = 0;
  int32_t mouseX_ = 0, mouseY_ = 0;
  // The pointer is over the map: only then do the brush outline and the
  // piece at the pointer show.
  bool pointerInside_ = false;
  int32_t locationMode_ = 0;
  int32_t currentLocation_ = 0;
  int32_t dragCellX_ = 0, dragCellY_ = 0;
  int32_t lastBrushX_ = 0, lastBrushY_ = 0, lastHillX_ = 0, lastHillY_ = 0;
  bool scrolling_ = false;
};
