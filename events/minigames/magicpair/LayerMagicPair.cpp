#include "events/minigames/magicpair/LayerMagicPair.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/magicpair/LayerMagicPairAllDone.h"
#include "events/minigames/magicpair/LayerMagicPairGame.h"
#include "events/minigames/magicpair/LayerMagicPairHelp.h"
#include "events/minigames/magicpair/LayerMagicPairShop.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerChestReward1.h"
#include "scenes/LayerChestThreeRewards.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

int LayerMagicPair::endTime = -1;

namespace {

[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerMagicPair::endTime = -1; });

constexpr const char* kTicketsKey = "magicpair_run_ticket";
constexpr int kStartTickets = 30;
constexpr const char* kLevelKey = "magicpair_level";
constexpr const char* kFinishKey = "magicpair_level_finish";
constexpr const char* kShowTimeKey = "magicpair_run_showtime";
// The first 14 seconds of a run open the screen without tickets.
constexpr int kFreshRunLeft = LayerMagicPair::kRunLength - 14;
constexpr long long kAutoShowGap = 900;

int cycleCost() {
    int sum = 0;
    for (int cost : LayerMagicPair::stageCosts) {
        sum += cost;
    }
    return sum;
}

// Pays stages from..8 while the tickets last; returns the first cost not covered, or 0.
int payStages(int from, int& tickets, int& count) {
    for (int stage = from; stage <= LayerMagicPair::kStages; ++stage) {
        const int cost = LayerMagicPair::stageCost(stage);
        if (tickets < cost) {
            return cost;
        }
        tickets -= cost;
        ++count;
    }
    return 0;
}

} // namespace

MagicPairPlayable magicPairPlayableLevels(int tickets, int stage) {
    int t = std::max(tickets, 0);
    int count = 0;
    int nextCost = stage <= LayerMagicPair::kStages ? payStages(std::max(stage, 1), t, count) : 0;
    if (nextCost == 0) {
        // Whole cycles at once, so a large balance costs no long walk.
        const int cycles = t / cycleCost();
        count += cycles * LayerMagicPair::kStages;
        t -= cycles * cycleCost();
        nextCost = payStages(1, t, count);
    }
    return {static_cast<float>(count), static_cast<float>(t), static_cast<float>(nextCost)};
}

int LayerMagicPair::getLeftTime() {
    return eventLeftTime(endTime, "magicpair_run_endtime", kRunLength);
}

void LayerMagicPair::resetData() {
    setStoredInt(kLevelKey, 1);
    setStoredInt(kFinishKey, 0);
}

int LayerMagicPair::stageCost(int stage) {
    if (stage < 1 || stage > kStages) {
        return stageCosts.back();
    }
    return stageCosts[static_cast<std::size_t>(stage - 1)];
}

int LayerMagicPair::getTickets() {
    return std::max(getStoredInt(kTicketsKey, kStartTickets), 0);
}

void LayerMagicPair::addTickets(int n) {
    const long long tickets = static_cast<long long>(getTickets()) + n;
    setStoredInt(kTicketsKey, static_cast<int>(std::clamp<long long>(tickets, 0, INT_MAX)));
}

int LayerMagicPair::getLevel() {
    return getStoredInt(kLevelKey, 1);
}

int LayerMagicPair::getLevelCost() {
    return stageCost(getLevel());
}

bool LayerMagicPair::hasEnoughTickets() {
    return getTickets() >= getLevelCost();
}

MagicPairPlayable LayerMagicPair::getPlayableLevels() {
    return magicPairPlayableLevels(getTickets(), getLevel());
}

bool LayerMagicPair::isLevelFinished() {
    return getStoredInt(kFinishKey, 0) != 0;
}

void LayerMagicPair::setLevelFinished(bool finished) {
    setStoredInt(kFinishKey, finished ? 1 : 0);
}

bool LayerMagicPair::shouldAutoShow() {
    const int left = getLeftTime();
    const bool freshRun = left >= kFreshRunLeft && left <= kRunLength;
    if (!freshRun && !(left > 0 && hasEnoughTickets())) {
        return false;
    }
    const int shown = getStoredInt(kShowTimeKey, 0);
    return shown == 0 || static_cast<long long>(nowSeconds()) - shown > kAutoShowGap;
}

void LayerMagicPair::markShown() {
    setStoredInt(kShowTimeKey, nowSeconds());
}

// =================================================================================================
// [SECTION] The event screen
// =================================================================================================

