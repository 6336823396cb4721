// Play's clock keeps its speed when each step and its picture take longer
// than an interval: the samples fallen due come together, in fewer pictures.
#include <QAction>
#include <QActionGroup>
#include <QEventLoop>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/Player.h"

namespace {

struct TPlayerFixture {
  QPushButton button;
  QAction entry{nullptr};
  QAction speed{nullptr};
  TPlayer player{&button, &entry, {&speed}, nullptr};
  int64_t now = 0;  // the test's clock, in milliseconds

  explicit TPlayerFixture(int perSecond) {
    speed.setCheckable(true);
    speed.setChecked(true);
    speed.setData(perSecond);
    player.SetClock([this] { return now; });
  }
};

// Each Tick's step and picture take `paintMs` on the test's clock, longer
// than the interval of 10 ms at 100 samples a second: every Tick asks for the
// samples due since the start, so a second of playing shows about 100, in
// fewer pictures. (Waiting an interval after each picture showed 25 at 30 ms.)
TEST(PlayerTest, SlowPicturesMakeFewerPicturesNotASlowerPlay) {
  const struct {
    int paintMs;
    int pictures;
    int samples;  // those due at the last picture's start
  } cases[] = {{30, 34, 99}, {120, 9, 96}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paintMs);
    TPlayerFixture f(100);
    int samples = 0, pictures = 0;
    QEventLoop loop;
    QObject::connect(&f.player, &TPlayer::Tick, [&](int due) {
      samples += due;
      ++pictures;
      f.now += c.paintMs;
      if (f.now >= 1000)
        loop.quit();
      else
        f.player.Next();
    });
    f.player.Next();
    EXPECT_TRUE(f.player.Playing());
    loop.exec();
    EXPECT_EQ(pictures, c.pictures);
    EXPECT_EQ(samples, c.samples);
    f.player.Stop();
    EXPECT_FALSE(f.player.Playing());
    EXPECT_EQ(f.button.text(), QStringLiteral("&Play"));
  }
}

// A short hold-up is made up at the next Tick; one longer than MaxCatchUpMs
// (a dialog) is not: Play goes on from the sample shown at its speed.
TEST(PlayerTest, OnlyAShortHoldUpIsMadeUp) {
  const struct {
    int holdMs;
    int due;  // at the Tick after it
  } cases[] = {{200, 19}, {5000, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holdMs);
    TPlayerFixture f(100);
    std::vector<int> due;
    QEventLoop loop;
    QObject::connect(&f.player, &TPlayer::Tick, [&](int samples) {
      due.push_back(samples);
      f.now += due.size() == 2 ? c.holdMs : 10;
      if (due.size() == 4)
        loop.quit();
      else
        f.player.Next();
    });
    f.player.Next();
    EXPECT_EQ(f.button.text(), QStringLiteral("&Pause"));
    loop.exec();
    EXPECT_EQ(due, (std::vector<int>{1, 1, c.due, 1}));
  }
}

}  // namespace
