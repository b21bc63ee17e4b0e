#include "events/dice/dreamdash/LayerDreamDash.h"

// [SECTION] Event state
// [SECTION] Board: creation and stage view
// [SECTION] Board: the throw, the steps and the landing
// [SECTION] Board: timed gift and gift box
// [SECTION] Board: buttons and tick
// [SECTION] Board: controls, gift popup and effects
// [SECTION] Milestones and stage completion

#include "engine/Actions.h"
#include "engine/Diagnostics.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/dreamdash/LayerDreamDashHelp.h"
#include "events/dice/dreamdash/LayerDreamDashShop.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerChestReward1.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

int LayerDreamDash::endTime = -1;
bool LayerDreamDash::bFirstBuy = false;
int LayerDreamDash::timedGiftRewardCount = 0;

namespace {

[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerDreamDash::endTime = -1;
    LayerDreamDash::bFirstBuy = false;
    LayerDreamDash::timedGiftRewardCount = 0;
});

std::string numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

} // namespace

// =================================================================================================
// [SECTION] Event state
// =================================================================================================

int LayerDreamDash::getLeftTime() {
    return eventLeftTime(endTime, "dream_endTime", kRunLength);
}

void LayerDreamDash::resetData() {
    const int now = nowSeconds();
    // Not one batch: the round and stage are read back from what was just written.
    setStoredInt("m_arrowIndex", 0);
    setStoredInt("show_reward_times", 0);
    setStoredInt("dice_index", 1);
    const std::string roundKey = numbered("dice_level_", getStoredInt("dice_index", 1));
    setStoredInt(roundKey, 0);
    const int stage = getStoredInt(roundKey, 0);
    setStoredBool("initDeamData", false);
    setStoredInt("dice_count", kStartDice);
    setStoredInt("dream_ticket", 0);
    setStoredInt("collect_money", 0);
    storeEndTime("dream_endTime", now + kRunLength);
    setStoredInt("dice_level_old", 0);
    setStoredBool("showDiceLevelAni", false);
    setStoredInt(numbered("gold_star_", stage), 0);
    storeEndTime("giftTime_endTime", now + kGiftCycleSeconds);
}

int LayerDreamDash::getDiceCount() {
    return getStoredInt("dice_count", kStartDice);
}

void LayerDreamDash::setDiceCount(int n) {
    setStoredInt("dice_count", n);
}

void LayerDreamDash::addDice(int n) {
    const long long dice = static_cast<long long>(getDiceCount()) + n;
    setStoredInt("dice_count", static_cast<int>(std::clamp<long long>(dice, 0, INT_MAX)));
    engine::NotificationCenter::getInstance().post("add_dice_num");
}

int LayerDreamDash::getTickets() {
    return getStoredInt("dream_ticket", 0);
}

void LayerDreamDash::convertTickets() {
    const int tickets = getTickets();
    if (tickets < kDreamDashTicketsPerBar) {
        return;
    }
    const int dice = std::max(0, dreamDashDiceShown(getDiceCount(), tickets));
    // Dice and tickets in one batch, so a killed process neither loses nor doubles a bar; the
    // notice goes once both are stored.
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt("dice_count", dice);
        setStoredInt("dream_ticket", tickets % kDreamDashTicketsPerBar);
    });
    engine::NotificationCenter::getInstance().post("add_dice_num");
}

bool LayerDreamDash::shouldAutoShow() {
    const int shown = getStoredInt("dream_showtime", 0);
    const int now = nowSeconds();
    return dreamDashAutoShows(getLeftTime(), getTickets(), shown, now);
}

void LayerDreamDash::openDreamDash() {
    SceneHome::requestLayer(getStoredBool("showDreamDashLevelGuide", false) ? kLayerDreamDash
                                                                            : kLayerDreamDashLevel);
}

int LayerDreamDash::getGiftLeftTime() {
    const int now = nowSeconds();
    const DreamDashGiftCycle cycle = dreamDashGiftCycle(LevelDataManager::getLevel(),
                                                        readStoredEndTime("giftTime_endTime"), now);
    if (cycle.startsCycle) {
        storeEndTime("giftTime_endTime", now + kGiftCycleSeconds);
    }
    return cycle.left;
}

DreamDashStageLayout LayerDreamDash::loadStageLayout(int stage) {
    stage = dreamDashStageInRange(stage);
    const int n = toolCountPerStage[static_cast<std::size_t>(stage)];
    DreamDashStageLayout stored;
    stored.count = n;
    for (int j = 0; j < n; ++j) {
        stored.cells[static_cast<std::size_t>(j)] =
            getStoredInt(numbered("show_dash_tool_pos_", j), j);
        stored.kinds[static_cast<std::size_t>(j)] = getStoredInt(numbered("show_dash_tool_", j), j);
    }
    const bool laidOut = getStoredBool("initDeamData", false);
    if (laidOut && dreamDashLayoutValid(stored)) {
        return stored;
    }
    if (laidOut) {
        engine::Diagnostics::report("store", "show_dash_tool",
                                    "broken stage layout, laid out again");
    }
    const DreamDashStageLayout fresh =
        dreamDashGenerateStage(stage, !getStoredBool("firstDashTool", false));
    engine::KeyValueStore::instance().batch([&] {
        setStoredBool("initDeamData", true);
        for (int j = 0; j < n; ++j) {
            setStoredInt(numbered("show_dash_tool_pos_", j),
                         fresh.cells[static_cast<std::size_t>(j)]);
            setStoredInt(numbered("show_dash_tool_", j), fresh.kinds[static_cast<std::size_t>(j)]);
        }
    });
    return fresh;
}

// =================================================================================================
// [SECTION] Board: creation and stage view
// =================================================================================================

namespace {

constexpr int kLayoutEntry = 2800;
constexpr int kGiftBoxEntry = 2801;
constexpr int kTimedGiftEntry = 2802;
constexpr int kStageRewardEntry = 2803;
constexpr int kCongratulationEntry = 2804;
constexpr int kGiftPopupEntry = 2805;
constexpr int kHighlightEntry = 2806;
constexpr int kRaysEntry = 2807;
constexpr int kUpgradeEntry = 2808;

constexpr engine::Vec2 kBoardCentre{360.0f, 640.0f};
constexpr engine::Vec2 kToolLift{0.0f, 10.0f};
constexpr float kToolScale = 0.5f;

// The piece's points and the tools' points of one loop; every stage uses the same row.
constexpr std::array<engine::Vec2, kDreamDashCells> m_arrowPos{{
    {241.42f, 918.25f}, {295.45f, 881.34f}, {348.81f, 923.14f}, {400.06f, 884.23f},
    {453.42f, 843.32f}, {503.89f, 803.74f}, {555.03f, 763.49f}, {606.61f, 725.69f},
    {555.02f, 679.22f}, {606.38f, 636.53f}, {659.08f, 598.51f}, {608.27f, 551.82f},
    {557.79f, 507.35f}, {506.87f, 463.55f}, {454.17f, 421.3f},  {401.47f, 459.32f},
    {349.66f, 415.52f}, {299.19f, 372.38f}, {245.38f, 413.74f}, {194.02f, 453.54f},
    {144.88f, 494.45f}, {191.46f, 541.8f},  {143.21f, 577.15f}, {90.29f, 618.28f},
    {138.98f, 662.97f}, {88.51f, 699.21f},  {140.32f, 745.68f}, {90.96f, 790.15f},
    {139.88f, 832.84f}, {190.13f, 876.2f},
}};
constexpr std::array<engine::Vec2, kDreamDashCells> dash_tool_item_pos{{
    {294.26f, 812.14f}, {347.55f, 854.48f}, {400.03f, 815.84f}, {452.6f, 776.48f},
    {502.82f, 736.12f}, {554.04f, 695.01f}, {607.37f, 654.15f}, {553.79f, 610.78f},
    {605.37f, 568.42f}, {658.19f, 527.05f}, {607.85f, 483.19f}, {557.76f, 438.33f},
    {506.42f, 392.72f}, {453.59f, 349.61f}, {401.01f, 388.23f}, {349.42f, 344.12f},
    {298.33f, 301.5f},  {245.5f, 344.35f},  {193.67f, 384.47f}, {143.08f, 426.33f},
    {190.93f, 469.44f}, {141.34f, 510.3f},  {89.76f, 549.92f},  {140.6f, 594.03f},
    {87.02f, 632.65f},  {139.1f, 676.5f},   {90.26f, 719.86f},  {141.34f, 764.21f},
    {191.18f, 806.57f}, {241.02f, 848.43f},
}};

constexpr int kOpenEnd = 70;
constexpr int kCloseStart = 335;
constexpr int kCloseEnd = 360;
constexpr float kCloseDelay = 0.417f;

constexpr engine::Vec2 kRollButtonAt{253.7f, -605.0f};
constexpr engine::Vec2 kNoDiceAt{195.05f, -497.35f};
constexpr engine::Vec2 kNoDiceBelow{195.05f, -797.35f};
constexpr engine::Vec2 kNoDiceRaised{195.05f, -437.35f};
constexpr engine::Vec2 kRollButtonBelow{253.7f, -905.0f};
constexpr engine::Vec2 kRollButtonRaised{253.7f, -555.0f};
constexpr engine::Vec2 kCoinBarAt{-105.0f, -134.0f};

constexpr const char* kFingerSkeleton = "fox_follow/fox_uneasy/dq_doily_beenies.skel";
constexpr const char* kFingerAtlas = "fox_follow/fox_uneasy/dq_doily_beenies.atlas";
constexpr const char* kPlaneSkeleton = "fox_follow/fox_blank/airplane.skel";
constexpr const char* kPlaneAtlas = "fox_follow/fox_blank/airplane.atlas";
constexpr int kComebackSeconds = 172800;
constexpr int kPurchaseGiftSeconds = 86400;
constexpr int kFlySeconds = 1800;
constexpr int kRollHintThrows = 2;
constexpr const char* kDiceSkeleton = "fox_follow/fox_thanksgiving/dice_white.skel";
constexpr const char* kDiceAtlas = "fox_follow/fox_thanksgiving/dice_white.atlas";
constexpr float kDieScale = 0.7f;
constexpr engine::Vec2 kDieOneAt{-75.0f, -25.0f};
constexpr engine::Vec2 kDieTwoAt{50.0f, -35.0f};

constexpr float kThrowSeconds = 1.5f;
constexpr float kJumpSeconds = 0.2f;
constexpr float kJumpHeight = 30.0f;
constexpr int kFirstFaceA = 2;
constexpr int kFirstFaceB = 4;

engine::Vec2 tallAware(engine::Vec2 p) {
    return isTallScreen() ? engine::Vec2{p.x, p.y - 80.0f} : p;
}

// The targets of the landing flights, in world space.
engine::Vec2 dieTarget() {
    return isTallScreen() ? engine::Vec2{600.0f, 330.0f} : engine::Vec2{600.0f, 170.0f};
}
engine::Vec2 prizeTarget() {
    return isTallScreen() ? engine::Vec2{552.0f, 1372.59f} : engine::Vec2{552.0f, 1212.59f};
}
engine::Vec2 itemTarget() {
    return isTallScreen() ? engine::Vec2{50.0f, 1390.0f} : engine::Vec2{50.0f, 1230.0f};
}

engine::Vec2 worldOf(engine::Node* node) {
    return node && node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                     : engine::Vec2{};
}

std::string prizeText(int prize) {
    char text[32];
    std::snprintf(text, sizeof text, dreamDashPrizeFormat(), prize / 1000, (prize % 1000) / 100);
    return text;
}

void setShown(engine::Node* node, bool shown) {
    if (node) {
        node->setVisible(shown);
    }
}

} // namespace

