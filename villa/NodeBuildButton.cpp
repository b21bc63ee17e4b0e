/*
 * Shows the build area's progress on nodes of a layout that the home scene passes in, and opens
 * the build area on a tap. bindNode must come first: it looks up the nodes, hooks the touch and
 * draws once. refreshView can then be called again whenever the built count or the stars change,
 * as it reads everything afresh from LayerBuild.
 */
#include "villa/NodeBuildButton.h"

#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"
#include "villa/BuildRules.h"
#include "villa/LayerBuild.h"

#include <string>

namespace {

// The areas are numbered on from the five villas: area 0 reads 6.
constexpr int kAreaNumberOffset = 6;

} // namespace

std::shared_ptr<NodeBuildButton> NodeBuildButton::create() {
    auto node = std::make_shared<NodeBuildButton>();
    node->init();
    return node;
}

bool NodeBuildButton::init() {
    return true;
}

void NodeBuildButton::bindNode(engine::Node* layoutRoot, engine::Node* scene) {
    root_ = layoutRoot;
    if (scene) {
        // An earlier button goes first, so the scene holds one child of this name after a second
        // bind.
        scene->removeChildByName(kNodeName);
        // shared_from_this needs a shared owner, so the object has to come from create and not
        // stand on the stack.
        scene->addChild(shared_from_this(), 0, kNodeName);
    }
    button_ = dynamic_cast<engine::Widget*>(childByEntry(root_, kButtonEntry));
    bindWidgetTouch(button_, self(), [this](engine::Widget* w, engine::TouchEventType type) {
        onButtonTouch(w, type);
    });
    label_ = textChild(button_);
    bar_ = dynamic_cast<engine::LoadingBar*>(childByEntry(root_, kBarEntry));
    badge_ = childByEntry(root_, kBadgeEntry);
    badgeText_ = textChild(badge_);
    progressText_ = dynamic_cast<engine::Text*>(childByEntry(root_, kProgressTextEntry));
    refreshView();
}

void NodeBuildButton::refreshView() {
    if (root_) {
        root_->setVisible(true);
    }
    if (LayerBuild::configs.empty()) {
        // The area is worked out from the configs, so they are loaded on first use, before
        // buildArea reads them.
        LayerBuild::loadConfigs();
    }
    const int area = buildArea(LayerBuild::configs);
    const int built = LayerBuild::getBuiltCount(area);
    const int count = LayerBuild::itemCouns[static_cast<std::size_t>(area)];
    if (bar_) {
        // Multiplied before the whole-number division, which drops the fraction: 7 of 30 gives 700
        // / 30 = 23. Dividing first would give 0 until the area is full.
        bar_->setPercent(static_cast<float>(built * 100 / count));
    }
    if (progressText_) {
        progressText_->setString(std::to_string(built) + "/" + std::to_string(count));
    }
    if (label_) {
        setTextFitted(label_,
                      getStringById(kLabelRow) + " " + std::to_string(area + kAreaNumberOffset));
    }
    const int affordable = LayerBuild::getAffordableCount();
    if (badgeText_) {
        badgeText_->setString(std::to_string(affordable));
    }
    if (badge_) {
        badge_->setVisible(affordable > 0);
    }
}

void NodeBuildButton::onButtonTouch(engine::Widget*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    playSound(PopupBase::kClickSound);
    if (auto home = SceneHome::instance.lock()) {
        home->showBuildUi();
    }
}
