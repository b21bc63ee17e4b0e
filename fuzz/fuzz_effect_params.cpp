// The effect layouts' "key*value" parameters on arbitrary text: every value is finite (a scale
// or a frame count of NaN would spread through the actions), and written back reads the same.

#include "foundation/EffectNodes.h"

#include "fuzz/FuzzCheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

using fuzz::check;

namespace {

bool same(const EffectParams& a, const EffectParams& b) {
    return a.start == b.start && a.end == b.end && a.time == b.time && a.distance == b.distance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const EffectParams p = parseEffectParams(text);
    check(std::isfinite(p.start) && std::isfinite(p.end) && std::isfinite(p.time) &&
          std::isfinite(p.distance));
    char written[160];
    std::snprintf(written, sizeof written, "start*%.9g*end*%.9g*time*%.9g*distance*%.9g",
                  static_cast<double>(p.start), static_cast<double>(p.end),
                  static_cast<double>(p.time), static_cast<double>(p.distance));
    check(same(parseEffectParams(written), p));
    return 0;
}
