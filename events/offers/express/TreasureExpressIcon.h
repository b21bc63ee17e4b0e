#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

// Shows while the express runs, with a badge of the spins its tickets pay for; a tap opens the
// screen.
class TreasureExpressIcon : public NodeEventIcon {
public:
    static std::shared_ptr<TreasureExpressIcon> create();
    TreasureExpressIcon();
    void bindNode(engine::Node* iconNode, engine::Node* holder);
    void refreshView() override;
    engine::Node* getBadge() const { return badge_; }

protected:
    void onTap() override;

private:
    engine::Node* badge_ = nullptr;
};
