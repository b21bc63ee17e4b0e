/*
 * Holds the pass rules, the claiming of rewards and the popup that displays them. The rules derive
 * everything from the player level and a few stored integers, so they work without an open popup.
 * On first entry build() looks up the widgets and addRows() the step rows, and redraw() then
 * applies the stored state to them. Claiming and closing write that state and post
 * "update_farm_pass_icon" so that the home icon follows.
 */
#include "events/progression/farmpass/LayerFarmPass.h"

#include "engine/KeyValueStore.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "events/progression/farmpass/LayerBuyFarmPass.h"
#include "events/progression/rewardclaim/LayerRewardClaim.h"
#include "foundation/ItemManager.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

// [SECTION] rules

namespace {

constexpr const char* kPassKey = "flower_show_index";
constexpr const char* kCollectKey = "flower_collect_index";
constexpr const char* kVipCollectKey = "flower_vcollect_index";
constexpr const char* kResetKey = "flower_reset";
constexpr int kUnlockLevel = 35;

int passIndex() {
    return getStoredInt(kPassKey, 0);
}

// The pass index is part of the key, as in "flower_vip1", so a purchase counts for one pass only
// and needs no reset when the next one starts.
std::string vipKey() {
    return "flower_vip" + std::to_string(passIndex());
}

// The step indexes the reward array unchecked, so it must lie in 0 to 19.
bool hasFreeReward(int step) {
    return LayerFarmPass::noramlRewards[static_cast<std::size_t>(step)] != LayerFarmPass::kNoReward;
}

// Counts the free rewards in the half-open range from..to. From 2 to 6 it looks at 4, -1, 6, -1
// and returns 2. A negative start counts as 0, and an empty or reversed range gives 0.
int freeStepsWithReward(int from, int to) {
    int n = 0;
    for (int j = std::max(from, 0); j < to; ++j) {
        n += hasFreeReward(j) ? 1 : 0;
    }
    return n;
}

} // namespace

// The level being played is not yet won, hence the - 1: level 237 in pass 1 gives 237 - 200 - 1 =
// 36. The 64-bit arithmetic keeps a large stored pass index from overflowing before the clamp.
int LayerFarmPass::wonLevels() {
    const int64_t won =
        int64_t{LevelDataManager::getLevel()} - int64_t{kPassLevels} * passIndex() - 1;
    return static_cast<int>(std::clamp<int64_t>(won, INT32_MIN, INT32_MAX));
}

// 36 won levels make step 3. The clamp turns a negative count into 0 and holds the result at 20
// once the pass is over.
int LayerFarmPass::currentStep() {
    return std::clamp(wonLevels() / kLevelsPerStep, 0, kSteps);
}

// Uses the level alone, not the stored pass. Level 237 gives 6. At level 241 the remainder is 0
// but a step was just finished, so the result is 10; at level 201 a block of 200 levels begins, so
// it is 0.
int LayerFarmPass::stepProgress() {
    const int level = LevelDataManager::getLevel();
    const int c = (level - 1) % kLevelsPerStep;
    if (c != 0) {
        return c;
    }
    return level % kPassLevels == 1 ? 0 : kLevelsPerStep;
}

bool LayerFarmPass::isUnlocked() {
    return LevelDataManager::getLevel() > kUnlockLevel;
}

// The same condition as wonLevels() >= 200: pass 0 is complete from level 201.
bool LayerFarmPass::isPassComplete() {
    return int64_t{LevelDataManager::getLevel()} > int64_t{kPassLevels} * passIndex() + kPassLevels;
}

void LayerFarmPass::setVip() {
    setStoredInt(vipKey(), 1);
}

bool LayerFarmPass::isVip() {
    return getStoredInt(vipKey(), 0) == 1;
}

// The collect indices count claimed steps, so an index below the current step means something is
// left. Free steps without a reward do not count. With vipAsBought the VIP track is tested as if
// bought, still against its stored index.
bool LayerFarmPass::hasUnclaimed(bool vipAsBought) {
    const int s = currentStep();
    if (freeStepsWithReward(getStoredInt(kCollectKey, 0), s) > 0) {
        return true;
    }
    return (isVip() || vipAsBought) && getStoredInt(kVipCollectKey, -1) < s;
}