void LayerDreamDash::onEnter() {
    PopupBase::onEnter();
    if (!built_) {
        built_ = true;
        build();
    }
}

void LayerDreamDash::onCleanup() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    PopupBase::onCleanup();
}

engine::Node* LayerDreamDash::getStepCoin(int i) const {
    return i >= 0 && i < static_cast<int>(stepCoins_.size())
               ? stepCoins_[static_cast<std::size_t>(i)]
               : nullptr;
}

engine::SkeletonNode* LayerDreamDash::getDie(int i) const {
    return i >= 0 && i < 2 ? dice_[static_cast<std::size_t>(i)].get() : nullptr;
}

engine::Node* LayerDreamDash::getFinger() const {
    return finger_.get();
}

engine::Vec2 LayerDreamDash::cellPoint(int index) const {
    return m_arrowPos[static_cast<std::size_t>(std::clamp(index, 0, kDreamDashCells - 1))] -
           kBoardCentre;
}

engine::Vec2 LayerDreamDash::toolPoint(int cell) const {
    return dash_tool_item_pos[static_cast<std::size_t>(
               std::clamp(cell - 1, 0, kDreamDashCells - 1))] +
           kToolLift - kBoardCentre;
}

void LayerDreamDash::build() {
    // The automatic opening waits from the board's last opening.
    setStoredInt("dream_showtime", nowSeconds());
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    convertTickets();
    if (!root) {
        return;
    }
    addDimLayer(root->getChildByName("bg"));
    board_ = root->getChildByName("root");
    bindControls();
    for (std::size_t i = 0; i < dice_.size(); ++i) {
        dice_[i] = engine::SkeletonNode::create(kDiceSkeleton, kDiceAtlas, 1.0f);
        dice_[i]->setScale(kDieScale);
        dice_[i]->setVisible(false);
        if (board_) {
            board_->addChild(dice_[i], 10);
        }
    }
    finger_ = engine::SkeletonNode::create(kFingerSkeleton, kFingerAtlas, 1.1f);
    finger_->setAnimation(0, "animation", true);
    finger_->setPosition(isTallScreen() ? engine::Vec2{420.0f, 96.67f}
                                        : engine::Vec2{420.0f, 150.0f});
    finger_->setRotation(-90.0f);
    finger_->setVisible(false);
    addChild(finger_, 100);
    if (airplane_) {
        plane_ = engine::SkeletonNode::create(kPlaneSkeleton, kPlaneAtlas, 1.0f);
        airplane_->addChild(plane_, 100);
    }
    auto& centre = engine::NotificationCenter::getInstance();
    centre.addObserver(this, "add_dice_num", [this] { onDiceAdded(); });
    centre.addObserver(this, "dream_dash_first_gift", [this] { onFirstGift(); });
    stepsLeft = 0;
    pendingCoinFlights = 0;
    cellIndex = std::clamp(getStoredInt("m_arrowIndex", 0), 0, kDreamDashCells - 1);
    if (cellIndex != getStoredInt("m_arrowIndex", 0)) {
        engine::Diagnostics::report("store", "m_arrowIndex", "out of range, read as 0");
        cellIndex = 0;
    }
    isMoving = false;
    milestonesTaken = std::clamp(getStoredInt("show_reward_times", 0), 0, kDreamDashMilestones - 1);
    isFirstThrow = false;
    giftPresent = false;
    show();
}

void LayerDreamDash::bindControls() {
    if (!board_) {
        return;
    }
    bindButton(tagged(board_->getChildByName("btn_close"), kCloseTag));
    shopButton_ = tagged(board_->getChildByName("btn_shop"), kShopTag);
    bindButton(shopButton_);
    if (shopButton_) {
        if (isTallScreen()) {
            shopButton_->setPositionY(shopButton_->getPositionY() - 80.0f);
        }
        shopButton_->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(5.0f), engine::RotateBy::create(0.1f, 5.0f),
            engine::RotateBy::create(0.2f, -10.0f), engine::RotateBy::create(0.2f, 10.0f),
            engine::RotateBy::create(0.1f, -5.0f))));
    }
    engine::Node* help = tagged(board_->getChildByName("btn_help"), kHelpTag);
    bindButton(help);
    if (help && isTallScreen()) {
        help->setPositionY(help->getPositionY() + 80.0f);
    }
    hintBubble_ = board_->getChildByName("hint_bubble");
    firstRollHint_ = board_->getChildByName("hint");
    rollPrompt_ = board_->getChildByName("roll_prompt");
    tutorial_ = board_->getChildByName("tutorial");
    airplane_ = board_->getChildByName("airplane");
    if (tutorial_) {
        bindButton(tagged(tutorial_->getChildByName("btn_tutorial_close"), kTutorialCloseTag));
        bindButton(tagged(tutorial_->getChildByName("btn_tutorial_close_tall"), kTutorialCloseTag));
    }
    rollButton_ = tagged(board_->getChildByName("btn_roll"), kRollTag);
    bindButton(rollButton_);
    if (rollButton_) {
        diceIcon_ = rollButton_->getChildByName("dice_icon");
        if (engine::Node* holder = rollButton_->getChildByName("dice_num_holder")) {
            diceLabel_ = holder->getChildByName<engine::Text>("dice_num");
        }
    }
    noDice_ = board_->getChildByName("no_dice");
    if (noDice_) {
        engine::Node* play = tagged(noDice_->getChildByName("btn_play"), kPlayTag);
        bindButton(play);
        ticketBar_ = noDice_->getChildByName<engine::LoadingBar>("ticket_bar");
        ticketText_ = noDice_->getChildByName<engine::Text>("ticket_text");
    }
    coinBar_ = board_->getChildByName("coin_bar");
    if (coinBar_) {
        bar_ = coinBar_->getChildByName<engine::LoadingBar>("bar");
        prizeLabel_ = coinBar_->getChildByName<engine::Text>("prize");
        totalLabel_ = coinBar_->getChildByName<engine::Text>("total");
    }
    countdown_ = board_->getChildByName<engine::Text>("countdown");
    tools_ = board_->getChildByName("tools");
    piece_ = board_->getChildByName("piece");
    for (std::size_t i = 0; i < stepCoins_.size(); ++i) {
        stepCoins_[i] = board_->getChildByName(numbered("img_money_", static_cast<int>(i) + 1));
        if (stepCoins_[i]) {
            stepCoins_[i]->setVisible(false);
            stepCoins_[i]->setScale(0.01f);
        }
    }
}

