/*
 * Checks the error rules of the F functions: invalid operations, division by zero and overflow
 * throw EArithError with the matching kind, while underflow and inexact results pass without one.
 * It also pins down how FRound and FTrunc convert to int64_t, up to the ends of that range.
 */
#include "platform/FloatMath.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using TKind = EArithError::TKind;

// The operation is stored as a callable so that it runs, and throws, inside the try block of the
// loop.
struct TFailCase {
  const char* name;
  std::function<void()> op;
  TKind kind;
};

TEST(FloatMathTest, FailingOperationsRaiseTheirKind) {
  const TFailCase cases[] = {
      {"0/0", [] { FDiv(0.0L, 0.0L); }, TKind::InvalidOp},
      {"1/0", [] { FDiv(1.0L, 0.0L); }, TKind::ZeroDivide},
      {"-1/0", [] { FDiv(-1.0L, -0.0L); }, TKind::ZeroDivide},
      {"ln 0", [] { FLn(0.0L); }, TKind::ZeroDivide},
      {"ln -1", [] { FLn(-1.0L); }, TKind::InvalidOp},
      {"sqrt -1", [] { FSqrt(-1.0L); }, TKind::InvalidOp},
      {"exp 20000", [] { FExp(20000.0L); }, TKind::Overflow},
      {"store 1e400", [] { FStore(1e400L); }, TKind::Overflow},
      {"store -1e400", [] { FStore(-1e400L); }, TKind::Overflow},
      {"trunc 1e19", [] { FTrunc(1e19L); }, TKind::InvalidOp},
      {"trunc -1e19", [] { FTrunc(-1e19L); }, TKind::InvalidOp},
      {"round 2^63", [] { FRound(9223372036854775808.0L); }, TKind::InvalidOp},
  };
  for (const auto& c : cases) {
    try {
      c.op();
      // Records the failure without stopping, so the remaining cases still run.
      ADD_FAILURE() << c.name << " did not throw";
    } catch (const EArithError& e) {
      EXPECT_EQ(e.Kind(), c.kind) << c.name;
      EXPECT_STRNE(e.what(), "") << c.name;
    }
  }
}

TEST(FloatMathTest, UnderflowAndInexactPassSilently) {
  EXPECT_EQ(FStore(1e-400L), 0.0);
  // The quotient, 1e-310, is subnormal as a double, so it must survive the store as a nonzero
  // value.
  EXPECT_GT(FStore(FDiv(1e-300L, 1e10L)), 0.0);
  EXPECT_EQ(FStore(FDiv(1.0L, 3.0L)), 1.0 / 3.0);
  EXPECT_EQ(FStore(FExp(-20000.0L)), 0.0);
}

TEST(FloatMathTest, RoundGoesHalfToEvenAndTruncCutsTowardZero) {
  const struct {
    TExtended x;
    int64_t round;
    int64_t trunc;
  } cases[] = {
      {0.5L, 0, 0},   {1.5L, 2, 1},   {2.5L, 2, 2},    {12.5L, 12, 12}, {37.5L, 38, 37},
      {-0.5L, 0, 0},  {-1.5L, -2, -1}, {-2.7L, -3, -2}, {2.9L, 3, 2},    {1e18L, 1000000000000000000, 1000000000000000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FRound(c.x), c.round) << static_cast<double>(c.x);
    EXPECT_EQ(FTrunc(c.x), c.trunc) << static_cast<double>(c.x);
  }
  // -2^63 fits int64_t exactly, whereas +2^63 is one past the maximum and raises InvalidOp in the
  // table of failures.
  EXPECT_EQ(FTrunc(-9223372036854775808.0L), INT64_MIN);
}

}  // namespace
