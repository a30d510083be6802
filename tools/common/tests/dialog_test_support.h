// What the tests of the table tools' dialogs share: prompts answered by the
// test, and the dialogs against their golden pictures.
#pragma once

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/appkit/prompts.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"

namespace tabletest {

// Answers the file dialogs with `file` (empty: Cancel) and records the boxes.
class AnsweringPrompts : public plat::appkit::PromptHandler {
 public:
  void Message(QWidget*, const QString& text, const plat::appkit::MessageStyle& style) override {
    messages << text;
    errors.push_back(style.error);
  }
  QString OpenFileName(QWidget*, const QString& filter, const QString& suffix) override {
    filters << filter + " / " + suffix;
    return file;
  }
  QString SaveFileName(QWidget*, const QString& filter, const QString& suffix) override {
    filters << filter + " / " + suffix;
    return file;
  }
  QString file;
  QStringList messages, filters;
  std::vector<bool> errors;
};

// Drawn offscreen in the pinned font without smoothing, so that the pictures
// hold wherever the font package is installed.
inline ::testing::AssertionResult DialogMatchesGolden(QWidget& dialog, const char* folder, const char* name) {
  QFont font(QStringLiteral("NanumGothic"));
  font.setPixelSize(12);
  font.setStyleStrategy(QFont::NoAntialias);
  if (QFontInfo(font).family() != QStringLiteral("NanumGothic")) {
    return ::testing::AssertionFailure() << "the font NanumGothic is not installed (fonts-nanum)";
  }
  dialog.setFont(font);
  dialog.adjustSize();
  const QImage shot = dialog.grab().toImage().convertToFormat(QImage::Format_RGB888);
  testsupport::RgbImage image{shot.width(), shot.height(), {}};
  for (int y = 0; y < shot.height(); ++y) {
    const uint8_t* row = shot.constScanLine(y);
    image.rgb.insert(image.rgb.end(), row, row + shot.width() * 3);
  }
  return testsupport::MatchesGoldenPng(name, image, testsupport::SourcePath(folder) / (std::string(name) + ".png"));
}

}  // namespace tabletest
