#pragma once

// The monthly quest's home icon: the month check, the progress inside the current tier, the
// claimable rewards' badge and the VIP marker; below the unlock level it shows disabled.

#include "scenes/NodeEventIcon.h"

#include <memory>

namespace engine {
class LoadingBar;
class Text;
class Timeline;
class Widget;
} // namespace engine

class MonthlyQuestIcon : public NodeEventIcon {
public:
    static std::shared_ptr<MonthlyQuestIcon> create();
    MonthlyQuestIcon();
    ~MonthlyQuestIcon() override;

    void bindNode(engine::Node* iconNode, engine::Node* parent);
    bool shouldShow() const override;
    void refreshView() override;
    void onRefreshNotice();

    engine::Widget* getButton() const { return button_; }
    engine::Node* getBadge() const { return badge_; }
    engine::Text* getProgressText() const { return progressText_; }
    engine::LoadingBar* getProgressBar() const { return bar_; }
    engine::Node* getVipMarker() const { return vipMarker_; }
    engine::Timeline* getTimeline() const { return timeline_.get(); }

protected:
    void onTap() override;

private:
    std::shared_ptr<engine::Timeline> timeline_;
    engine::Widget* button_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Node* progress_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* progressText_ = nullptr;
    engine::Node* vipMarker_ = nullptr;
};