namespace {

constexpr int kLayoutEntry = 3451;
constexpr int kMarkerTimelineEntry = 3452;
constexpr int kChestTimelineEntry = 3453;
constexpr int kBigChestTimelineEntry = 3454;
constexpr int kCurtainNameEntry = 3456;
constexpr const char* kCurtainSkeleton = "fox_follow/fox_xsd/curtain_purple.skel";
constexpr const char* kCurtainAtlas = "fox_follow/fox_xsd/curtain_purple.atlas";

constexpr int kOpenEnd = 20;
constexpr int kLoopStart = 20;
constexpr int kLoopEnd = 140;
constexpr float kLoopDelay = 0.333f;
constexpr int kPlayStart = 140;
constexpr int kPlayEnd = 300;
constexpr int kLeaveStart = 80;
constexpr int kLeaveEnd = 100;
constexpr int kCloseStart = 340;
constexpr int kCloseEnd = 360;
constexpr int kDoneFrame = 40;

constexpr int kTitleRow = 499;
constexpr int kPlayRow = 507;
constexpr int kCostRow = 508;
constexpr int kHintRow = 515;
constexpr int kHintLines = 3;

// The play button's course to the card board.
constexpr float kCurtainOpenDelay = 2.0f;
constexpr float kLeaveDelay = 1.0f;
constexpr float kBoardDelay = 0.333f;
constexpr const char* kPlaySound = "qx_ser_cool";
constexpr const char* kCurtainSound = "qx_noi_casting";

// The finish sequence of a won stage.
constexpr float kMarkerDelay = 0.333f;
constexpr float kStoreDelay = 0.667f;
constexpr float kFillSeconds = 0.5f;
constexpr float kChestDelay = 0.5f;
constexpr float kAfterChestDelay = 5.35f;
constexpr const char* kStageDoneSound = "qx_bir_export";

struct ChestReward {
    GameItem kind;
    int amount;
};

// A stage outside 1..8 shows as the nearest stage of the path.
int pathStage(int stage) {
    return std::clamp(stage, 1, LayerMagicPair::kStages);
}

float stagePercent(int stage) {
    return LayerMagicPair::stagePercents[static_cast<std::size_t>(pathStage(stage) - 1)];
}

// The chest of a won even stage, its draws made now.
std::vector<ChestReward> drawChest(int stage) {
    switch (stage) {
    case 2:
        return {{GameItem::Coins, 3000}, {GameItem(std::rand() % 2), 1}};
    case 4:
        return {{GameItem::Coins, 5000}, {GameItem(5), 2}};
    case 6:
        return {{GameItem::Coins, 7500}, {GameItem(1), 1}};
    case 8:
        return {{GameItem::Coins, 10000}, {GameItem(4), 1}, {GameItem(2 + std::rand() % 4), 1}};
    default:
        return {};
    }
}

void showFrame(const std::shared_ptr<engine::Timeline>& timeline, int frame) {
    if (timeline) {
        timeline->gotoFrameAndPause(frame);
    }
}

void playOnce(const std::shared_ptr<engine::Timeline>& timeline, int start, int end) {
    if (timeline) {
        timeline->gotoFrameAndPlay(start, end, false);
    }
}

// One popup of a name on the screen's parent.
template <class Create> void addOnceTo(engine::Node* parent, const char* name, Create create) {
    if (parent && !parent->getChildByName(name)) {
        parent->addChild(create(), 0, name);
    }
}

engine::Widget* widgetOf(engine::Node* node) {
    return dynamic_cast<engine::Widget*>(node);
}

} // namespace

void LayerMagicPair::onEnter() {
    PopupBase::onEnter();
    if (!built_) {
        built_ = true;
        build();
    }
}

void LayerMagicPair::build() {
    playSound(kOpenSound);
    panel_ = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel_) {
        return;
    }
    close_ = widgetOf(tagged(panel_->getChildByName("btn_close"), kCloseTag));
    play_ = widgetOf(tagged(panel_->getChildByName("btn_play"), kPlayTag));
    for (engine::Node* button :
         {static_cast<engine::Node*>(close_), static_cast<engine::Node*>(play_),
          tagged(panel_->getChildByName("btn_help"), kHelpTag),
          tagged(panel_->getChildByName("btn_shop"), kShopTag)}) {
        bindButton(button);
    }
    auto* title = panel_->getChildByName<engine::Text>("title");
    showTitleForLanguage(panel_->getChildByName("title_pic"), title);
    tickets_ = panel_->getChildByName<engine::Text>("tickets");
    cost_ = panel_->getChildByName<engine::Text>("cost");
    hint_ = panel_->getChildByName<engine::Text>("hint");
    countdown_ = panel_->getChildByName<engine::Text>("countdown");
    setTextByIdLines(hint_, kHintRow, kHintLines);
    if (engine::Node* holder = panel_->getChildByName("curtain_holder")) {
        auto curtain = engine::SkeletonNode::create(kCurtainSkeleton, kCurtainAtlas, 1.0f);
        curtain->setPosition({0.0f, 0.0f});
        curtain->setAnimation(0, "idle", true);
        holder->addChild(curtain, 0, getEncString(kCurtainNameEntry));
        curtain_ = curtain.get();
    }
    bindPath(panel_->getChildByName("path"));
    setTextById(title, kTitleRow);
    setTextById(textChild(play_), kPlayRow);
    refreshView();
    schedule([this](float) { onTick(); }, 1.0f, "magic_pair_tick");
    runAfterDelay(
        this,
        [this] {
            if (getTimeline() && !isClosing()) {
                getTimeline()->gotoFrameAndPlay(kLoopStart, kLoopEnd, true);
            }
        },
        kLoopDelay);
}

