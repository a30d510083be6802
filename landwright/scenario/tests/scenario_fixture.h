// The editor started over a text archive of the given editor texts, so the
// scenario windows find their captions, formats and names; message boxes
// recorded. Lines are `number = "text"`, UTF-8 here and CP949 in the
// archive.
#pragma once

#include <gtest/gtest.h>

#include <memory>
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
  std::vector<std::string> boxes;
};

class ScenarioFixture : public ::testing::Test {
 protected:
  ScenarioFixture();
  ~ScenarioFixture() override;
  // Starts the editor; the texts are added to those every test needs.
  void Start(const std::string& texts9 = {}, const std::string& texts10 = {});
  CLandwrightApp& App() { return *app_; }

  testsupport::TempGameDir dir_;
  BoxRecorder boxes_;
  plat::appkit::ScopedPrompts prompts_{boxes_};
  std::unique_ptr<CLandwrightApp> app_;
};

}  // namespace scenario_test
