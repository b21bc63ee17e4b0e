#pragma once

// The farm pass's home icon, shown above player level 35: the progress inside the current step
// (or the complete text once the pass is over) and a badge of the claimable rewards; redraws on
// "update_farm_pass_icon".

#include "scenes/NodeEventIcon.h"

#include <memory>

namespace engine {
class LoadingBar;
class Text;
class Timeline;
class Widget;
} // namespace engine

class NodeFarmPassIcon : public NodeEventIcon {
public:
    static constexpr int kMinLevel = 35;

    static std::shared_ptr<NodeFarmPassIcon> create();
    NodeFarmPassIcon();
    ~NodeFarmPassIcon() override;
    void bindNode(engine::Node* iconNode, engine::Node* holder);
    bool shouldShow() const override;
    void refreshView() override;
    void onRefreshNotice();

    engine::Widget* getButton() const { return button_; }
    engine::Node* getBadge() const { return badge_; }
    engine::Text* getProgressText() const { return progressText_; }
    engine::LoadingBar* getProgressBar() const { return bar_; }

protected:
    void onTap() override;

private:
    std::shared_ptr<engine::Timeline> timeline_;
    engine::Widget* button_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* progressText_ = nullptr;
    bool shown_ = false;
};