void LayerMagicPair::bindPath(engine::Node* path) {
    if (!path) {
        return;
    }
    bar_ = path->getChildByName<engine::LoadingBar>("bar");
    for (int i = 0; i < kStages; ++i) {
        auto& marker = markers_[static_cast<std::size_t>(i)];
        marker = path->getChildByName("marker" + std::to_string(i));
        markerTimelines_[static_cast<std::size_t>(i)] =
            runLayoutTimeline(marker, kMarkerTimelineEntry);
    }
    for (int j = 0; j < kChests; ++j) {
        auto& chest = chests_[static_cast<std::size_t>(j)];
        chest = path->getChildByName("chest" + std::to_string(j));
        chestTimelines_[static_cast<std::size_t>(j)] = runLayoutTimeline(
            chest, j == kChests - 1 ? kBigChestTimelineEntry : kChestTimelineEntry);
    }
}

engine::Timeline* LayerMagicPair::getMarkerTimeline(int i) const {
    return i >= 0 && i < kStages ? markerTimelines_[static_cast<std::size_t>(i)].get() : nullptr;
}

engine::Timeline* LayerMagicPair::getChestTimeline(int j) const {
    return j >= 0 && j < kChests ? chestTimelines_[static_cast<std::size_t>(j)].get() : nullptr;
}

void LayerMagicPair::onTick() {
    const int left = getLeftTime();
    if (countdown_) {
        setTextFitted(countdown_, formatHms(std::max(left, 0)));
    }
    if (tickets_) {
        setTextFitted(tickets_, std::to_string(getTickets()));
    }
    if (hint_) {
        hint_->setVisible(!hasEnoughTickets());
    }
    if (cost_) {
        setTextFitted(cost_, getStringById(kCostRow) + " " + std::to_string(getLevelCost()));
    }
}

void LayerMagicPair::refreshView() {
    ++refreshCount;
    onTick();
    const int stage = getLevel();
    const int current = pathStage(stage) - 1;
    for (int i = 0; i < kStages; ++i) {
        showFrame(markerTimelines_[static_cast<std::size_t>(i)], i < current ? kDoneFrame : 0);
    }
    if (bar_) {
        bar_->stopAllActions();
        bar_->setPercent(stagePercent(stage));
    }
    for (int j = 0; j < kChests; ++j) {
        const bool open = 2 * (j + 1) <= current;
        showFrame(chestTimelines_[static_cast<std::size_t>(j)], open ? kDoneFrame : 0);
    }
    if (isLevelFinished() && !finishing_) {
        if (play_) {
            play_->setEnabled(false);
        }
        runFinishSequence(pathStage(stage), markers_[static_cast<std::size_t>(current)]);
    }
}

// =================================================================================================
// [SECTION] Buttons
// =================================================================================================

void LayerMagicPair::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    engine::Node* parent = getParent();
    switch (button->getTag()) {
    case kCloseTag:
        closeResumingQueue(kCloseStart, kCloseEnd);
        break;
    case kPlayTag:
        if (!hasEnoughTickets()) {
            addOnceTo(parent, "LayerMagicPairShop", &LayerMagicPairShop::create);
            break;
        }
        startPlay();
        break;
    case kHelpTag:
        addOnceTo(parent, "LayerMagicPairHelp", &LayerMagicPairHelp::create);
        break;
    case kShopTag:
        addOnceTo(parent, "LayerMagicPairShop", &LayerMagicPairShop::create);
        break;
    default:
        break;
    }
}

