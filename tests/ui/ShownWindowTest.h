/*
 * Puts a main form on screen for window tests and diverts message boxes into a list, so that none
 * waits for a click.
 */
#pragma once

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/ui/MainFormParts.h"
#include "ui/MainF.h"
#include "ui/widgets/MessageBox.h"

// A shown, active main window whose message boxes are captured in `messages`.
class TShownWindowTest : public testing::Test {
 protected:
  using Message = std::pair<std::string, std::string>;  // text, caption

  void SetUp() override {
    previous_ = SetMessageHandler([this](const std::string& text, const std::string& caption) {
      messages.emplace_back(text, caption);
    });
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  // The handler captures this fixture; left in place, it would write to a list already destroyed.
  void TearDown() override { SetMessageHandler(previous_); }

  TMainForm form;
  const TMainFormParts parts{form};
  std::vector<Message> messages;

 private:
  TMessageHandler previous_;
};
