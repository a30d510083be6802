// The editor started over a text archive of the given editor texts, so the
// scenario windows find their captions, formats and names; message boxes
// recorded. Lines are `number = "text"`, UTF-8 here and CP949 in the
// archive.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

#include "landwright/editor/app/landwright_app.h"
#include "platform/appkit/prompts.h"
#include "testsupport/temp_game_dir.h"

namespace scenario_test {

class BoxRecorder : public plat::appkit::PromptHandler {
 public:
  void Message(QWidget*, const QString& text, const plat::appkit::MessageStyle& style) override {
    boxes.push_back((style.caption + "|" + text).toStdString());
  }
  QString OpenFileName(QWidget*, const QString&, const QString&) override { return openName; }
  QString SaveFileName(QWidget*, const QString&, const QString&) override { return saveName; }
  std::vector<std::string> boxes;
  QString openName, saveName;
};

class ScenarioFixture : public ::testing::Test {
 protected:
  ScenarioFixture();
  ~ScenarioFixture() override;
  // Starts the editor; the texts are added to those every test needs.
  void Start(const std::string& texts9 = {}, const std::string& texts10 = {});
  CLandwrightApp& App() { return *app_; }
  // Runs `answer` on the modal window of type W once it is open (from
  // inside the modal loop that `run` starts).
  template <class W, class Answer>
  static void WhenOpen(Answer answer) {
    QTimer::singleShot(0, [answer] {
      auto* w = dynamic_cast<W*>(QApplication::activeModalWidget());
      ASSERT_NE(w, nullptr) << "no " << typeid(W).name() << " open";
      answer(*w);
    });
  }
  // The widget as a picture compared with its golden PNG.
  ::testing::AssertionResult Golden(QWidget& widget, const char* name);

  testsupport::TempGameDir dir_;
  BoxRecorder boxes_;
  plat::appkit::ScopedPrompts prompts_{boxes_};
  std::unique_ptr<CLandwrightApp> app_;
};

}  // namespace scenario_test
