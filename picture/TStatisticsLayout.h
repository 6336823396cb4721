#pragma once

#include <string>
#include <vector>

#include "picture/TStatisticsText.h"
#include "platform/TRect.h"

class TCanvas;

// The statistics set in a band of the picture: where each piece of text goes,
// at which font size, and in which of three forms, from the widest to the
// narrowest: a table (label, the means' value, theory's value side by side),
// wrapped (theory's value on a line of its own, under the means'), or
// without theory's column.
class TStatisticsLayout {
 public:
  enum class TForm { Table, Wrapped, NoTheory };

  // One piece of text: its line and its offset from the left.
  struct TPiece {
    int Line = 0;
    int X = 0;
    std::string Text;
  };

  // Pixels left free around the text in its band.
  static constexpr int Margin = 3;
  // Pixels between the columns at the 100 % font.
  static constexpr int ColumnGap = 10;

  // The text size at zoom `scale`: the 100 % size times the zoom, never less.
  static int ZoomedPixels(double scale);

  // The layout of `rows` in `band` at zoom `scale`: the table at the zoomed
  // font, or the largest that fits the band down to the 100 % font; with no
  // table fitting at that size either, the rows wrap, then theory's column
  // goes, before any text would get smaller than at 100 %. When no form fits
  // whole, the first that fits the width, else the narrowest. Measures with
  // the canvas's font, which it leaves set to the chosen size.
  static TStatisticsLayout Choose(TCanvas& canvas, const std::vector<TStatLine>& rows, double scale,
                                  const TRect& band);

  // As Choose(canvas, rows, scale, band) where that sets every row in
  // `band` at the zoomed font (or in the table form at 100 %). Otherwise
  // the lines that `band` cannot hold continue in `overflow`, in the same
  // columns, at the largest font from the zoomed one down to 100 % at which
  // the table, else the wrapped form, else the form without theory's column,
  // fits the two bands; only when none does, Choose(canvas, rows, scale, band).
  static TStatisticsLayout Choose(TCanvas& canvas, const std::vector<TStatLine>& rows, double scale,
                                  const TRect& band, const TRect& overflow);

  // Rows from one line to the next in `band`: a little spread where it has room.
  int LineStep(const TRect& band) const;
  // The lines whose text lies wholly in `band`.
  int ShownLines(const TRect& band) const;
  // The lines shown in `band` and, where they continue there, in `overflow`.
  int ShownLines(const TRect& band, const TRect& overflow) const;
  // Where line `line` goes: its top, in `band` or, from SplitAt on, in `overflow`.
  int LineTop(int line, const TRect& band, const TRect& overflow) const;

  TForm Form = TForm::Table;
  int Pixels = 0;      // font size
  int Width = 0;       // of the widest line
  int LineCount = 0;
  int LineHeight = 0;
  int SplitAt = -1;    // the first line set in the overflow band; -1: all in the first band
  std::vector<TPiece> Pieces;
};
