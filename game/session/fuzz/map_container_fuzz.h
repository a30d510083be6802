// The container fuzzer's bound on its inputs, which its seeds stay below.
#pragma once

#include <cstddef>

// Inputs above this are not loaded; run the fuzzer with -max_len=131072. The
// game's form of a map packs to about 25 KB, and the seeds that store blocks
// as they are store only the smaller ones. Each input is copied by the
// fuzzer, written to a file and loaded: at this size libFuzzer's copy comes
// from the sanitizer's recycled memory rather than fresh pages every time.
inline constexpr size_t kMapFuzzMaxInput = 131072;
