#pragma once

// The settings button of the home screen; its timeline is the badge of unclaimed mails.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class Timeline;
}

class ItemSettingButton : public engine::Node {
public:
    static constexpr int kBadgeStartFrame = 1;
    static constexpr int kBadgeEndFrame = 200;

    static std::shared_ptr<ItemSettingButton> create();
    bool init();
    void bindNode(engine::Node* layoutRoot, engine::Node* holder);
    void refreshBadge();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);

private:
    engine::Node* holder_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
};
