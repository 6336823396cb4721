#include "prob/TZiggurat.h"

#include <cmath>
#include <limits>

#include "platform/BitCast.h"
#include "prob/TDraws.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Marsaglia and Tsang's constants for 128 layers: where the tail starts and
// each layer's area.
constexpr TExtended TailStart = 3.442619855899L;
constexpr TExtended LayerArea = 9.91256303526217e-3L;

TExtended HalfDensity(TExtended x) { return FExp(-0.5L * x * x); }

// Why QuickHalfDensity's error bound holds
//
// The edge test is H < E with E = rnd64(e^y64), y64 = rnd64(-x^2/2) (the
// extended steps of HalfDensity), for a double x. QuickHalfDensity computes
// D ~ e^y from yd = rnd53(-x^2/2) (-x/2 is exact); for |yd| <= 64, relative
// to E:
//  - the argument: |yd - y64| <= (2^-53 + 2^-64) |y| < 2^-46.99, so e^yd is
//    within 2^-46.98 of e^y64, and E within 2^-64 of it (ExactExp rounds
//    correctly);
//  - the reduction: k = round(yd 64 / ln 2), |k| < 2^13, so k StepHi (21
//    bits) is exact; r = yd - k ln2/64, |r| <= 0.0055, is computed within
//    2^-56.8 (two roundings below 2^-61, k StepLo's below 2^-71, and the
//    error of StepHi + StepLo, under 2^-70 per step);
//  - e^r by its Taylor series to r^5: the truncation is below 0.0055^6 / 720
//    < 2^-54.5, and Horner's ten roundings in double (fused or not), each of at
//    most 2^-53 of a number below 1.006 against e^r >= 0.994, below 2^-49.6;
//  - 2^(j/64) is the exact exp rounded to double (2^-53 + 2^-64), the two
//    products round once each (2^-53), the scale by 2^n is exact (D > e^-65 is
//    far from subnormals).
// So |D - E| < 2^-46.6 E < QuickExpError E. EdgeMargin is 64 times that:
// with the products D (1 -+ EdgeMargin) rounded either way, a height below the
// lower one lies below E and one above the upper one above E; between them
// (about one height in 10^9) the exact exp decides.
constexpr double EdgeMargin = 0x1p-40;
constexpr int QuickExpSteps = 64;
// ln 2 / 64 to 21 bits; StepLo in the tables holds the rest.
constexpr double StepHi = 0x1.62e43p-7;

TZigguratTables BuildTables() {
  TZigguratTables t{};
  t.X[0] = LayerArea / HalfDensity(TailStart);
  t.X[1] = TailStart;
  for (int i = 1; i < ZigguratLayers - 1; ++i)
    t.X[i + 1] = FSqrt(-2.0L * FLn(LayerArea / t.X[i] + HalfDensity(t.X[i])));
  t.X[ZigguratLayers] = 0.0L;
  for (int i = 0; i <= ZigguratLayers; ++i) {
    t.F[i] = HalfDensity(t.X[i]);
    t.XDouble[i] = static_cast<double>(t.X[i]);
  }
  const TExtended stepExt = 0.693147180559945309417232121458176568_ext / 64.0_ext;
  for (int j = 0; j < QuickExpSteps; ++j)
    t.ExpStep[j] = static_cast<double>(FExp(static_cast<TExtended>(j) * stepExt));
  t.StepLo = static_cast<double>(stepExt - StepHi);
  return t;
}

}  // namespace

const TZigguratTables& ZigguratTables() {
  static const TZigguratTables tables = BuildTables();
  return tables;
}

double QuickHalfDensity(const TZigguratTables& t, double x) {
  const double y = -0.5 * x * x;
  if (!(y >= -64.0)) return NaN;
  const double k = std::floor(y * (QuickExpSteps / 0.6931471805599453) + 0.5);
  const double r = (y - k * StepHi) - k * t.StepLo;
  const double p =
      1.0 + r * (1.0 + r * (1.0 / 2 + r * (1.0 / 6 + r * (1.0 / 24 + r * (1.0 / 120)))));
  const int steps = static_cast<int>(k);
  const int whole = steps >> 6;  // floor(k / 64): k = 64 whole + j
  const double scale = BitCast<double>(static_cast<uint64_t>(1023 + whole) << 52);
  return p * t.ExpStep[steps & (QuickExpSteps - 1)] * scale;
}

bool BelowHalfDensity(const TZigguratTables& t, TExtended height, double x) {
  const double quick = QuickHalfDensity(t, x);
  if (quick == quick) {
    if (height < quick * (1.0 - EdgeMargin)) return true;
    if (height > quick * (1.0 + EdgeMargin)) return false;
  }
  return height < HalfDensity(x);
}

bool ZigguratEdge(uint32_t& state, const TZigguratTables& t, int layer, double x, TExtended& z) {
  if (layer == 0) {
    TExtended tail, y;
    do {
      tail = -FLn(DrawPositiveU(state)) / TailStart;
      y = -FLn(DrawPositiveU(state));
    } while (y + y < tail * tail);
    z = TailStart + tail;
    return true;
  }
  const TExtended height = t.F[layer] + DrawU(state) * (t.F[layer + 1] - t.F[layer]);
  if (!BelowHalfDensity(t, height, x)) return false;
  z = x;
  return true;
}
