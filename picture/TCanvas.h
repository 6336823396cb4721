#pragma once

#include <QFont>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "picture/TColor.h"
#include "platform/TRect.h"

class QImage;
class QPainter;

enum class TBrushStyle { Solid, Clear };

// The fill of rectangles and of text backgrounds.
struct TBrush {
  TColor Color = 0xFFFFFF;
  TBrushStyle Style = TBrushStyle::Solid;

  friend bool operator==(const TBrush&, const TBrush&) = default;
};

// The outline of rectangles and lines.
struct TPen {
  TColor Color = 0x000000;
  int Width = 1;  // in device pixels, >= 1: the same for every line at any ratio
};

// A point in logical pixels, between pixels where it has a fraction.
struct TPointF {
  double X = 0.0;
  double Y = 0.0;
};

// How a curve's ends and corners are drawn.
enum class TCurveCap { Flat, Square, Round };
enum class TCurveJoin { Bevel, Miter, Round };

// The stroke of a curve (Curve): its colour, its width in logical pixels
// (any fraction), its ends and corners, whether its edges are antialiased,
// and, when Dashes is not empty, dash and gap lengths in line widths.
struct TCurvePen {
  TColor Color = 0x000000;
  double Width = 1.0;
  TCurveCap Cap = TCurveCap::Square;
  TCurveJoin Join = TCurveJoin::Bevel;
  bool Antialiased = false;
  std::vector<double> Dashes;
};

// A drawing surface over an image, with pixel-exact fills and lines (no
// antialiasing): FillRect and Rectangle leave out the right and bottom edges,
// LineTo leaves out its end point, rectangles given with swapped corners are
// normalised. Drawing outside the image is clipped. Text is antialiased,
// measured and spaced as a widget's text in the same font.
// Coordinates are logical pixels. An image with a device pixel ratio r holds
// r x r device pixels per logical one: logical x maps to device column
// round(x * r), a line over logical pixel x covers Pen.Width device pixels
// from there, and text is laid out in logical pixels and rendered at device
// resolution. At ratio 1 logical and device pixels are the same.
class TCanvas {
 public:
  // The pixel size of Font at start: the picture's text at 100 %.
  static constexpr int FontPixels = 11;

  // Draws into *image (Format_RGB32), which must outlive the canvas; it may be
  // re-allocated (resized, another ratio) between calls, keeping that format.
  explicit TCanvas(QImage* image);

  // Fills columns Left .. Right-1, rows Top .. Bottom-1 with the brush (if solid).
  void FillRect(const TRect& rect);

  // Sets the pen position.
  void MoveTo(int x, int y);

  // Draws a line with the pen from the pen position up to, not including,
  // (x, y), then moves the pen position there.
  void LineTo(int x, int y);

  // Outlines columns x1 .. x2-1, rows y1 .. y2-1 with the pen and fills the
  // inside with the brush (if solid).
  void Rectangle(int x1, int y1, int x2, int y2);

  // Strokes the lines from each point to the next with `pen`, only inside
  // `clip` (right and bottom edges excluded); one point draws nothing. Unlike
  // LineTo it leaves the pen and its position alone.
  void Curve(const std::vector<TPointF>& points, const TCurvePen& pen, const TRect& clip);
  // One straight stroke from `from` to `to`, as Curve draws it.
  void Stroke(TPointF from, TPointF to, const TCurvePen& pen, const TRect& clip);

  // Writes text with its top-left corner at (x, y) in FontColor, on a background
  // filled with the brush (if solid) over TextWidth x TextHeight pixels.
  void TextOut(int x, int y, const std::string& text);

  // The width, in logical pixels, that TextOut gives `text`: what
  // QFontMetrics(Font) says, at every ratio. A text measured before in the
  // same font is not measured again.
  int TextWidth(const std::string& text) const;
  // The height, in logical pixels, of a line TextOut writes in Font: the same
  // for every text.
  int TextHeight() const;

  // `text` in lines no wider than `width` pixels, broken after "; " where
  // that is enough, else at spaces; a word wider than `width` gets a line of
  // its own. Empty text gives one empty line.
  std::vector<std::string> WrapText(const std::string& text, int width) const;

  // Tells whoever shows the image that it changed (calls OnRefresh if set).
  void Refresh();

  QImage* Image() const { return image_; }

  // The image's device pixels per logical pixel (its devicePixelRatio, > 0).
  double Ratio() const;
  // The image's size in logical pixels.
  int Width() const;
  int Height() const;
  // The device column or row where logical coordinate v starts.
  int Device(double v) const;
  // A line width in whole device pixels, at least 1, for `logical` pixels.
  int DeviceWidth(double logical) const;

  TBrush Brush;
  TPen Pen;
  QFont Font;  // sized in logical pixels (setPixelSize)
  TColor FontColor = 0x000000;
  std::function<void()> OnRefresh;

 private:
  // Device pixels left .. right-1, top .. bottom-1.
  void FillPixels(int left, int top, int right, int bottom, TColor color);
  // A painter on the image that draws only inside clip, with pen's stroke.
  void StartCurve(QPainter& painter, const TCurvePen& pen, const TRect& clip) const;
  // The device pixels of a line over logical pixel (x, y).
  void LinePixel(int x, int y, TColor color);

  // What one font measured: its line height, its ascent and the widths of its texts.
  struct TFontMeasures {
    QFont Font;
    int Height = 0;
    double Ascent = 0.0;
    std::unordered_map<std::string, int> Widths;
  };
  // The measures of Font, made when it is new.
  TFontMeasures& Measures() const;

  QImage* image_;
  // Of the fonts used lately: the statistics' layout tries a text at many
  // sizes and in several forms, and a repaint writes mostly the same words.
  mutable std::vector<TFontMeasures> measures_;
  mutable size_t lastMeasures_ = 0;
  int penX_ = 0;
  int penY_ = 0;
};

// Saves a canvas's Brush, Pen, Font and FontColor and puts them back when it
// goes out of scope, however the drawing in between ends. The canvas must
// outlive the saver.
class TCanvasStateSaver {
 public:
  explicit TCanvasStateSaver(TCanvas& canvas)
      : canvas_(canvas), brush_(canvas.Brush), pen_(canvas.Pen), font_(canvas.Font), fontColor_(canvas.FontColor) {}
  ~TCanvasStateSaver() {
    canvas_.Brush = brush_;
    canvas_.Pen = pen_;
    canvas_.Font = font_;
    canvas_.FontColor = fontColor_;
  }
  TCanvasStateSaver(const TCanvasStateSaver&) = delete;
  TCanvasStateSaver& operator=(const TCanvasStateSaver&) = delete;

 private:
  TCanvas& canvas_;
  TBrush brush_;
  TPen pen_;
  QFont font_;
  TColor fontColor_;
};
