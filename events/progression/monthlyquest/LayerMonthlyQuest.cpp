/*
 * Counts won levels towards monthly reward tiers and shows those tiers as a list in which reached
 * ones are claimed. Static functions keep the progress in the key-value store, so it can advance
 * and be read with no screen open, and the screen reads it back on every redraw. The claimed flags
 * are also held in two static vectors that are empty at start and after reset(), so
 * loadCollected() must run before they are indexed. On first entry build() makes the header and
 * rows, then redraw() applies the stored state. A claim saves its flag, notifies the icon and
 * redraws.
 */
#include "events/progression/monthlyquest/LayerMonthlyQuest.h"

#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "events/progression/monthlyquest/LayerMonthlyVipUnlock.h"
#include "events/progression/rewardclaim/LayerRewardClaim.h"
#include "foundation/GameStatics.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerGuide.h"

#include <algorithm>
#include <string>

// [SECTION] state

namespace {

constexpr const char* kVipKey = "monthly_vip";
constexpr const char* kMonthKey = "monthly_index";
constexpr const char* kYearKey = "monthly_year";
constexpr const char* kCollectedKey = "monthly_collected";
constexpr const char* kCollectedVipKey = "monthly_collected_vip";

int currentYear() {
    return engine::Clock::localTime().tm_year + 1900;
}

// Turns a "*"-separated string into exactly kTiers flags, so callers may index any tier without a
// size check. "1*0*1" gives true, false, true and 27 times false; pieces after the thirtieth are
// ignored.
std::vector<bool> loadFlags(const char* key) {
    std::vector<bool> flags;
    for (const std::string& piece :
         splitString(engine::KeyValueStore::instance().getString(key), "*")) {
        if (flags.size() == LayerMonthlyQuest::kTiers) {
            break;
        }
        flags.push_back(parseConfigString(piece, 1)[0] != 0);
    }
    flags.resize(LayerMonthlyQuest::kTiers, false);
    return flags;
}

// Writes the form loadFlags() reads, with the separator before each flag but the first: true,
// false, true becomes "1*0*1".
void saveFlags(const char* key, const std::vector<bool>& flags) {
    std::string text;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        text += (i ? "*" : "") + std::string(flags[i] ? "1" : "0");
    }
    engine::KeyValueStore::instance().setString(key, text);
}

// The year is stored beside the month because the month alone cannot tell one May from the next.
void storeMonth(int month, int year) {
    setStoredInt(kMonthKey, month);
    setStoredInt(kYearKey, year);
}

} // namespace

// Both vectors are indexed by tier from 0 and mirror the store; the stored strings are what
// counts.
std::vector<bool> LayerMonthlyQuest::collected;
std::vector<bool> LayerMonthlyQuest::collectedVip;

namespace {
// The constant exists for the side effect of its initializer, which registers the lambda that
// empties both vectors.
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerMonthlyQuest::collected.clear();
    LayerMonthlyQuest::collectedVip.clear();
});
} // namespace

void LayerMonthlyQuest::countFinishedLevel() {
    if (!isUnlocked()) {
        return;
    }
    // A new month's first win counts to the new month.
    checkMonth();
    // The counter is read after checkMonth(), which may just have set it to 0. It has no upper
    // limit and runs on past 300.
    setStoredInt(kFinishedLevelsKey, getStoredInt(kFinishedLevelsKey, 0) + 1);
}

bool LayerMonthlyQuest::isUnlocked() {
    return LevelDataManager::getLevel() >= kUnlockLevel;
}

// Lasts until reset() writes 0 again. An open screen shows the change at its next redraw.
void LayerMonthlyQuest::setVip() {
    setStoredInt(kVipKey, 1);
}

bool LayerMonthlyQuest::isVip() {
    return getStoredInt(kVipKey, 0) == 1;
}

int LayerMonthlyQuest::getFinished() {
    // A negative stored count is read as 0, so the divisions and remainders taken from it never
    // turn negative.
    return std::max(getStoredInt(kFinishedLevelsKey, 0), 0);
}

int LayerMonthlyQuest::getReachedTiers() {
    return getFinished() / kLevelsPerTier;
}

