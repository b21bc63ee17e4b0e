#pragma once

// Shared visual pieces: two self-removing effect nodes driven by values stored in their layout,
// and the countdown badge of the timed events' popups.

#include "engine/Node.h"

#include <memory>
#include <string>

namespace engine {
class Text;
class Timeline;
} // namespace engine

/// The parameters an effect layout carries as "key*value*..." on its sprites' holder.
struct EffectParams {
    float start = 30.0f; ///< start scale, percent
    float end = 0.0f;    ///< end scale, percent
    float time = 1.0f;   ///< frames at 60 per second
    float distance = 50.0f;
};

/// Reads "start", "end", "time" and "distance"; a text of fewer than 3 characters or two items
/// leaves every default, and unknown keys or unreadable values are skipped.
EffectParams parseEffectParams(const std::string& text);

/// Sprites that burst outward from the layout's origin, spinning, shrinking and fading.
class NodeBurstEffect : public engine::Node {
public:
    static std::shared_ptr<NodeBurstEffect> create();
    bool init() { return true; }
    void loadLayout(const std::string& layoutPath, engine::Node* parent);
};

/// Sprites that spin, shrink and fade where they stand, with the layout's own timeline.
class NodeSpinFadeEffect : public engine::Node {
public:
    static constexpr int kTimelineLastFrame = 60;
    static std::shared_ptr<NodeSpinFadeEffect> create();
    bool init() { return true; }
    void loadLayout(const std::string& layoutPath, engine::Node* parent);
};

class NodeOfferCountdown : public engine::Node {
public:
    static std::shared_ptr<NodeOfferCountdown> create();
    bool init() { return true; }
    void bindNode(engine::Node* layoutRoot, engine::Node* holder, const std::string& timelinePath);
    void refreshView(int secondsLeft);

private:
    std::weak_ptr<engine::Node> text_;
    std::shared_ptr<engine::Timeline> timeline_;
};
