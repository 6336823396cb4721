#include "prob/TZiggurat.h"

#include "prob/TDraws.h"

namespace {

// Marsaglia and Tsang's constants for 128 layers: where the tail starts and
// each layer's area.
constexpr TExtended TailStart = 3.442619855899L;
constexpr TExtended LayerArea = 9.91256303526217e-3L;

TExtended HalfDensity(TExtended x) { return FExp(-0.5L * x * x); }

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
  return t;
}

}  // namespace

const TZigguratTables& ZigguratTables() {
  static const TZigguratTables tables = BuildTables();
  return tables;
}

bool ZigguratEdge(uint32_t& state, const TZigguratTables& t, int layer, TExtended x, TExtended& z) {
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
  if (!(height < HalfDensity(x))) return false;
  z = x;
  return true;
}
