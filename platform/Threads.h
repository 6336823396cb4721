#pragma once

// Whether this build can start threads. A page built for WebAssembly without
// shared memory cannot: there, long work runs in slices on the event loop's
// thread, and rows are drawn on one thread only (the same values either way).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool HasThreads = false;
#else
inline constexpr bool HasThreads = true;
#endif