// Matches what claimAll() would hand out. With 3 steps reached, both indices at 1 and VIP bought,
// the free track adds 1 (step index 1 has no reward) and the VIP track adds 2, giving 3.
int LayerFarmPass::getClaimableCount() {
    if (wonLevels() < kLevelsPerStep) {
        return 0;
    }
    const int s = currentStep();
    int count = freeStepsWithReward(getStoredInt(kCollectKey, 0), s);
    if (isVip()) {
        // Every step has a VIP reward, so a plain difference is enough. The inner max treats the
        // unset index -1 as 0, which would otherwise count one step too many.
        count += std::max(s - std::max(getStoredInt(kVipCollectKey, -1), 0), 0);
    }
    return count;
}

// Each step moves the marker down by 162.52: 0 steps give 3250, 10 give 1625 and 20 give 0, with
// the fraction cut off.
float LayerFarmPass::markerY(int steps) {
    return std::trunc(static_cast<float>(steps) * -162.52f + 3254.0f - 3.5f);
}

// [SECTION] claim and next pass

void LayerFarmPass::claimAll() {
    engine::Node* parent = getParent();
    // Without a parent there is nowhere to put the reward popup, so nothing is claimed or stored.
    if (!parent) {
        return;
    }
    std::shared_ptr<LayerRewardClaim> popup = LayerRewardClaim::create();
    parent->addChild(popup, 3);
    // These values are read before the loop because the loop overwrites both indices. Reading them
    // again inside it would end the claim after the first step.
    const int m = getStoredInt(kCollectKey, 0);
    const int v = getStoredInt(kVipCollectKey, -1);
    const int s = currentStep();
    const bool vip = isVip();
    // The indices and the held bundle are one batch; an empty bundle removes the popup.
    engine::KeyValueStore::instance().batch([&] {
        for (int i = 0; i < kSteps && i < s; ++i) {
            const auto step = static_cast<std::size_t>(i);
            // Without VIP the VIP index stays where it is, so steps passed before a purchase can
            // still be claimed after it.
            if (i >= v && vip) {
                popup->addRewardItem(GameItem(vipRewards[step]), 1);
                setStoredInt(kVipCollectKey, s);
            }
            if (i >= m) {
                if (hasFreeReward(i)) {
                    popup->addRewardItem(GameItem(noramlRewards[step]), 1);
                }
                // The index also moves past steps that have no free reward.
                setStoredInt(kCollectKey, s);
            }
        }
        popup->show();
    });
    // Posted after the batch, so that the icon reads the new indices.
    engine::NotificationCenter::getInstance().post("update_farm_pass_icon");
    redraw();
}

// Moves to the next pass if the end-of-pass popup armed it. Clearing the flag in the same batch as
// the increment keeps one arming from advancing two passes. Both collect indices return to 0, so
// anything left unclaimed in the old pass is given up.
void LayerFarmPass::startNextPassIfArmed() {
    if (getStoredInt(kResetKey, 0) != 1) {
        return;
    }
    engine::KeyValueStore::instance().batch([] {
        setStoredInt(kResetKey, 0);
        setStoredInt(kPassKey, passIndex() + 1);
        setStoredInt(kCollectKey, 0);
        setStoredInt(kVipCollectKey, 0);
    });
}

// [SECTION] popup

