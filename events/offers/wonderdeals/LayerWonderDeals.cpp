/*
 * Runs an endless chain of deals, of which the screen shows the next few. One stored list holds
 * the first open deal, the time of the last automatic showing and the deal awaiting payment.
 * Taking a free deal or crediting a paid one adds its items and moves the chain on within one
 * store batch. advanceChain() then animates the step on screen, and endSlide() redraws from the
 * stored state; redraws asked for in between are dropped.
 */
#include "events/offers/wonderdeals/LayerWonderDeals.h"

// [SECTION] index
//   rules       the deal table's rows and rewards
//   state       reset, the time window, the automatic opening, the deals' credits
//   screen      building, redraw, close, the chain's slide

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/offers/wonderdeals/WonderDealsItem.h"
#include "foundation/ActivityManager.h"
#include "foundation/EffectNodes.h"
#include "foundation/GameStatics.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>

// [SECTION] rules

namespace {

// Deals past the table cycle over its rows 12 to 32.
constexpr int kCycleStart = 12;
constexpr int kCycleLength = kWonderDealRows - kCycleStart;

} // namespace

int wonderDealRow(int deal) {
    if (deal < 0) {
        // With this, whatever number comes in gives a valid row, so callers index the table
        // without a check.
        return 0;
    }
    // With 33 rows the cycle is 21 long: deal 32 uses row 32, deal 33 goes back to row 12, deal 53
    // reaches row 32 and deal 54 is at row 12 again.
    return deal < kWonderDealRows ? deal : (deal - kWonderDealRows) % kCycleLength + kCycleStart;
}

std::vector<Item> wonderDealRewards(int deal) {
    const auto& row = LayerWonderDeals::rewards[static_cast<std::size_t>(wonderDealRow(deal))];
    std::vector<Item> items;
    // A row holds the number of rewards, the price, then pairs of item kind and count. The clamp
    // keeps a wrong number from reading past the row; two rewards take fields 2, 3 and 4, 5.
    const int n = std::clamp(row[0], 0, (kWonderDealFields - 2) / 2);
    for (int i = 0; i < n; ++i) {
        const auto field = static_cast<std::size_t>(2 + 2 * i);
        items.push_back({GameItem(row[field]), row[field + 1]});
    }
    return items;
}

// Zero means free, which is what takeFreeDeal() tests for.
int wonderDealPrice(int deal) {
    return LayerWonderDeals::getDealValue(deal, 1);
}

// [SECTION] state

int LayerWonderDeals::endTime = -1;

namespace {

// Exists only so that the registration runs during static initialisation; its value is not used.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerWonderDeals::endTime = -1; });

constexpr std::size_t kFirstEntry = 0;
constexpr std::size_t kShownEntry = 1;
constexpr std::size_t kPendingEntry = 2;
constexpr int kMinLevel = 31;
constexpr long long kShowGap = 1200;

// Callers index the result directly, so it must hold every entry named above.
std::vector<int> loadDeals() {
    return ::loadConfigs(LayerWonderDeals::kConfigKey, LayerWonderDeals::kConfigCount);
}

void saveDeals(const std::vector<int>& configs) {
    ::saveConfigs(LayerWonderDeals::kConfigKey, configs);
}

void creditAll(const std::vector<Item>& items) {
    for (const Item& item : items) {
        ItemManager::addItemCount(item.kind, item.count);
    }
}

} // namespace

int LayerWonderDeals::getLeftTime() {
    return eventLeftTime(endTime, "wonder_deals_endtime", kRunLength);
}

// Zeros put the chain back at deal 0 and let the screen open by itself again, as the last showing
// then lies far in the past.
void LayerWonderDeals::reset() {
    saveDeals(std::vector<int>(kConfigCount, 0));
}

bool LayerWonderDeals::shouldAutoShow() {
    const long long since = static_cast<long long>(nowSeconds()) - loadDeals()[kShownEntry];
    // Both limits are exclusive: 1200 seconds or level 31 is not enough, 1201 seconds and level 32
    // are.
    return since > kShowGap && LevelDataManager::getLevel() > kMinLevel && getLeftTime() > 0;
}

void LayerWonderDeals::markShown() {
    std::vector<int> configs = loadDeals();
    configs[kShownEntry] = nowSeconds();
    saveDeals(configs);
}

int LayerWonderDeals::getDealValue(int deal, int field) {
    if (field < 0 || field >= kWonderDealFields) {
        return 0;
    }
    return rewards[static_cast<std::size_t>(wonderDealRow(deal))][static_cast<std::size_t>(field)];
}

int LayerWonderDeals::getFirstDeal() {
    return std::max(loadDeals()[kFirstEntry], 0);
}

void LayerWonderDeals::setPendingBuyIndex(int deal) {
    std::vector<int> configs = loadDeals();
    configs[kPendingEntry] = deal;
    saveDeals(configs);
}

int LayerWonderDeals::getPendingBuyIndex() {
    return loadDeals()[kPendingEntry];
}

