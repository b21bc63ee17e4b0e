/*
 * Keeps the flower sale's state in one saved list of integers and runs the popup drawn from it.
 * The static functions load the list afresh on each call, and the ones that change it save it
 * again, so the popup holds no copy that could go stale. A tap reaches onButtonTouch as a tag and
 * ends in a close, a purchase message or the picker. The picker stores its result through
 * setSlotChoice and then calls refreshView, which draws everything again from the saved list.
 */
#include "events/offers/flowersale/LayerFlowerSale.h"

// [SECTION] index
//   state       the config string, picks, bought counts, the hourly automatic opening
//   popup       building, redraw, buttons, the picker

#include "engine/Widgets.h"
#include "events/offers/flowersale/LayerFlowerSaleSelect.h"
#include "foundation/ActivityManager.h"
#include "foundation/EffectNodes.h"
#include "foundation/GameStatics.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>
#include <vector>

// [SECTION] state

int LayerFlowerSale::endTime = -1;

namespace {

// The constant exists for its initializer, which registers the reset at program start. Putting
// endTime back to -1 marks it as not read yet.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerFlowerSale::endTime = -1; });

// A one-piece config string reads as zeros.
constexpr std::size_t kMinPieces = 2;

// Guards the table and list lookups below: cast to size_t, a negative index would become a huge
// one.
bool isBundle(int bundle) {
    return bundle >= 0 && bundle < kFlowerBundles;
}

bool isPick(int bundle, int pick) {
    return isBundle(bundle) && pick >= 0 && pick < kFlowerPicks;
}

// Callers index the result up to kShownEntry without checking its size, so they rely on it holding
// kConfigCount entries.
std::vector<int> loadSale() {
    return ::loadConfigs(LayerFlowerSale::kConfigKey, LayerFlowerSale::kConfigCount, kMinPieces);
}

void saveSale(const std::vector<int>& configs) {
    ::saveConfigs(LayerFlowerSale::kConfigKey, configs);
}

// Three entries are set aside for each bundle, even where it uses only two. Bundle 2, pick 1 is
// entry 2 * 3 + 1 = 7, and the last pick is entry 8, just before kBoughtEntry.
std::size_t pickEntry(int bundle, int pick) {
    return static_cast<std::size_t>(bundle * kFlowerPicks + pick);
}

} // namespace

int LayerFlowerSale::getLeftTime() {
    return eventLeftTime(endTime, "flower_sale_endtime", kRunLength);
}

void LayerFlowerSale::reset() {
    std::vector<int> configs(kConfigCount, 0);
    // Entries 0 to 8 need -1 because 0 is a real option; left at 0, every pick in use would count
    // as chosen. The bought and shown counts in entries 9 to 12 keep their 0.
    std::fill(configs.begin(), configs.begin() + kFlowerBundles * kFlowerPicks, -1);
    saveSale(configs);
}

int LayerFlowerSale::getSlotChoice(int bundle, int pick) {
    if (!isPick(bundle, pick)) {
        return -1;
    }
    // The clamp follows the table's width, not the bundle's own option count: a stored 9 reads as
    // 3. For bundle 0, which has three options, isChosen then rejects that 3.
    return std::clamp(loadSale()[pickEntry(bundle, pick)], -1, kFlowerOptions - 1);
}

void LayerFlowerSale::setSlotChoice(int bundle, int pick, int option) {
    if (!isPick(bundle, pick)) {
        return;
    }
    std::vector<int> configs = loadSale();
    // The option is stored as given; its range is applied on reading, by getSlotChoice and
    // isChosen.
    configs[pickEntry(bundle, pick)] = option;
    saveSale(configs);
}

bool LayerFlowerSale::isChosen(int bundle, int pick) {
    // Bundles 0 and 1 have two picks, so their pick 2 is never chosen, whatever its entry holds.
    if (!isPick(bundle, pick) || pick >= pickCounts[static_cast<std::size_t>(bundle)]) {
        return false;
    }
    const int choice = getSlotChoice(bundle, pick);
    return choice >= 0 && choice < optionCounts[static_cast<std::size_t>(bundle)];
}