namespace {

constexpr int kLayoutEntry = 3770;
constexpr int kBuyNameEntry = 2630;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kTitleRow = 129;
constexpr int kClaimRow = 131;
constexpr int kUnlockRow = 132;
constexpr int kPriceRow = 133;
constexpr int kHintRow = 134;
constexpr int kCompleteRow = 141;
constexpr float kVipClaimX = 362.0f;
constexpr float kListHeight = 545.0f;
constexpr float kTallListHeight = 625.0f;
constexpr float kScrollBase = 53.0f;
constexpr int kScrollFromWon = 40;
constexpr engine::Vec2 kFreeIconAt{100.5f, 76.5f};
constexpr engine::Vec2 kVipIconAt{120.5f, 76.5f};
constexpr float kIconScale = 0.5f;
constexpr float kIconTextScale = 1.3f;
constexpr float kGlowUp = 5.0f;
constexpr const char* kGlowName = "light";
constexpr const char* kGlowSkeleton =
    "fox_follow/fox_park/edging_light_yellow/edging_light_yellow.skel";
constexpr const char* kGlowAtlas =
    "fox_follow/fox_park/edging_light_yellow/edging_light_yellow.atlas";

// One looping effect placed in a named holder. With a second animation, the first plays once and
// the second then loops; with nullptr the first loops by itself.
struct Decoration {
    const char* holder;
    const char* skeleton;
    const char* atlas;
    const char* first;
    const char* then;
};
constexpr Decoration kDecorations[] = {
    {"light_blue", "fox_follow/fox_park/Cross_light_square/Cross_light_square.skel",
     "fox_follow/fox_park/Cross_light_square/Cross_light_square.atlas", "blue_light", nullptr},
    {"light_purple", "fox_follow/fox_park/Cross_light_square/Cross_light_square.skel",
     "fox_follow/fox_park/Cross_light_square/Cross_light_square.atlas", "purple_light", nullptr},
    {"btn_unlock", "fox_follow/fox_park/farm_pass_green/farm_pass_green.skel",
     "fox_follow/fox_park/farm_pass_green/farm_pass_green.atlas", "animation1", "animation2"},
    {"btn_buy_gold", "fox_follow/fox_park/farm_pass_gold/farm_pass_gold.skel",
     "fox_follow/fox_park/farm_pass_gold/farm_pass_gold.atlas", "animation1", "animation2"},
};

void show(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

// The cast yields null both for a missing node and for one that is not a text, so callers can pass
// lookup results unchecked.
void setRowText(engine::Node* node, int row, int lines = 1) {
    if (auto* text = dynamic_cast<engine::Text*>(node)) {
        setTextByIdLines(text, row, lines);
    }
}

void setString(engine::Node* node, const std::string& string) {
    if (auto* text = dynamic_cast<engine::Text*>(node)) {
        setTextFitted(text, string);
    }
}

void addStepIcon(engine::Node* panel, int item, engine::Vec2 at) {
    if (!panel || item == LayerFarmPass::kNoReward) {
        return;
    }
    if (auto icon = ItemManager::createItemIcon(GameItem(item), 1, 0, true)) {
        icon->setPosition(at);
        icon->setScale(kIconScale);
        if (engine::Node* text = icon->getChildByName("Text")) {
            text->setScale(kIconTextScale);
        }
        panel->addChild(icon);
    }
}

} // namespace

LayerFarmPass::LayerFarmPass() {
    resumeQueueWhenRemoved();
}

void LayerFarmPass::onEnter() {
    PopupBase::onEnter();
    if (!built_) {
        // Set before build(), which ends in redraw(), and redraw() does nothing while this is
        // false. It also keeps a second entry from building the popup again.
        built_ = true;
        build();
    }
}

void LayerFarmPass::build() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    // With no panel the widget pointers stay null and rows_ stays empty; redraw() tests for both
    // cases.
    if (!panel) {
        return;
    }
    progress_ = panel->getChildByName("progress");
    completeText_ = panel->getChildByName("complete_text");
    setRowText(completeText_, kCompleteRow);
    const bool complete = isPassComplete();
    show(progress_, !complete);
    show(completeText_, complete);
    for (const Decoration& d : kDecorations) {
        if (engine::Node* holder = panel->getChildByName(d.holder)) {
            auto skeleton = engine::SkeletonNode::create(d.skeleton, d.atlas, 1.0f);
            skeleton->setAnimation(0, d.first, d.then == nullptr);
            if (d.then) {
                skeleton->addAnimation(0, d.then, true);
            }
            holder->addChild(skeleton);
        }
    }
    close_ = panel->getChildByName<engine::Widget>("btn_close");
    bindButton(tagged(close_, kCloseTag));
    if (close_ && isTallScreen()) {
        close_->setPositionY(close_->getPositionY() + kTallScreenOffset);
    }
    setRowText(panel->getChildByName("title"), kTitleRow);
    if (progress_) {
        const int level = LevelDataManager::getLevel();
        const int c = stepProgress();
        // Shows the last level of the current ten: at level 237 it is 237 - 6 + 9 = 240, next to a
        // count of 6/10.
        setString(progress_->getChildByName("level"),
                  std::to_string(level - (level - 1) % kLevelsPerStep + 9));
        setString(progress_->getChildByName("count"), std::to_string(c) + "/10");
        if (auto* bar = progress_->getChildByName<engine::LoadingBar>("bar")) {
            bar->setPercent(static_cast<float>(c) * 10.0f);
        }
    }
    claim_ = panel->getChildByName<engine::Widget>("btn_claim");
    bindButton(tagged(claim_, kClaimTag));
    setRowText(textChild(claim_), kClaimRow);
    unlock_ = tagged(panel->getChildByName("btn_unlock"), kUnlockTag);
    bindButton(unlock_);
    setRowText(textChild(unlock_), kUnlockRow);
    buy_ = tagged(panel->getChildByName("btn_buy"), kBuyTag);
    bindButton(buy_);
    setRowText(textChild(buy_), kUnlockRow);
    buyGold_ = panel->getChildByName<engine::Widget>("btn_buy_gold");
    bindButton(tagged(buyGold_, kBuyTag2));
    pricePanel_ = panel->getChildByName("price_panel");
    setRowText(textChild(pricePanel_), kPriceRow);
    boughtMark_ = buyGold_ ? buyGold_->getChildByName("bought") : nullptr;
    list_ = panel->getChildByName<engine::ScrollView>("list");
    // The rows must exist before the first redraw, which sets their marks.
    addRows();
    redraw();
}