void LayerDreamDash::show() {
    applyLanguage();
    setVisible(true);
    if (auto* roll = dynamic_cast<engine::Widget*>(rollButton_)) {
        roll->setEnabled(true);
    }
    if (tutorial_) {
        tutorial_->setVisible(false);
        for (const char* name : {"btn_tutorial_close", "btn_tutorial_close_tall"}) {
            setShown(tutorial_->getChildByName(name), false);
        }
        if (auto* normal = tutorial_->getChildByName<engine::Widget>("btn_tutorial_close")) {
            normal->setEnabled(false);
        }
    }
    playSound(kPopupSound);
    playFrames(0, kOpenEnd);
    initStageView();
    showStageNodes();
    placePiece();
    if (rollButton_) {
        rollButton_->setPosition(tallAware(kRollButtonAt));
    }
    if (noDice_) {
        noDice_->setPosition(tallAware(kNoDiceAt));
    }
    const bool hasDice = getDiceCount() >= 1;
    setShown(rollButton_, hasDice);
    setShown(noDice_, !hasDice);
    redrawCounters();
    coinPrize = std::max(0, getStoredInt(numbered("gold_star_", stageIndex), 0));
    if (prizeLabel_) {
        prizeLabel_->setString(prizeText(coinPrize));
    }
    if (totalLabel_) {
        totalLabel_->setString(
            std::to_string(moneyTotalData[static_cast<std::size_t>(stageIndex)]));
    }
    if (getStoredInt("dream_showtime", 0) == 0) {
        setStoredInt("dream_showtime", nowSeconds());
    }
    onTick(0.0f);
    schedule([this](float dt) { onTick(dt); }, 1.0f, "dream_dash_tick");
    showRollHint();
    setDiceButtonState(1);
    const int now = nowSeconds();
    if (static_cast<long long>(now) - getStoredInt("intervalTime", now) > kComebackSeconds - 1) {
        runAfterDelay(
            this,
            [] {
                bFirstBuy = false;
                engine::NotificationCenter::getInstance().post("dream_dash_first_gift");
            },
            0.6f);
    }
    setStoredInt("intervalTime", now);
    if (static_cast<long long>(now) - getStoredInt("intervalFirstBuyTime", 0) >
            kPurchaseGiftSeconds - 1 &&
        static_cast<long long>(now) - getStoredInt("intervalFlyTime", 0) > kFlySeconds - 1) {
        setShown(airplane_, false);
        runAfterDelay(
            this, [this] { flyAirplane(); }, 0.6f);
        setStoredInt("intervalFlyTime", now);
    }
    playHighlightEffect();
}

void LayerDreamDash::initStageView() {
    roundIndex = std::max(1, getStoredInt("dice_index", 1));
    const int stored = getStoredInt(numbered("dice_level_", roundIndex), 0);
    stageIndex = dreamDashStageInRange(stored);
    if (stageIndex != stored) {
        engine::Diagnostics::report("store", "dice_level", "stage out of range, read as 0");
    }
    const DreamDashStageLayout layout = loadStageLayout(stageIndex);
    toolCells.fill(0);
    toolKinds.fill(0);
    for (int j = 0; j < layout.count; ++j) {
        toolCells[static_cast<std::size_t>(j)] = layout.cells[static_cast<std::size_t>(j)];
        toolKinds[static_cast<std::size_t>(j)] = layout.kinds[static_cast<std::size_t>(j)];
    }
    for (engine::Node*& node : toolNodes) {
        if (node) {
            node->removeFromParent();
        }
        node = nullptr;
    }
    for (int j = 0; j < layout.count && tools_; ++j) {
        const int kind = toolKinds[static_cast<std::size_t>(j)];
        auto icon =
            ItemManager::createItemIcon(GameItem(kind), dreamDashToolAmount(kind), 0, false);
        if (!icon) {
            continue;
        }
        icon->setPosition(toolPoint(toolCells[static_cast<std::size_t>(j)]));
        icon->setScale(kToolScale);
        tools_->addChild(icon);
        toolNodes[static_cast<std::size_t>(j)] = icon.get();
    }
    if (getStoredBool("showGiftTime", false) && !getStoredBool("getGiftTime", false) &&
        getGiftLeftTime() != kGiftCycleSeconds) {
        placeTimedGift();
    }
}

void LayerDreamDash::showStageNodes() {
    if (!board_) {
        return;
    }
    for (int s = 1; s <= kDreamDashStages; ++s) {
        const bool current = s == stageIndex + 1;
        setShown(board_->getChildByName(numbered("bg_", s)), current);
        setShown(board_->getChildByName(numbered("map_", s)), false);
        engine::Node* trees = board_->getChildByName(numbered("node_bg_", s));
        setShown(trees, current);
        for (int t = 1; trees && t <= 4; ++t) {
            setShown(trees->getChildByName(numbered("tree_", t)),
                     current && t == milestonesTaken + 1);
        }
    }
    for (int k = 1; coinBar_ && k <= kDreamDashMilestones; ++k) {
        if (engine::Node* holder = coinBar_->getChildByName(numbered("gold_item_", k))) {
            if (auto* label = textChild(holder)) {
                label->setString(
                    std::to_string(k * moneyData[static_cast<std::size_t>(stageIndex)]));
            }
        }
    }
    if (bar_) {
        bar_->setPercent(
            dreamDashBarPercent(std::max(0, getStoredInt("collect_money", 0)), stageIndex));
    }
}

void LayerDreamDash::placePiece() {
    if (!piece_) {
        return;
    }
    piece_->stopAllActions();
    piece_->setPosition(cellPoint(cellIndex));
    piece_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(0.66f, engine::Vec2{0.0f, 10.0f}),
                                 engine::MoveBy::create(0.66f, engine::Vec2{0.0f, -10.0f}))));
}

void LayerDreamDash::redrawCounters() {
    const int dice = getDiceCount();
    const int tickets = std::max(0, getTickets());
    if (diceLabel_) {
        diceLabel_->setString(std::to_string(dice));
    }
    if (ticketBar_) {
        ticketBar_->setPercent(static_cast<float>(tickets * 100 / kDreamDashTicketsPerBar));
    }
    if (ticketText_) {
        ticketText_->setString(std::to_string(tickets) + "/12");
    }
}

// =================================================================================================
// [SECTION] Board: the throw, the steps and the landing
// =================================================================================================

void LayerDreamDash::rollDice() {
    const int dice = getDiceCount();
    if (dice <= 0) {
        // No die, no throw: nothing is spent or moved, the shop offers more.
        if (rollButton_ && rollButton_->isVisible()) {
            setDiceButtonsLit(false);
        }
        openShop();
        return;
    }
    setShown(rollButton_, true);
    setShown(noDice_, false);
    // The two draws come first, also for the fixed first throw, so later draws stay aligned.
    faceA = std::rand() % 6 + 1;
    faceB = std::rand() % 6 + 1;
    const bool first = !getStoredBool("firstDashTool", false);
    if (first) {
        faceA = kFirstFaceA;
        faceB = kFirstFaceB;
    }
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt("dice_count", dice - 1);
        if (first) {
            setStoredBool("firstDashTool", true);
        }
    });
    isFirstThrow = first;
    if (dice - 1 == 0) {
        setDiceButtonsLit(false);
    } else if (rollButton_) {
        rollButton_->stopAllActions();
        rollButton_->runAction(engine::Sequence::create(
            engine::TintTo::create(0.0f, 160, 160, 160), engine::ScaleTo::create(0.1f, 0.8f),
            engine::TintTo::create(0.0f, 255, 255, 255), engine::ScaleTo::create(0.1f, 1.0f)));
        pulseDiceLabel();
    }
    redrawCounters();
    setDiceButtonState(3);
    stepsLeft = faceA + faceB;
    pendingCoinFlights = stepsLeft;
    throwDice();
    cellIndex = std::clamp(getStoredInt("m_arrowIndex", 0), 0, kDreamDashCells - 1);
    isMoving = true;
    runAfterDelay(
        this, [this] { stepPiece(); }, kThrowSeconds);
}

void LayerDreamDash::throwDice() {
    const int sum = faceA + faceB;
    const int m = sum >= 4 ? sum - 2 : 1;
    const float stay = 1.5f + 0.2f * static_cast<float>(m);
    const std::array<int, 2> faces{faceA, faceB};
    const std::array<engine::Vec2, 2> places{kDieOneAt, kDieTwoAt};
    for (std::size_t i = 0; i < dice_.size(); ++i) {
        engine::SkeletonNode* die = dice_[i].get();
        if (!die) {
            continue;
        }
        die->stopAllActions();
        die->setPosition(places[i]);
        die->setVisible(false);
        const std::string animation = "dice_throw" + std::to_string(faces[i]);
        auto start =
            engine::CallFunc::create([die, animation] { die->setAnimation(0, animation, false); });
        die->runAction(engine::Sequence::create(
            engine::DelayTime::create(i == 0 ? 0.0f : 0.04f), engine::Show::create(), start,
            engine::FadeIn::create(0.01f), engine::DelayTime::create(stay),
            engine::FadeOut::create(0.8f), engine::Hide::create()));
    }
}

void LayerDreamDash::stepPiece() {
    if (stepsLeft <= 0) {
        arrive();
        return;
    }
    --stepsLeft;
    const DreamDashStep step = dreamDashStep(cellIndex);
    landingCell = step.landingCell;
    cellIndex = step.cell;
    setStoredInt("m_arrowIndex", cellIndex);
    if (!piece_) {
        flyStepCoins();
        stepPiece();
        return;
    }
    piece_->stopAllActions();
    piece_->runAction(engine::Sequence::create(
        engine::JumpTo::create(kJumpSeconds, cellPoint(cellIndex), kJumpHeight, 1),
        engine::CallFunc::create([this] {
            flyStepCoins();
            stepPiece();
        })));
}

void LayerDreamDash::flyStepCoins() {
    playSound("qx_bac_wide");
    const int amount = std::rand() % 9 + 11;
    engine::Node* coin = stepCoins_[static_cast<std::size_t>(cellIndex % 12)];
    if (!coin) {
        // Without its label the coins still reach the bar.
        auto stand = engine::Node::create();
        stand->setUserData(amount);
        onCoinsArrived(stand.get());
        return;
    }
    coin->stopAllActions();
    if (auto* text = textChild(coin)) {
        text->setString("+" + std::to_string(amount));
    }
    coin->setUserData(amount);
    coin->setScale(0.05f);
    const engine::Vec2 at = cellPoint(cellIndex);
    coin->setPosition(at);
    const engine::Vec2 risen{at.x, at.y + 100.0f};
    coin->runAction(engine::Sequence::create(
        engine::Show::create(),
        engine::Spawn::create(engine::MoveTo::create(0.4f, risen),
                              engine::ScaleTo::create(0.4f, 0.6f)),
        engine::BezierTo::create(0.6f, engine::Vec2{at.x, at.y + 150.0f},
                                 engine::Vec2{kCoinBarAt.x, kCoinBarAt.y + 100.0f}, kCoinBarAt),
        engine::CallFunc::create([this, coin] { onCoinsArrived(coin); }), engine::Hide::create()));
}

