/*
 * Checks that a thread whose x87 starts at 53 bits draws the same normal samples as the main
 * thread once SetExtendedPrecision has run in it. The worker narrows its own control word, records
 * both probes before and after the switch, then samples. The recorded values are compared after
 * the join.
 */
#include "platform/FpuPrecision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "prob/TProbDistDef.h"

namespace {

#if defined(__x86_64__) || defined(__i386__)

// What a thread created by the Windows API starts with: 53-bit significands.
void SetDoublePrecision() {
  uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  // Bits 8 and 9 hold the precision, and binary 10 there means 53 bits.
  cw = static_cast<uint16_t>((cw & ~0x0300) | 0x0200);
  __asm__ volatile("fldcw %0" : : "m"(cw));
}

// True when 1 + 2^-60 is kept apart from 1, as only 64-bit significands can.
bool AddsAt64Bits() {
  // volatile keeps the sum from being folded at compile time, so it shows the thread's precision.
  volatile long double tiny = 0x1p-60L;
  const long double sum = 1.0L + tiny;
  return sum != 1.0L;
}

double NormalSum(uint32_t seed) {
  TProbDist dist;
  dist.SetDistType(dtNormal);
  dist.Params[SlotMu] = 0.3;
  dist.Params[SlotSigmaSq] = 1.7;
  uint32_t state = seed;
  double row[1000];
  dist.SampleRowFrom(state, row, 1000);
  double sum = 0;
  for (double x : row) sum += x;
  return sum;
}

TEST(FpuPrecisionTest, ThreadAtDoublePrecisionSamplesLikeMainThreadAfterSetting) {
  ASSERT_TRUE(HasExtendedPrecision());
  const double expected = NormalSum(99);
  bool wasExtended = true, wasAt64 = true, isExtended = false;
  double got = 0;
  std::thread worker([&] {
    SetDoublePrecision();
    wasExtended = HasExtendedPrecision();
    wasAt64 = AddsAt64Bits();
    SetExtendedPrecision();
    isExtended = HasExtendedPrecision() && AddsAt64Bits();
    got = NormalSum(99);
  });
  worker.join();
  EXPECT_FALSE(wasExtended);
  EXPECT_FALSE(wasAt64);
  EXPECT_TRUE(isExtended);
  EXPECT_EQ(got, expected);
}

#endif

}  // namespace
