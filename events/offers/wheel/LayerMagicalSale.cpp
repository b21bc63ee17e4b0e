/*
 * Runs the magical sale from one stored list of four numbers: tier, track stars, pending stars and
 * shown count. The static methods read or change that list, and the screen draws itself from it in
 * refreshView. When the screen is first built, playStarTrack asks planMagicalStarTrack whether
 * stars are pending and then runs a chain of delayed steps that fill the track, raise the tier and
 * play the effects. The steps pass nothing to each other: each one that needs the numbers loads
 * them again, so their order and their saves carry the state forward.
 */
#include "events/offers/wheel/LayerMagicalSale.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/ActivityManager.h"
#include "foundation/EffectNodes.h"
#include "foundation/GameStatics.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <climits>
#include <string>

int LayerMagicalSale::endTime = -1;

namespace {

// The constant exists for the call that initialises it: it registers a reset that puts endTime
// back to its unread value of -1.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerMagicalSale::endTime = -1; });

constexpr const char* kConfigKey = "magical_sale_config";
// These positions are the stored order of the list. Reordering them would make saved numbers read
// as something else.
constexpr std::size_t kTierEntry = 0;
constexpr std::size_t kTrackEntry = 1;
constexpr std::size_t kPendingEntry = 2;
constexpr std::size_t kShownEntry = 3;
// Only a text of two or more pieces holds values.
constexpr std::size_t kMinPieces = 2;

// The offers' shared countdown timeline.
constexpr int kBadgeTimelineEntry = 3525;
constexpr float kTickSeconds = 1.0f;
constexpr int kLayoutEntry = 3605;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 160;
constexpr int kCloseEnd = 180;
constexpr int kTierPanelCount = 4;
constexpr const char* kTextTable = "display_sales.csv";
constexpr int kTextRow = 21;
constexpr int kTopTierRow = 24;
constexpr int kTrackCaptionRow = 23;
constexpr int kPercentCaptionRow = 22;
constexpr int kHeadingRow = 20;
constexpr int kCelebrationEntry = 3410;
// Each tier panel's unlock timeline: entries 3411 to 3414.
constexpr int kFirstTierTimelineEntry = 3411;
// A fresh unlock plays frames 110 to 336 once. A tier that is already unlocked rests on frame 361,
// and a locked one on frame 0.
constexpr int kUnlockStart = 110;
constexpr int kUnlockEnd = 336;
constexpr int kUnlockedFrame = 361;
constexpr int kCelebrationEnd = 93;
// The celebration is removed after this time, not when its timeline ends, so a change to
// kCelebrationEnd needs a matching change here.
constexpr float kCelebrationSeconds = 1.55f;
constexpr float kCelebrationScale = 1.3f;
constexpr engine::Vec2 kCelebrationAt{200.0f, 640.0f};
constexpr int kPercentStart = 50;
constexpr int kPercentEnd = 130;

// The star track's steps, in seconds after the one before.
constexpr float kFirstWait = 0.5f;
// Also the duration of the bar's own movement, so the bar arrives just as the unlock step begins.
constexpr float kMoveWait = 0.5f;
constexpr float kUnlockWait = 10.0f / 3.0f;
constexpr float kCelebrationWait = 0.4333f;
constexpr float kBadgeWait = 0.1667f;
constexpr float kPercentWait = 0.5f;

int clampTier(int tier) {
    // The result, 0 to 4, is a valid index into the five tierPercents whatever number was stored.
    return std::clamp(tier, 0, LayerMagicalSale::kTopTier);
}

int clampTrack(int stars) {
    return std::clamp(stars, 0, LayerMagicalSale::kTrackStars);
}

float trackPercent(int stars) {
    // Two stars give 200 / 3, about 66.7 percent; a stored 5 counts as 3 and gives 100.
    return static_cast<float>(clampTrack(stars)) * 100.0f /
           static_cast<float>(LayerMagicalSale::kTrackStars);
}

std::string percentText(int tier) {
    // Tier 3 reads "150%", and a stored 9 is held to tier 4 and reads "210%".
    return std::to_string(
               LayerMagicalSale::tierPercents[static_cast<std::size_t>(clampTier(tier))]) +
           "%";
}

} // namespace

// [SECTION] Rules