bool LayerFlowerSale::isBundleComplete(int bundle) {
    if (!isBundle(bundle)) {
        return false;
    }
    // Looks only at the picks the bundle uses: bundle 0 is complete with entries 0 and 1 chosen
    // while entry 2 is still -1.
    for (int pick = 0; pick < pickCounts[static_cast<std::size_t>(bundle)]; ++pick) {
        if (!isChosen(bundle, pick)) {
            return false;
        }
    }
    return true;
}

// Checks the table's bounds only, so a place without an option comes back with count 0. Bundle 0,
// pick 1, option 2 gives kind 6, count 8.
Item LayerFlowerSale::getOption(int bundle, int pick, int option) {
    if (!isPick(bundle, pick) || option < 0 || option >= kFlowerOptions) {
        return {GameItem::Shuffle, 0};
    }
    const auto r = static_cast<std::size_t>(bundle);
    const auto s = static_cast<std::size_t>(pick);
    const auto o = static_cast<std::size_t>(option);
    return {GameItem(selectItems[r][s][o]), selectItemsCounts[r][s][o]};
}

// Slots are one ahead of picks because slot 0 is the coins. Bundle 2, slot 3 with option 0 chosen
// reads pick 2 and gives kind 14, count 24000. A slot below 0 or above 3 fails in isChosen and
// gives count 0.
Item LayerFlowerSale::getSlotReward(int bundle, int slot) {
    if (!isBundle(bundle)) {
        return {GameItem::Coins, 0};
    }
    if (slot == 0) {
        return {GameItem::Coins, rewardCoins[static_cast<std::size_t>(bundle)]};
    }
    // A pick left without a choice (a new run reset it after the purchase) pays nothing.
    if (!isChosen(bundle, slot - 1)) {
        return {GameItem::Shuffle, 0};
    }
    return getOption(bundle, slot - 1, getSlotChoice(bundle, slot - 1));
}

// Adds without a cap; getBoughtCount limits what the popup sees to kMaxBought.
void LayerFlowerSale::addBoughtCount(int bundle) {
    if (!isBundle(bundle)) {
        return;
    }
    std::vector<int> configs = loadSale();
    configs[kBoughtEntry + static_cast<std::size_t>(bundle)] += 1;
    saveSale(configs);
}

int LayerFlowerSale::getBoughtCount(int bundle) {
    if (!isBundle(bundle)) {
        return 0;
    }
    return std::clamp(loadSale()[kBoughtEntry + static_cast<std::size_t>(bundle)], 0, kMaxBought);
}

bool LayerFlowerSale::shouldAutoShow() {
    const int left = getLeftTime();
    // With 86399 seconds left and nothing shown, 86399 / 3600 = 23 matches 23 - 0. After
    // countShown the target is 22, met once fewer than 82800 seconds remain. If an hour passes
    // without an opening the two drift apart: one shown and 20 hours left compares 22 with 20.
    const int hours = left > 0 ? left / 3600 : 0;
    // Widened to long long so that a very low stored count cannot overflow the subtraction.
    return 23 - static_cast<long long>(loadSale()[kShownEntry]) == hours;
}

// Has to follow each automatic opening; without it shouldAutoShow stays true for the rest of that
// hour.
void LayerFlowerSale::countShown() {
    std::vector<int> configs = loadSale();
    ++configs[kShownEntry];
    saveSale(configs);
}

// [SECTION] popup

namespace {

constexpr int kLayoutEntry = 3786;
constexpr int kBundleNameEntry = 3787;
constexpr int kPickNameEntry = 3788;
constexpr int kBadgeTimelineEntry = 3525;
constexpr const char* kTable = "display_flower_sale.csv";
constexpr int kTitleRow = 0;
constexpr int kLabelRow = 1;
constexpr int kSecondRow = 2;
constexpr int kFooterRow = 5;
constexpr int kOpenEnd = 50;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr float kTickSeconds = 1.0f;
constexpr float kPromptDelay = 0.5f;
constexpr float kPickIconScale = 0.47f;
constexpr int kIconOffset = 5;

} // namespace

