#include "foundation/PopupBase.h"

#include "engine/EventDispatcher.h"
#include "engine/LayoutLoader.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"

#include <limits>

namespace {

constexpr float kPressedScale = 0.9f;
constexpr engine::Color3B kPressedColor{180, 180, 180};

} // namespace

void applyButtonPressLook(engine::Node* button, engine::TouchEventType type) {
    if (!button || type == engine::TouchEventType::Moved) {
        return;
    }
    const bool pressed = type == engine::TouchEventType::Began;
    button->setScale(pressed ? kPressedScale : 1.0f);
    button->setColor(pressed ? kPressedColor : engine::Color3B::white());
}

void PopupBase::onButtonTouch(engine::Widget*, engine::TouchEventType) {}

engine::Node* PopupBase::openLayout(const std::string& path) {
    std::shared_ptr<engine::Node> root = engine::loadLayout(path);
    if (!root) {
        return nullptr;
    }
    addChild(root);
    root->setPositionY(isTallScreen() ? kTallScreenOffset : 0.0f);
    root_ = root.get();
    timeline_ = engine::loadTimeline(path);
    if (timeline_) {
        root->runAction(timeline_);
    }
    return root_;
}

void PopupBase::playFrames(int start, int end) {
    if (timeline_) {
        timeline_->gotoFrameAndPlay(start, end, false);
    }
}

engine::Node* PopupBase::openDimmedPanel(const std::string& path, int openEnd,
                                         std::uint8_t dimOpacity) {
    engine::Node* root = openLayout(path);
    if (!root) {
        return nullptr;
    }
    addDimLayer(root->getChildByName("bg"), dimOpacity);
    playFrames(0, openEnd);
    return root->getChildByName("panel");
}

engine::Node* PopupBase::addDimLayer(engine::Node* host, std::uint8_t opacity) {
    if (!host) {
        return nullptr;
    }
    const engine::Size size = host->getContentSize();
    auto dim = engine::ColorLayer::create({0, 0, 0, opacity}, size.width, size.height);
    host->addChild(dim, std::numeric_limits<int>::min());
    engine::makeSwallowAll(dim.get());
    return dim.get();
}

void PopupBase::bindButton(engine::Node* button) {
    auto* widget = dynamic_cast<engine::Widget*>(button);
    if (!widget) {
        return;
    }
    widget->addTouchEventListener([this](engine::Widget* pressed, engine::TouchEventType type) {
        applyButtonPressLook(pressed, type);
        if (!closing_) {
            onButtonTouch(pressed, type);
        }
    });
}

void PopupBase::showTitleForLanguage(engine::Node* picture, engine::Node* text) {
    if (!picture) {
        return;
    }
    const bool firstColumn = getLanguageIndex() == 0;
    picture->setVisible(firstColumn);
    if (text) {
        text->setVisible(!firstColumn);
    }
}

void PopupBase::onCleanup() {
    // A scene being replaced has stopped running first: its popups resume no queue.
    engine::Node* parent = getParent();
    if (resumesQueue_ && !closing_ && parent && parent->isRunning()) {
        closing_ = true;
        engine::NotificationCenter::getInstance().post("check_show_layer");
    }
    engine::Layer::onCleanup();
}

bool PopupBase::closeResumingQueue(int start, int end, bool withSound, float removeDelay) {
    if (closing_) {
        return false;
    }
    // Scheduled before the removal, which drops the popup's pending callbacks.
    runAfterDelay(
        this, [] { engine::NotificationCenter::getInstance().post("check_show_layer"); },
        removeDelay);
    return closePopup(start, end, withSound, removeDelay);
}

bool PopupBase::closePopup(int start, int end, bool withSound, float removeDelay) {
    if (closing_) {
        return false;
    }
    closing_ = true;
    if (withSound) {
        playSound(kCloseSound);
    }
    playFrames(start, end);
    runAfterDelay(
        this, [this] { removeFromParent(); }, removeDelay);
    return true;
}