MagicalStarTrack planMagicalStarTrack(const std::vector<int>& configs) {
    MagicalStarTrack plan;
    const int pending = configs[kPendingEntry];
    // With no pending stars, or at the top tier, the default plan goes back: nothing plays, and
    // its track is 0 rather than the stored one.
    if (pending < 1 || configs[kTierEntry] > LayerMagicalSale::kTopTier - 1) {
        return plan;
    }
    const int held = clampTrack(configs[kTrackEntry]);
    plan.plays = true;
    // When the track is already full the pending stars stay stored, and the next opening can still
    // use them.
    plan.movesPending = held < LayerMagicalSale::kTrackStars;
    // Wide sum: a huge pending count must not wrap.
    plan.track =
        plan.movesPending
            ? static_cast<int>(std::min<long long>(static_cast<long long>(held) + pending, INT_MAX))
            : configs[kTrackEntry];
    // With tier 2, track 1 and 4 pending, the plan holds track 5 and tier 3.
    plan.tier = clampTier(configs[kTierEntry]) + 1;
    // Has to add up the same waits as playStarTrack: about 5.43 seconds when pending stars move
    // and 4.93 when they do not.
    plan.seconds = kFirstWait + (plan.movesPending ? kMoveWait : 0.0f) + kUnlockWait +
                   kCelebrationWait + kBadgeWait + kPercentWait;
    return plan;
}

// [SECTION] Stored state

int LayerMagicalSale::getLeftTime() {
    return eventLeftTime(endTime, "magical_sale_endtime", kRunLength);
}

std::vector<int> LayerMagicalSale::loadConfigs() {
    // The leading :: reaches the free function, which the member of the same name hides. Callers
    // index entries 0 to 3 without checking the size, so the list must hold kConfigCount values.
    return ::loadConfigs(kConfigKey, kConfigCount, kMinPieces);
}

void LayerMagicalSale::saveConfigs(const std::vector<int>& configs) {
    ::saveConfigs(kConfigKey, configs);
}

void LayerMagicalSale::reset() {
    // Clears all four numbers in one save; the end time is not part of the list and stays.
    saveConfigs(std::vector<int>(kConfigCount, 0));
}

int LayerMagicalSale::getPendingStars() {
    return loadConfigs()[kPendingEntry];
}

void LayerMagicalSale::setPendingStars(int count) {
    // Replaces the pending count instead of adding to it, so a caller that adds stars has to read
    // the old count first.
    std::vector<int> configs = loadConfigs();
    configs[kPendingEntry] = count;
    saveConfigs(configs);
}

bool LayerMagicalSale::shouldAutoShow() {
    const std::vector<int> configs = loadConfigs();
    // Added in the wider type so that a very large pending count cannot overflow.
    const long long stars =
        static_cast<long long>(clampTrack(configs[kTrackEntry])) + configs[kPendingEntry];
    // Track 2 with 1 pending, tier 0 and shown 0 gives true. Once countShown makes the shown count
    // 1, the answer is false until the tier reaches 1.
    return stars >= kTrackStars && configs[kShownEntry] == clampTier(configs[kTierEntry]);
}

void LayerMagicalSale::countShown() {
    std::vector<int> configs = loadConfigs();
    ++configs[kShownEntry];
    saveConfigs(configs);
}

// [SECTION] Screen

LayerMagicalSale::~LayerMagicalSale() = default;