void LayerDreamDash::arrive() {
    if (piece_) {
        placePiece();
    }
    runAfterDelay(
        this, [this] { playProgressBarEffect(); }, 1.0f);
    const int slot = dreamDashToolSlotAt(toolCells, landingCell);
    const int kind = slot >= 0 ? toolKinds[static_cast<std::size_t>(slot)] : -1;
    showRollHint();
    if (!getStoredBool("showGiftTime", false) && getGiftLeftTime() == kGiftCycleSeconds) {
        placeTimedGift();
        setStoredBool("showGiftTime", true);
    }
    if (kind < 0) {
        return;
    }
    playSound("qx_arb_hey");
    land(kind, slot < static_cast<int>(toolNodes.size()) ? toolNodes[static_cast<std::size_t>(slot)]
                                                         : nullptr);
}

void LayerDreamDash::land(int kind, engine::Node* icon) {
    const engine::Vec2 from = icon ? worldOf(icon) : worldOf(piece_);
    switch (dreamDashLandingOf(kind)) {
    case DreamDashLanding::FlyDie:
        flyReward(kind, from, dieTarget());
        runAfterDelay(
            this, [this] { showRollHint(); }, 1.3f);
        break;
    case DreamDashLanding::CoinPrize:
        flyReward(kind, from, prizeTarget());
        runAfterDelay(
            this, [this] { refreshCoinPrize(); }, 1.0f);
        break;
    case DreamDashLanding::CoinsToBar:
        flyBarCoins(kind, icon);
        break;
    case DreamDashLanding::GiftBox:
        showGiftBox();
        break;
    case DreamDashLanding::TimedGift:
        if (giftPresent) {
            giftPresent = false;
            setShown(toolNodes[static_cast<std::size_t>(giftSlot)], false);
            collectTimedGift();
        }
        break;
    case DreamDashLanding::FlyItem:
    case DreamDashLanding::FlyCoins:
        flyReward(kind, from, itemTarget());
        break;
    case DreamDashLanding::Nothing:
        break;
    }
}

void LayerDreamDash::flyReward(int kind, engine::Vec2 from, engine::Vec2 to) {
    engine::Node* parent = getParent();
    switch (dreamDashLandingOf(kind)) {
    case DreamDashLanding::FlyItem:
        ItemManager::flyItemIcon(GameItem(kind), parent, from, to, 1, 0.6f);
        playSound("qx_fir_offer");
        break;
    case DreamDashLanding::FlyDie:
        ItemManager::flyItemIcon(GameItem::DreamDashDice, parent, from, dieTarget(), 1, 0.6f);
        playSound("qx_fir_offer");
        break;
    case DreamDashLanding::CoinPrize:
        // The prize is the stage's at once; the icon only shows it.
        addGoldStar(dreamDashToolAmount(kind));
        ItemManager::flyItemIcon(GameItem::DreamDashCoinPrize, parent, from, to,
                                 dreamDashToolAmount(kind), 0.6f);
        playSound("qx_fir_offer");
        break;
    case DreamDashLanding::FlyCoins:
        ItemCoins::flyCoins(parent, from, to, dreamDashToolAmount(kind));
        break;
    default:
        break;
    }
}

void LayerDreamDash::addGoldStar(int amount) {
    const std::string key = numbered("gold_star_", stageIndex);
    const long long prize = static_cast<long long>(std::max(0, getStoredInt(key, 0))) + amount;
    coinPrize = static_cast<int>(std::min<long long>(prize, INT_MAX));
    setStoredInt(key, coinPrize);
}

void LayerDreamDash::flyBarCoins(int kind, engine::Node* icon) {
    playSound("qx_fir_offer");
    ++pendingCoinFlights;
    engine::Node* parent = getParent();
    const int amount = dreamDashToolAmount(kind);
    auto coin = ItemManager::createItemIcon(GameItem(kind), amount, 0, false);
    if (!parent || !coin) {
        auto stand = engine::Node::create();
        stand->setUserData(amount);
        onCoinsArrived(stand.get());
        return;
    }
    const engine::Vec2 from = icon ? worldOf(icon) : worldOf(piece_);
    coin->setPosition(from);
    coin->setScale(0.5f);
    coin->setUserData(amount);
    coin->setVisible(false);
    parent->addChild(coin, 20);
    const float t = isTallScreen() ? 598.0f : 518.0f;
    const engine::Vec2 risen{from.x, from.y + 120.0f};
    engine::Node* node = coin.get();
    std::weak_ptr<engine::Node> self = this->self();
    coin->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.4f), engine::Show::create(),
        engine::MoveTo::create(0.3f, risen),
        engine::Spawn::create(
            engine::BezierTo::create(0.6f, engine::Vec2{risen.x, risen.y + 300.0f},
                                     engine::Vec2{238.0f, t + 100.0f}, engine::Vec2{238.0f, t}),
            engine::Sequence::create(engine::DelayTime::create(0.4f),
                                     engine::ScaleTo::create(0.2f, 0.1f))),
        engine::CallFunc::create([self, node] {
            if (auto board = std::dynamic_pointer_cast<LayerDreamDash>(self.lock())) {
                board->onCoinsArrived(node);
                board->playProgressBarEffect();
                if (board->isFirstThrow) {
                    board->showTutorial();
                }
            }
        }),
        engine::Hide::create(), engine::RemoveSelf::create()));
}

void LayerDreamDash::onCoinsArrived(engine::Node* coin) {
    if (coinBar_) {
        if (engine::Node* frame = coinBar_->getChildByName("frame")) {
            frame->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.06f),
                                                      engine::ScaleTo::create(0.1f, 1.0f)));
        }
    }
    const long long sum = static_cast<long long>(std::max(0, getStoredInt("collect_money", 0))) +
                          (coin ? coin->getUserData() : 0);
    const int total = static_cast<int>(std::min<long long>(sum, INT_MAX));
    if (bar_) {
        bar_->setPercent(dreamDashBarPercent(total, stageIndex));
    }
    setStoredInt("collect_money", total);
    --pendingCoinFlights;
    if (pendingCoinFlights > 0) {
        return;
    }
    finishThrow(total);
}

void LayerDreamDash::finishThrow(int total) {
    isMoving = false;
    const int reached = dreamDashMilestoneReached(total, stageIndex, milestonesTaken);
    if (reached > 0) {
        milestonesTaken = reached;
        // A milestone ends a timed-gift cycle that stands no more, so a new one can begin.
        auto endCycle = [this] {
            if (!giftPresent) {
                storeEndTime("giftTime_endTime", 0);
                setStoredBool("showGiftTime", false);
                setStoredBool("getGiftTime", false);
            }
        };
        if (milestonesTaken < kDreamDashMilestones) {
            engine::KeyValueStore::instance().batch([&] {
                setStoredInt("show_reward_times", milestonesTaken);
                endCycle();
                showStageReward();
            });
        } else {
            milestonesTaken = 0;
            engine::KeyValueStore::instance().batch([&] {
                setStoredInt("show_reward_times", 0);
                endCycle();
                showStageCompleteCongratulation();
            });
        }
        return;
    }
    if (getDiceCount() <= 0) {
        runAfterDelay(
            this, [this] { openShop(); }, 0.4f);
    }
}

void LayerDreamDash::openShop() {
    addChild(LayerDreamDashShop::create(), 2);
}

void LayerDreamDash::refreshCoinPrize() {
    if (!prizeLabel_) {
        return;
    }
    prizeLabel_->setString(prizeText(coinPrize));
    prizeLabel_->stopAllActions();
    prizeLabel_->setScale(1.0f);
    prizeLabel_->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.4f),
                                                    engine::DelayTime::create(0.105f),
                                                    engine::ScaleTo::create(0.15f, 1.0f)));
}

// =================================================================================================
// [SECTION] Board: timed gift and gift box
// =================================================================================================

void LayerDreamDash::placeTimedGift() {
    giftSlot = toolCountPerStage[static_cast<std::size_t>(stageIndex)];
    if (!getStoredBool("showGiftTime", false)) {
        setStoredInt("timeGiftPos", timedGiftCells[static_cast<std::size_t>(std::rand() % 14)]);
    }
    const int cell = getStoredInt("timeGiftPos", 0);
    if (!dreamDashIsTimedGiftCell(cell)) {
        engine::Diagnostics::report("store", "timeGiftPos",
                                    "not a timed-gift cell, no gift placed");
        return;
    }
    const auto slot = static_cast<std::size_t>(giftSlot);
    toolCells[slot] = cell;
    toolKinds[slot] = static_cast<int>(GameItem::DreamDashTimedGift);
    engine::Node* icon = toolNodes[slot];
    if (!icon && tools_) {
        std::shared_ptr<engine::Node> gift = engine::loadLayout(getEncString(kTimedGiftEntry));
        if (gift) {
            giftText_ = gift->getChildByName<engine::Text>("Text");
            setShown(gift->getChildByName("light"), false);
            tools_->addChild(gift);
            icon = gift.get();
            toolNodes[slot] = icon;
        }
    }
    setTextFitted(giftText_, formatHms(getGiftLeftTime()));
    if (icon) {
        icon->setPosition(toolPoint(cell));
        icon->setScale(kToolScale);
        icon->setVisible(false);
    }
    getGiftLeftTime();
    runAfterDelay(
        this,
        [this, icon] {
            giftPresent = true;
            setShown(icon, true);
            onTick(0.0f);
        },
        1.0f);
}

