#include "picture/TCanvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr TColor Untouched = 0x80C0FF, Black = 0x000000, Red = 0xFF0000;

class TCanvasTest : public testing::Test {
 protected:
  // The canvas is built on the image's address, so image_ must stay declared before canvas_. The
  // fill adds the alpha byte that TColor values lack.
  TCanvasTest() : image_(40, 30, QImage::Format_RGB32), canvas_(&image_) { image_.fill(0xFF000000u | Untouched); }

  // Drops the alpha byte, so that the result compares equal to a plain 0xRRGGBB colour.
  TColor At(int x, int y) const { return image_.pixel(x, y) & 0xFFFFFFu; }

  QImage image_;
  TCanvas canvas_;
};

TEST_F(TCanvasTest, FillRectLeavesOutRightAndBottomEdges) {
  canvas_.Brush.Color = Red;
  // Columns 2 to 5 and rows 3 to 7 are painted: right 6 and bottom 8 are the first ones left out.
  canvas_.FillRect({2, 3, 6, 8});
  EXPECT_EQ(At(2, 3), Red);
  EXPECT_EQ(At(5, 7), Red);
  EXPECT_EQ(At(6, 7), Untouched);
  EXPECT_EQ(At(5, 8), Untouched);
  EXPECT_EQ(At(1, 3), Untouched);
}

TEST_F(TCanvasTest, RectangleOutlinesWithPenFillsWithBrushAndNormalisesCorners) {
  canvas_.Brush.Color = Red;
  canvas_.Rectangle(10, 12, 4, 5);  // corners swapped: columns 4..9, rows 5..11
  for (int x = 4; x <= 9; ++x) {
    EXPECT_EQ(At(x, 5), Black) << x;
    EXPECT_EQ(At(x, 11), Black) << x;
  }
  for (int y = 5; y <= 11; ++y) {
    EXPECT_EQ(At(4, y), Black) << y;
    EXPECT_EQ(At(9, y), Black) << y;
  }
  EXPECT_EQ(At(5, 6), Red);
  EXPECT_EQ(At(8, 10), Red);
  EXPECT_EQ(At(10, 8), Untouched);
  EXPECT_EQ(At(7, 12), Untouched);
  // A rectangle one row high is all outline.
  canvas_.Rectangle(20, 20, 25, 21);
  EXPECT_EQ(At(22, 20), Black);
  EXPECT_EQ(At(22, 21), Untouched);
}

TEST_F(TCanvasTest, LineToLeavesOutItsEndPoint) {
  canvas_.MoveTo(3, 2);
  canvas_.LineTo(8, 2);
  EXPECT_EQ(At(3, 2), Black);
  EXPECT_EQ(At(7, 2), Black);
  EXPECT_EQ(At(8, 2), Untouched);
  canvas_.LineTo(8, 9);  // continues from the end point, which it now paints
  EXPECT_EQ(At(8, 2), Black);
  EXPECT_EQ(At(8, 8), Black);
  EXPECT_EQ(At(8, 9), Untouched);
}

TEST_F(TCanvasTest, TextOutFillsItsBoxWithTheBrushAndClipsAtTheImage) {
  canvas_.Brush.Color = 0xFFFFFF;
  const int w = canvas_.TextWidth("0.00"), h = canvas_.TextHeight();
  // With a zero width or height the loops below would check no pixel at all.
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  canvas_.TextOut(2, 1, "0.00");
  int dark = 0;
  for (int y = 1; y < 1 + h; ++y) {
    for (int x = 2; x < 2 + w; ++x) {
      const TColor c = At(x, y);
      EXPECT_NE(c, Untouched) << x << "," << y;
      if (qGray(c) < 128) ++dark;  // the text is antialiased: dark, not always black
    }
  }
  EXPECT_GT(dark, 0);
  // The box covers columns 2 to 1 + w, so 2 + w is the first column to its right and 1 the last to
  // its left.
  EXPECT_EQ(At(2 + w, 1), Untouched);
  EXPECT_EQ(At(1, 1), Untouched);
  canvas_.TextOut(35, 25, "1234567");  // partly outside: clipped, no crash
}

