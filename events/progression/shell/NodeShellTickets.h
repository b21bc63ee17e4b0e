#pragma once

// The shell floors' line in the level-win column: the ticket the won level brought, filling the
// bar from the previous count to the new one over two seconds.

#include "engine/Node.h"

#include <memory>

namespace engine {
class LoadingBar;
class Text;
class Timeline;
} // namespace engine

class NodeShellTickets : public engine::Layer {
public:
    static constexpr float kBarLength = 222.0f;

    static std::shared_ptr<NodeShellTickets> create();
    /// The level-win column's entry: credits the won level's ticket and gives the bar while the
    /// event runs with at most 9 tickets, else null.
    static std::shared_ptr<engine::Node> createForColumn(int stars, int place);

    float getProgress() const { return progress_; }
    engine::LoadingBar* getBar() const { return bar_; }
    engine::Text* getCountText() const { return count_; }
    engine::Node* getFullMark() const { return full_; }
    engine::Node* getMarker() const { return marker_; }

private:
    void init();
    void show(float fill);
    void update(float dt) override;

    std::shared_ptr<engine::Timeline> timeline_;
    engine::Text* count_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* full_ = nullptr;
    engine::Node* marker_ = nullptr;
    float progress_ = 0.0f;
};
