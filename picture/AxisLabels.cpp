#include "picture/AxisLabels.h"

#include <QFont>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "picture/TCanvas.h"
#include "platform/TextConv.h"

namespace {

// Decimals past which a double's text says nothing more of a plotting range.
constexpr int MostDecimals = 15;

// How an axis writes its numbers, to a given number of decimals (the last
// digit written is the 10^-decimals one): in fixed notation, or, for values
// too large or too small for that to read, with an exponent.
class TNotation {
 public:
  explicit TNotation(const TAxisSpan& span) {
    const double magnitude = std::max(std::fabs(span.Lower), std::fabs(span.Upper));
    exponent_ = magnitude >= 1e9 || magnitude < 1e-5;
  }

  // The decimals of the labels of a step of 1, 2 or 5 times 10^exponent.
  int StepDecimals(int exponent) const { return exponent_ ? -exponent : std::clamp(-exponent, 0, MostDecimals); }

  // The most decimals worth writing of value.
  int MostFor(double value) const {
    if (!exponent_ || value == 0.0) return MostDecimals;
    return MostDecimals + 2 - static_cast<int>(std::floor(std::log10(std::fabs(value))));
  }

  // The value's text; a negative value that reads as zero reads as zero.
  std::string Number(double value, int decimals) const {
    std::string text;
    if (!exponent_) {
      text = FormatFixed(value, decimals);
    } else if (value == 0.0) {
      text = FormatGeneral(0.0, 1);
    } else {
      const int digits = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + decimals + 1;
      text = FormatGeneral(value, std::clamp(digits, 1, MostDecimals + 2));
    }
    return UnsignedZero(std::move(text));
  }

 private:
  bool exponent_ = false;
};

// From `decimals` up to two more: the fewest that put value's text within a
// twenty-fifth of `step` of it: a pixel or two from its tick.
int DecimalsFor(const TNotation& notation, double value, int decimals, double step) {
  const int most = notation.MostFor(value);
  for (int d = decimals; d < decimals + 2 && d < most; ++d) {
    const double scale = std::pow(10.0, d);
    if (std::fabs(std::round(value * scale) / scale - value) <= step / 25) return d;
  }
  return std::min(decimals + 2, most);
}

// The first and last multiple of step in the span; a multiple a rounding
// error away from an end counts as on it.
std::pair<double, double> Multiples(const TAxisSpan& span, double step) {
  constexpr double Slack = 1e-9;
  return {std::ceil(span.Lower / step - Slack), std::floor(span.Upper / step + Slack)};
}

// A round step and the labels' decimals; Step 0 where no step fits.
struct TRoundStep {
  double Step = 0.0;
  int Decimals = 0;
};

TRoundStep ChooseStep(const TCanvas& canvas, const TNotation& notation, const TAxisSpan& span, int room) {
  const double width = span.Upper - span.Lower;
  const double perUnit = (span.Right - span.Left) / width;
  const int first = static_cast<int>(std::floor(std::log10(width / 100)));
  for (int exponent = first; exponent <= first + 4; ++exponent) {
    for (const int mantissa : {1, 2, 5}) {
      const double step = mantissa * std::pow(10.0, exponent);
      const auto [from, to] = Multiples(span, step);
      // Ticks no closer than `room`, and multiples the doubles still tell apart.
      if (step * perUnit < room || std::max(std::fabs(from), std::fabs(to)) > 1e15) continue;
      const int decimals = notation.StepDecimals(exponent);
      int widest = 0;
      for (double i = from; i <= to; ++i)
        widest = std::max(widest, canvas.TextWidth(notation.Number(i * step, decimals)));
      if (step * perUnit >= widest + room) return {step, decimals};
    }
  }
  return {};
}

// The fewest decimals from `decimals` on that tell lower's text from upper's.
int DecimalsApart(const TNotation& notation, double lower, double upper, int decimals) {
  const int most = std::max(notation.MostFor(lower), notation.MostFor(upper));
  while (decimals < most && notation.Number(lower, decimals) == notation.Number(upper, decimals)) ++decimals;
  return decimals;
}

}  // namespace

