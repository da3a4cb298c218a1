// Where the tests find the programs built beside them, and how those were built. Found when the
// tests run, so that a test file compiles the same in every build folder and for every build.
#pragma once

#include <filesystem>

// The folder the running test program was built into; lumora-batch and the artwork generator are
// built into it too.
inline std::filesystem::path BuildFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// Whether AddressSanitizer runs in this process: its shadow memory then counts in every memory
// figure and limit.
extern "C" void __asan_init() __attribute__((weak));
inline bool UnderAddressSanitizer() { return &__asan_init != nullptr; }