void LayerDreamDash::collectTimedGift() {
    const int kind = giftRewardPool[static_cast<std::size_t>(timedGiftRewardCount % 15)];
    ++timedGiftRewardCount;
    const int draw = dreamDashGiftNeedsDraw(kind) ? std::rand() : 0;
    const int amount = dreamDashGiftAmount(kind, false, draw);
    engine::Node* parent = getParent();
    auto popup = LayerChestReward1::create();
    // The gift taken, its reward held and a coin prize the stage's: one batch.
    engine::KeyValueStore::instance().batch([&] {
        setStoredBool("getGiftTime", true);
        if (kind == static_cast<int>(GameItem::DreamDashCoinPrize)) {
            addGoldStar(amount);
        }
        popup->addRewardItem(GameItem(kind), amount);
    });
    if (parent) {
        parent->addChild(popup, 30);
    }
    if (kind == static_cast<int>(GameItem::DreamDashCoinPrize)) {
        runAfterDelay(
            this, [this] { refreshCoinPrize(); }, 5.3f);
    }
}

void LayerDreamDash::showGiftBox() {
    if (getGiftBox()) {
        return;
    }
    playSound(kPopupSound);
    std::shared_ptr<engine::Node> box = engine::loadLayout(getEncString(kGiftBoxEntry));
    if (!box) {
        return;
    }
    addChild(box, 10);
    box->setPosition(kBoardCentre);
    giftBox_ = box;
    addDimLayer(box->getChildByName("bg"));
    std::shared_ptr<engine::Timeline> timeline = engine::loadTimeline(getEncString(kGiftBoxEntry));
    if (timeline) {
        box->runAction(timeline);
        timeline->gotoFrameAndPlay(0, 290, false);
    }
    engine::Node* holder = box->getChildByName("reward");
    const int kind = giftRewardPool[static_cast<std::size_t>(std::rand() % 15)];
    const int r = std::rand();
    const int amount =
        dreamDashGiftAmount(kind, true, dreamDashGiftNeedsDraw(kind) ? std::rand() : r);
    const bool prize = kind == static_cast<int>(GameItem::DreamDashCoinPrize);
    // The draw is the player's at once: a prize joins the stage, anything else is held until
    // its flight (or paid when the box goes first).
    auto held = std::make_shared<PendingReward>();
    engine::KeyValueStore::instance().batch([&] {
        if (prize) {
            addGoldStar(amount);
        } else {
            *held = PendingReward::hold(box.get(), GameItem(kind), amount);
        }
    });
    engine::Node* boxNode = box.get();
    auto particles = [boxNode](int first, int last) {
        for (int i = first; i <= last; ++i) {
            if (auto* p =
                    boxNode->getChildByName<engine::ParticleSystem>(numbered("particle_", i))) {
                p->resetSystem();
                p->setVisible(true);
            }
        }
    };
    const engine::Vec2 target = kind == static_cast<int>(GameItem::DreamDashDice)
                                    ? engine::Vec2{240.0f, 170.0f}
                                : prize ? engine::Vec2{192.0f, isTallScreen() ? 1372.59f : 1212.59f}
                                        : engine::Vec2{-310.0f, isTallScreen() ? 1390.0f : 1230.0f};
    const float below = isTallScreen() ? 720.0f : 640.0f;
    box->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.5833f), engine::CallFunc::create([particles] {
            playSound("qx_fes_generosity");
            particles(1, 3);
        }),
        engine::DelayTime::create(0.45f),
        engine::CallFunc::create([particles] { particles(4, 8); }),
        engine::DelayTime::create(0.9167f), engine::CallFunc::create([holder, kind, amount] {
            if (!holder) {
                return;
            }
            auto glow = ItemManager::createItemIconGlow(GameItem(kind), amount, 0, true);
            if (glow) {
                holder->addChild(glow);
                glow->runAction(engine::Sequence::create(engine::DelayTime::create(1.3333f),
                                                         engine::Hide::create(),
                                                         engine::RemoveSelf::create()));
            }
        }),
        engine::DelayTime::create(1.3333f),
        engine::CallFunc::create([this, boxNode, holder, held, prize, kind, amount, target, below] {
            setShown(holder, true);
            playSound("qx_fir_offer");
            const engine::Vec2 from =
                holder ? holder->convertToWorldSpace({}) : boxNode->convertToWorldSpace({});
            const engine::Vec2 to = boxNode->convertToWorldSpace({target.x, target.y - below});
            if (prize) {
                ItemManager::flyItemIcon(GameItem(kind), getParent(), from, to, amount, 0.6f);
            } else {
                held->flyIconTo(getParent(), from, to, 0.6f);
            }
        }),
        engine::DelayTime::create(1.0f), engine::CallFunc::create([this, prize] {
            if (prize) {
                refreshCoinPrize();
            }
        }),
        engine::DelayTime::create(0.5f), engine::RemoveSelf::create()));
}

// =================================================================================================
// [SECTION] Board: buttons and tick
// =================================================================================================

void LayerDreamDash::onTick(float) {
    if (endTime == -1) {
        endTime = readStoredEndTime("dream_endTime");
    }
    const long long left = static_cast<long long>(endTime) - nowSeconds();
    setTextFitted(countdown_,
                  formatCountdown(left > 0 && left < kRunLength + 1 ? static_cast<int>(left) : 0));
    if (!giftPresent) {
        return;
    }
    int giftLeft = getGiftLeftTime();
    if (giftLeft < 0) {
        giftPresent = false;
        setShown(toolNodes[static_cast<std::size_t>(giftSlot)], false);
        giftLeft = 0;
    }
    setTextFitted(giftText_, formatHms(giftLeft));
}

void LayerDreamDash::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || isMoving) {
        return;
    }
    // The popups over the board take its touches until they go.
    const bool overBoard = getStageReward() || getCongratulation() || getGiftPopup();
    const int tag = button->getTag();
    if (overBoard && tag != kClaimRewardTag && tag != kCollectTag && tag != kClaimGiftTag) {
        return;
    }
    switch (button->getTag()) {
    case kCloseTag:
        playSound(kClickSound);
        close();
        break;
    case kShopTag:
        playSound(kClickSound);
        openShop();
        break;
    case kRollTag:
        setStoredInt("showDiceGuideTimes", getStoredInt("showDiceGuideTimes", 0) + 1);
        setShown(firstRollHint_, false);
        setShown(finger_.get(), false);
        setShown(rollPrompt_, true);
        if (!getStoredBool("showDreamDashGuide", false)) {
            playFrames(100, 160);
            setStoredBool("showDreamDashGuide", true);
        }
        playSound("qx_dro_today");
        rollDice();
        break;
    case kPlayTag:
        playSound(kClickSound);
        SceneHome::requestLayer(kLayerLevelStart);
        break;
    case kHelpTag:
        playSound(kClickSound);
        if (engine::Node* parent = getParent()) {
            parent->addChild(LayerDreamDashHelp::create(), 2);
        }
        break;
    case kClaimRewardTag:
        claimStageReward(button);
        break;
    case kCollectTag:
        playSound("qx_arb_hey");
        collectStageCoins(button);
        break;
    case kClaimGiftTag:
        playSound("qx_arb_hey");
        claimGift(button);
        break;
    case kTutorialCloseTag:
        closeTutorial();
        break;
    default:
        break;
    }
}

// =================================================================================================
// [SECTION] Board: controls, gift popup and effects
// =================================================================================================

namespace {

constexpr int kPopupOpenEnd = 36;
constexpr int kPopupLoopEnd = 335;
constexpr float kPopupLoopDelay = 0.6f;

// Loops frames openEnd..loopEnd of a board popup's timeline after its opening, while it lives.
void loopAfterOpening(engine::Node* popup, const std::shared_ptr<engine::Timeline>& timeline,
                      int openEnd, float delay) {
    if (!popup || !timeline) {
        return;
    }
    std::weak_ptr<engine::Timeline> weak = timeline;
    runAfterDelay(
        popup,
        [weak, openEnd] {
            if (auto t = weak.lock()) {
                t->gotoFrameAndPlay(openEnd, kPopupLoopEnd, true);
            }
        },
        delay);
}

std::shared_ptr<engine::Timeline> runOwnTimeline(engine::Node* node, int entry, int start,
                                                 int end) {
    std::shared_ptr<engine::Timeline> timeline = runLayoutTimeline(node, entry, start);
    if (timeline) {
        timeline->gotoFrameAndPlay(start, end, false);
    }
    return timeline;
}

// The wobble of the dice icon.
std::shared_ptr<engine::FiniteTimeAction> wobble() {
    return engine::Sequence::create(
        engine::RotateBy::create(0.1f, -15.0f), engine::RotateBy::create(0.2f, 30.0f),
        engine::RotateBy::create(0.18f, -28.0f), engine::RotateBy::create(0.16f, 26.0f),
        engine::RotateBy::create(0.13f, -23.0f), engine::RotateBy::create(0.06f, 10.0f));
}

std::shared_ptr<engine::FiniteTimeAction> bob() {
    return engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(1.2f, engine::Vec2{0.0f, 15.0f}),
                              engine::ScaleTo::create(1.2f, 0.95f)),
        engine::Spawn::create(engine::MoveBy::create(1.2f, engine::Vec2{0.0f, -15.0f}),
                              engine::ScaleTo::create(1.2f, 0.88f)));
}

} // namespace

std::shared_ptr<engine::Node> LayerDreamDash::openBoardPopup(int entry, int openEnd, int z) {
    std::shared_ptr<engine::Node> popup = engine::loadLayout(getEncString(entry));
    if (!popup) {
        return nullptr;
    }
    addChild(popup, z);
    addDimLayer(popup->getChildByName("bg"));
    popupTimeline_ = runOwnTimeline(popup.get(), entry, 0, openEnd);
    return popup;
}

