/*
 * Runs a coin bank that is open for a period, pauses, and starts again, with its end time, coins,
 * bought flag and show stage stored as separate values. getLeftTime drives the cycle: it has
 * piggyPeriodAt judge the stored end and itself starts a new period when one is due, so a plain
 * query can empty the bank. The popup draws from the stored values and asks for the time left
 * every second. Its buy button only sends a platform message; the bought flag is set separately,
 * through setBought. A second popup shows the rules.
 */
#include "events/offers/piggybank/LayerPiggyBank.h"

#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "foundation/ActivityManager.h"
#include "foundation/EffectNodes.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

// [SECTION] rules

PiggyPeriod piggyPeriodAt(int level, int end, int now) {
    // A left of -1 means there is no bank now, either because the level is too low or because of
    // the pause. A period already running is also hidden while the level is below the minimum.
    if (level < kPiggyMinLevel) {
        return {-1, false};
    }
    // Negative while the period runs, zero or more once it is over. Computed in long long because
    // the difference of two ints can overflow.
    const long long since = static_cast<long long>(now) - end;
    // An end of 0 means no period was ever stored. With end 1000, now 900 gives since -100 and 100
    // seconds left; now 1000 gives 0, the first second of the pause. When since reaches
    // kPiggyPauseSeconds this test fails and a new period starts.
    if (end != 0 && since <= kPiggyPauseSeconds - 1) {
        if (since >= 0) {
            return {-1, false};
        }
        if (-since <= kPiggyPeriodSeconds) {
            return {static_cast<int>(-since), false};
        }
    }
    // Never run, the pause is over, or an end too far ahead (the clock was set back).
    return {kPiggyPeriodSeconds, true};
}

// The stage counts the automatic openings made so far, and each waits for its own event: the
// start, enough coins to buy, a full bank, the last day. They come strictly in order, so a bank at
// stage 2 that is not full does not open on its last day either.
bool piggyStageShows(int stage, int coins, bool bought, int left) {
    // Requiring at least one second also rules out the -1 of a pause or a low level.
    const bool open = !bought && left >= 1;
    switch (stage) {
    case 0:
        // A bought bank stays closed for the rest of its period, whatever its stage.
        return open;
    case 1:
        return open && coins >= LayerPiggyBank::openCoinsCount;
    case 2:
        return open && coins >= LayerPiggyBank::fullCoinsCount;
    case 3:
        return open && left <= kPiggyLastDaySeconds - 1;
    default:
        return false;
    }
}

// [SECTION] state

namespace {

constexpr const char* kEndKey = "piggy_endtime";
constexpr const char* kCoinsKey = "piggy_coins";
constexpr const char* kBoughtKey = "piggy_buy";
constexpr const char* kShowKey = "piggy_show";

} // namespace

int LayerPiggyBank::getLeftTime() {
    const PiggyPeriod period =
        piggyPeriodAt(LevelDataManager::getLevel(), readStoredEndTime(kEndKey), nowSeconds());
    if (period.startsNew) {
        resetPeriod();
    }
    return period.left;
}

// The four values belong together: a new end with the old bought flag would keep the new period's
// bank closed, and an old stage would skip its first openings.
void LayerPiggyBank::resetPeriod() {
    engine::KeyValueStore::instance().batch([] {
        setStoredInt(kShowKey, 0);
        setStoredInt(kCoinsKey, 0);
        storeEndTime(kEndKey, nowSeconds() + kPiggyPeriodSeconds);
        setStoredInt(kBoughtKey, 0);
    });
}

int LayerPiggyBank::getPiggyCoins() {
    return std::clamp(getStoredInt(kCoinsKey, 0), 0, fullCoinsCount);
}

void LayerPiggyBank::addPiggyCoins(int n) {
    // Starts from the clamped count, so an earlier surplus is dropped: with 50 stored above
    // fullCoinsCount, adding 10 leaves 10 above it. The long long sum cannot overflow, and a
    // negative n stops at 0.
    const long long sum = static_cast<long long>(getPiggyCoins()) + n;
    setStoredInt(kCoinsKey, static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX)));
    // Posted after the store, so a listener that reads the count gets the new one.
    engine::NotificationCenter::getInstance().post("piggy_count_change");
}

