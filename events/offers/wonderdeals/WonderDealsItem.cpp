/*
 * Draws one deal of the chain and handles its tap. The screen sets the deal number and whether it
 * is first; a refresh turns these into price, reward icons and timeline frame. A tap on a paid
 * deal only starts the purchase, while a free deal is credited at once and its icons then fly off.
 * The first icon's flight ends by telling the screen to slide, so the slide follows the animation.
 */
#include "events/offers/wonderdeals/WonderDealsItem.h"

#include "engine/Actions.h"
#include "engine/Timeline.h"
#include "events/offers/wonderdeals/LayerWonderDeals.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerQuestReward.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kItemLayoutEntry = 3782;
constexpr const char* kTable = "display_treasure_wheel.csv";
constexpr int kFreeRow = 22;
constexpr int kBuyTag = 0;
constexpr int kLockedFrame = 0;
constexpr int kFirstFrame = 150;
constexpr int kIconOffset = 5;
// The reward counts that have a layout variant; a deal with any other count would show none of
// them.
constexpr int kVariants[] = {1, 2, 4};

// The claimed rewards jump up to their row, wait, then fly to the top corner.
constexpr float kGlowScale = 0.6f;
constexpr float kJumpSeconds = 0.8f;
constexpr float kJumpHeight = 150.0f;
constexpr float kJumpScale = 0.8f;
constexpr float kWaitSeconds = 0.5f;
constexpr float kFlySeconds = 0.6f;
constexpr float kFlyScale = 0.5f;
constexpr float kRowY = 640.0f;
constexpr float kEndX = 70.0f;
constexpr float kEndY = 1200.0f;

// Turns cents into dollars with two decimals, so 299 gives "$2.99"; 0 gives the localized text for
// a free deal.
std::string priceText(int cents) {
    if (cents == 0) {
        return CsvTextTable::getString(kTable, kFreeRow);
    }
    char text[32];
    std::snprintf(text, sizeof text, "$%.2f", static_cast<double>(cents) / 100.0);
    return text;
}

engine::Node* faceOf(engine::Node* holder, int face) {
    return holder ? holder->getChildByName("face_" + std::to_string(face)) : nullptr;
}

engine::Node* variantOf(engine::Node* face, int n) {
    return face ? face->getChildByName("v" + std::to_string(n)) : nullptr;
}

} // namespace

std::shared_ptr<WonderDealsItem> WonderDealsItem::create() {
    return std::make_shared<WonderDealsItem>();
}

void WonderDealsItem::bindNode(engine::Node* holder, LayerWonderDeals* screen) {
    holder_ = holder;
    screen_ = screen;
    timeline_ = runLayoutTimeline(holder_, kItemLayoutEntry, kLockedFrame);
    // As a child of the screen the item shares its scene, which the coordinate conversions and the
    // flying icons rely on.
    if (screen_) {
        screen_->addChild(self(), 0, "WonderDealsItem");
    }
    if (holder_) {
        price_ = holder_->getChildByName<engine::Text>("price");
        buyButton_ =
            dynamic_cast<engine::Widget*>(tagged(holder_->getChildByName("btn_buy"), kBuyTag));
        bindWidgetTouch(buyButton_, self(),
                        [this](engine::Widget* button, engine::TouchEventType type) {
                            applyButtonPressLook(button, type);
                            onButtonTouch(button, type);
                        });
    }
    // Draws with the current dealIndex and isFirst; changing them later shows only after another
    // refresh.
    refreshView();
}

// Gives null when the face, the variant or the slot is missing, so callers have one check to make.
engine::Node* WonderDealsItem::rewardSlot(int face, int n, int i) const {
    engine::Node* variant = variantOf(faceOf(holder_, face), n);
    return variant ? variant->getChildByName("slot_" + std::to_string(i)) : nullptr;
}

void WonderDealsItem::setButtonEnabled(bool enabled) {
    if (buyButton_) {
        buyButton_->setEnabled(enabled);
    }
}

void WonderDealsItem::refreshView() {
    const std::vector<Item> items = wonderDealRewards(dealIndex);
    const int n = static_cast<int>(items.size());
    const std::string price = priceText(wonderDealPrice(dealIndex));
    setTextFitted(price_, price);
    setTextFitted(textChild(buyButton_), price);
    // Both faces are filled alike. Deal 11 has two rewards: v2 is shown, v1 and v4 are hidden, and
    // slot_0 and slot_1 get the icons.
    for (int face = 0; face < kFaces; ++face) {
        for (int variant : kVariants) {
            if (engine::Node* node = variantOf(faceOf(holder_, face), variant)) {
                node->setVisible(variant == n);
            }
        }
        for (int i = 0; i < n; ++i) {
            engine::Node* slot = rewardSlot(face, n, i);
            if (!slot) {
                continue;
            }
            // The old icon goes first, since an item is refreshed for one deal after another and
            // the icons would pile up.
            slot->removeAllChildren();
            const Item& item = items[static_cast<std::size_t>(i)];
            if (auto icon = ItemManager::createItemIcon(item.kind, item.count, kIconOffset, true)) {
                slot->addChild(icon);
            }
        }
    }
    if (timeline_) {
        timeline_->gotoFrameAndPause(isFirst ? kFirstFrame : kLockedFrame);
    }
}