int AxisColumn(const TAxisSpan& span, double v) {
  return static_cast<int>(
      std::round(span.Left + (v - span.Lower) / (span.Upper - span.Lower) * (span.Right - span.Left)));
}

std::vector<TAxisLabel> AxisLabels(TCanvas& canvas, const TAxisSpan& span, const THistogramAxis& axis,
                                   bool endsWhenFew) {
  std::vector<TAxisLabel> labels;
  if (!(span.Lower < span.Upper) || !std::isfinite(span.Upper - span.Lower) || span.Right <= span.Left) return labels;
  const int room = 2 * canvas.TextWidth("0");
  const TNotation notation(span);
  const auto number = [&](double value, int decimals) { return notation.Number(value, decimals); };
  // Round values a little further apart than any two labels must be.
  const TRoundStep round = ChooseStep(canvas, notation, span, 2 * room);
  // Without a round step, the decimals of a tenth of the span.
  const int decimals =
      round.Step > 0.0
          ? round.Decimals
          : notation.StepDecimals(static_cast<int>(std::floor(std::log10((span.Upper - span.Lower) / 10))));
  const double step = round.Step > 0.0 ? round.Step : (span.Upper - span.Lower) / 10;

  const auto widthOf = [&](const std::string& text, bool bold) {
    if (!bold) return canvas.TextWidth(text);
    const QFont font = canvas.Font;
    canvas.Font.setBold(true);
    const int width = canvas.TextWidth(text);
    canvas.Font = font;
    return width;
  };
  // Places a label at column (centred, or flush with the span's end there),
  // moved inward by at most maxShift, unless it would come too near one
  // already placed or repeat its text or column.
  const auto place = [&](double value, int column, bool centred, const std::string& text, int maxShift,
                         bool bold = false) {
    const int width = widthOf(text, bold);
    const int wanted = centred ? column - width / 2 : column < span.Right ? column : column - width;
    const int left = std::max(span.TextLeft, std::min(wanted, span.TextRight - width));
    if (std::abs(left - wanted) > maxShift) return;
    for (const TAxisLabel& other : labels) {
      if (other.Text == text || other.Column == column ||
          (left < other.TextLeft + other.Width + room && other.TextLeft < left + width + room))
        return;
    }
    labels.push_back({value, column, left, width, text, bold});
  };
  const auto placeCentred = [&](double value, const std::string& text, int maxShift, bool bold = false) {
    place(value, AxisColumn(span, value), true, text, maxShift, bold);
  };
  constexpr int Anywhere = std::numeric_limits<int>::max() / 2;

  const auto inside = [&](double v) { return v > span.Lower && v < span.Upper; };
  for (const double end : {axis.Lower, axis.Upper})
    if (inside(end)) placeCentred(end, number(end, DecimalsFor(notation, end, decimals, step)), Anywhere);
  if (axis.Centre >= span.Lower && axis.Centre <= span.Upper)
    placeCentred(axis.Centre, number(axis.Centre, DecimalsFor(notation, axis.Centre, decimals, step)), Anywhere,
                 true);
  if (round.Step > 0.0) {
    const auto [from, to] = Multiples(span, round.Step);
    for (double i = from; i <= to; ++i) {
      const std::string text = number(i * round.Step, decimals);
      placeCentred(i * round.Step, text, canvas.TextWidth(text) / 4);
    }
  }
  if (endsWhenFew && labels.size() < 2) {
    // Flush with the span's ends, they read them closer than a step.
    const double near = std::min(step, (span.Upper - span.Lower) / 10);
    const int apart = DecimalsApart(notation, span.Lower, span.Upper,
                                    std::max(DecimalsFor(notation, span.Lower, decimals, near),
                                             DecimalsFor(notation, span.Upper, decimals, near)));
    const std::string lower = number(span.Lower, apart), upper = number(span.Upper, apart);
    place(span.Lower, span.Left, false, lower, Anywhere);
    place(span.Upper, span.Right, false, upper, Anywhere);
  }
  std::sort(labels.begin(), labels.end(), [](const TAxisLabel& a, const TAxisLabel& b) { return a.Column < b.Column; });
  return labels;
}
