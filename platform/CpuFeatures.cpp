#include "platform/CpuFeatures.h"

namespace {

struct TCpuFeatures {
  bool Popcnt = false;
  bool Sse41 = false;
  bool Avx2 = false;
  bool Fma = false;
  bool Avx512 = false;
};

const TCpuFeatures& Detected() {
  static const TCpuFeatures features = [] {
    TCpuFeatures f;
#if SAMPLORA_X86_SIMD
    // The compiler's own reading of CPUID, which also checks that the
    // operating system saves the wide registers (XGETBV).
    __builtin_cpu_init();
    f.Popcnt = __builtin_cpu_supports("popcnt");
    f.Sse41 = __builtin_cpu_supports("sse4.1");
    f.Avx2 = __builtin_cpu_supports("avx2");
    f.Fma = __builtin_cpu_supports("fma");
    f.Avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl");
#endif
    return f;
  }();
  return features;
}

}  // namespace

bool HasPopcnt() { return Detected().Popcnt; }
bool HasSse41() { return Detected().Sse41; }
bool HasAvx2() { return Detected().Avx2; }
bool HasFma() { return Detected().Fma; }
bool HasAvx512() { return Detected().Avx512; }
