#pragma once

#include <QFont>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/TColor.h"
#include "platform/TRect.h"

class QImage;

enum class TBrushStyle { Solid, Clear };

// The fill of rectangles and of text backgrounds.
struct TBrush {
  TColor Color = 0xFFFFFF;
  TBrushStyle Style = TBrushStyle::Solid;

  friend bool operator==(const TBrush&, const TBrush&) = default;
};

// The outline of rectangles and lines; always one pixel wide.
struct TPen {
  TColor Color = 0x000000;
};

// A drawing surface over an image, with pixel-exact rules and no antialiasing:
// FillRect and Rectangle leave out the right and bottom edges, LineTo leaves
// out its end point, rectangles given with swapped corners are normalised.
// Drawing outside the image is clipped.
class TCanvas {
 public:
  // Draws into *image (Format_RGB32), which must outlive the canvas; it may be
  // re-allocated (resized) between calls, keeping that format.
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

  // Writes text with its top-left corner at (x, y) in black, on a background
  // filled with the brush (if solid) over TextWidth x TextHeight pixels.
  void TextOut(int x, int y, const std::string& text);

  // The width and height, in pixels, that TextOut gives `text`.
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;

  // Tells whoever shows the image that it changed (calls OnRefresh if set).
  void Refresh();

  QImage* Image() const { return image_; }

  TBrush Brush;
  TPen Pen;
  QFont Font;
  std::function<void()> OnRefresh;

 private:
  void FillPixels(int left, int top, int right, int bottom, TColor color);
  void SetPixel(int x, int y, TColor color);

  QImage* image_;
  int penX_ = 0;
  int penY_ = 0;
};
