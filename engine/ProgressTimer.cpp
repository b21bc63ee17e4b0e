/*
 * Takes its content size from a sprite, held as a member and not added as a child, and keeps the
 * percentage in range.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>

namespace engine {

std::shared_ptr<ProgressTimer> ProgressTimer::create(std::shared_ptr<Sprite> sprite) {
    auto timer = std::make_shared<ProgressTimer>();
    timer->setSprite(std::move(sprite));
    return timer;
}

ProgressTimer::ProgressTimer() {
    setAnchorPoint({0.5f, 0.5f});
}

void ProgressTimer::setSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    // Passing null drops the sprite but leaves the last content size.
    if (sprite_) {
        setContentSize(sprite_->getContentSize());
    }
}

void ProgressTimer::setPercentage(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

} // namespace engine
