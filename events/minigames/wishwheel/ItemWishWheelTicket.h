#pragma once

// The level HUD's counter of the wish wheel tickets collected in the level.

#include "board/NodeLevelTicketCounter.h"

class ItemWishWheelTicket : public NodeLevelTicketCounter {
public:
    /// Tickets collected in the running level; reset when a level starts.
    static int count;

    static std::shared_ptr<ItemWishWheelTicket> create();
    /// Zeroes the level's count; shown only while the event runs.
    void bindNode(engine::Node* node, engine::Node* parent);
    /// Shown only while the event runs.
    void updateVisible();
    void flyTickets(engine::Vec2 from, int n);

protected:
    int& levelCount() override { return count; }
    const char* ticketFrame() const override;
    std::string timelineFile() const override;
    std::string flyIconFile() const override;
};
