#include "engine/SpriteFrameCache.h"

#include "engine/Diagnostics.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addFrame(const SpriteFrame& frame) {
    frames_[frame.name] = frame;
}

const SpriteFrame* SpriteFrameCache::find(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        Diagnostics::reportMissing(name);
        return nullptr;
    }
    return &it->second;
}

bool SpriteFrameCache::has(const std::string& name) const {
    return frames_.count(name) != 0;
}

const SpriteFrame* SpriteFrameCache::image(const std::string& path) {
    auto it = images_.find(path);
    if (it != images_.end()) {
        return &it->second;
    }
    // A registered frame may stand for an image path too.
    if (auto frame = frames_.find(path); frame != frames_.end()) {
        return &frame->second;
    }
    Diagnostics::reportMissing(path);
    return nullptr;
}

void SpriteFrameCache::clear() {
    frames_.clear();
    images_.clear();
}

} // namespace engine
