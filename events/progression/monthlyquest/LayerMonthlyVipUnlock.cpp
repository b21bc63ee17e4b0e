/*
 * Sums the VIP rewards of all tiers by kind and shows them in two panels, one for tiers already
 * reached and one for those ahead. The sums are made once, when the popup is created, from the
 * reward tables and the reached tier count. Each filled slot gets an icon and a button over it
 * whose tag encodes the kind; onButtonTouch() uses that tag to choose a tip. The single tip node
 * is shared by all slots and is moved to the tapped one.
 */
#include "events/progression/monthlyquest/LayerMonthlyVipUnlock.h"

#include "engine/Actions.h"
#include "engine/Widgets.h"
#include "events/progression/monthlyquest/LayerMonthlyQuest.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kLayoutEntry = 3587;
constexpr int kNameEntry = 2632;
constexpr int kOpenEnd = 26;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kBuyRow = 133;
constexpr int kReachedTitleRow = 68;
constexpr int kAheadTitleRow = 69;
// Slot tags are kIconTagBase plus the kind, so 133 to 136 are kinds 33 to 36. Taking off
// kTipRowOffset gives their text rows, 73 to 76.
constexpr int kTipFirstTag = 133;
constexpr int kTipLastTag = 136;
constexpr int kTipRowOffset = 60;
constexpr int kOneLineTipTag = 134;
constexpr float kTipScaleSeconds = 0.2f;
constexpr float kTipHoldSeconds = 2.0f;
constexpr engine::Vec2 kTipOffset{0.0f, 20.0f};
constexpr const char* kHitPicture = "pumpkin/pare_casting.png";

struct TextRow {
    const char* name;
    int row;
    int lines;
};
constexpr TextRow kTexts[] = {{"text_1", 70, 2}, {"text_2", 71, 2}, {"text_3", 72, 1}};

// Adds one reward to the sums. Kinds outside the array, among them kNoReward with -1, are dropped
// before they can be used as an index.
void addSum(LayerMonthlyVipUnlock::Sums& sums, int kind, int amount) {
    auto add = [&](GameItem k) {
        int& sum = sums[static_cast<std::size_t>(k)];
        // Added in 64 bits and capped at INT32_MAX, so a large sum stops at the limit instead of
        // overflowing.
        sum = static_cast<int>(std::min<int64_t>(int64_t{sum} + amount, INT32_MAX));
    };
    if (kind < 0 || kind >= kGameItemCount) {
        return;
    }
    // The combined kind is spread over the single percent kinds and gets no sum of its own, so it
    // never takes a slot.
    if (GameItem(kind) == GameItem::AllPercents) {
        for (const GameItem percent : LayerMonthlyQuest::kPercentKinds) {
            add(percent);
        }
        return;
    }
    add(GameItem(kind));
}

} // namespace

std::pair<LayerMonthlyVipUnlock::Sums, LayerMonthlyVipUnlock::Sums>
LayerMonthlyVipUnlock::sumVipRewards(int reached) {
    Sums before{};
    Sums after{};
    for (int m = 0; m < LayerMonthlyQuest::kTiers; ++m) {
        const auto i = static_cast<std::size_t>(m);
        // With reached at 2, tier indexes 0 and 1 go to the first sums and 2 to 29 to the second.
        // At 0 the first stays empty, and from 30 on the second does.
        addSum(m < reached ? before : after, LayerMonthlyQuest::vipRewards[i],
               LayerMonthlyQuest::vipCounts[i]);
    }
    return {before, after};
}

std::string LayerMonthlyVipUnlock::nodeName() {
    return getEncString(kNameEntry);
}

std::shared_ptr<LayerMonthlyVipUnlock> LayerMonthlyVipUnlock::create() {
    auto popup = std::make_shared<LayerMonthlyVipUnlock>();
    return popup->init() ? popup : nullptr;
}

