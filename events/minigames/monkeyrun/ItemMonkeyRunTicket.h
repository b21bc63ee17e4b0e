#pragma once

// The level HUD's counter of the monkey run tickets collected in the level.

#include "board/NodeLevelTicketCounter.h"

class ItemMonkeyRunTicket : public NodeLevelTicketCounter {
public:
    /// Tickets collected in the running level; reset when a level starts.
    static int count;

    static std::shared_ptr<ItemMonkeyRunTicket> create();
    /// Zeroes the level's count; shown only while the event runs.
    void bindNode(engine::Node* node, engine::Node* parent);

protected:
    int& levelCount() override { return count; }
    const char* ticketFrame() const override;
    std::string timelineFile() const override;
};
