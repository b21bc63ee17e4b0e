/*
 * Shows a dimmed popup with a title and an OK button, and closes when that button is released.
 * create() hands the popup back even when its panel could not be opened.
 */
#include "events/progression/monthlyquest/LayerMonthlyVipComplete.h"

#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {

constexpr int kLayoutEntry = 3588;
constexpr int kTitleRow = 17;
constexpr int kOkRow = 3;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;

} // namespace

std::shared_ptr<LayerMonthlyVipComplete> LayerMonthlyVipComplete::create() {
    auto popup = std::make_shared<LayerMonthlyVipComplete>();
    popup->init();
    return popup;
}

void LayerMonthlyVipComplete::init() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    // Without a panel there is nothing to label or bind, so the popup stays without texts and
    // button.
    if (!panel) {
        return;
    }
    setTextById(textChild(panel->getChildByName("title")), kTitleRow);
    engine::Node* ok = tagged(panel->getChildByName("btn_ok"), kOkTag);
    bindButton(ok);
    setTextById(textChild(ok), kOkRow);
}

void LayerMonthlyVipComplete::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // Ended is the only touch phase acted on, so pressing or moving does not close it.
    if (type == engine::TouchEventType::Ended && button && button->getTag() == kOkTag) {
        closePopup(kCloseStart, kCloseEnd);
    }
}
