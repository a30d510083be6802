// Golden pictures of Qt widgets: the widget drawn offscreen as it would show,
// compared with a committed PNG (see golden.h for what a mismatch leaves).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class QWidget;

namespace testsupport {

// `widget` grabbed at its present size and compared with `folder`/`name`.png
// (a folder below the checkout).
::testing::AssertionResult MatchesWidgetGolden(QWidget& widget, const std::string& name, const std::string& folder);

}  // namespace testsupport
