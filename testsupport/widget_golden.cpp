/*
 * Grabs a Qt widget as a 24-bit picture and compares it with a PNG below the checkout.
 */
#include "testsupport/widget_golden.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"

namespace testsupport {

::testing::AssertionResult MatchesWidgetGolden(QWidget& widget, const std::string& name, const std::string& folder) {
  QApplication::processEvents();
  const QImage shot = widget.grab().toImage().convertToFormat(QImage::Format_RGB888);
  RgbImage image{shot.width(), shot.height(), {}};
  // QImage pads its scan lines to multiples of four bytes, so rows are copied singly: 37 pixels
  // use 111 of 112 bytes.
  for (int y = 0; y < shot.height(); ++y) {
    const uchar* row = shot.constScanLine(y);
    image.rgb.insert(image.rgb.end(), row, row + shot.width() * 3);
  }
  return MatchesGoldenPng(name, image, SourcePath(folder) / (name + ".png"));
}

}  // namespace testsupport
