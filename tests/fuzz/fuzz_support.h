// What the fuzz targets share: a check that stops the run with a message,
// a private scratch directory per process and a file written into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace wv::fuzz {

// A broken invariant is a crash the fuzzer keeps, like a sanitizer report.
[[noreturn]] inline void broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  std::abort();
}

#define FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : ::wv::fuzz::broken(#condition, __FILE__, __LINE__))

// A fresh directory under the temporary directory, made on first use and
// removed with everything in it when the process ends.
const std::string& scratch_directory();
// Write the bytes to path, replacing the file.
void write_file(const std::string& path, const std::uint8_t* data,
                std::size_t size);
// The names in the scratch directory, sorted.
std::string scratch_listing();

}  // namespace wv::fuzz