// The deal must be the chain's first and cost nothing. Both are checked on state read inside the
// batch, so a repeated tap gains nothing: with deal 4 first, taking it stores 5, and a second call
// for 4 returns false.
bool LayerWonderDeals::takeFreeDeal(int deal) {
    bool taken = false;
    engine::KeyValueStore::instance().batch([&] {
        std::vector<int> configs = loadDeals();
        const int first = std::max(configs[kFirstEntry], 0);
        if (deal != first || wonderDealPrice(deal) != 0) {
            // Leaves only the lambda; taken stays false and nothing is written.
            return;
        }
        creditAll(wonderDealRewards(deal));
        configs[kFirstEntry] = first + 1;
        saveDeals(configs);
        taken = true;
    });
    return taken;
}

// Credits the deal noted by setPendingBuyIndex() and returns its items, or an empty list when the
// index is negative. The index is kept, so each call credits the deal again, while the chain only
// moves forward: pending 6 stores 7 both times, and pending 2 leaves a chain at 9 alone.
std::vector<Item> LayerWonderDeals::creditPaidDeal() {
    std::vector<Item> items;
    engine::KeyValueStore::instance().batch([&] {
        std::vector<int> configs = loadDeals();
        const int deal = configs[kPendingEntry];
        if (deal < 0) {
            return;
        }
        items = wonderDealRewards(deal);
        creditAll(items);
        // A second unit of the same deal does not move the chain twice.
        configs[kFirstEntry] = std::max(std::max(configs[kFirstEntry], 0), deal + 1);
        saveDeals(configs);
    });
    return items;
}

// [SECTION] screen

namespace {

constexpr int kLayoutEntry = 3781;
constexpr int kItemNameEntry = 3783;
constexpr int kBadgeTimelineEntry = 3780;
constexpr const char* kTable = "display_treasure_wheel.csv";
constexpr int kTitleRow = 21;
constexpr int kInfoRow = 23;
constexpr int kOpenEnd = 55;
constexpr int kCloseStart = 188;
constexpr int kCloseEnd = 211;
// The close plays frames 188 to 211, which is 23 frames at 60 a second, so the screen goes as they
// end.
constexpr float kCloseRemoveDelay = 23.0f / 60.0f;
constexpr float kTickSeconds = 1.0f;

// The slide: the first item leaves, the next one unlocks, the rest move up one place.
constexpr int kLeaveStart = 180;
constexpr int kLeaveEnd = 205;
constexpr int kUnlockStart = 60;
constexpr int kUnlockEnd = 110;
constexpr int kLastLookFrame = 1;
constexpr int kComeInEnd = 26;
constexpr float kUnlockDelay = 1.0f / 3.0f;
constexpr float kSlideStart = 1.0f / 6.0f;
constexpr float kSlideStagger = 0.15f;
constexpr float kSlideMove = 5.0f / 12.0f;
constexpr float kSlideHold = 0.9f;
// The first moving item's steps add up to 1/6 + 5/12 + 0.9 + 37/60 = 2.1 seconds, and its last
// step ends the slide for all. Item k arrives after about 0.58 + 0.15 * (k - 1) seconds, so longer
// staggers or more items must still fit into that time.
constexpr float kSlideSettle = 37.0f / 60.0f;

} // namespace

void LayerWonderDeals::onEnter() {
    PopupBase::onEnter();
    // Going on stage again must not build a second set of items.
    if (!built_) {
        built_ = true;
        setUp();
    }
}

void LayerWonderDeals::setUp() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    inputBlocker_ = getRoot()->getChildByName("input_blocker");
    addDimLayer(inputBlocker_);
    setInputBlocked(false);
    auto* title = panel->getChildByName<engine::Text>("title");
    setTextFitted(title, CsvTextTable::getString(kTable, kTitleRow));
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
    setTextFitted(panel->getChildByName<engine::Text>("info"),
                  CsvTextTable::getString(kTable, kInfoRow));
    engine::Node* list = panel->getChildByName("list");
    const std::string itemName = getEncString(kItemNameEntry);
    for (int i = 0; i < kWonderDealItems && list; ++i) {
        engine::Node* holder = list->getChildByName(itemName + std::to_string(i));
        // A missing holder is skipped, so items_ can be shorter than kWonderDealItems; redraw()
        // numbers the items by their place in it.
        if (!holder) {
            continue;
        }
        auto item = WonderDealsItem::create();
        item->isFirst = i == 0;
        item->dealIndex = getFirstDeal() + i;
        item->bindNode(holder, this);
        items_.push_back(item.get());
    }
    // The resting places are recorded before anything moves; the slide aims at them and endSlide()
    // puts the holders back on them.
    for (WonderDealsItem* item : items_) {
        slotPositions_.push_back(item->getHolder()->getPosition());
    }
    badge_ = NodeOfferCountdown::create();
    badge_->bindNode(panel->getChildByName("badge"), this, getEncString(kBadgeTimelineEntry));
    badge_->refreshView(getLeftTime());
    schedule([this](float) { badge_->refreshView(getLeftTime()); }, kTickSeconds,
             "wonder_deals_tick");
    if (engine::Node* close = tagged(panel->getChildByName("btn_close"), kCloseTag)) {
        // Clear of the taller screen's top edge.
        if (isTallScreen()) {
            close->setPositionY(close->getPosition().y + kTallScreenOffset);
        }
        bindButton(close);
    }
    redraw();
}