void LayerDreamDash::applyLanguage() {
    if (!board_) {
        return;
    }
    setTextById(board_->getChildByName<engine::Text>("board_label"), 566);
    setTextById(textChild(shopButton_), 550);
    setTextById(textChild(rollButton_), 300);
    if (noDice_) {
        setTextByIdLines(noDice_->getChildByName<engine::Text>("message"), 301, 3);
        setTextById(textChild(noDice_->getChildByName("btn_play")), 302);
    }
    setTextByIdLines(textChild(firstRollHint_), 551, 2);
    if (tutorial_) {
        setTextByIdLines(tutorial_->getChildByName<engine::Text>("Text"), 552, 3);
    }
    if (airplane_) {
        setTextById(airplane_->getChildByName<engine::Text>("banner"), 568);
    }
}

void LayerDreamDash::close() {
    playSound(kPopupSound);
    SceneHome::requestLayer(kLayerDreamDashLevel);
    closePopup(kCloseStart, kCloseEnd, false, kCloseDelay);
}

void LayerDreamDash::onDiceAdded() {
    redrawCounters();
    if (rollButton_ && !rollButton_->isVisible()) {
        if (getDiceCount() >= 1) {
            setDiceButtonsLit(true);
        }
        return;
    }
    pulseDiceLabel();
}

void LayerDreamDash::pulseDiceLabel() {
    if (engine::Node* holder = diceLabel_ ? diceLabel_->getParent() : nullptr) {
        holder->stopAllActions();
        holder->setScale(1.5f);
        holder->runAction(engine::Sequence::create(engine::ScaleTo::create(0.18f, 2.3f),
                                                   engine::DelayTime::create(0.02f),
                                                   engine::ScaleTo::create(0.18f, 1.5f)));
    }
    if (rollButton_) {
        addParticleEffect(rollButton_, "leave/ub_par_flight.plist", {218.4f, 62.81f}, {0.5f, 0.5f},
                          1.7f);
        addParticleEffect(rollButton_, "leave/ub_und_should.plist", {218.4f, 62.81f}, {0.5f, 0.5f},
                          1.2f);
    }
    if (hintBubble_ && rollButton_ && rollButton_->isVisible() && hintBubble_->isVisible()) {
        hintBubble_->stopAllActions();
        hintBubble_->runAction(engine::Sequence::create(engine::ScaleTo::create(0.18f, 1.22f),
                                                        engine::ScaleTo::create(0.2f, 0.1f),
                                                        engine::Hide::create()));
    }
}

void LayerDreamDash::setDiceButtonsLit(bool lit) {
    if (!rollButton_ || !noDice_) {
        setShown(rollButton_, lit);
        setShown(noDice_, !lit);
        return;
    }
    rollButton_->stopAllActions();
    noDice_->stopAllActions();
    if (!lit) {
        noDice_->setPosition(tallAware(kNoDiceBelow));
        noDice_->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.2f), engine::Show::create(),
                                     engine::MoveTo::create(0.2f, tallAware(kNoDiceRaised)),
                                     engine::MoveTo::create(0.15f, tallAware(kNoDiceAt))));
        engine::Node* bubble = hintBubble_;
        engine::Node* button = rollButton_;
        const engine::Vec2 at = button->getPosition();
        rollButton_->runAction(engine::Sequence::create(
            engine::TintTo::create(0.0f, 160, 160, 160), engine::ScaleTo::create(0.1f, 0.8f),
            engine::TintTo::create(0.0f, 255, 255, 255), engine::ScaleTo::create(0.1f, 1.0f),
            engine::Spawn::create(engine::MoveTo::create(0.2f, engine::Vec2{at.x, at.y + 50.0f}),
                                  engine::ScaleTo::create(0.2f, 1.1f)),
            engine::CallFunc::create([bubble, button] {
                if (bubble && button->isVisible()) {
                    bubble->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.1f),
                                                               engine::Hide::create()));
                }
            }),
            engine::MoveTo::create(0.15f, engine::Vec2{at.x, at.y - 250.0f}),
            engine::Hide::create()));
        // The panel shows from the moment the last die goes: a second roll meets no button.
        rollButton_->setVisible(true);
        if (auto* roll = dynamic_cast<engine::Widget*>(rollButton_)) {
            roll->setEnabled(false);
        }
        return;
    }
    noDice_->setPosition(tallAware(kNoDiceAt));
    noDice_->setVisible(true);
    noDice_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f), engine::MoveTo::create(0.2f, tallAware(kNoDiceRaised)),
        engine::MoveTo::create(0.25f, tallAware(kNoDiceBelow)), engine::Hide::create()));
    rollButton_->setColor({255, 255, 255});
    rollButton_->setScale(1.0f);
    rollButton_->setPosition(tallAware(kRollButtonBelow));
    rollButton_->setVisible(true);
    if (auto* roll = dynamic_cast<engine::Widget*>(rollButton_)) {
        roll->setEnabled(true);
    }
    rollButton_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f), engine::MoveTo::create(0.2f, tallAware(kRollButtonRaised)),
        engine::MoveTo::create(0.25f, tallAware(kRollButtonAt))));
}

void LayerDreamDash::setDiceButtonState(int state) {
    if (!diceIcon_) {
        return;
    }
    diceIcon_->stopAllActions();
    diceIcon_->setScale(0.88f);
    diceIcon_->setPosition({128.0f, 50.0f});
    diceIcon_->setRotation(0.0f);
    std::weak_ptr<engine::Node> self = this->self();
    auto then = [self](int next) {
        return engine::CallFunc::create([self, next] {
            if (auto board = std::dynamic_pointer_cast<LayerDreamDash>(self.lock())) {
                board->setDiceButtonState(next);
            }
        });
    };
    switch (state) {
    case 1:
        diceIcon_->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.6f), bob(), wobble(), then(2)));
        break;
    case 2:
        diceIcon_->runAction(engine::Sequence::create(bob(), bob(), wobble(), then(2)));
        break;
    case 3:
        diceIcon_->runAction(engine::Sequence::create(wobble(), then(4)));
        break;
    case 4:
        diceIcon_->runAction(engine::Sequence::create(bob(), wobble(), then(2)));
        break;
    default:
        break;
    }
}

void LayerDreamDash::showRollHint() {
    setShown(firstRollHint_, false);
    setShown(finger_.get(), false);
    setShown(rollPrompt_, true);
    if (!hintBubble_) {
        return;
    }
    hintBubble_->stopAllActions();
    hintBubble_->setVisible(false);
    if (getStoredInt("showDiceGuideTimes", 0) > kRollHintThrows || !rollButton_ ||
        !rollButton_->isVisible()) {
        return;
    }
    hintBubble_->setScale(0.01f);
    hintBubble_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.917f), engine::CallFunc::create([this] {
            if (!getStoredBool("showDreamDashGuide", false)) {
                setShown(finger_.get(), true);
                setShown(firstRollHint_, true);
                setShown(rollPrompt_, false);
            }
        }),
        engine::Show::create(), engine::ScaleTo::create(0.2f, 1.0f)));
}

void LayerDreamDash::showTutorial() {
    isFirstThrow = false;
    if (!tutorial_) {
        return;
    }
    playFrames(32, 70);
    tutorial_->stopAllActions();
    tutorial_->setVisible(true);
    engine::Timeline* timeline = getTimeline();
    engine::Node* tutorial = tutorial_;
    tutorial_->runAction(engine::Sequence::create(
        engine::DelayTime::create(5.83f), engine::CallFunc::create([timeline] {
            if (timeline) {
                timeline->gotoFrameAndPlay(83, 92, false);
            }
        }),
        engine::DelayTime::create(0.17f), engine::Hide::create()));
    if (isTallScreen()) {
        if (engine::Node* tall = tutorial->getChildByName("btn_tutorial_close_tall")) {
            tall->setVisible(true);
            tall->runAction(
                engine::Sequence::create(engine::DelayTime::create(6.0f), engine::Hide::create()));
        }
        return;
    }
    if (auto* normal = tutorial->getChildByName<engine::Widget>("btn_tutorial_close")) {
        normal->setVisible(true);
        normal->setEnabled(false);
        normal->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.0f),
            engine::CallFunc::create([normal] { normal->setEnabled(true); }),
            engine::DelayTime::create(5.0f), engine::Hide::create()));
    }
}

void LayerDreamDash::closeTutorial() {
    if (!tutorial_) {
        return;
    }
    if (auto* normal = tutorial_->getChildByName<engine::Widget>("btn_tutorial_close")) {
        normal->stopAllActions();
        normal->setEnabled(false);
        normal->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.17f), engine::Hide::create()));
    }
    tutorial_->stopAllActions();
    playFrames(83, 92);
    tutorial_->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.17f), engine::Hide::create()));
}

void LayerDreamDash::onFirstGift() {
    if (getGiftPopup()) {
        return;
    }
    playSound(kPopupSound);
    std::shared_ptr<engine::Node> popup = openBoardPopup(kGiftPopupEntry, kPopupOpenEnd, 5);
    if (!popup) {
        return;
    }
    giftPopup_ = popup;
    engine::Node* panel = popup->getChildByName("panel");
    if (!panel) {
        return;
    }
    engine::Node* claim = tagged(panel->getChildByName("btn_claim"), kClaimGiftTag);
    bindButton(claim);
    setTextById(textChild(claim), 310);
    auto* title = panel->getChildByName<engine::Text>("title");
    setTextById(title, 553);
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
    auto* text = panel->getChildByName<engine::Text>("text");
    auto* amount = panel->getChildByName<engine::Text>("amount");
    if (bFirstBuy) {
        setTextById(text, 567);
    } else {
        setTextByIdLines(text, 557, 2);
    }
    setTextFitted(amount, "x" + std::to_string(bFirstBuy ? 5 : 1));
    loopAfterOpening(popup.get(), popupTimeline_, kPopupOpenEnd, kPopupLoopDelay);
}

