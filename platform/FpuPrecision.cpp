/*
 * Reads and rewrites the precision field of the calling thread's x87 control word; off x86 there
 * is nothing to set.
 */
#include "platform/FpuPrecision.h"

#include <cstdint>

namespace {

#if defined(__x86_64__) || defined(__i386__)
constexpr uint16_t kPrecisionMask = 0x0300;  // bits 8-9 of the control word
constexpr uint16_t kPrecision64 = 0x0300;

uint16_t ControlWord() {
  uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}
#endif

}  // namespace

void SetExtendedPrecision() {
#if defined(__x86_64__) || defined(__i386__)
  // Only bits 8 and 9 change: 0x027F becomes 0x037F.
  const uint16_t cw = static_cast<uint16_t>((ControlWord() & ~kPrecisionMask) | kPrecision64);
  __asm__ volatile("fldcw %0" : : "m"(cw));
#endif
}

bool HasExtendedPrecision() {
#if defined(__x86_64__) || defined(__i386__)
  return (ControlWord() & kPrecisionMask) == kPrecision64;
#else
  return true;
#endif
}