void LayerMagicalSale::onEnter() {
    PopupBase::onEnter();
    // Going on stage again with a layout already open must not rebuild it or start the star track
    // a second time.
    if (getRoot()) {
        return;
    }
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    if (!root) {
        return;
    }
    playFrames(0, kOpenEnd);
    addDimLayer(root->getChildByName("bg"));
    panel_ = root->getChildByName("panel");
    if (!panel_) {
        return;
    }
    bindButton(tagged(panel_->getChildByName("btn_close"), kCloseTag));
    bindButton(tagged(panel_->getChildByName("btn_buy"), kBuyTag));
    const auto row = [](int n) { return CsvTextTable::getString(kTextTable, n); };
    setTextFitted(textChild(panel_->getChildByName("text")), row(kTextRow));
    setTextFitted(textChild(panel_->getChildByName("top_tier")), row(kTopTierRow));
    setTextFitted(textChild(panel_->getChildByName("track_caption")), row(kTrackCaptionRow));
    setTextFitted(textChild(panel_->getChildByName("percent_caption")), row(kPercentCaptionRow));
    engine::Node* title = panel_->getChildByName("title");
    setTextFitted(textChild(title), row(kHeadingRow));
    showTitleForLanguage(panel_->getChildByName("title_pic"), title);
    // Loaded before refreshView, which sets each timeline to its locked or unlocked frame. Index 2
    // pairs "tier_unlocked3" with entry 3413.
    for (int i = 0; i < kTierPanelCount; ++i) {
        tierTimelines_[static_cast<std::size_t>(i)] =
            runLayoutTimeline(tierPanel(i), kFirstTierTimelineEntry + i);
    }
    badge_ = NodeOfferCountdown::create();
    badge_->bindNode(panel_->getChildByName("badge"), this, getEncString(kBadgeTimelineEntry));
    // Drawn once by hand, because the scheduled refresh comes only with the ticks that follow.
    badge_->refreshView(getLeftTime());
    schedule([this](float) { badge_->refreshView(getLeftTime()); }, kTickSeconds,
             "magical_sale_tick");
    // The stored state is drawn first, so the star track starts from what the player had before
    // the pending stars.
    refreshView();
    playStarTrack();
}

void LayerMagicalSale::showTrack(int stars) {
    if (auto* bar = panel_->getChildByName<engine::LoadingBar>("track_bar")) {
        // Both the bar and the text clamp the count, so a stored 5 shows as a full bar and "3/3".
        bar->setPercent(trackPercent(stars));
    }
    if (auto* text = textChild(panel_->getChildByName("track_text"))) {
        text->setString(std::to_string(clampTrack(stars)) + "/" + std::to_string(kTrackStars));
    }
}

void LayerMagicalSale::refreshView() {
    if (!panel_) {
        return;
    }
    const std::vector<int> configs = loadConfigs();
    // The raw tier decides between the top-tier text and the track, while the clamped one picks
    // panels and percent. Tier 2 shows Node2, the first two unlocked panels and "120%".
    const int stored = configs[kTierEntry];
    const int tier = clampTier(stored);
    const auto show = [this](const char* name, bool visible) {
        if (engine::Node* node = panel_->getChildByName(name)) {
            node->setVisible(visible);
        }
    };
    show("top_tier", stored >= kTopTier);
    show("track_panel", stored < kTopTier);
    show("percent_badge", stored > 0);
    showTrack(configs[kTrackEntry]);
    for (int mark = 0; mark <= kTopTier; ++mark) {
        // The temporary string lives until the call to show returns, so passing its c_str() is
        // valid.
        show(("Node" + std::to_string(mark)).c_str(), mark < kTopTier ? tier == mark : stored > 3);
    }
    for (int i = 0; i < kTierPanelCount; ++i) {
        show(("tier_unlocked" + std::to_string(i + 1)).c_str(), tier > i);
        if (const auto& timeline = tierTimelines_[static_cast<std::size_t>(i)]) {
            timeline->gotoFrameAndPause(tier > i ? kUnlockedFrame : 0);
        }
    }
    if (auto* buy = dynamic_cast<engine::Widget*>(panel_->getChildByName("btn_buy"))) {
        buy->setEnabled(tier == kTopTier);
    }
    if (auto* percent = textChild(panel_->getChildByName("percent"))) {
        percent->setString(percentText(tier));
    }
}