void LayerDreamDash::claimGift(engine::Widget* button) {
    std::shared_ptr<engine::Node> popup = giftPopup_.lock();
    if (!popup) {
        return;
    }
    button->setEnabled(false);
    // The gift's dice are the player's at the tap; the popup only plays out.
    const long long dice = static_cast<long long>(getDiceCount()) + (bFirstBuy ? 5 : 1);
    setStoredInt("dice_count", static_cast<int>(std::min<long long>(dice, INT_MAX)));
    bFirstBuy = false;
    if (auto timeline = engine::loadTimeline(getEncString(kGiftPopupEntry))) {
        popup->stopAllActions();
        popup->runAction(timeline);
        timeline->gotoFrameAndPlay(335, 357, false);
    }
    playSound(kPopupSound);
    std::weak_ptr<engine::Node> weak = popup;
    runAfterDelay(
        this,
        [this, weak] {
            onDiceAdded();
            if (auto p = weak.lock()) {
                p->removeFromParent();
            }
        },
        0.5f);
}

void LayerDreamDash::flyAirplane() {
    if (!airplane_) {
        return;
    }
    playSound("qx_bcl_aeroplane");
    if (plane_) {
        plane_->setAnimation(0, "airplane_fly1", true);
    }
    if (engine::Node* banner = airplane_->getChildByName("banner")) {
        banner->setPosition({80.0f, 45.0f});
    }
    airplane_->stopAllActions();
    airplane_->setPosition({400.0f, 0.0f});
    airplane_->setVisible(true);
    airplane_->setOpacity(0);
    airplane_->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeIn::create(0.6f),
                              engine::MoveTo::create(1.2f, engine::Vec2{0.0f, 0.0f})),
        engine::DelayTime::create(2.0f),
        engine::CallFunc::create([] { playSound("qx_you_parameter"); }),
        engine::Spawn::create(engine::Sequence::create(engine::DelayTime::create(0.6f),
                                                       engine::FadeOut::create(0.6f)),
                              engine::MoveTo::create(1.2f, engine::Vec2{-400.0f, 0.0f})),
        engine::Hide::create()));
}

void LayerDreamDash::playHighlightEffect() {
    if (highlight_.lock() || !board_) {
        return;
    }
    engine::Node* holder = board_->getChildByName("highlight_holder");
    if (!holder) {
        return;
    }
    std::shared_ptr<engine::Node> effect = engine::loadLayout(getEncString(kHighlightEntry));
    if (!effect) {
        return;
    }
    effect->setPosition({0.0f, -50.0f});
    holder->addChild(effect, 20);
    highlight_ = effect;
    runOwnTimeline(effect.get(), kHighlightEntry, 0, 100);
    effect->runAction(
        engine::Sequence::create(engine::DelayTime::create(2.5f), engine::RemoveSelf::create()));
}

void LayerDreamDash::playProgressBarEffect() {
    if (!coinBar_) {
        return;
    }
    addParticleEffect(coinBar_, "leave/ub_lon_pen.plist", {119.0f, 28.0f}, {0.5f, 0.5f}, 1.0f);
    addParticleEffect(coinBar_, "leave/ub_sti_cent.plist", {119.0f, 0.0f}, {0.5f, 0.5f}, 1.0f);
    addParticleEffect(coinBar_, "leave/ub_pre_rooster.plist", {119.0f, 10.0f}, {0.5f, 0.5f}, 1.2f);
    if (engine::Node* glow = coinBar_->getChildByName("glow")) {
        glow->stopAllActions();
        glow->setVisible(true);
        glow->setOpacity(0);
        glow->runAction(
            engine::Sequence::create(engine::FadeIn::create(0.5f), engine::DelayTime::create(0.5f),
                                     engine::FadeOut::create(0.5f), engine::Hide::create()));
    }
}

// =================================================================================================
// [SECTION] Milestones and stage completion
// =================================================================================================

namespace {

constexpr std::array<int, 13> milestoneRewardPool{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 23};
constexpr int kClaimRow = 310;

// Where the milestone rewards fly: the coin prize, the dice, the items corner.
std::array<engine::Vec2, 3> rewardFlightTargets() {
    const bool tall = isTallScreen();
    return {engine::Vec2{552.0f, tall ? 1372.59f : 1212.59f}, engine::Vec2{600.0f, 170.0f},
            engine::Vec2{50.0f, tall ? 1390.0f : 1230.0f}};
}

engine::Node* slotOf(engine::Node* panel, int i) {
    return panel ? panel->getChildByName(numbered("slot_", i + 1)) : nullptr;
}

} // namespace

void LayerDreamDash::showStageReward() {
    if (getStageReward()) {
        return;
    }
    playSound(kPopupSound);
    std::shared_ptr<engine::Node> popup = openBoardPopup(kStageRewardEntry, kPopupOpenEnd, 5);
    if (!popup) {
        return;
    }
    stageReward_ = popup;
    engine::Node* panel = popup->getChildByName("panel");
    const int k = milestoneRewardPool[static_cast<std::size_t>(std::rand() % 13)];
    const int second = std::rand() % 2 + 1;
    int third = std::rand() % 2 + 1;
    if (k >= 7 && k <= 10) {
        third = std::rand() % 6 + 10;
    } else if (k == static_cast<int>(GameItem::Coins)) {
        third = 2000;
    }
    rewardKinds = {static_cast<int>(GameItem::DreamDashCoinPrize),
                   static_cast<int>(GameItem::DreamDashDice), k};
    rewardCounts = {1500, second, third};
    // The milestone's rewards are the player's as it opens (this runs in the milestone's batch):
    // the prize joins the stage, the others are held by the popup until they fly.
    engine::KeyValueStore::instance().batch([&] {
        addGoldStar(rewardCounts[0]);
        for (std::size_t i = 1; i < heldRewards_.size(); ++i) {
            heldRewards_[i] =
                PendingReward::hold(popup.get(), GameItem(rewardKinds[i]), rewardCounts[i]);
        }
    });
    if (!panel) {
        return;
    }
    engine::Node* claim = tagged(panel->getChildByName("btn_claim"), kClaimRewardTag);
    bindButton(claim);
    setTextById(textChild(claim), kClaimRow);
    auto* title = panel->getChildByName<engine::Text>("title");
    setTextById(title, 553);
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
    setTextByIdLines(panel->getChildByName<engine::Text>("subtitle"),
                     milestonesTaken == 1 ? 554 : 555, 2);
    for (int i = 0; i < 3; ++i) {
        engine::Node* slot = slotOf(panel, i);
        auto icon =
            ItemManager::createItemIconGlow(GameItem(rewardKinds[static_cast<std::size_t>(i)]),
                                            rewardCounts[static_cast<std::size_t>(i)], 0, true);
        if (slot && icon) {
            icon->setScale(0.85f);
            slot->addChild(icon);
        }
    }
    loopAfterOpening(popup.get(), popupTimeline_, kPopupOpenEnd, kPopupLoopDelay);
    playBackgroundEffect(panel->getChildByName("rays_holder"));
}

void LayerDreamDash::claimStageReward(engine::Widget* button) {
    std::shared_ptr<engine::Node> popup = stageReward_.lock();
    if (!popup) {
        return;
    }
    button->setEnabled(false);
    button->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.1f), engine::Hide::create()));
    engine::Node* panel = popup->getChildByName("panel");
    const std::array<engine::Vec2, 3> targets = rewardFlightTargets();
    for (int i = 0; i < 3; ++i) {
        engine::Node* slot = slotOf(panel, i);
        const engine::Vec2 from = slot ? worldOf(slot) : worldOf(popup.get());
        runAfterDelay(
            popup.get(),
            [this, i, from, targets] {
                playSound("qx_fir_offer");
                const auto at = static_cast<std::size_t>(i);
                if (i == 0) {
                    // The prize is the stage's already: the icon only shows it arriving.
                    ItemManager::flyItemIcon(GameItem::DreamDashCoinPrize, getParent(), from,
                                             targets[at], rewardCounts[at], 0.6f);
                } else {
                    heldRewards_[at].flyIconTo(getParent(), from, targets[at], 0.6f);
                }
            },
            0.3f * static_cast<float>(i));
    }
    std::weak_ptr<engine::Node> weak = popup;
    const int tree = milestonesTaken + 1;
    runAfterDelay(
        this, [this] { refreshCoinPrize(); }, 0.8f);
    runAfterDelay(
        this,
        [weak] {
            if (auto p = weak.lock()) {
                playSound(kPopupSound);
                runOwnTimeline(p.get(), kStageRewardEntry, 343, 365);
            }
        },
        1.4f);
    runAfterDelay(
        this,
        [this, weak, tree] {
            if (auto p = weak.lock()) {
                p->removeFromParent();
            }
            if (auto rays = rays_.lock()) {
                rays->removeFromParent();
            }
            showUpgradeEffect();
            playHighlightEffect();
            engine::Node* trees =
                board_ ? board_->getChildByName(numbered("node_bg_", stageIndex + 1)) : nullptr;
            engine::Node* grown = trees ? trees->getChildByName(numbered("tree_", tree)) : nullptr;
            engine::Node* before =
                trees ? trees->getChildByName(numbered("tree_", tree - 1)) : nullptr;
            if (grown) {
                grown->setScale(0.1f);
                grown->setVisible(true);
                grown->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.3f),
                                                          engine::ScaleTo::create(0.1f, 1.0f)));
            }
            if (before) {
                before->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f),
                                                           engine::FadeOut::create(0.3f),
                                                           engine::Hide::create()));
            }
        },
        1.73f);
}