// Reloads the flags from the store first, so the result does not depend on an earlier load. With
// 25 levels two tiers are reached: nothing claimed gives 2, or 4 with VIP; claiming one free
// reward then leaves 1 or 3.
int LayerMonthlyQuest::getClaimableCount() {
    loadCollected();
    const int k = getReachedTiers();
    const bool vip = isVip();
    int count = 0;
    // The kTiers bound is needed because k goes above 30 once more than 309 levels are counted,
    // while the vectors hold 30 flags.
    for (int m = 0; m < kTiers && m < k; ++m) {
        count += collected[static_cast<std::size_t>(m)] ? 0 : 1;
        count += vip && !collectedVip[static_cast<std::size_t>(m)] ? 1 : 0;
    }
    return count;
}

void LayerMonthlyQuest::loadCollected() {
    collected = loadFlags(kCollectedKey);
    collectedVip = loadFlags(kCollectedVipKey);
}

void LayerMonthlyQuest::saveCollected() {
    // Cleared vectors would be saved as shorter strings over the stored claims, so they are filled
    // from the store first.
    if (collected.size() < kTiers || collectedVip.size() < kTiers) {
        loadCollected();
    }
    engine::KeyValueStore::instance().batch([] {
        saveFlags(kCollectedKey, collected);
        saveFlags(kCollectedVipKey, collectedVip);
    });
}

void LayerMonthlyQuest::reset() {
    engine::KeyValueStore::instance().batch([] {
        setStoredInt(kVipKey, 0);
        engine::KeyValueStore::instance().setString(kCollectedKey, "");
        engine::KeyValueStore::instance().setString(kCollectedVipKey, "");
        setStoredInt(kFinishedLevelsKey, 0);
        // Month 0 means that no month is stored. checkMonth() writes the current one right after
        // calling this.
        setStoredInt(kMonthKey, 0);
        for (const GameItem kind : kPercentKinds) {
            // Adding the negated count brings the item to 0: a count of 15 gets -15 added.
            ItemManager::addItemCount(kind, -ItemManager::getItemCount(kind));
        }
    });
    // The memory copies must go with the stored strings, or a later saveCollected() would write
    // last month's claims back.
    collected.clear();
    collectedVip.clear();
}

void LayerMonthlyQuest::checkMonth() {
    if (!isUnlocked()) {
        return;
    }
    const int month = currentMonth();
    const int year = currentYear();
    const int storedMonth = getStoredInt(kMonthKey, 0);
    // A missing year is this year's: an update alone resets nothing.
    const int storedYear = getStoredInt(kYearKey, year);
    engine::KeyValueStore::instance().batch([&] {
        // Any difference resets: month 12 of 2030 against month 1 of 2031, and also month 5 of
        // 2030 against month 5 of 2031. A stored month of 0 is a first run, which only gets its
        // date stored.
        if (storedMonth != 0 && (storedMonth != month || storedYear != year)) {
            reset();
        }
        // Has to follow reset(), which sets the stored month to 0.
        storeMonth(month, year);
    });
}

// [SECTION] screen