// The picture's text next to the window's: with unantialiased glyphs hinted
// for another grid, "SD" ran together and "Within" read "With in".
TEST(TCanvasTextTest, TextIsMeasuredAndDrawnAsAWidgetDrawsItAtEveryRatio) {
  const char* const texts[] = {"SD of sample means", "\u03c3/\u221am = 0.183", "Within \u00b11 SE", "distribution"};
  for (const double ratio : {1.0, 2.0}) {
    for (const std::string text : texts) {
      SCOPED_TRACE(text + " at ratio " + std::to_string(ratio));
      const auto white = [ratio] {
        QImage image(int(200 * ratio), int(24 * ratio), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        return image;
      };
      QImage image = white();
      TCanvas canvas(&image);
      // A Clear brush leaves the background alone, as drawText does below, so only the glyphs are
      // compared.
      canvas.Brush.Style = TBrushStyle::Clear;
      const QString qtext = QString::fromStdString(text);
      EXPECT_EQ(canvas.TextWidth(text), QFontMetrics(canvas.Font).horizontalAdvance(qtext));
      EXPECT_EQ(canvas.TextHeight(), QFontMetrics(canvas.Font).height());
      canvas.TextOut(3, 2, text);

      // What a label does in its paint event.
      QImage widget = white();
      QPainter painter(&widget);
      painter.setFont(canvas.Font);
      painter.setPen(Qt::black);
      painter.drawText(QRect(3, 2, 190, 20), Qt::AlignLeft | Qt::AlignTop, qtext);
      painter.end();
      // Compares whole images, so the position, hinting and antialiasing of the glyphs must all
      // agree.
      EXPECT_TRUE(image == widget);
    }
  }
}

// Widths are remembered per font: each change of the font, and going back
// to one measured before, must give what the new font measures, never the
// width or height of a font that shares its pixel size.
TEST(TCanvasTextTest, EveryChangeOfTheFontIsMeasuredAndDrawnInTheNewFont) {
  QImage image(240, 40, QImage::Format_RGB32);
  TCanvas canvas(&image);
  canvas.Brush.Style = TBrushStyle::Clear;
  const QFont start = canvas.Font;
  const std::vector<std::pair<std::string, std::function<void(QFont&)>>> changes = {
      {"start", [](QFont&) {}},
      {"larger", [](QFont& f) { f.setPixelSize(23); }},
      {"bold at that size", [](QFont& f) { f.setBold(true); }},
      {"italic too", [](QFont& f) { f.setItalic(true); }},
      {"letter spacing", [](QFont& f) { f.setLetterSpacing(QFont::AbsoluteSpacing, 2.0); }},
      {"another family", [](QFont& f) { f.setFamilies({QStringLiteral("DejaVu Serif")}); }},
      {"the start font again", [&](QFont& f) { f = start; }},
      {"larger again", [](QFont& f) { f.setPixelSize(23); }},
  };
  const char* const texts[] = {"SD of sample means", "0.183", "Mean 12.500", ""};
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change(canvas.Font);
    const QFontMetrics metrics(QFont(canvas.Font));
    for (const std::string text : texts) {
      EXPECT_EQ(canvas.TextWidth(text), metrics.horizontalAdvance(QString::fromStdString(text))) << text;
    }
    EXPECT_EQ(canvas.TextHeight(), metrics.height());
    // Written where a canvas that knows only this font writes it.
    image.fill(Qt::white);
    canvas.TextOut(3, 2, texts[0]);
    QImage fresh(image.size(), QImage::Format_RGB32);
    fresh.fill(Qt::white);
    TCanvas first(&fresh);
    first.Brush.Style = TBrushStyle::Clear;
    first.Font = canvas.Font;
    first.TextOut(3, 2, texts[0]);
    EXPECT_TRUE(image == fresh);
  }
}

TEST_F(TCanvasTest, WrapTextBreaksAfterClausesThenAtSpaces) {
  // The widths in the table are measured with the canvas's own font, so the expected breaks do not
  // depend on which font is installed. A line exactly as wide as the limit still fits.
  const std::string a = "Uniform (a,b), a = 0, b = 1;", b = "m = 10;", c = "seed 12345678";
  const std::string text = a + " " + b + " " + c;
  const struct {
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {canvas_.TextWidth(text), {text}},
      {canvas_.TextWidth(a + " " + b), {a + " " + b, c}},
      // a is too wide for a line: word by word, and the next clause follows on.
      {canvas_.TextWidth("Uniform (a,b), a = 0,"), {"Uniform (a,b), a = 0,", "b = 1; m = 10;", c}},
      // Every word wider than the line: one line each.
      {1, {"Uniform", "(a,b),", "a", "=", "0,", "b", "=", "1;", "m", "=", "10;", "seed", "12345678"}},
  };
  for (const auto& row : cases) EXPECT_EQ(canvas_.WrapText(text, row.width), row.lines) << row.width;
  // Empty text gives one empty line, not an empty list.
  EXPECT_EQ(canvas_.WrapText("", 50), std::vector<std::string>{""});
}

TEST_F(TCanvasTest, RefreshCallsTheViewer) {
  int refreshes = 0;
  canvas_.Refresh();
  // The callback refers to a local variable, so canvas_ must not be refreshed after this test's
  // body ends.
  canvas_.OnRefresh = [&] { ++refreshes; };
  canvas_.Refresh();
  EXPECT_EQ(refreshes, 1);
}

TEST_F(TCanvasTest, StateSaverRestoresBrushPenFontAndFontColorEvenOnException) {
  // Each value differs from the one set inside the try block, so that a member left unrestored
  // shows up.
  canvas_.Brush = {Red, TBrushStyle::Clear};
  canvas_.Pen = {Untouched, 3};
  canvas_.Font.setPixelSize(17);
  canvas_.FontColor = Red;
  const QFont font = canvas_.Font;
  try {
    const TCanvasStateSaver saver(canvas_);
    canvas_.Brush = {Black, TBrushStyle::Solid};
    canvas_.Pen = {Black, 1};
    canvas_.Font.setPixelSize(5);
    canvas_.FontColor = Untouched;
    // Leaving the block by an exception destroys the saver during unwinding, so the restoring has
    // to happen in its destructor.
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(canvas_.Brush, (TBrush{Red, TBrushStyle::Clear}));
  EXPECT_EQ(canvas_.Pen.Color, Untouched);
  EXPECT_EQ(canvas_.Pen.Width, 3);
  EXPECT_EQ(canvas_.Font, font);
  EXPECT_EQ(canvas_.FontColor, Red);
}

}  // namespace
