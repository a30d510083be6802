// Processor tests that start-up makes before the engine starts.
#pragma once

// True when the processor offers MMX. Every processor this system runs on
// does: on x86 the CPUID feature flag is read; elsewhere the answer is true.
bool CpuHasMmx();
