#pragma once

// What the level HUD's event-ticket counters share: the bound layout node, the level's count
// shown in its "Text" child, and the ticket that flies from a matched tile to the counter.

#include "engine/Geometry.h"
#include "engine/Node.h"

#include <memory>
#include <string>

class NodeLevelTicketCounter : public engine::Node {
public:
    engine::Node* getCounterNode() const { return node_.lock().get(); }
    bool isShown() const;

protected:
    /// Adds the counter to parent, zeroes the level's count and shows it.
    void bindCounter(engine::Node* node, engine::Node* parent);
    void setShown(bool shown);
    /// Credits n at once (the fly is only a show) and flies one ticket from a world point.
    void addTickets(engine::Vec2 from, int n);
    void refreshCount();
    virtual int& levelCount() = 0;
    virtual const char* ticketFrame() const = 0;
    /// What the "Text" child shows for the level's count.
    virtual std::string countText(int count) const { return std::to_string(count); }

private:
    std::weak_ptr<engine::Node> node_;
};
