/*
 * Runs one booster button: it draws the button's state, reacts to touches, fires the booster on
 * the live board and charges for it. bindNode must come first, as it sets the kind and finds the
 * widgets in a slot of an existing layout. A released touch either opens the coin store or goes
 * through useBooster, and then redraws. Buttons also redraw on the shared count notice, so a
 * change made elsewhere reaches them. Layout nodes are held weakly, and each use copes with their
 * absence.
 */
#include "board/NodeBoosterButton.h"

#include "board/BoardRules.h"
#include "board/LayerMahjongBoard.h"
#include "engine/LayoutLoader.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/ItemCoins.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"

#include <string>

namespace {

constexpr int kPanelEntry = 1;
constexpr int kButtonEntry = 74;
constexpr int kCountEntry = 75;
constexpr int kPriceEntry = 76;
constexpr int kIconEntry = 97;
constexpr int kUnlimitedNameEntry = 588;
constexpr int kUnlimitedLayoutEntry = 589;
constexpr int kRocketPairs = 5;
constexpr int kUnlimitedLastFrame = 200;
constexpr float kUnlimitedEffectScale = 0.8f;
constexpr float kPressedScale = 0.9f;
constexpr engine::Color3B kPressedColor{180, 180, 180};
constexpr engine::Color3B kGreyColor{200, 200, 200};
constexpr int kGreyOpacity = 128;
constexpr const char* kCountChanged = "booster_count_change";

// The parent of a text is its badge; hiding that hides the background together with the number.
engine::Node* textParent(engine::Node* text) {
    return text ? text->getParent() : nullptr;
}

void setShown(engine::Node* node, bool shown) {
    if (node) {
        node->setVisible(shown);
    }
}

} // namespace

std::shared_ptr<NodeBoosterButton> NodeBoosterButton::create() {
    auto node = std::make_shared<NodeBoosterButton>();
    if (!node->init()) {
        return nullptr;
    }
    return node;
}

bool NodeBoosterButton::init() {
    enabled = true;
    return true;
}

// The count observer captures a raw pointer to this node, so it is removed before the node goes
// away.
NodeBoosterButton::~NodeBoosterButton() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

// Attaches this node to a slot that the layout already holds. The parent receives it as a child,
// while the slot, button and texts are kept only as weak references. It calls self(), so the node
// must already be owned by a shared pointer, as create() arranges. With a null slot or parent only
// the kind is set.
void NodeBoosterButton::bindNode(engine::Node* slotNode, engine::Node* parent,
                                 GameItem boosterKind) {
    kind = boosterKind;
    if (!slotNode || !parent) {
        return;
    }
    slot = slotNode->self();
    parent->addChild(self());
    engine::Node* panel = slotNode->getChildByName(getEncString(kPanelEntry));
    if (panel) {
        if (auto* widget = panel->getChildByName<engine::Widget>(getEncString(kButtonEntry))) {
            button = widget->self();
            // The listener is stored in the layout's widget, which may outlive this node; the weak
            // pointer turns a late touch into nothing, and a strong one would keep the node alive.
            std::weak_ptr<NodeBoosterButton> weak =
                std::static_pointer_cast<NodeBoosterButton>(self());
            widget->addTouchEventListener([weak](engine::Widget* w, engine::TouchEventType type) {
                if (auto node = weak.lock()) {
                    node->onButtonTouch(w, type);
                }
            });
        }
        if (engine::Node* badge = panel->getChildByName(getEncString(kPriceEntry))) {
            if (engine::Node* text = badge->getChildByName("Text")) {
                priceText = text->self();
            }
        }
    }
    // The count badge hangs directly on the slot, whereas the price badge is inside the panel.
    if (engine::Node* badge = slotNode->getChildByName(getEncString(kCountEntry))) {
        if (engine::Node* text = badge->getChildByName("Text")) {
            countText = text->self();
        }
    }
    engine::NotificationCenter::getInstance().addObserver(this, kCountChanged,
                                                          [this] { refreshView(); });
    refreshView();
}

// Null when the widget is gone, and also when it is a widget of another class: bindNode accepts
// any Widget, so touches can work while this returns null.
engine::Button* NodeBoosterButton::getButton() const {
    return dynamic_cast<engine::Button*>(button.lock().get());
}

// The lock ends with the return, so the pointer is valid only while the node tree keeps the text
// alive; fetch it again rather than storing it.
engine::Text* NodeBoosterButton::getCountText() const {
    return dynamic_cast<engine::Text*>(countText.lock().get());
}

engine::Text* NodeBoosterButton::getPriceText() const {
    return dynamic_cast<engine::Text*>(priceText.lock().get());
}

