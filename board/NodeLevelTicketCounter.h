#pragma once

// What the level HUD's event-ticket counters share: the bound layout node with its timeline, the
// level's count shown as "x" and the count in its "Text" child, and the ticket that flies from a
// matched tile into the counter.

#include "engine/Geometry.h"
#include "engine/Node.h"

#include <memory>
#include <string>

namespace engine {
class Timeline;
}

class NodeLevelTicketCounter : public engine::Node {
public:
    engine::Node* getCounterNode() const { return node_.lock().get(); }
    bool isShown() const;
    /// Shows "x" and the level's count.
    void refreshView();

protected:
    static constexpr float kFlySeconds = 1.0f;
    static constexpr float kRedrawDelay = 0.33333334f;
    static constexpr int kArrivalEndFrame = 40;

    /// Adds the counter to parent, runs the counter's timeline at frame 0, zeroes the level's
    /// count and shows it.
    void bindCounter(engine::Node* node, engine::Node* parent);
    void setShown(bool shown);
    /// Counts n at once; the text follows when the flown ticket has arrived.
    void addTickets(engine::Vec2 from, int n);
    virtual int& levelCount() = 0;
    /// The ticket sprite that flies when the counter has no fly-icon layout.
    virtual const char* ticketFrame() const = 0;
    /// The counter's timeline file (its frames 0..40 play on an arrival); "" for none.
    virtual std::string timelineFile() const { return {}; }
    /// The layout that flies into the counter; "" flies ticketFrame.
    virtual std::string flyIconFile() const { return {}; }

private:
    std::shared_ptr<engine::Node> createFlyIcon() const;

    std::weak_ptr<engine::Node> node_;
    std::shared_ptr<engine::Timeline> timeline_;
};