namespace {

constexpr int kScreenEntry = 3585;
constexpr int kRowEntry = 3586;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kDaysRow = 125;
constexpr int kVipCaptionRow = 133;
constexpr int kTemplateRow = 134;
constexpr int kCompleteRow = 141;
constexpr int kBuyRow = 143;
constexpr int kClaimRow = 144;
constexpr int kProgressRows[] = {145, 146};
constexpr int kMonthRow = 147;
constexpr int kHeaderCaptionRow = 148;
// Equals kTiers * kLevelsPerTier, 30 * 10, and has to change with them.
constexpr int kAllTiersLevels = 300;
constexpr int kScrollFrom = 50;
constexpr float kRowX = 236.0f;
// Rows go downwards from here in steps of kRowStep: tier index 0 lies at 3828 and index 29 at 3828
// - 29 * 129 = 87, so 30 rows fit in the 3900 high list.
constexpr float kFirstRowY = 3828.0f;
constexpr float kRowStep = 129.0f;
constexpr float kListHeight = 3900.0f;
// Thirty row steps, 30 * 129, so the scroll offset computed in build() reaches 0 at tier 30.
constexpr float kScrollBase = 3870.0f;
constexpr engine::Vec2 kIconAt{82.0f, 64.0f};
constexpr float kIconScale = 0.55f;
constexpr float kIconTextScale = 1.5f;
constexpr int kIconTextOffset = 15;
constexpr float kGuideDelay = 1.0f / 3.0f;
constexpr engine::Color3B kAheadColor{200, 200, 200};
constexpr const char* kGlowName = "light";
constexpr const char* kGlowSkeleton =
    "fox_follow/fox_park/edging_light_yellow/edging_light_yellow.skel";
constexpr const char* kGlowAtlas =
    "fox_follow/fox_park/edging_light_yellow/edging_light_yellow.atlas";
constexpr float kGlowScaleY = 1.15f;

void setRow(engine::Node* node, int row, int lines = 1) {
    // The cast gives null for a missing node as well as for one that is not a text, so a layout
    // without this child is skipped.
    if (auto* text = dynamic_cast<engine::Text*>(node)) {
        setTextByIdLines(text, row, lines);
    }
}

void setString(engine::Node* node, const std::string& string) {
    if (auto* text = dynamic_cast<engine::Text*>(node)) {
        setTextFitted(text, string);
    }
}

void show(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

// Puts the reward's icon on one half of a row. A kind of kNoReward hides the whole half, while an
// icon that cannot be created leaves the half visible but empty.
void addRewardIcon(engine::Node* half, int kind, int amount) {
    if (!half) {
        return;
    }
    if (kind == LayerMonthlyQuest::kNoReward) {
        half->setVisible(false);
        return;
    }
    std::shared_ptr<engine::Node> icon =
        ItemManager::createItemIcon(GameItem(kind), amount, kIconTextOffset, true);
    if (!icon) {
        return;
    }
    icon->setPosition(kIconAt);
    icon->setScale(kIconScale);
    if (engine::Node* text = icon->getChildByName("Text")) {
        text->setScale(kIconTextScale);
    }
    half->addChild(icon);
}

// Prepares a row's claim button. The tag carries the tier, since onButtonTouch() has nothing else
// to tell the rows apart. Returns null when the row lacks the button, and the caller stores that
// null in its Row.
engine::Widget* claimButton(engine::Node* row, const char* name, int tag, int captionRow) {
    auto* button = row ? row->getChildByName<engine::Widget>(name) : nullptr;
    if (!button) {
        return nullptr;
    }
    button->setTag(tag);
    // Lets the touch go on to what lies behind the button, so a drag that starts on it can still
    // scroll the list.
    button->setSwallowTouches(false);
    button->setLocalZOrder(1);
    setTextById(textChild(button), captionRow);
    return button;
}

} // namespace

void LayerMonthlyQuest::onEnter() {
    PopupBase::onEnter();
    if (!built_) {
        // Set before build() because build() ends in redraw(), which does nothing while this is
        // false. It also keeps a repeated onEnter() from adding the rows twice.
        built_ = true;
        build();
    }
}

// Builds the screen once. If the layout or its panel is missing it stops early, leaving the node
// pointers null and rows_ empty, so later redraws have no rows to draw.
void LayerMonthlyQuest::build() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kScreenEntry));
    if (!root) {
        return;
    }
    playFrames(0, kOpenEnd);
    addDimLayer(root->getChildByName("mask"));
    engine::Node* panel = root->getChildByName("panel");
    if (!panel) {
        return;
    }
    drawHeader(panel);
    closeButton_ = tagged(panel->getChildByName("btn_close"), kCloseTag);
    bindButton(closeButton_);
    buyButton_ = tagged(panel->getChildByName("btn_buy"), kBuyTag);
    bindButton(buyButton_);
    setTextById(textChild(buyButton_), kBuyRow);
    list_ = panel->getChildByName<engine::ScrollView>("list");
    // Comes before the scrolling and redraw() below: it sets the list's inner size and fills
    // rows_, which they rely on.
    addRows();
    runAfterDelay(
        this,
        [this] {
            // The guide is held weakly, so the hint is skipped when no guide exists once the delay
            // is over.
            if (auto guide = LayerGuide::instance.lock()) {
                guide->tryShowMonthlyGuide2(header_);
            }
        },
        kGuideDelay);
    const int finished = getFinished();
    // Below 50 levels the list keeps its initial position. From there it moves one row step per
    // reached tier: 50 levels give 5 * 129 - 3870 = -3225, and 300 give 0.
    if (list_ && finished >= kScrollFrom) {
        list_->setInnerContainerPosition(
            {0.0f, kRowStep * static_cast<float>(finished / kLevelsPerTier) - kScrollBase});
    }
    redraw();
}

