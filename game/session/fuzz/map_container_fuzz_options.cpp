// The address sanitizer's settings for the container fuzzer (those given in
// ASAN_OPTIONS still win). Every input loads a world of megabytes in blocks
// of up to 1.6 MB; the default quarantine of 256 MB keeps dozens of inputs'
// freed blocks away from reuse, so each load takes fresh pages from the
// system. 32 MB still holds every block freed by the last few inputs, which
// is where a use after free of one input is caught.
// Built into the libFuzzer target only.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }
