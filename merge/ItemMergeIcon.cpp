#include "merge/ItemMergeIcon.h"

#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "merge/SceneMerge.h"

namespace {
constexpr float kTickSeconds = 1.0f;
constexpr engine::Color3B kGrey{200, 200, 200};
} // namespace

std::shared_ptr<ItemMergeIcon> ItemMergeIcon::create() {
    return std::make_shared<ItemMergeIcon>();
}

void ItemMergeIcon::bindNode(engine::Node* iconNode, engine::Node* parent) {
    iconNode_ = iconNode;
    parent_ = parent;
    if (parent) {
        parent->addChild(shared_from_this(), 0, kNodeName);
    }
    bindWidgetTouch(iconNode_, shared_from_this(),
                    [this](engine::Widget* button, engine::TouchEventType type) {
                        onButtonTouch(button, type);
                    });
    refreshView();
    schedule([this](float) { refreshView(); }, kTickSeconds, "merge_icon_tick");
}

void ItemMergeIcon::refreshView() {
    if (SceneMerge::getLeftTime() > 0 || !iconNode_) {
        return;
    }
    iconNode_->setColor(kGrey);
    enabled_ = false;
}

void ItemMergeIcon::onButtonTouch(engine::Widget*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !enabled_ || !parent_) {
        return;
    }
    playSound("qx_pol_moment");
    if (auto merge = SceneMerge::create()) {
        parent_->addChild(merge, 0, "SceneMerge");
    }
}