bool LayerPiggyBank::isBought() {
    return getStoredInt(kBoughtKey, 0) == 1;
}

void LayerPiggyBank::setBought() {
    setStoredInt(kBoughtKey, 1);
}

bool LayerPiggyBank::shouldAutoShow() {
    // Taken first because it may start a new period; the stage, coins and bought flag read
    // afterwards then belong to that period.
    const int left = getLeftTime();
    return piggyStageShows(getStoredInt(kShowKey, 0), getStoredInt(kCoinsKey, 0), isBought(), left);
}

// Has to follow each automatic opening, or the same stage would open the popup again. Past stage 3
// nothing opens until resetPeriod puts the stage back to 0.
void LayerPiggyBank::advanceShowStage() {
    setStoredInt(kShowKey, getStoredInt(kShowKey, 0) + 1);
}

// [SECTION] popup

namespace {

constexpr int kLayoutEntry = 3520;
constexpr int kBadgeTimelineEntry = 3525;
constexpr int kOpenEnd = 60;
constexpr int kCloseStart = 160;
constexpr int kCloseEnd = 180;
constexpr int kHintBelowRow = 580;
constexpr int kHintBelowTailRow = 581;
constexpr int kCaptionRow = 582;
constexpr int kCaptionSecondRow = 583;
constexpr int kHintBuyableRow = 584;
constexpr int kHintFullRow = 589;
constexpr int kTitleRow = 579;
constexpr float kTickSeconds = 1.0f;

engine::Text* textNamed(engine::Node* parent, const char* name) {
    return parent ? parent->getChildByName<engine::Text>(name) : nullptr;
}

} // namespace

LayerPiggyBank::LayerPiggyBank() {
    resumeQueueWhenRemoved();
}

void LayerPiggyBank::onEnter() {
    PopupBase::onEnter();
    if (!built_) {
        built_ = true;
        setUp();
    }
}

void LayerPiggyBank::setUp() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    bindButton(tagged(panel->getChildByName("btn_close"), kCloseTag));
    buy_ = tagged(panel->getChildByName("btn_buy"), kBuyTag);
    bindButton(buy_);
    buyLabel_ = textChild(buy_);
    buyMarker_ = panel->getChildByName("buy_marker");
    bindButton(tagged(panel->getChildByName("btn_help"), kHelpTag));
    bar_ = panel->getChildByName("bar");
    hint_ = panel->getChildByName("hint");
    lastDay_ = panel->getChildByName("last_day");
    if (lastDay_) {
        setTextFitted(textNamed(lastDay_, "coins"), CsvTextTable::formatThousands(getPiggyCoins()));
        engine::Node* caption = lastDay_->getChildByName("caption");
        setTextById(dynamic_cast<engine::Text*>(caption), kCaptionRow);
        setTextById(textChild(lastDay_->getChildByName("caption2")), kCaptionSecondRow);
        showTitleForLanguage(lastDay_->getChildByName("caption_pic"), caption);
    }
    engine::Node* title = panel->getChildByName("title");
    setTextById(dynamic_cast<engine::Text*>(title), kTitleRow);
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
    badge_ = NodeOfferCountdown::create();
    badge_->bindNode(panel->getChildByName("badge"), this, getEncString(kBadgeTimelineEntry));
    badge_->refreshView(getLeftTime());
    schedule([this](float) { badge_->refreshView(getLeftTime()); }, kTickSeconds, "piggy_tick");
    // Comes last because it works on the nodes collected above; the ones the layout lacks are null
    // and are skipped.
    refreshView();
}

