// Sanitizer defaults shared by every fuzz target (ASAN_OPTIONS in the environment still wins).
//
// AddressSanitizer keeps freed blocks in a quarantine, 256 MB by default, to catch late uses of
// them. A fuzz run frees a few kilobytes, so thousands of runs a second fill that quarantine
// within seconds and the fuzzer then sits at a quarter of a gigabyte or more. 32 MB still holds
// the blocks of the last thousands of runs, far more than a use after free within one run needs.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "quarantine_size_mb=32";
}