// Fills the month header from the stored count. Only build() calls it, so its numbers stay as they
// were when the screen was built; claiming does not change the count they come from.
void LayerMonthlyQuest::drawHeader(engine::Node* panel) {
    header_ = panel->getChildByName("header");
    completeText_ = panel->getChildByName("complete_text");
    setRow(completeText_, kCompleteRow);
    const int finished = getFinished();
    const bool allReached = finished >= kAllTiersLevels;
    show(header_, !allReached);
    show(completeText_, allReached);
    if (!header_) {
        return;
    }
    setString(header_->getChildByName("month"),
              std::to_string(currentMonth()) + " " + getStringById(kMonthRow));
    // Today is not counted as left: day 10 of a 30-day month shows 20, and the last day shows 0.
    setString(header_->getChildByName("days"),
              std::to_string(daysInCurrentMonth() - currentDayOfMonth()) + " " +
                  getStringById(kDaysRow));
    setRow(header_->getChildByName("caption"), kHeaderCaptionRow);
    // With 47 levels inTier is 7: the text asks for 3 more, the counter reads "7/10", the bar
    // stands at 70 percent and the tiers shown are 4 and 5. At exactly 40 it is 0 and 10 more are
    // asked for.
    const int inTier = finished % kLevelsPerTier;
    setString(header_->getChildByName("progress_text"),
              getStringById(kProgressRows[0]) + " " + std::to_string(kLevelsPerTier - inTier) +
                  " " + getStringById(kProgressRows[1]));
    setString(header_->getChildByName("counter"), std::to_string(inTier) + "/10");
    if (auto* bar = header_->getChildByName<engine::LoadingBar>("bar")) {
        bar->setPercent(static_cast<float>(inTier) * 10.0f);
    }
    const int k = finished / kLevelsPerTier;
    setString(header_->getChildByName("tier_now"), std::to_string(k));
    setString(header_->getChildByName("tier_next"), std::to_string(k + 1));
}

void LayerMonthlyQuest::addRows() {
    if (!list_) {
        return;
    }
    list_->setScrollBarWidth(0);
    list_->setInnerContainerSize({list_->getInnerContainerSize().width, kListHeight});
    if (engine::Node* model = list_->getChildByName("template")) {
        model->setVisible(false);
        setRow(model->getChildByName("Text"), kTemplateRow, 2);
    }
    for (int m = 0; m < kTiers; ++m) {
        std::shared_ptr<engine::Node> layout = engine::loadLayout(getEncString(kRowEntry));
        Row row;
        if (layout) {
            layout->setPosition({kRowX, kFirstRowY - kRowStep * static_cast<float>(m)});
            list_->addChild(layout);
            // A plain pointer is enough here, as the list keeps the layout alive once it is added
            // as a child.
            row.node = layout.get();
            row.freeHalf = layout->getChildByName("free");
            row.vipHalf = layout->getChildByName("vip");
            row.vipClaim = claimButton(layout.get(), "btn_vip", kVipClaimTag + m, kVipCaptionRow);
            row.freeClaim = claimButton(layout.get(), "btn_free", kFreeClaimTag + m, kClaimRow);
            bindButton(row.vipClaim);
            bindButton(row.freeClaim);
            row.freeMark = layout->getChildByName("free_mark");
            row.vipMark = layout->getChildByName("vip_mark");
            for (engine::Node* mark : {row.freeMark, row.vipMark}) {
                if (mark) {
                    mark->setLocalZOrder(1);
                }
            }
            row.reached = layout->getChildByName("reached");
            setString(layout->getChildByName("tier"), std::to_string(m + 1));
            const auto i = static_cast<std::size_t>(m);
            addRewardIcon(row.freeHalf, noramlRewards[i], normalCounts[i]);
            addRewardIcon(row.vipHalf, vipRewards[i], vipCounts[i]);
        }
        // Pushed even when the layout failed to load, so that an index into rows_ stays the tier
        // index.
        rows_.push_back(row);
    }
}

void LayerMonthlyQuest::refreshView() {
    // Counts the redraws requested through this method; the first drawing in build() calls
    // redraw() directly and is not counted.
    ++refreshCount;
    redraw();
}

void LayerMonthlyQuest::redraw() {
    if (!built_) {
        return;
    }
    // Needed before drawRow(), which indexes both flag vectors without checking their size.
    loadCollected();
    const bool vip = isVip();
    show(buyButton_, !vip);
    const int reached = getReachedTiers();
    for (int m = 0; m < static_cast<int>(rows_.size()); ++m) {
        drawRow(m, vip, reached);
    }
}

