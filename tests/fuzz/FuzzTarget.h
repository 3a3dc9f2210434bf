// What every fuzz target here provides and may use. A target defines
// LLVMFuzzerTestOneInput (and, where it needs a set-up, LLVMFuzzerInitialize);
// the same source is linked with libFuzzer for fuzzing, and with
// CorpusMain.cpp for the ordinary test that feeds it the seed corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fuzz {

// Exit status of a target that cannot run here; CTest counts it as skipped.
inline constexpr int kSkipStatus = 77;

// A property of the code under test does not hold for this input: prints
// what and the input, then aborts, so that libFuzzer keeps the input as a
// crash and the corpus test fails.
[[noreturn]] void Fail(std::string_view what, const std::uint8_t* data, std::size_t size);

// The target cannot run in this environment: prints why and exits with
// kSkipStatus.
[[noreturn]] void Skip(std::string_view why);

}  // namespace fuzz

#define FUZZ_CHECK(condition, what)                         \
    do {                                                    \
        if (!(condition)) ::fuzz::Fail((what), data, size); \
    } while (0)
