#pragma once

// The level HUD's counter of the treasure express tickets collected in the level.

#include "board/NodeLevelTicketCounter.h"

class NodeExpressTicketCounter : public NodeLevelTicketCounter {
public:
    /// Tickets collected in the running level; reset when a level starts.
    static int count;

    static std::shared_ptr<NodeExpressTicketCounter> create();
    /// Zeroes the level's count.
    void bindNode(engine::Node* node, engine::Node* parent);
    /// Shown only while the event runs.
    void refreshVisibility();
    void flyTickets(engine::Vec2 from, int n);

protected:
    int& levelCount() override { return count; }
    const char* ticketFrame() const override;
};