void LayerMagicPair::startPlay() {
    // The buttons go first, so the stage is paid once.
    if (close_) {
        close_->setEnabled(false);
    }
    if (play_) {
        play_->setEnabled(false);
    }
    addTickets(-getLevelCost());
    onTick();
    playFrames(kPlayStart, kPlayEnd);
    playSound(kPlaySound);
    runAfterDelay(
        play_ ? static_cast<engine::Node*>(play_) : this,
        [this] {
            if (curtain_) {
                curtain_->setAnimation(0, "open", false);
            }
            playSound(kCurtainSound);
            runAfterDelay(
                this,
                [this] {
                    playFrames(kLeaveStart, kLeaveEnd);
                    runAfterDelay(
                        this, [this] { openBoard(); }, kBoardDelay);
                },
                kLeaveDelay);
        },
        kCurtainOpenDelay);
}

void LayerMagicPair::openBoard() {
    // Held while the screen leaves its parent for the board.
    std::shared_ptr<engine::Node> self = shared_from_this();
    engine::Node* parent = getParent();
    removeFromParent();
    if (parent) {
        parent->addChild(std::make_shared<LayerMagicPairGame>(), 0, getEncString(kBoardNameEntry));
    }
}

// =================================================================================================
// [SECTION] The finish sequence of a won stage
// =================================================================================================

void LayerMagicPair::runFinishSequence(int stage, engine::Node* marker) {
    finishing_ = true;
    engine::Node* host = marker ? marker : this;
    const auto& timeline = markerTimelines_[static_cast<std::size_t>(stage - 1)];
    runAfterDelay(
        host,
        [this, stage, host, timeline] {
            playOnce(timeline, 0, kDoneFrame);
            playSound(kStageDoneSound);
            runAfterDelay(
                host,
                [this, stage] {
                    finishStage(stage);
                    if (stage % 2 == 1) {
                        if (bar_) {
                            bar_->setPercent(stagePercent(stage));
                        }
                        fillBar(stagePercent(stage + 1), kFillSeconds);
                        runAfterDelay(
                            this, [this] { enablePlay(); }, kFillSeconds);
                        return;
                    }
                    const int chest = stage / 2;
                    fillBar(chestPercents[static_cast<std::size_t>(chest - 1)], kFillSeconds);
                    runAfterDelay(
                        this, [this, stage] { openStageChest(stage); }, kFillSeconds + kChestDelay);
                },
                kStoreDelay);
        },
        kMarkerDelay);
}

void LayerMagicPair::finishStage(int stage) {
    engine::KeyValueStore::instance().batch([&] {
        setLevelFinished(false);
        if (stage < kStages) {
            setStoredInt(kLevelKey, getStoredInt(kLevelKey, 1) + 1);
        }
        holdChest(stage);
    });
    onTick();
}

void LayerMagicPair::holdChest(int stage) {
    for (const ChestReward& reward : drawChest(stage)) {
        chest_.push_back(PendingReward::hold(this, reward.kind, reward.amount));
    }
}

void LayerMagicPair::openStageChest(int stage) {
    const int chest = stage / 2;
    playOnce(chestTimelines_[static_cast<std::size_t>(chest - 1)], 0, kDoneFrame);
    engine::Node* parent = getParent();
    if (parent && !chest_.empty()) {
        // The held rewards pass to the popup in one batch: it shows and flies them.
        engine::KeyValueStore::instance().batch([&] {
            if (stage == kStages) {
                auto popup = LayerChestThreeRewards::create();
                parent->addChild(popup);
                for (PendingReward& reward : chest_) {
                    reward.release();
                    popup->addRewardItem(reward.getKind(), reward.getAmount(),
                                         LayerChestThreeRewards::kDefaultTarget);
                }
            } else {
                auto popup = LayerChestTwoRewards::create();
                parent->addChild(popup);
                for (PendingReward& reward : chest_) {
                    reward.release();
                    popup->addRewardItem(reward.getKind(), reward.getAmount());
                }
            }
        });
        chest_.clear();
    }
    runAfterDelay(
        this,
        [this, stage] {
            if (stage == kStages) {
                if (engine::Node* to = getParent()) {
                    to->addChild(LayerMagicPairAllDone::create());
                }
                enablePlay();
                return;
            }
            fillBar(stagePercent(stage + 1), kFillSeconds);
            runAfterDelay(
                this, [this] { enablePlay(); }, kFillSeconds);
        },
        kAfterChestDelay);
}

void LayerMagicPair::fillBar(float to, float seconds) {
    if (bar_) {
        bar_->stopAllActions();
        bar_->runAction(engine::ProgressTo::create(seconds, to));
    }
}

void LayerMagicPair::enablePlay() {
    finishing_ = false;
    if (play_) {
        play_->setEnabled(true);
    }
}