void LayerFarmPass::addRows() {
    if (!list_) {
        return;
    }
    list_->setScrollBarWidth(0);
    setRowText(list_->getChildByName("hint"), kHintRow, 2);
    marker_ = list_->getChildByName("marker");
    // At level 237 the block is 1, so the row labels run from 210 to 400 in tens.
    const int block = (LevelDataManager::getLevel() - 1) / kPassLevels;
    for (int i = 0; i < kSteps; ++i) {
        Row row;
        row.node = list_->getChildByName("step_" + std::to_string(i + 1));
        if (row.node) {
            engine::Node* n = row.node;
            row.freePanel = n->getChildByName("free");
            row.vipPanel = n->getChildByName("vip");
            row.reached = n->getChildByName("reached");
            row.label = n->getChildByName("label");
            row.freeClaimed = n->getChildByName("free_claimed");
            row.freeClaimable =
                row.freePanel ? row.freePanel->getChildByName("claimable") : nullptr;
            row.vipLock = n->getChildByName("vip_lock");
            row.vipClaimed = n->getChildByName("vip_claimed");
            setString(row.label, std::to_string(kPassLevels * block + kLevelsPerStep * (i + 1)));
            const auto step = static_cast<std::size_t>(i);
            addStepIcon(row.freePanel, noramlRewards[step], kFreeIconAt);
            // drawRow() later reads this visibility to decide on the claimable mark, so a step
            // without a free reward never shows one.
            show(row.freePanel, noramlRewards[step] != kNoReward);
            addStepIcon(row.vipPanel, vipRewards[step], kVipIconAt);
        }
        // A row is added even when its node is missing, so that an index into rows_ is always the
        // step index.
        rows_.push_back(row);
    }
}

// Only redraws that come through here are counted; build() and claimAll() call redraw() directly.
void LayerFarmPass::refreshView() {
    ++refreshCount;
    redraw();
}