void WonderDealsItem::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || button->getTag() != kBuyTag) {
        return;
    }
    playSound(PopupBase::kClickSound);
    // Only the chain's first deal can be taken; the later ones are shown only.
    if (!isFirst || !screen_ || screen_->isSliding() || screen_->isClosing()) {
        return;
    }
    // Nothing is credited for a paid deal here. Its number is stored as the pending purchase,
    // which the purchase-complete popup reads to credit it.
    if (wonderDealPrice(dealIndex) != 0) {
        sendPlatformMessage(LayerWonderDeals::kBuyMessage);
        LayerWonderDeals::setPendingBuyIndex(dealIndex);
        return;
    }
    takeFreeDeal();
}

void WonderDealsItem::takeFreeDeal() {
    // Credited and stepped at the tap: the flights and the slide only show it.
    if (!LayerWonderDeals::takeFreeDeal(dealIndex)) {
        return;
    }
    // Keeps the button from being tapped again while the icons fly.
    setButtonEnabled(false);
    const std::vector<Item> items = wonderDealRewards(dealIndex);
    const int n = static_cast<int>(items.size());
    // Exactly one party must advance the chain. That is the flight of reward 0 if its slot exists,
    // otherwise the call after the loop; without that call the screen would stay on a deal already
    // taken.
    bool slideFlown = false;
    for (int i = 0; i < n; ++i) {
        if (rewardSlot(1, n, i)) {
            flyReward(items[static_cast<std::size_t>(i)], i, n);
            slideFlown = slideFlown || i == 0;
        }
    }
    if (!slideFlown) {
        screen_->advanceChain(dealIndex);
    }
}

void WonderDealsItem::flyReward(const Item& reward, int i, int n) {
    auto icon = ItemManager::createItemIconGlow(reward.kind, reward.count, kIconOffset, true);
    engine::Node* slot = rewardSlot(1, n, i);
    // Without an icon there is no flight to end, so reward 0 advances the chain right away and the
    // other rewards just drop out.
    if (!icon) {
        if (i == 0) {
            screen_->advanceChain(dealIndex);
        }
        return;
    }
    const float tall = isTallScreen() ? PopupBase::kTallScreenOffset : 0.0f;
    // The icon becomes a child of this item, so world positions are converted into the item's
    // space. Only x comes from the reward layout; y is the fixed row, raised on tall screens.
    const engine::Vec2 target =
        convertToNodeSpace({LayerQuestReward::getRewardSlotPosition(n, i).x, kRowY + tall});
    const engine::Vec2 end = convertToNodeSpace({kEndX, kEndY + tall});
    const engine::Vec2 control = ItemManager::curveControlPoint(target, end);
    icon->setScale(kGlowScale);
    icon->setPosition(convertToNodeSpace(slot->convertToWorldSpace({0.0f, 0.0f})));
    addChild(icon);
    // The deal number is copied because the callback runs after the flight, when dealIndex is not
    // to be relied on.
    LayerWonderDeals* screen = screen_;
    const int deal = dealIndex;
    // The steps run one after another and each Spawn runs its two together: 0.8 s jump, 0.5 s wait
    // and 0.6 s flight, about 1.9 s in all. Input is blocked from the first step.
    engine::Sequence::Actions steps{
        engine::CallFunc::create([screen] { screen->setInputBlocked(true); }),
        engine::Spawn::create(engine::JumpTo::create(kJumpSeconds, target, kJumpHeight, 1),
                              engine::ScaleTo::create(kJumpSeconds, kJumpScale)),
        engine::DelayTime::create(kWaitSeconds),
        engine::CallFunc::create([] { playSound("qx_fir_offer"); }),
        engine::Spawn::create(engine::BezierTo::create(kFlySeconds, control, control, end),
                              engine::ScaleTo::create(kFlySeconds, kFlyScale))};
    // Only the first icon unblocks input and slides the chain; if each did so, a deal of four
    // rewards would ask for four slides.
    if (i == 0) {
        steps.push_back(engine::CallFunc::create([screen, deal] {
            screen->setInputBlocked(false);
            screen->advanceChain(deal);
        }));
    }
    steps.push_back(engine::RemoveSelf::create());
    icon->runAction(engine::Sequence::create(steps));
}