void LayerFlowerSale::onEnter() {
    PopupBase::onEnter();
    // The flag is raised before setUp runs, so coming on stage again adds no second panel or
    // timer, and a layout that failed to open is not tried again.
    if (!built_) {
        built_ = true;
        setUp();
    }
}

void LayerFlowerSale::setUp() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    auto* title = panel->getChildByName<engine::Text>("title");
    setTextFitted(title, CsvTextTable::getString(kTable, kTitleRow));
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
    bindButton(tagged(panel->getChildByName("btn_close"), kCloseTag));
    for (int r = 0; r < kFlowerBundles; ++r) {
        const auto bundleIndex = static_cast<std::size_t>(r);
        engine::Node* bundle =
            panel->getChildByName(getEncString(kBundleNameEntry) + std::to_string(r));
        if (!bundle) {
            continue;
        }
        setTextFitted(bundle->getChildByName<engine::Text>("label"),
                      CsvTextTable::getString(kTable, kLabelRow));
        setTextFitted(bundle->getChildByName<engine::Text>("second"),
                      CsvTextTable::getString(kTable, kSecondRow));
        buyButtons_[bundleIndex] = tagged(bundle->getChildByName("btn_buy"), kFirstBuyTag + r);
        bindButton(buyButtons_[bundleIndex]);
        boughtTexts_[bundleIndex] = bundle->getChildByName("bought");
        // All three names are tried for every bundle. A holder the layout lacks stays null, and
        // redraw and openSelect pass over it.
        for (int s = 0; s < kFlowerPicks; ++s) {
            engine::Node* holder =
                bundle->getChildByName(getEncString(kPickNameEntry) + std::to_string(s));
            pickHolders_[bundleIndex][static_cast<std::size_t>(s)] = holder;
            if (holder) {
                // The tag packs bundle and pick: bundle 2, pick 1 gets 5 + 3 * 2 + 1 = 12. Buy
                // tags end at 3, so the two ranges do not meet.
                bindButton(
                    tagged(holder->getChildByName("btn"), kFirstPickTag + kFlowerPicks * r + s));
            }
        }
    }
    setTextFitted(panel->getChildByName<engine::Text>("footer"),
                  CsvTextTable::getString(kTable, kFooterRow));
    badge_ = NodeOfferCountdown::create();
    badge_->bindNode(panel->getChildByName("badge"), this, getEncString(kBadgeTimelineEntry));
    // Filled once here so that the badge does not wait for the timer's first tick.
    badge_->refreshView(getLeftTime());
    schedule([this](float) { badge_->refreshView(getLeftTime()); }, kTickSeconds,
             "flower_sale_tick");
    redraw();
    promptFirstPick();
}

engine::Node* LayerFlowerSale::getPickHolder(int bundle, int pick) const {
    if (!isPick(bundle, pick)) {
        return nullptr;
    }
    return pickHolders_[static_cast<std::size_t>(bundle)][static_cast<std::size_t>(pick)];
}

engine::Node* LayerFlowerSale::getBuyButton(int bundle) const {
    return isBundle(bundle) ? buyButtons_[static_cast<std::size_t>(bundle)] : nullptr;
}

// Called by the picker after a choice. setUp goes straight to redraw, so the first drawing is not
// counted.
void LayerFlowerSale::refreshView() {
    ++refreshCount;
    redraw();
}

