// Layout files and their timelines on arbitrary bytes: a file that does not load is reported as
// malformed; a loaded tree has finite places, sizes and scales; its timeline plays a range, a
// named animation and a frame on the tree within the file's frames.

#include "engine/Diagnostics.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/Timeline.h"

#include "fuzz/FuzzCheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

using fuzz::check;

namespace {

const std::string& folder() {
    static const std::string& path = []() -> const std::string& {
        const std::string& scratch = fuzz::scratchFolder("fuzz_layout");
        engine::boot({scratch, ":memory:"});
        return scratch;
    }();
    return path;
}

bool finite(float v) {
    return std::isfinite(v);
}

void checkTree(const engine::Node& node, int depth) {
    check(depth < 1000);
    const engine::Vec2 p = node.getPosition();
    const engine::Size s = node.getContentSize();
    check(finite(p.x) && finite(p.y) && finite(s.width) && finite(s.height));
    check(finite(node.getScaleX()) && finite(node.getRotation()));
    for (const auto& child : node.getChildren()) {
        checkTree(*child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = folder();
    // A fresh name and search paths per input, so nothing read before is reused.
    static unsigned long serial = 0;
    const std::string name = "fuzz_" + std::to_string(++serial) + ".csb";
    engine::FileUtils::clearSearchPaths();
    engine::FileUtils::setResourceRoot(root);
    check(engine::FileUtils::writeString(root + "/" + name,
                                         std::string(reinterpret_cast<const char*>(data), size)));
    engine::Diagnostics::clear();
    const auto tree = engine::loadLayout(name);
    check(tree != nullptr || engine::Diagnostics::has("malformed", name));
    const auto timeline = engine::loadTimeline(name);
    check(timeline != nullptr || engine::Diagnostics::has("malformed", name));
    if (tree) {
        checkTree(*tree, 0);
    }
    if (tree && timeline) {
        const int frames = timeline->getDuration();
        check(frames >= 0);
        timeline->startWithTarget(tree.get());
        timeline->gotoFrameAndPlay(0, true);
        for (int i = 0; i < 4; ++i) {
            timeline->step(0.5f);
            check(timeline->getCurrentFrame() >= 0 && timeline->getCurrentFrame() <= frames);
        }
        for (const auto& animation : timeline->getAnimations()) {
            timeline->play(animation.name, false);
            timeline->step(1.0f / 60.0f);
        }
        timeline->gotoFrameAndPause(frames);
        checkTree(*tree, 0);
        timeline->stop();
    }
    std::error_code ec;
    std::filesystem::remove(root + "/" + name, ec);
    return 0;
}
