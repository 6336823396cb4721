#pragma once

// What this processor and its operating system can run, for choosing a vector
// path at run time. Detected once, on the first call of any of these, then
// answered from memory; thread-safe. Off x86 every answer is false.

// 1 where the x86 vector kernels are compiled (x86-64 and 32-bit x86), 0
// elsewhere: there only the portable paths exist, and nothing asks for more
// because every answer below is false.
#if defined(__x86_64__) || defined(__i386__)
#define SAMPLORA_X86_SIMD 1
#else
#define SAMPLORA_X86_SIMD 0
#endif

// The instruction sets a kernel can be built on. Every path gives bit-identical
// results; they differ only in speed. Plain is the scalar reference, Portable
// the compilers' generic vectors, on any processor.
enum class TSimdPath { Plain, Portable, Sse, Avx2, Avx512 };

// True when POPCNT is available.
bool HasPopcnt();

// True when SSE4.1 is available.
bool HasSse41();

// True when AVX2 is available (the operating system saves the 256-bit registers).
bool HasAvx2();

// True when FMA (the three-operand fused multiply-add) is available.
bool HasFma();

// True when AVX-512 F, BW and VL are all available (the operating system
// saves the 512-bit registers).
bool HasAvx512();