// Asks boosterButtonLook for one of the looks and applies it. The disabled look returns early, so
// the code after it must undo what that look changed: the widget is enabled again and the icon
// gets full opacity and white back.
void NodeBoosterButton::refreshView() {
    engine::Node* slotNode = getSlot();
    auto* widget = dynamic_cast<engine::Widget*>(button.lock().get());
    engine::Text* count = getCountText();
    engine::Text* price = getPriceText();
    engine::Node* icon = nullptr;
    if (engine::Node* panel =
            slotNode ? slotNode->getChildByName(getEncString(kPanelEntry)) : nullptr) {
        icon = panel->getChildByName(getEncString(kIconEntry));
    }
    const int stock = ItemManager::getItemCount(kind);
    const BoosterButtonLook look =
        boosterButtonLook(static_cast<int>(kind), ItemManager::isItemUnlocked(kind), enabled,
                          ItemManager::isUnlimitedActive(kind), stock);
    if (look == BoosterButtonLook::kDisabled) {
        if (icon) {
            icon->setOpacity(kGreyOpacity);
            icon->setColor(kGreyColor);
        }
        setShown(textParent(count), false);
        setShown(textParent(price), false);
        if (widget) {
            widget->setEnabled(false);
        }
        return;
    }
    if (widget) {
        widget->setEnabled(true);
    }
    if (icon) {
        icon->setOpacity(255);
        icon->setColor(engine::Color3B::white());
    }
    // Exactly one of the two badges is shown: the price when the coins have to pay, otherwise the
    // count, which also carries the unlimited sign.
    const bool showsPrice = look == BoosterButtonLook::kPrice;
    setShown(textParent(count), !showsPrice);
    setShown(textParent(price), showsPrice);
    if (look == BoosterButtonLook::kUnlimited) {
        // A sideways 8 reads as the infinity sign.
        if (count) {
            count->setString("8");
            count->setRotation(90.0f);
        }
        const std::string effectName = getEncString(kUnlimitedNameEntry);
        // Redraws are frequent, so the effect is looked up by name first and a second copy is not
        // stacked on the slot. Its order of -1 places it behind the slot's own content.
        if (slotNode && !slotNode->getChildByName(effectName)) {
            const std::string path = getEncString(kUnlimitedLayoutEntry);
            if (auto effect = engine::loadLayout(path)) {
                effect->setScale(kUnlimitedEffectScale);
                slotNode->addChild(effect, -1, effectName);
                if (auto timeline = engine::loadTimeline(path)) {
                    effect->runAction(timeline);
                    timeline->gotoFrameAndPlay(0, kUnlimitedLastFrame, true);
                }
            }
        }
        return;
    }
    // Turns the text upright again after an unlimited period, or the stock number would stay on
    // its side.
    if (count) {
        count->setRotation(0.0f);
    }
    if (showsPrice && price) {
        price->setString(CsvTextTable::formatThousands(ItemManager::getBoosterPrice(kind)));
    } else if (count) {
        count->setString(std::to_string(stock));
    }
}

// Shrinks and darkens the widget while pressed; release and cancel both restore it, and moving
// leaves it as it is. Only a release goes on to use the booster.
void NodeBoosterButton::onButtonTouch(engine::Widget* widget, engine::TouchEventType type) {
    if (!widget) {
        return;
    }
    switch (type) {
    case engine::TouchEventType::Began:
        widget->setScale(kPressedScale);
        widget->setColor(kPressedColor);
        return;
    case engine::TouchEventType::Moved:
        return;
    case engine::TouchEventType::Canceled:
        widget->setScale(1.0f);
        widget->setColor(engine::Color3B::white());
        return;
    case engine::TouchEventType::Ended:
        break;
    }
    widget->setScale(1.0f);
    widget->setColor(engine::Color3B::white());
    // Checked here only to choose between the store and the booster. useBooster works the payment
    // out again, since it is public and can be called without a touch.
    const BoosterPayment payment =
        boosterPayment(ItemManager::isUnlimitedActive(kind), ItemManager::getItemCount(kind),
                       ItemCoins::getCoins(), ItemManager::getBoosterPrice(kind));
    if (payment == BoosterPayment::kCoinStore) {
        playSound("qx_pol_moment");
        engine::NotificationCenter::getInstance().post("show_coins_store");
    } else {
        useBooster();
    }
    // Shows the new stock at once, and for the flashlight the cleared enabled flag.
    refreshView();
}

// Fires first and charges afterwards, with the payment kind fixed in between by the value read up
// front. While the board's touch guard is on, the call ends with nothing fired or charged.
void NodeBoosterButton::useBooster() {
    auto board = LayerMahjongBoard::instance.lock();
    // Without a live board nothing fires, so nothing is paid.
    if (!board || board->isTouchGuardEnabled()) {
        return;
    }
    // The rule is read before the booster fires: a hint or shuffle must not change what it costs.
    const BoosterPayment payment =
        boosterPayment(ItemManager::isUnlimitedActive(kind), ItemManager::getItemCount(kind),
                       ItemCoins::getCoins(), ItemManager::getBoosterPrice(kind));
    if (payment == BoosterPayment::kCoinStore) {
        return;
    }
    switch (kind) {
    case GameItem::Shuffle:
        board->useShuffle();
        break;
    case GameItem::Rocket:
        board->useRocket(kRocketPairs);
        break;
    case GameItem::Hint:
        board->useHint();
        break;
    case GameItem::Flashlight:
        board->useFlashlight();
        enabled = false;
        break;
    default:
        // Leaves before the payment below, so a kind this button cannot fire costs nothing.
        return;
    }
    // Stock loses one piece, or coins lose the price: at a price of 100 the change is -100. With
    // an unlimited timer neither branch is meant to apply and both totals stay as they are.
    if (payment == BoosterPayment::kStock) {
        ItemManager::addItemCount(kind, -1);
    } else if (payment == BoosterPayment::kCoins) {
        ItemCoins::addCoins(-ItemManager::getBoosterPrice(kind));
    }
}
