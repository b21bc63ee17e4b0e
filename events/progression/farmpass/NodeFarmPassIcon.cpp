/*
 * Shows the pass on the home screen and requests the pass popup when tapped. bindNode() loads the
 * layout once and keeps pointers to the parts that change, and refreshView() fills them from
 * LayerFarmPass's rules. Later updates arrive through the notice that LayerFarmPass posts after a
 * claim or a close.
 */
#include "events/progression/farmpass/NodeFarmPassIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/progression/farmpass/LayerFarmPass.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <string>

namespace {

constexpr int kIconLayoutEntry = 3774;
constexpr int kCompleteRow = 142;
constexpr float kGlowScale = 0.9f;
constexpr const char* kGlowSkeleton = "fox_follow/fox_park/Cross_light_icon/Cross_light_icon.skel";
constexpr const char* kGlowAtlas = "fox_follow/fox_park/Cross_light_icon/Cross_light_icon.atlas";

} // namespace

std::shared_ptr<NodeFarmPassIcon> NodeFarmPassIcon::create() {
    return std::make_shared<NodeFarmPassIcon>();
}

NodeFarmPassIcon::NodeFarmPassIcon() : NodeEventIcon("NodeFarmPassIcon", {}) {
    // The callback captures a raw this, so the destructor has to remove the observer or a later
    // notice would call into a destroyed icon.
    engine::NotificationCenter::getInstance().addObserver(this, "update_farm_pass_icon",
                                                          [this] { onRefreshNotice(); });
}

NodeFarmPassIcon::~NodeFarmPassIcon() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void NodeFarmPassIcon::bindNode(engine::Node* iconNode, engine::Node* holder) {
    // Decided once, when the home scene is built.
    shown_ = LayerFarmPass::isUnlocked();
    // If the node or its layout is missing, the pointers stay null and refreshView() skips those
    // parts.
    if (iconNode) {
        const std::string path = getEncString(kIconLayoutEntry);
        if (std::shared_ptr<engine::Node> layout = engine::loadLayout(path)) {
            iconNode->addChild(layout);
            button_ = layout->getChildByName<engine::Widget>("btn");
            // The parts are looked up under the button, or directly under the layout when it has
            // no button.
            engine::Node* parent = button_ ? static_cast<engine::Node*>(button_) : layout.get();
            badge_ = parent->getChildByName("badge");
            engine::Node* progress = parent->getChildByName("progress");
            bar_ = progress ? progress->getChildByName<engine::LoadingBar>("bar") : nullptr;
            progressText_ = progress ? textChild(progress) : nullptr;
            auto glow = engine::SkeletonNode::create(kGlowSkeleton, kGlowAtlas, kGlowScale);
            glow->setAnimation(0, "animation", true);
            parent->addChild(glow, 0, "light");
            timeline_ = engine::loadTimeline(path);
            if (timeline_) {
                layout->runAction(timeline_);
                timeline_->gotoFrameAndPlay(0, true);
            }
            // shared_from_this() needs a shared_ptr that already owns the icon, so this binding
            // cannot move into the constructor.
            bindWidgetTouch(button_, shared_from_this(),
                            [this](engine::Widget* pressed, engine::TouchEventType type) {
                                applyButtonPressLook(pressed, type);
                                if (type == engine::TouchEventType::Ended) {
                                    onTap();
                                }
                            });
        }
    }
    // Called once the widget pointers are set, so a redraw from here on finds them.
    NodeEventIcon::bindNode(iconNode, holder);
    // The icon does not tick: it redraws on its notice.
    unschedule("event_icon_tick");
}

// Returns the choice made in bindNode(), so passing the unlock level later does not show the icon
// until it is bound again.
bool NodeFarmPassIcon::shouldShow() const {
    return shown_;
}

void NodeFarmPassIcon::refreshView() {
    NodeEventIcon::refreshView();
    const bool complete = LayerFarmPass::isPassComplete();
    // A complete pass is forced to 10 because stepProgress() follows the level alone: at level 237
    // with pass 0 still stored, it would return 6.
    const int c = complete ? 10 : LayerFarmPass::stepProgress();
    if (bar_) {
        bar_->setPercent(static_cast<float>(c) * 10.0f);
    }
    if (progressText_) {
        progressText_->setString(complete ? getStringById(kCompleteRow)
                                          : std::to_string(c) + "/10");
    }
    if (badge_) {
        // Passing false leaves VIP rewards out until the track is really bought, in line with the
        // count below.
        badge_->setVisible(LayerFarmPass::hasUnclaimed(false));
        if (engine::Text* text = textChild(badge_)) {
            text->setString(std::to_string(LayerFarmPass::getClaimableCount()));
        }
    }
}

void NodeFarmPassIcon::onRefreshNotice() {
    refreshView();
}

void NodeFarmPassIcon::onTap() {
    playSound(PopupBase::kClickSound);
    SceneHome::requestLayer(kLayerFarmPass);
}