void LayerWonderDeals::setInputBlocked(bool blocked) {
    if (inputBlocker_) {
        inputBlocker_->setVisible(blocked);
    }
}

void LayerWonderDeals::refreshView() {
    // Counts every request, even one that redraw() drops during a slide.
    ++refreshCount;
    redraw();
}

void LayerWonderDeals::redraw() {
    // The slide ends with a redraw of its own.
    if (sliding_) {
        return;
    }
    const int first = getFirstDeal();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i]->dealIndex = first + static_cast<int>(i);
        items_[i]->isFirst = i == 0;
        items_[i]->refreshView();
    }
    // Only a full row has its last item held at the look it later comes in from.
    if (items_.size() == kWonderDealItems) {
        if (engine::Timeline* last = items_.back()->getTimeline()) {
            last->gotoFrameAndPause(kLastLookFrame);
        }
    }
}

void LayerWonderDeals::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || button->getTag() != kCloseTag) {
        return;
    }
    // The arrival queue may have opened the screen: its closing lets the queue go on.
    closeResumingQueue(kCloseStart, kCloseEnd, true, kCloseRemoveDelay);
}

// Taking deal 4 shows 4, 5, 6 and so on, though the store already starts at 5; the item with 4
// then leaves and the others move up. A call during a slide does nothing.
void LayerWonderDeals::advanceChain(int takenDeal) {
    if (sliding_ || items_.empty()) {
        return;
    }
    // Shown from the deal taken: the stored chain has already moved past it.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i]->dealIndex = std::max(takenDeal, 0) + static_cast<int>(i);
        items_[i]->isFirst = i == 0;
        items_[i]->refreshView();
    }
    sliding_ = true;
    if (engine::Timeline* leaving = items_[0]->getTimeline()) {
        leaving->gotoFrameAndPlay(kLeaveStart, kLeaveEnd, false);
    }
    if (items_.size() > 1) {
        WonderDealsItem* next = items_[1];
        runAfterDelay(
            this,
            [next] {
                if (engine::Timeline* unlocking = next->getTimeline()) {
                    unlocking->gotoFrameAndPlay(kUnlockStart, kUnlockEnd, false);
                }
            },
            kUnlockDelay);
    }
    if (engine::Timeline* last = items_.back()->getTimeline()) {
        last->gotoFrameAndPause(kLastLookFrame);
    }
    for (std::size_t k = 1; k < items_.size(); ++k) {
        slideItem(static_cast<int>(k));
    }
    // With one item there is no moving item to end the slide, and sliding_ would block redraws for
    // good.
    if (items_.size() == 1) {
        endSlide();
    }
}

void LayerWonderDeals::slideItem(int k) {
    WonderDealsItem* item = items_[static_cast<std::size_t>(k)];
    // Stays disabled until endSlide(), so a moving deal can't be tapped.
    item->setButtonEnabled(false);
    const bool last = k == kWonderDealItems - 1;
    // The items set off one after another: item 1 after 0.17 seconds, item 2 after 0.32, item 3
    // after 0.47.
    engine::Sequence::Actions steps{
        engine::DelayTime::create(kSlideStart),
        engine::DelayTime::create(static_cast<float>(k - 1) * kSlideStagger)};
    if (last) {
        steps.push_back(engine::CallFunc::create([item] {
            if (engine::Timeline* timeline = item->getTimeline()) {
                timeline->gotoFrameAndPlay(kLastLookFrame, kComeInEnd, false);
            }
        }));
    }
    steps.push_back(
        engine::MoveTo::create(kSlideMove, slotPositions_[static_cast<std::size_t>(k - 1)]));
    if (k == 1) {
        steps.push_back(engine::CallFunc::create([] { playSound("wonder_deal_unlock"); }));
    }
    steps.push_back(engine::DelayTime::create(kSlideHold));
    steps.push_back(engine::DelayTime::create(kSlideSettle));
    // Only item 1 ends the slide, so that happens once.
    if (k == 1) {
        steps.push_back(engine::CallFunc::create([this] { endSlide(); }));
    }
    item->getHolder()->runAction(engine::Sequence::create(steps));
}

// The holders jump back to their own places while the deal numbers move up by one. After deal 4 is
// taken, item 1 has slid into the first place showing 5; now item 0 stands there showing 5, so the
// picture stays the same and the items can be used again.
void LayerWonderDeals::endSlide() {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        engine::Node* holder = items_[i]->getHolder();
        holder->setPosition(slotPositions_[i]);
        items_[i]->setButtonEnabled(true);
    }
    // Must be cleared first, as redraw() returns early while it is set.
    sliding_ = false;
    redraw();
}