void LayerPiggyBank::refreshView() {
    const int coins = getPiggyCoins();
    const int left = getLeftTime();
    // Below openCoinsCount the button is disabled and the marker takes the place of its label.
    const bool buyable = coins >= openCoinsCount;
    if (auto* button = dynamic_cast<engine::Widget*>(buy_)) {
        button->setEnabled(buyable);
    }
    if (buyLabel_) {
        buyLabel_->setVisible(buyable);
    }
    if (buyMarker_) {
        buyMarker_->setVisible(!buyable);
    }
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(bar_)) {
        // Whole percent, rounded down, so the bar reaches 100 only when the bank is full.
        // getPiggyCoins caps the coins, which keeps the value from going above 100.
        bar->setPercent(static_cast<float>(coins * 100 / fullCoinsCount));
    }
    const bool lastDay = left <= kPiggyLastDaySeconds - 1;
    if (lastDay_) {
        lastDay_->setVisible(lastDay);
    }
    auto* hint = dynamic_cast<engine::Text*>(hint_);
    if (!hint) {
        return;
    }
    // The hint and the last-day part take turns: exactly one of the two is meant to be visible.
    hint->setVisible(!lastDay);
    // Three texts by amount: below openCoinsCount the hint names the coins still missing, from
    // there on it says the bank can be bought, and at fullCoinsCount that it is full.
    if (!buyable) {
        setTextFitted(hint, getStringById(kHintBelowRow) + " " +
                                std::to_string(openCoinsCount - coins) + " " +
                                getStringById(kHintBelowTailRow));
    } else {
        setTextById(hint, coins >= fullCoinsCount ? kHintFullRow : kHintBuyableRow);
    }
}

void LayerPiggyBank::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    switch (button->getTag()) {
    case kHelpTag:
        if (engine::Node* parent = getParent()) {
            // Added to the parent, so the rules appear beside this popup, which stays open.
            parent->addChild(LayerPiggyBankHelp::create(), 0, "LayerPiggyBankHelp");
        }
        break;
    case kBuyTag:
        playSound(kClickSound);
        sendPlatformMessage(kBuyMessage);
        break;
    case kCloseTag:
        closeResumingQueue(kCloseStart, kCloseEnd);
        break;
    default:
        break;
    }
}

// [SECTION] help

namespace {
constexpr int kHelpLayoutEntry = 3521;
constexpr int kHelpOpenEnd = 108;
constexpr int kHelpCloseStart = 120;
constexpr int kHelpCloseEnd = 140;
constexpr std::uint8_t kHelpDimOpacity = 250;
// Ties a text node of the help panel to its string row and to the line count passed to
// setTextByIdLines. A further rule needs an entry in kRuleTexts and a node of that name in the
// panel.
struct RuleText {
    const char* name;
    int row;
    int lines;
};
constexpr RuleText kRuleTexts[] = {{"rule_1", 586, 1}, {"rule_2", 587, 2}, {"rule_3", 588, 2}};
constexpr int kHelpTitleRow = 585;
} // namespace

std::shared_ptr<LayerPiggyBankHelp> LayerPiggyBankHelp::create() {
    auto popup = std::make_shared<LayerPiggyBankHelp>();
    popup->init();
    return popup;
}

void LayerPiggyBankHelp::init() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kHelpLayoutEntry));
    if (!root) {
        return;
    }
    // The dim layer and the opening frames belong to the root, so they are set up even when the
    // panel is missing.
    if (engine::Node* dim = addDimLayer(root->getChildByName("bg"))) {
        dim->setOpacity(kHelpDimOpacity);
    }
    playFrames(0, kHelpOpenEnd);
    engine::Node* panel = root->getChildByName("panel");
    if (!panel) {
        return;
    }
    bindButton(tagged(panel->getChildByName("btn_close"), 0));
    for (const RuleText& rule : kRuleTexts) {
        setTextByIdLines(textNamed(panel, rule.name), rule.row, rule.lines);
    }
    engine::Node* title = panel->getChildByName("title");
    setTextById(dynamic_cast<engine::Text*>(title), kHelpTitleRow);
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
}

void LayerPiggyBankHelp::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // The tag is not checked, because the close button is the only one bound here.
    if (type == engine::TouchEventType::Ended && button) {
        closePopup(kHelpCloseStart, kHelpCloseEnd);
    }
}