void LayerFlowerSale::redraw() {
    for (int r = 0; r < kFlowerBundles; ++r) {
        const auto bundleIndex = static_cast<std::size_t>(r);
        const int bought = getBoughtCount(r);
        if (auto* buy = dynamic_cast<engine::Widget*>(buyButtons_[bundleIndex])) {
            // Only the purchase limit disables the button. An incomplete bundle keeps it enabled,
            // because a tap then leads to the missing pick.
            buy->setEnabled(bought < kMaxBought);
        }
        for (int s = 0; s < kFlowerPicks; ++s) {
            engine::Node* holder = getPickHolder(r, s);
            if (!holder) {
                continue;
            }
            // Removed before the choice is checked, so repeated redraws do not stack icons and a
            // pick whose choice was reset ends up empty.
            holder->removeChildByName("content");
            if (!isChosen(r, s)) {
                continue;
            }
            const Item option = getOption(r, s, getSlotChoice(r, s));
            if (auto icon =
                    ItemManager::createItemIcon(option.kind, option.count, kIconOffset, true)) {
                const engine::Size size = holder->getContentSize();
                icon->setPosition({size.width / 2, size.height / 2});
                icon->setScale(kPickIconScale);
                holder->addChild(icon, 0, "content");
            }
        }
        if (auto* text = dynamic_cast<engine::Text*>(boughtTexts_[bundleIndex])) {
            text->setString(std::to_string(bought) + "/" + std::to_string(kMaxBought));
        }
    }
}

// A single stored choice in any of the nine entries is enough to cancel the prompt. The holder is
// looked up when the delay ends, and openSelect does nothing if it is null.
void LayerFlowerSale::promptFirstPick() {
    for (int r = 0; r < kFlowerBundles; ++r) {
        for (int s = 0; s < kFlowerPicks; ++s) {
            if (getSlotChoice(r, s) != -1) {
                return;
            }
        }
    }
    runAfterDelay(
        this, [this] { openSelect(getPickHolder(0, 0), 0, 0); }, kPromptDelay);
}

void LayerFlowerSale::openSelect(engine::Node* holder, int bundle, int pick) {
    engine::Node* parent = getParent();
    if (!holder || !parent || !isPick(bundle, pick)) {
        return;
    }
    // The picker's statics must be set before create, since create runs init, which reads them to
    // select, place and fill its panel.
    LayerFlowerSaleSelect::index = bundle;
    LayerFlowerSaleSelect::subIndex = pick;
    // The anchor is a fraction of the size: anchor 0.5, 0.5 in a holder of 100 by 80 gives the
    // local point 50, 40, which is then turned into world coordinates.
    const engine::Vec2 anchor = holder->getAnchorPoint();
    const engine::Size size = holder->getContentSize();
    LayerFlowerSaleSelect::pos =
        holder->convertToWorldSpace({anchor.x * size.width, anchor.y * size.height});
    // Added beside this popup, not inside it: the picker later finds the sale by name among its
    // own parent's children.
    parent->addChild(LayerFlowerSaleSelect::create(), 0, "LayerFlowerSaleSelect");
}

void LayerFlowerSale::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    const int tag = button->getTag();
    if (tag == kCloseTag) {
        closeResumingQueue(kCloseStart, kCloseEnd);
        return;
    }
    if (tag >= kFirstBuyTag && tag < kFirstBuyTag + kFlowerBundles) {
        playSound(kClickSound);
        const int bundle = tag - kFirstBuyTag;
        if (isBundleComplete(bundle)) {
            // Bundle 1 sends 84 + 1 = 85. The bought count does not change here; that is left to
            // addBoughtCount.
            sendPlatformMessage(kFirstBuyMessage + bundle);
            return;
        }
        // Opens the picker for the first missing pick only, so a bundle with two gaps takes two
        // taps on the buy button.
        for (int pick = 0; pick < pickCounts[static_cast<std::size_t>(bundle)]; ++pick) {
            if (!isChosen(bundle, pick)) {
                openSelect(getPickHolder(bundle, pick), bundle, pick);
                return;
            }
        }
        return;
    }
    if (tag >= kFirstPickTag) {
        playSound(kClickSound);
        // Undoes the packing from setUp: 12 - 5 = 7, then 7 / 3 is bundle 2 and 7 % 3 is pick 1. A
        // tag past the last pick gives bundle 3 or more, for which getPickHolder returns null and
        // nothing opens.
        const int bundle = (tag - kFirstPickTag) / kFlowerPicks;
        const int pick = (tag - kFirstPickTag) % kFlowerPicks;
        openSelect(getPickHolder(bundle, pick), bundle, pick);
    }
}