void LayerMagicalSale::playStarTrack() {
    const MagicalStarTrack plan = planMagicalStarTrack(loadConfigs());
    if (!plan.plays || !panel_) {
        return;
    }
    // Each step stores what it changes; a close cuts the later steps and keeps what was stored.
    float at = kFirstWait;
    // All steps are scheduled now, each at its total delay from the start. With pending stars they
    // fall at about 0.5, 1.0, 4.33, 4.77, 4.93 and 5.43 seconds.
    if (plan.movesPending) {
        runAfterDelay(
            this,
            [this] {
                std::vector<int> configs = loadConfigs();
                // The plan is taken before the pending count is zeroed, because a plan without
                // pending stars carries track 0.
                configs[kTrackEntry] = planMagicalStarTrack(configs).track;
                configs[kPendingEntry] = 0;
                saveConfigs(configs);
                if (auto* bar = panel_->getChildByName<engine::LoadingBar>("track_bar")) {
                    bar->runAction(
                        engine::ProgressTo::create(kMoveWait, trackPercent(configs[kTrackEntry])));
                }
            },
            at);
        at += kMoveWait;
    }
    runAfterDelay(
        this,
        [this] {
            std::vector<int> configs = loadConfigs();
            showTrack(configs[kTrackEntry]);
            playSound("qx_mod_better");
            // The old tier is the index of the panel to unlock: going from tier 0 to 1 plays panel
            // 0, "tier_unlocked1". The increment therefore comes after this call.
            unlockTierPanel(clampTier(configs[kTierEntry]));
            configs[kTierEntry] = clampTier(configs[kTierEntry]) + 1;
            saveConfigs(configs);
        },
        at);
    at += kUnlockWait;
    runAfterDelay(
        this, [this] { celebrate(); }, at);
    at += kCelebrationWait;
    runAfterDelay(
        this,
        [this] {
            // Below tier 1 refreshView keeps this badge hidden, so the first unlock has to reveal
            // it before its frames play.
            if (engine::Node* badge = panel_->getChildByName("percent_badge")) {
                badge->setVisible(true);
            }
            playFrames(kPercentStart, kPercentEnd);
        },
        at);
    at += kBadgeWait;
    runAfterDelay(
        this,
        [this] {
            if (auto* percent = textChild(panel_->getChildByName("percent"))) {
                // Reads the tier that the unlock step stored, so the new percent appears while the
                // badge frames are running.
                percent->setString(percentText(loadConfigs()[kTierEntry]));
            }
            playSound("qx_mod_combo");
        },
        at);
    at += kPercentWait;
    runAfterDelay(
        this,
        [this] {
            // Stars beyond the three the tier took are dropped.
            std::vector<int> configs = loadConfigs();
            configs[kTrackEntry] = 0;
            saveConfigs(configs);
            if (auto* final = panel_->getChildByName<engine::ParticleSystem>("final_particle")) {
                final->resetSystem();
            }
            // Puts the unlocked panel on its resting frame and, at tier 4, enables the buy button.
            refreshView();
        },
        at);
}

engine::Node* LayerMagicalSale::tierPanel(int i) const {
    return panel_ ? panel_->getChildByName("tier_unlocked" + std::to_string(i + 1)) : nullptr;
}

void LayerMagicalSale::unlockTierPanel(int i) {
    if (i < 0 || i >= kTierPanelCount) {
        return;
    }
    engine::Node* tier = tierPanel(i);
    if (!tier) {
        return;
    }
    tier->setVisible(true);
    if (const auto& timeline = tierTimelines_[static_cast<std::size_t>(i)]) {
        timeline->gotoFrameAndPlay(kUnlockStart, kUnlockEnd, false);
    }
    if (auto* particle = tier->getChildByName<engine::ParticleSystem>("particle")) {
        particle->resetSystem();
    }
}

void LayerMagicalSale::celebrate() {
    std::shared_ptr<engine::Node> layout = engine::loadLayout(getEncString(kCelebrationEntry));
    if (!layout) {
        return;
    }
    layout->setPosition(isTallScreen()
                            ? engine::Vec2{kCelebrationAt.x, kCelebrationAt.y + kTallScreenOffset}
                            : kCelebrationAt);
    layout->setScale(kCelebrationScale);
    addChild(layout);
    if (auto timeline = engine::loadTimeline(getEncString(kCelebrationEntry))) {
        layout->runAction(timeline);
        timeline->gotoFrameAndPlay(0, kCelebrationEnd, false);
    }
    // The delay runs on the celebration node itself, and the callback holds a plain pointer to it.
    engine::Node* node = layout.get();
    runAfterDelay(
        node, [node] { node->removeFromParent(); }, kCelebrationSeconds);
}

void LayerMagicalSale::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    if (button->getTag() == kCloseTag) {
        closeResumingQueue(kCloseStart, kCloseEnd);
    } else if (button->getTag() == kBuyTag && clampTier(loadConfigs()[kTierEntry]) == kTopTier) {
        playSound(kClickSound);
        sendPlatformMessage(kBuyMessage);
    }
}