void LayerDreamDash::showUpgradeEffect() {
    std::shared_ptr<engine::Node> effect = engine::loadLayout(getEncString(kUpgradeEntry));
    if (!effect) {
        return;
    }
    effect->setPosition({380.0f, 560.0f});
    addChild(effect, 5);
    runOwnTimeline(effect.get(), kUpgradeEntry, 0, 70);
    effect->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.25f), engine::RemoveSelf::create()));
}

void LayerDreamDash::playBackgroundEffect(engine::Node* holder) {
    if (rays_.lock() || !holder) {
        return;
    }
    std::shared_ptr<engine::Node> rays = engine::loadLayout(getEncString(kRaysEntry));
    if (!rays) {
        return;
    }
    holder->addChild(rays);
    rays_ = rays;
    std::shared_ptr<engine::Timeline> timeline = engine::loadTimeline(getEncString(kRaysEntry));
    if (timeline) {
        rays->runAction(timeline);
        timeline->gotoFrameAndPlay(0, 155, true);
    }
}

void LayerDreamDash::showStageCompleteCongratulation() {
    if (getCongratulation()) {
        return;
    }
    playSound("qx_pre_motorbike");
    std::shared_ptr<engine::Node> popup = openBoardPopup(kCongratulationEntry, 43, 5);
    if (!popup) {
        // Without its popup the stage still advances and its coins are paid.
        advanceStage();
        heldStageCoins_.release();
        ItemCoins::addCoins(countUpTarget);
        return;
    }
    congratulation_ = popup;
    stageTotal = moneyTotalData[static_cast<std::size_t>(stageIndex)];
    // This runs in the batch of the coin arrival that completed the stage: the advance and the
    // stage's coins are stored with it, so a close or a kill before the collect loses nothing.
    engine::KeyValueStore::instance().batch([&] {
        advanceStage();
        heldStageCoins_ = PendingReward::hold(popup.get(), GameItem::Coins, countUpTarget);
    });
    engine::Node* panel = popup->getChildByName("panel");
    if (!panel) {
        return;
    }
    countHolder_ = panel->getChildByName("holder_a");
    prizeHolder_ = panel->getChildByName("holder_b");
    if (countHolder_) {
        countHolder_->setPosition({-3.0f, -14.0f});
        countLabel_ = countHolder_->getChildByName<engine::BitmapText>("label");
        if (countLabel_) {
            countLabel_->setString("0");
        }
    }
    if (prizeHolder_) {
        prizeHolder_->setVisible(false);
        if (auto* label = prizeHolder_->getChildByName<engine::BitmapText>("label")) {
            label->setString(prizeText(countUpTarget - stageTotal));
        }
    }
    collectButton_ = tagged(panel->getChildByName("btn_collect"), kCollectTag);
    bindButton(collectButton_);
    setTextById(textChild(collectButton_), kClaimRow);
    if (auto* collect = dynamic_cast<engine::Widget*>(collectButton_)) {
        collect->setVisible(false);
        collect->setEnabled(false);
    }
    setTextById(panel->getChildByName<engine::Text>("title"), 312);
    setTextByIdLines(panel->getChildByName<engine::Text>("subtitle"), 557, 2);
    countUpElapsed_ = 0.0f;
    countUpSound_ = true;
    countUpRunning_ = true;
    secondPass_ = false;
    schedule([this](float dt) { onCountUpStep(dt); }, 0.04f, "dream_dash_count_up");
    playBackgroundEffect(panel->getChildByName("rays_holder"));
    if (engine::Node* stars = panel->getChildByName("stars")) {
        stars->setPositionY(isTallScreen() ? 1540.0f : 1380.0f);
        for (int i = 1; i <= 5; ++i) {
            if (auto* p = stars->getChildByName<engine::ParticleSystem>(numbered("star_", i))) {
                p->setDuration(3.0f);
            }
        }
    }
}

void LayerDreamDash::advanceStage() {
    const int old = stageIndex;
    const int prize = std::max(0, getStoredInt(numbered("gold_star_", old), 0));
    countUpTarget = static_cast<int>(std::min<long long>(
        static_cast<long long>(prize) + moneyTotalData[static_cast<std::size_t>(old)], INT_MAX));
    coinPrize = 0;
    int stage = old + 1;
    int round = roundIndex;
    setStoredInt("collect_money", 0);
    setStoredBool("initDeamData", false);
    setStoredInt("dice_level_old", old);
    setStoredBool("showDiceLevelAni", true);
    if (stage > kDreamDashStages - 1) {
        stage = 0;
        ++round;
        setStoredInt("dice_index", round);
        setStoredBool("bCompleteAllBoards", true);
    }
    setStoredInt(numbered("gold_star_", stage), 0);
    setStoredInt(numbered("dice_level_", round), stage);
}

void LayerDreamDash::onCountUpStep(float dt) {
    countUpElapsed_ += dt;
    if (countUpElapsed_ >= 0.06f && countUpSound_) {
        countUpElapsed_ = 0.0f;
        playSound("qx_mul_tomb");
    }
    if (countUpRunning_ && countLabel_) {
        const int shown =
            dreamDashCountUpStep(std::atoi(countLabel_->getString().c_str()), stageTotal);
        if (shown == stageTotal) {
            countUpRunning_ = false;
            countUpSound_ = false;
        }
        countLabel_->setString(std::to_string(shown));
        if (countUpRunning_) {
            return;
        }
    } else if (countUpRunning_) {
        countUpRunning_ = false;
        countUpSound_ = false;
    }
    unschedule("dream_dash_count_up");
    finishCountUp();
}

void LayerDreamDash::finishCountUp() {
    auto* collect = dynamic_cast<engine::Widget*>(collectButton_);
    const int prize = countUpTarget - stageTotal;
    if (prize == 0 || secondPass_) {
        // Without a prize there is no second pass: the total stands and the collect shows.
        if (countLabel_) {
            countLabel_->setString(std::to_string(countUpTarget));
        }
        if (collect) {
            collect->setScale(1.0f);
            collect->setVisible(true);
            collect->setEnabled(true);
        }
        return;
    }
    secondPass_ = true;
    std::shared_ptr<engine::Node> popup = congratulation_.lock();
    if (countHolder_) {
        countHolder_->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.4f), engine::CallFunc::create([this] {
                playSound("qx_pla_tcp");
                if (auto p = congratulation_.lock()) {
                    runOwnTimeline(p.get(), kCongratulationEntry, 43, 168);
                }
            }),
            engine::DelayTime::create(0.833f),
            engine::MoveTo::create(0.2f, engine::Vec2{-3.0f, -40.0f})));
    }
    if (prizeHolder_) {
        prizeHolder_->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.7f), engine::Show::create()));
    }
    if (popup) {
        engine::Node* burst = popup->getChildByName("panel");
        runAfterDelay(
            popup.get(),
            [burst] {
                playSound("qx_com_screen");
                if (!burst) {
                    return;
                }
                for (int i = 0; i < 5; ++i) {
                    addParticleEffect(burst, "leave/ub_dea_appearance.plist",
                                      {-200.0f + 100.0f * static_cast<float>(i), 300.0f},
                                      {0.5f, 0.5f}, 1.0f);
                }
                for (const char* plist :
                     {"leave/ub_sta_lend.plist", "leave/ub_mul_lvalue.plist",
                      "leave/ub_dom_container.plist", "leave/ub_clo_immutable.plist"}) {
                    addParticleEffect(burst, plist, {0.0f, 320.0f}, {0.5f, 0.5f}, 1.0f);
                }
            },
            1.0f);
    }
    if (collect) {
        collect->setScale(0.1f);
        collect->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.2f), engine::CallFunc::create([this, collect] {
                if (countHolder_) {
                    countHolder_->stopAllActions();
                    countHolder_->setPosition({-3.0f, -40.0f});
                }
                setShown(prizeHolder_, false);
                if (countLabel_) {
                    countLabel_->setString(std::to_string(countUpTarget));
                    countLabel_->setScale(1.0f);
                }
                collect->setVisible(true);
                collect->setScale(1.0f);
            }),
            engine::DelayTime::create(0.5f),
            engine::CallFunc::create([collect] { collect->setEnabled(true); })));
    }
}

void LayerDreamDash::collectStageCoins(engine::Widget* button) {
    std::shared_ptr<engine::Node> popup = congratulation_.lock();
    if (!popup) {
        return;
    }
    button->setEnabled(false);
    button->stopAllActions();
    button->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.1f), engine::Hide::create()));
    const bool tall = isTallScreen();
    heldStageCoins_.flyTo(getParent(), {222.0f, tall ? 720.0f : 640.0f},
                          {50.0f, tall ? 1390.0f : 1230.0f}, 1.0f);
    std::weak_ptr<engine::Node> weak = popup;
    runAfterDelay(
        this,
        [weak] {
            playSound(kPopupSound);
            if (auto p = weak.lock()) {
                runOwnTimeline(p.get(), kCongratulationEntry, 262, 284);
            }
            SceneHome::requestLayer(kLayerDreamDashLevel);
        },
        2.5f);
    // Closing the board from here on: the stage map has been asked for.
    closePopup(kCloseStart, kCloseStart, false, 2.5f + 0.367f);
    runAfterDelay(
        this, [] { setStoredInt("show_reward_times", 0); }, 2.5f + 0.3f);
}
