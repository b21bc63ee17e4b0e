#include "events/dice/dreamdash/LayerDreamDash.h"

// [SECTION] Event state
// [SECTION] Board: creation and stage view
// [SECTION] Board: the throw, the steps and the landing
// [SECTION] Board: timed gift and gift box
// [SECTION] Board: buttons and tick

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
constexpr engine::Vec2 kCoinBarAt{-105.0f, -134.0f};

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
    engine::NotificationCenter::getInstance().addObserver(this, "add_dice_num",
                                                          [this] { redrawCounters(); });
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
    bindButton(tagged(board_->getChildByName("btn_shop"), kShopTag));
    bindButton(tagged(board_->getChildByName("btn_help"), kHelpTag));
    rollButton_ = tagged(board_->getChildByName("btn_roll"), kRollTag);
    bindButton(rollButton_);
    if (rollButton_) {
        setTextById(textChild(rollButton_), 300);
        if (engine::Node* holder = rollButton_->getChildByName("dice_num_holder")) {
            diceLabel_ = holder->getChildByName<engine::Text>("dice_num");
        }
    }
    noDice_ = board_->getChildByName("no_dice");
    if (noDice_) {
        engine::Node* play = tagged(noDice_->getChildByName("btn_play"), kPlayTag);
        bindButton(play);
        setTextById(textChild(play), 302);
        setTextByIdLines(noDice_->getChildByName<engine::Text>("message"), 301, 3);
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
    setVisible(true);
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
    onTick(0.0f);
    schedule([this](float dt) { onTick(dt); }, 1.0f, "dream_dash_tick");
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
    // Dice that came back while the out-of-dice panel shows bring the roll button back.
    if (dice >= 1 && rollButton_ && !rollButton_->isVisible() && !isMoving) {
        setDiceButtonsLit(true);
    }
}

void LayerDreamDash::setDiceButtonsLit(bool lit) {
    setShown(rollButton_, lit);
    setShown(noDice_, !lit);
    if (rollButton_) {
        rollButton_->setPosition(tallAware(kRollButtonAt));
    }
    if (noDice_) {
        noDice_->setPosition(tallAware(kNoDiceAt));
    }
}

// =================================================================================================
// [SECTION] Board: the throw, the steps and the landing
// =================================================================================================

void LayerDreamDash::rollDice() {
    const int dice = getDiceCount();
    if (dice <= 0) {
        // No die, no throw: nothing is spent or moved, the shop offers more.
        setDiceButtonsLit(false);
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
    }
    redrawCounters();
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
    const int slot = dreamDashToolSlotAt(toolCells, landingCell);
    const int kind = slot >= 0 ? toolKinds[static_cast<std::size_t>(slot)] : -1;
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
            });
            showStageReward();
        } else {
            milestonesTaken = 0;
            engine::KeyValueStore::instance().batch([&] {
                setStoredInt("show_reward_times", 0);
                endCycle();
            });
            showStageCompleteCongratulation();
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

void LayerDreamDash::showStageReward() {
    if (getStageReward()) {
        return;
    }
    playSound(kPopupSound);
}

void LayerDreamDash::showStageCompleteCongratulation() {
    if (getCongratulation()) {
        return;
    }
    playSound("qx_pre_motorbike");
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
    switch (button->getTag()) {
    case kCloseTag:
        playSound(kClickSound);
        playSound(kPopupSound);
        SceneHome::requestLayer(kLayerDreamDashLevel);
        closePopup(kCloseStart, kCloseEnd, false, kCloseDelay);
        break;
    case kShopTag:
        playSound(kClickSound);
        openShop();
        break;
    case kRollTag:
        playSound("qx_dro_today");
        setStoredInt("showDiceGuideTimes", getStoredInt("showDiceGuideTimes", 0) + 1);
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
    default:
        break;
    }
}
