#pragma once

// The home scene's icon of a timed feature: bound to its layout node, it adds itself to the
// parent under its name and, once a second, shows the node only while the feature says so.

#include "engine/Node.h"

#include <memory>
#include <string>

namespace engine {
class Text;
class Timeline;
} // namespace engine

class NodeEventIcon : public engine::Node {
public:
    /// The seconds-left window [minLeft, maxLeft) in which an icon of a timed event shows.
    struct Window {
        int (*leftTime)();
        int minLeft;
        int maxLeft;
    };

    /// Adds this icon to parent under its name, draws it and ticks every second.
    void bindNode(engine::Node* iconNode, engine::Node* parent);
    /// Shows the node while shouldShow holds.
    virtual void refreshView();
    virtual bool shouldShow() const;
    engine::Node* getIconNode() const { return iconNode_; }
    /// The timeline of the layout addIconLayout added, or null.
    engine::Timeline* getIconTimeline() const { return iconTimeline_.get(); }

protected:
    NodeEventIcon(const char* name, Window window) : name_(name), window_(window) {}
    /// A tap released on the icon's node (when it is a widget); while held the node wears the
    /// buttons' press look.
    virtual void onTap() {}
    /// Adds the icon layout of the string-table entry to iconNode, its timeline standing on frame
    /// 0, and keeps its "countdown" text; null when either is missing.
    engine::Node* addIconLayout(engine::Node* iconNode, int layoutEntry);
    /// The countdown text shows the seconds left while there are any.
    void showCountdown(int secondsLeft);

private:
    void hookTap();

    std::string name_;
    Window window_;
    engine::Node* iconNode_ = nullptr;
    std::shared_ptr<engine::Timeline> iconTimeline_;
    engine::Text* countdown_ = nullptr;
};

/// leftTime() lies in the window.
bool isInWindow(const NodeEventIcon::Window& window);
