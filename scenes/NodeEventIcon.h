#pragma once

// The home scene's icon of a timed feature: bound to its layout node, it adds itself to the
// parent under its name and, once a second, shows the node only while the feature says so.

#include "engine/Node.h"

#include <memory>
#include <string>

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

protected:
    NodeEventIcon(const char* name, Window window) : name_(name), window_(window) {}
    /// A tap released on the icon's node (when it is a widget).
    virtual void onTap() {}

private:
    void hookTap();

    std::string name_;
    Window window_;
    engine::Node* iconNode_ = nullptr;
};

/// leftTime() lies in the window.
bool isInWindow(const NodeEventIcon::Window& window);
