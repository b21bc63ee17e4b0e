#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

// Shows while the bank's period runs and it was not bought, with the period's countdown, a badge
// in its last day and the full bank's animation.
class PiggyBankIcon : public NodeEventIcon {
public:
    static std::shared_ptr<PiggyBankIcon> create();
    PiggyBankIcon();
    void bindNode(engine::Node* iconNode, engine::Node* holder);
    bool shouldShow() const override;
    void refreshView() override;

protected:
    void onTap() override;

private:
    engine::Node* lastDay_ = nullptr;
    engine::Text* countdown_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
};
