/*
 * Sends key and mouse events straight to a TTrackBar and checks which positions its Change signal
 * reports. A lambda stores value() at each Change in `seen`, so the tests see both how often the
 * signal came and what the slider held at that moment.
 */
#include "ui/widgets/TTrackBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// A slider set up like the iteration slider: 1 .. 500, steps of 1.
class TTrackBarTest : public testing::Test {
 protected:
  // setRange lifts the value from 0 to 1 before the connection is made, so `seen` starts empty.
  void SetUp() override {
    bar.setRange(1, 500);
    bar.setSingleStep(1);
    bar.setPageStep(1);
    bar.setGeometry(0, 0, 233, 25);
    QObject::connect(&bar, &TTrackBar::Change, [this] { seen.push_back(bar.value()); });
  }

  void Key(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&bar, &press);
  }

  TTrackBar bar;
  std::vector<int> seen;  // value() at each Change
};

// From 1, Right gives 2, End 500, the second End 500 again and Home 1.
TEST_F(TTrackBarTest, KeysReportTheNewPositionAndRepeatsAtTheEnds) {
  Key(Qt::Key_Right);
  Key(Qt::Key_End);
  Key(Qt::Key_End);  // already at the maximum: still a notification
  Key(Qt::Key_Home);
  EXPECT_EQ(seen, (std::vector<int>{2, 500, 500, 1}));
}

TEST_F(TTrackBarTest, SettingTheValueFromCodeIsSilent) {
  bar.setValue(250);
  bar.setValue(1);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(bar.value(), 1);
}

TEST_F(TTrackBarTest, ClickOnTheChannelAndEndOfDragReport) {
  bar.show();
  // Three pixels inside the right edge: x = 230 of 233.
  const QPointF farRight(bar.width() - 3, bar.height() / 2);
  QMouseEvent press(QEvent::MouseButtonPress, farRight, bar.mapToGlobal(farRight), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&bar, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, farRight, bar.mapToGlobal(farRight), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&bar, &release);
  ASSERT_FALSE(seen.empty());
  EXPECT_GT(bar.value(), 1);
  EXPECT_EQ(seen.front(), bar.value()) << "value() must already hold the clicked position";

  // The end of a drag repeats the position it ends on.
  seen.clear();
  // Emitted by hand, so the value does not move and only the notification is tested.
  emit bar.sliderReleased();
  EXPECT_EQ(seen, std::vector<int>{bar.value()});
}

}  // namespace
