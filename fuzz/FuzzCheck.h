#pragma once
// The fuzz targets' assertion: a broken promise aborts, which the fuzzer reports with its input.

#include <cstdlib>

namespace fuzz {

inline void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace fuzz
