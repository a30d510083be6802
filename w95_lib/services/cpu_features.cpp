/*
 * Asks the compiler's built-in processor check on x86; other targets report true.
 */
#include "w95_lib/services/cpu_features.h"

bool CpuHasMmx() {
#if defined(__x86_64__) || defined(__i386__)
  // CPUID leaf 1, EDX bit 23.
  __builtin_cpu_init();
  return __builtin_cpu_supports("mmx");
#else
  return true;
#endif
}
