#pragma once

// The level HUD's counter of the merge tickets collected in the level. A matched tile's tickets
// count at once; the flying ticket only shows them and redraws the counter when it lands.

#include "board/NodeLevelTicketCounter.h"

#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

class NodeMergeTicketCounter : public NodeLevelTicketCounter {
public:
    /// Tickets collected in the running level; reset when a level's HUD binds its counter.
    static int count;

    static std::shared_ptr<NodeMergeTicketCounter> create();
    /// Shown only while a season runs; zeroes the level's count.
    void bindNode(engine::Node* node, engine::Node* holder);
    /// "x" and the count.
    void refreshView();
    /// Shown exactly while a season runs.
    void refreshSeasonVisibility();
    /// Counts n tickets at once and flies one ticket and a trail from a world point.
    void flyTickets(engine::Vec2 from, int n);

    std::shared_ptr<engine::Timeline> timeline;
    engine::Text* countText = nullptr;
    engine::Node* effectParent = nullptr;

protected:
    int& levelCount() override { return count; }
    const char* ticketFrame() const override;
};