bool LayerMonthlyVipUnlock::init() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        // A missing panel still counts as success, so create() returns the popup rather than null.
        return true;
    }
    bindButton(tagged(panel->getChildByName("btn_close"), kCloseTag));
    engine::Node* buy = tagged(panel->getChildByName("btn_buy"), kBuyTag);
    bindButton(buy);
    setTextFitted(textChild(buy), getStringById(kBuyRow) + kPriceCaption);
    for (const TextRow& t : kTexts) {
        setTextByIdLines(panel->getChildByName<engine::Text>(t.name), t.row, t.lines);
    }
    reachedPanel_ = panel->getChildByName("reached");
    aheadPanel_ = panel->getChildByName("ahead");
    for (auto [node, row] :
         {std::pair{reachedPanel_, kReachedTitleRow}, std::pair{aheadPanel_, kAheadTitleRow}}) {
        engine::Node* title = node ? node->getChildByName("title") : nullptr;
        setTextById(textChild(title), row);
        showTitleForLanguage(title ? title->getChildByName("Image") : nullptr, textChild(title));
    }
    tip_ = panel->getChildByName("tip");
    if (tip_) {
        // Scale 0 hides the tip until showTip() scales it up.
        tip_->setScale(0.0f);
    }
    const auto [before, after] = sumVipRewards(LayerMonthlyQuest::getReachedTiers());
    fillPanel(reachedPanel_, before);
    fillPanel(aheadPanel_, after);
    return true;
}

// Places one icon per kind with a sum above 0 into the numbered slots, leaving no gaps for kinds
// that are absent.
void LayerMonthlyVipUnlock::fillPanel(engine::Node* panel, const Sums& sums) {
    if (!panel) {
        return;
    }
    // Ascending kinds, the coins after the others.
    std::vector<int> kinds;
    for (int kind = 0; kind < kGameItemCount; ++kind) {
        if (kind != static_cast<int>(GameItem::Coins) && sums[static_cast<std::size_t>(kind)] > 0) {
            kinds.push_back(kind);
        }
    }
    if (sums[static_cast<std::size_t>(GameItem::Coins)] > 0) {
        kinds.push_back(static_cast<int>(GameItem::Coins));
    }
    int slot = 0;
    for (const int kind : kinds) {
        // Slot names start at 1. Filling ends after kSlots or at the first missing slot, and kinds
        // left over are not shown; the coins come last and would be the first to drop out.
        engine::Node* place = panel->getChildByName("slot_" + std::to_string(++slot));
        if (slot > kSlots || !place) {
            break;
        }
        if (auto icon = ItemManager::createItemIcon(
                GameItem(kind), sums[static_cast<std::size_t>(kind)], 0, true)) {
            place->addChild(icon);
        }
        auto hit = engine::Button::create(kHitPicture);
        hit->setTag(kIconTagBase + kind);
        place->addChild(hit, 1);
        bindButton(hit.get());
    }
}

// Tag 0 closes and 1 to 99 buy. Slot buttons start at 100, which keeps them out of the purchase
// range; those outside 133 to 136, such as 114, do nothing.
void LayerMonthlyVipUnlock::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    const int tag = button->getTag();
    if (tag == kCloseTag) {
        closePopup(kCloseStart, kCloseEnd);
    } else if (tag >= 1 && tag <= 99) {
        sendPlatformMessage(LayerMonthlyQuest::kVipMessage);
    } else if (tag >= kTipFirstTag && tag <= kTipLastTag) {
        showTip(button, tag);
    }
}

void LayerMonthlyVipUnlock::showTip(engine::Widget* icon, int tag) {
    if (!tip_ || !tip_->getParent()) {
        return;
    }
    // Icon and tip have different parents, so the icon's origin goes through world space into the
    // space of the tip's parent.
    const engine::Vec2 at =
        tip_->getParent()->convertToNodeSpace(icon->convertToWorldSpace({0.0f, 0.0f}));
    tip_->setPosition(at + kTipOffset);
    setTextByIdLines(textChild(tip_), tag - kTipRowOffset, tag == kOneLineTipTag ? 1 : 2);
    // An earlier tip may still be running. Without the stop, its final scaling to 0 would shrink
    // the new one too early.
    tip_->stopAllActions();
    tip_->setScale(0.0f);
    tip_->runAction(engine::Sequence::create(engine::ScaleTo::create(kTipScaleSeconds, 1.0f),
                                             engine::DelayTime::create(kTipHoldSeconds),
                                             engine::ScaleTo::create(kTipScaleSeconds, 0.0f)));
}
