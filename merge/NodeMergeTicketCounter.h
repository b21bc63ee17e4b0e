#pragma once

// The level HUD's counter of the merge tickets collected in the level.

#include "board/NodeLevelTicketCounter.h"

class NodeMergeTicketCounter : public NodeLevelTicketCounter {
public:
    /// Tickets collected in the running level; reset when a level starts.
    static int count;

    static std::shared_ptr<NodeMergeTicketCounter> create();
    /// Zeroes the level's count.
    void bindNode(engine::Node* node, engine::Node* parent);
    /// Shown only while the event runs.
    void refreshSeasonVisibility();
    void flyTickets(engine::Vec2 from, int n);

protected:
    int& levelCount() override { return count; }
    const char* ticketFrame() const override;
};
