#include "platform/CpuFeatures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// The kernel's own reading of the processor: its "flags" line lists a feature
// only when the kernel also lets programs use it.
TEST(CpuFeaturesTest, AgreesWithTheFlagsLinuxReports) {
  // Under node on an x86 host the machine's file is readable, but the vector
  // kernels are not compiled: the other test below covers that case.
  if (!SAMPLORA_X86_SIMD) GTEST_SKIP() << "no vector kernels in this build";
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line) && line.rfind("flags", 0) != 0) {
  }
  if (line.empty()) GTEST_SKIP() << "no /proc/cpuinfo flags here";
  std::istringstream words(line.substr(line.find(':') + 1));
  std::string flags = " ", word;
  while (words >> word) flags += word + " ";
  const auto has = [&flags](const std::string& name) { return flags.find(" " + name + " ") != std::string::npos; };

  EXPECT_EQ(HasPopcnt(), has("popcnt"));
  EXPECT_EQ(HasSse41(), has("sse4_1"));
  EXPECT_EQ(HasAvx2(), has("avx2"));
  EXPECT_EQ(HasFma(), has("fma"));
  EXPECT_EQ(HasAvx512(), has("avx512f") && has("avx512bw") && has("avx512vl"));
}

#if !SAMPLORA_X86_SIMD
// No vector kernel is compiled here, so no answer may send a caller to one.
TEST(CpuFeaturesTest, OffX86NothingIsAvailable) {
  EXPECT_FALSE(HasPopcnt() || HasSse41() || HasAvx2() || HasFma() || HasAvx512());
}
#endif

}  // namespace
