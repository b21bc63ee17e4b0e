#pragma once

#include "engine/Actions.h"
#include "engine/Node.h"

#include <memory>

namespace engine {

enum class ProgressTimerType { Radial, Bar };

/// A sprite shown in part: a radial sweep or a bar filled to a percentage (0..100).
class ProgressTimer : public Node, public PercentageTarget {
public:
    /// A radial timer over a sprite; its content size is the sprite's.
    static std::shared_ptr<ProgressTimer> create(std::shared_ptr<Sprite> sprite);
    ProgressTimer();

    void setSprite(std::shared_ptr<Sprite> sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(ProgressTimerType type) { type_ = type; }
    ProgressTimerType getType() const { return type_; }
    /// Sets the shown part, clamped to 0..100.
    void setPercentage(float percent) override;
    float getPercentage() const override { return percent_; }
    /// Sweeps counter-clockwise instead of clockwise.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    /// Where the sweep or bar starts, in the sprite's unit square (recorded).
    void setMidpoint(Vec2 p) { midpoint_ = p; }
    Vec2 getMidpoint() const { return midpoint_; }
    /// How a bar grows along x and y (recorded).
    void setBarChangeRate(Vec2 rate) { barChangeRate_ = rate; }
    Vec2 getBarChangeRate() const { return barChangeRate_; }

private:
    std::shared_ptr<Sprite> sprite_;
    ProgressTimerType type_ = ProgressTimerType::Radial;
    float percent_ = 0.0f;
    bool reverse_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
};

} // namespace engine
