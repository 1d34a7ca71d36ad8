// SPDX-License-Identifier: MIT
#pragma once
#include <cstdio>
#include <cstdlib>

// A property a harness checks. A broken one aborts, which libFuzzer reports as a crash and keeps
// the input that broke it.
#define FUZZ_CHECK(condition) \
  ((condition) ? void(0) : lintrel::fuzz::Fail(#condition, __FILE__, __LINE__))

namespace lintrel::fuzz {

[[noreturn]] inline void Fail(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
  std::abort();
}

}  // namespace lintrel::fuzz