// Applies the stored state to widgets that already exist. It can run any number of times, since
// each position is set as an absolute value and the glows are looked up before they are added.
void LayerFarmPass::redraw() {
    if (!built_) {
        return;
    }
    const int m = getStoredInt(kCollectKey, 0);
    const int v = getStoredInt(kVipCollectKey, -1);
    const int s = currentStep();
    const int won = wonLevels();
    const bool vip = isVip();
    const float y = markerY(s);
    if (marker_) {
        marker_->setPositionY(y);
        // Hidden at both ends of the track, where no step or every step is reached.
        marker_->setVisible(s != 0 && s != kSteps);
    }
    if (list_) {
        const bool tall = isTallScreen();
        list_->setContentSize(
            {list_->getContentSize().width, tall ? kTallListHeight : kListHeight});
        // From 40 won levels each redraw scrolls the list to the marker: at 100 won levels y is
        // 1625 and the offset 53 - 1625 = -1572, plus the tall screen shift. A finished pass uses
        // 0, and below 40 the position is left alone.
        if (won > kScrollFromWon - 1) {
            const float offset =
                won >= kPassLevels ? 0.0f : kScrollBase - y + (tall ? kTallScreenOffset : 0.0f);
            list_->setInnerContainerPosition({0.0f, offset});
        }
    }
    if (claim_) {
        claim_->setEnabled(hasUnclaimed(false));
        // The unlock and buy buttons disappear with VIP, and the claim button takes its new place
        // and text.
        if (vip) {
            claim_->setPositionX(kVipClaimX);
            setRowText(textChild(claim_), kUnlockRow);
        }
    }
    show(unlock_, !vip);
    show(buy_, !vip);
    show(pricePanel_, !vip);
    if (buyGold_) {
        buyGold_->setEnabled(!vip);
    }
    show(boughtMark_, vip);
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        drawRow(i, m, v, s, vip);
    }
}

// Steps below m or v are claimed and steps below s are reached. With s = 5, m = 2 and no VIP, the
// free steps 2 and 4 show as claimable, as step 3 has no free reward.
void LayerFarmPass::drawRow(int i, int m, int v, int s, bool vip) {
    const Row& row = rows_[static_cast<std::size_t>(i)];
    const bool reached = i < s;
    show(row.reached, reached);
    show(row.label ? row.label->getChildByName("on") : nullptr, reached);
    show(row.freeClaimed, i < m);
    show(row.freeClaimable, m <= i && reached && row.freePanel && row.freePanel->isVisible());
    show(row.vipLock, !vip);
    show(row.vipClaimed, reached && i < v && vip);
    if (!row.vipPanel) {
        return;
    }
    engine::Node* glow = row.vipPanel->getChildByName(kGlowName);
    // VIP is not required here: reached VIP rewards glow before the purchase too. The lookup by
    // name keeps repeated redraws from stacking glows.
    const bool wantGlow = reached && i >= v;
    if (wantGlow && !glow) {
        auto skeleton = engine::SkeletonNode::create(kGlowSkeleton, kGlowAtlas, 1.0f);
        skeleton->setAnimation(0, "animation", true);
        skeleton->setPositionY(kGlowUp);
        row.vipPanel->addChild(skeleton, 0, kGlowName);
    } else if (!wantGlow && glow) {
        glow->removeFromParent();
    }
}

void LayerFarmPass::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    switch (button->getTag()) {
    case kCloseTag:
        // The next pass starts before the notice is posted, so the icon redraws with the new pass
        // index. A refused close does neither.
        if (closeResumingQueue(kCloseStart, kCloseEnd)) {
            startNextPassIfArmed();
            engine::NotificationCenter::getInstance().post("update_farm_pass_icon");
        }
        break;
    case kClaimTag:
        claimAll();
        break;
    case kUnlockTag: {
        playSound(kClickSound);
        engine::Node* parent = getParent();
        const std::string name = getEncString(kBuyNameEntry);
        // The offer is added beside this popup under a fixed name, and the lookup keeps a second
        // press from opening another one.
        if (parent && !parent->getChildByName(name)) {
            parent->addChild(LayerBuyFarmPass::create(), 2, name);
        }
        break;
    }
    case kBuyTag:
    // Both buy buttons skip the offer popup and send the purchase message directly.
    case kBuyTag2:
        sendPlatformMessage(kVipMessage);
        break;
    default:
        break;
    }
}
