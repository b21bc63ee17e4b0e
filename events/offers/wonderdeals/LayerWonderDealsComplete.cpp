/*
 * Opening the popup credits the purchased deal, and closing it moves the deals screen along. The
 * opening keeps the deal's number and the list of credited items, and the icons are drawn from
 * that list. The close carries the number over to the screen, which only has to show a step that
 * is already stored.
 */
#include "events/offers/wonderdeals/LayerWonderDealsComplete.h"

#include "engine/Widgets.h"
#include "events/offers/wonderdeals/LayerWonderDeals.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <string>

namespace {

constexpr int kLayoutEntry = 3784;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kButtonRow = 3;
constexpr int kTitleRow = 17;
constexpr float kIconScale = 0.55f;
constexpr float kIconRaise = 10.0f;

} // namespace

std::shared_ptr<LayerWonderDealsComplete> LayerWonderDealsComplete::create() {
    auto popup = std::make_shared<LayerWonderDealsComplete>();
    popup->init();
    return popup;
}

void LayerWonderDealsComplete::init() {
    // The deal number is read before the credit moves the chain, so the close later slides from
    // the deal that was bought. With a negative number nothing is credited, no icon is drawn and
    // the close slides nothing.
    playSound(kOpenSound);
    // Paid first: a popup whose layout is missing still delivers what was bought.
    deal_ = LayerWonderDeals::getPendingBuyIndex();
    credited_ = LayerWonderDeals::creditPaidDeal();
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    if (engine::Node* close = tagged(panel->getChildByName("btn_close"), kCloseTag)) {
        bindButton(close);
        setTextById(textChild(close), kButtonRow);
    }
    auto* title = panel->getChildByName<engine::Text>("title");
    setTextById(title, kTitleRow);
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
    engine::Node* content = panel->getChildByName("content");
    // Places are named from 1 while the list counts from 0: the four rewards of deal 4 go into
    // Item1 to Item4. A missing place or icon skips that reward's picture only, as the credit is
    // already done.
    for (std::size_t i = 0; i < credited_.size() && content; ++i) {
        engine::Node* place = content->getChildByName("Item" + std::to_string(i + 1));
        auto icon =
            place ? ItemManager::createItemIcon(credited_[i].kind, credited_[i].count, 5, true)
                  : nullptr;
        if (!icon) {
            continue;
        }
        icon->setScale(kIconScale);
        icon->setPosition(place->getPosition() + engine::Vec2{0.0f, kIconRaise});
        content->addChild(icon);
    }
}

void LayerWonderDealsComplete::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || button->getTag() != kCloseTag) {
        return;
    }
    engine::Node* parent = getParent();
    // When closePopup returns false no slide is scheduled, so the chain is not advanced for that
    // tap.
    if (!closePopup(kCloseStart, kCloseEnd) || !parent) {
        return;
    }
    // The parent runs the slide (the removal a third of a second later drops this popup's own
    // waits).
    const int deal = deal_;
    // The callback holds the parent and a copy of the deal number, and nothing of this popup,
    // which is removed by then.
    runAfterDelay(
        parent,
        [parent, deal] {
            if (deal < 0) {
                return;
            }
            const std::string name = getEncString(LayerWonderDeals::kNameEntry);
            auto* screen = dynamic_cast<LayerWonderDeals*>(parent->getChildByName(name));
            // The deals screen belongs to the home scene: elsewhere the deal is paid all the same.
            if (!screen && dynamic_cast<SceneHome*>(parent)) {
                auto opened = std::make_shared<LayerWonderDeals>();
                // The parent keeps the new screen alive, so the raw pointer stays usable after the
                // shared pointer goes out of scope.
                parent->addChild(opened, 0, name);
                screen = opened.get();
            }
            if (screen) {
                screen->advanceChain(deal);
            }
        },
        kRemoveDelay);
}