// Sets one row from its flags. With 25 levels reached is 2, so rows 0 and 1 are white with their
// buttons and row 2 is grey without any.
void LayerMonthlyQuest::drawRow(int m, bool vip, int reached) {
    const Row& row = rows_[static_cast<std::size_t>(m)];
    const bool freeTaken = collected[static_cast<std::size_t>(m)];
    const bool vipTaken = collectedVip[static_cast<std::size_t>(m)];
    const bool isReached = m < reached;
    show(row.freeMark, freeTaken);
    if (row.node) {
        row.node->setColor(isReached ? engine::Color3B::white() : kAheadColor);
    }
    show(row.freeClaim, isReached && !freeTaken);
    // Without VIP the button stays on every reached tier and leads to the unlock popup; with VIP
    // it goes once the reward is taken. The caption below follows the same distinction.
    show(row.vipClaim, isReached && (!vip || !vipTaken));
    setTextById(textChild(row.vipClaim), vip ? kClaimRow : kVipCaptionRow);
    if (row.vipHalf) {
        // The glow is looked up by name, so repeated redraws neither stack a second one nor remove
        // one that is not there. It ignores vip, and so also lights reached rewards that still
        // need the purchase.
        engine::Node* glow = row.vipHalf->getChildByName(kGlowName);
        if (isReached && !vipTaken && !glow) {
            auto skeleton = engine::SkeletonNode::create(kGlowSkeleton, kGlowAtlas, 1.0f);
            skeleton->setAnimation(0, "animation", true);
            skeleton->setScaleY(kGlowScaleY);
            row.vipHalf->addChild(skeleton, 0, kGlowName);
        } else if (!(isReached && !vipTaken) && glow) {
            glow->removeFromParent();
        }
    }
    show(row.vipMark, isReached && vipTaken && vip);
    show(row.reached, isReached);
}

// Dispatches by tag. VIP claims use 10 to 39 and free claims 50 to 79, so tag 12 is VIP tier index
// 2 and tag 53 free tier index 3. Raising kTiers above 40 would make the two ranges overlap.
void LayerMonthlyQuest::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    const int tag = button->getTag();
    if (tag == kCloseTag) {
        closeResumingQueue(kCloseStart, kCloseEnd);
        engine::NotificationCenter::getInstance().post("update_farm_pass_icon");
    } else if (tag == kUnlockTag) {
        openVipUnlock();
    } else if (tag == kBuyTag || tag == kBuyTag2) {
        // Only sends the message; the stored VIP state is not changed here.
        sendPlatformMessage(kVipMessage);
    } else if (tag >= kVipClaimTag && tag < kVipClaimTag + kTiers) {
        if (!isVip()) {
            openVipUnlock();
        } else {
            claim(tag - kVipClaimTag, true);
        }
    } else if (tag >= kFreeClaimTag && tag < kFreeClaimTag + kTiers) {
        claim(tag - kFreeClaimTag, false);
    }
}

void LayerMonthlyQuest::openVipUnlock() {
    playSound(kClickSound);
    engine::Node* parent = getParent();
    const std::string name = LayerMonthlyVipUnlock::nodeName();
    // The popup is added to the parent under a fixed name, so a second tap while it is open finds
    // it and adds no other.
    if (!parent || parent->getChildByName(name)) {
        return;
    }
    if (auto unlock = LayerMonthlyVipUnlock::create()) {
        parent->addChild(unlock, 2, name);
    }
}

// Hands out one tier's reward. It does not test the VIP purchase itself: onButtonTouch() checks
// isVip() before passing vip as true.
void LayerMonthlyQuest::claim(int tier, bool vip) {
    loadCollected();
    const auto m = static_cast<std::size_t>(tier);
    std::vector<bool>& flags = vip ? collectedVip : collected;
    engine::Node* parent = getParent();
    // Taken once: a tier not reached or already claimed claims nothing.
    if (tier >= getReachedTiers() || flags[m] || !parent) {
        return;
    }
    std::shared_ptr<LayerRewardClaim> popup = LayerRewardClaim::create();
    parent->addChild(popup, vip ? 0 : 3);
    // Tier index 4, for example, gives kind 14 on both tracks, 1500 of it for free and 20000 with
    // VIP.
    const int kind = vip ? vipRewards[m] : noramlRewards[m];
    const int amount = vip ? vipCounts[m] : normalCounts[m];
    // The flag and the held bundle are one batch.
    engine::KeyValueStore::instance().batch([&] {
        if (kind != kNoReward) {
            popup->addRewardItem(GameItem(kind), amount);
        }
        // The flag is set in the static vector first, because saveCollected() writes what the
        // vectors hold.
        flags[m] = true;
        saveCollected();
        popup->show();
    });
    // Posted after the batch, so that the icon, which reloads the flags to count its badge,
    // already finds this claim stored.
    engine::NotificationCenter::getInstance().post("update_monthly_icon");
    refreshView();
}
