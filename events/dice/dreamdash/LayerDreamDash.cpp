/*
 * Keeps the event's stored state and builds its board. The static methods work on the store, so
 * they need no open board; the board copies round, stage, tools and cell into members when it is
 * shown. onEnter() builds once: build() converts tickets, binds the layout's nodes, restores the
 * piece's cell and calls show(), which loads the stage, fills the view and starts a one-second
 * tick. Changes to the dice are announced with the "add_dice_num" notice. Members such as
 * cellIndex and milestonesTaken must be set before show() reads them.
 */
#include "events/dice/dreamdash/LayerDreamDash.h"

// [SECTION] Event state
// [SECTION] Board: creation and stage view
// [SECTION] Shared board helpers

#include "engine/Actions.h"
#include "engine/Diagnostics.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/dreamdash/LayerDreamDashInternal.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <string>

using namespace dreamdash;

int LayerDreamDash::endTime = -1;
bool LayerDreamDash::bFirstBuy = false;
int LayerDreamDash::timedGiftRewardCount = 0;

namespace {

// The constant exists only so that the reset is registered during static initialisation. The
// lambda repeats the initial values above, so a new static or a changed default has to be entered
// in both places.
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerDreamDash::endTime = -1;
    LayerDreamDash::bFirstBuy = false;
    LayerDreamDash::timedGiftRewardCount = 0;
});

constexpr int kLayoutEntry = 2800;
constexpr engine::Vec2 kToolLift{0.0f, 10.0f};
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

// Entry i belongs to cell i + 1, while in m_arrowPos entry i is cell i. Cell 2 has its tool at
// 347.55, 854.48 and the piece at 348.81, 923.14. The last entry is landing cell 30, next to the
// piece's point for cell 0.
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

// Last frame of the opening that show() plays from frame 0.
constexpr int kOpenEnd = 70;
constexpr const char* kFingerSkeleton = "fox_follow/fox_uneasy/dq_doily_beenies.skel";
constexpr const char* kFingerAtlas = "fox_follow/fox_uneasy/dq_doily_beenies.atlas";
constexpr const char* kPlaneSkeleton = "fox_follow/fox_blank/airplane.skel";
constexpr const char* kPlaneAtlas = "fox_follow/fox_blank/airplane.atlas";
constexpr int kComebackSeconds = 172800;
constexpr int kPurchaseGiftSeconds = 86400;
constexpr int kFlySeconds = 1800;
constexpr const char* kDiceSkeleton = "fox_follow/fox_thanksgiving/dice_white.skel";
constexpr const char* kDiceAtlas = "fox_follow/fox_thanksgiving/dice_white.atlas";
constexpr float kDieScale = 0.7f;

} // namespace

// =================================================================================================
// [SECTION] Event state
// =================================================================================================

int LayerDreamDash::getLeftTime() {
    return eventLeftTime(endTime, "dream_endTime", kRunLength);
}

// Starts a new run in the store. Clearing "initDeamData" makes loadStageLayout() generate new
// tools at the next opening instead of reading the old ones. The clock is read once, so the run's
// end and the gift cycle's end count from the same moment.
void LayerDreamDash::resetData() {
    const int now = nowSeconds();
    // Not one batch: the round and stage are read back from what was just written.
    setStoredInt("m_arrowIndex", 0);
    setStoredInt("show_reward_times", 0);
    setStoredInt("dice_index", 1);
    // The stage is stored per round: with "dice_index" just set to 1, the key is "dice_level_1".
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

// A store without the key reads as kStartDice, the same number resetData() writes.
int LayerDreamDash::getDiceCount() {
    return getStoredInt("dice_count", kStartDice);
}

// Stores n as it is, without the clamp and the notice of addDice(); an open board is not told.
void LayerDreamDash::setDiceCount(int n) {
    setStoredInt("dice_count", n);
}

void LayerDreamDash::addDice(int n) {
    // Widened so that a large grant stops at INT_MAX instead of wrapping, and a large deduction
    // stops at 0.
    const long long dice = static_cast<long long>(getDiceCount()) + n;
    setStoredInt("dice_count", static_cast<int>(std::clamp<long long>(dice, 0, INT_MAX)));
    // Posted after the store is written, so an observer that reads getDiceCount() sees the new
    // number.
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
    // 27 tickets and 2 dice become 8 dice, with 27 % 12 = 3 tickets kept. The max turns a negative
    // stored count into 0.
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
    // build() writes this time, so the gap before the next automatic opening runs from there; a
    // missing key reads 0, which counts as never shown.
    const int shown = getStoredInt("dream_showtime", 0);
    const int now = nowSeconds();
    return dreamDashAutoShows(getLeftTime(), getTickets(), shown, now);
}

void LayerDreamDash::openDreamDash() {
    // LayerDreamDashLevel sets this flag when it is entered, so the guide layer is requested until
    // it has been seen once.
    SceneHome::requestLayer(getStoredBool("showDreamDashLevelGuide", false) ? kLayerDreamDash
                                                                            : kLayerDreamDashLevel);
}

// Not a plain getter: when the cycle is due it also stores a new end, so asking can start a gift
// cycle. Once the end is stored, later calls count down from it.
int LayerDreamDash::getGiftLeftTime() {
    const int now = nowSeconds();
    const DreamDashGiftCycle cycle = dreamDashGiftCycle(LevelDataManager::getLevel(),
                                                        readStoredEndTime("giftTime_endTime"), now);
    if (cycle.startsCycle) {
        storeEndTime("giftTime_endTime", now + kGiftCycleSeconds);
    }
    return cycle.left;
}

// Returns the stored tools of a stage, or generates and stores new ones when none are laid out or
// the stored ones are broken. The number of slots comes from the stage's table, not from the
// store, so the stored slots must belong to this same stage.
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
    // The flag is needed because missing keys read as their slot number. If slot 0's cell is
    // missing it reads 0, which dreamDashLayoutValid() rejects, so a flag without its layout is
    // caught too.
    const bool laidOut = getStoredBool("initDeamData", false);
    if (laidOut && dreamDashLayoutValid(stored)) {
        return stored;
    }
    if (laidOut) {
        engine::Diagnostics::report("store", "show_dash_tool",
                                    "broken stage layout, laid out again");
    }
    // The layout drawn by hand is used while "firstDashTool" is not set; afterwards the tools are
    // random.
    const DreamDashStageLayout fresh =
        dreamDashGenerateStage(stage, !getStoredBool("firstDashTool", false));
    // The flag and the slots go in one batch, so the flag is not stored apart from the layout it
    // vouches for.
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

void LayerDreamDash::onEnter() {
    PopupBase::onEnter();
    // A layer can be entered more than once; the flag keeps a second entry from building the board
    // and adding its observers again.
    if (!built_) {
        built_ = true;
        build();
    }
}

void LayerDreamDash::onCleanup() {
    // The observers added in build() capture this, so they must be gone before the layer is.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    PopupBase::onCleanup();
}

engine::Node* LayerDreamDash::getStepCoin(int i) const {
    return i >= 0 && i < static_cast<int>(stepCoins_.size())
               ? stepCoins_[static_cast<std::size_t>(i)]
               : nullptr;
}

// Returns null for an index other than 0 or 1, and before build() has made the dice. The layer
// keeps the ownership.
engine::SkeletonNode* LayerDreamDash::getDie(int i) const {
    return i >= 0 && i < 2 ? dice_[static_cast<std::size_t>(i)].get() : nullptr;
}

engine::Node* LayerDreamDash::getFinger() const {
    return finger_.get();
}

// Gives the piece's point relative to the board's centre. An index outside 0..29 is clamped to the
// nearest end, so the table is not read out of bounds.
engine::Vec2 LayerDreamDash::cellPoint(int index) const {
    return m_arrowPos[static_cast<std::size_t>(std::clamp(index, 0, kDreamDashCells - 1))] -
           kBoardCentre;
}

// Takes a cell number from 1 and looks up entry cell - 1, as dash_tool_item_pos begins at cell 1:
// cell 29 reads entry 28. The point is raised by kToolLift; 0 is clamped to the first entry.
engine::Vec2 LayerDreamDash::toolPoint(int cell) const {
    return dash_tool_item_pos[static_cast<std::size_t>(
               std::clamp(cell - 1, 0, kDreamDashCells - 1))] +
           kToolLift - kBoardCentre;
}

void LayerDreamDash::build() {
    // The automatic opening waits from the board's last opening.
    setStoredInt("dream_showtime", nowSeconds());
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    // Comes before show() so that the counters and the choice of roll button include the new dice.
    // It also runs when the layout fails to open. Its notice goes out before this board adds its
    // own observer below.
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
        // Without a board node the dice still exist outside the tree, so getDie() does not return
        // null for them.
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
    // Set by bindControls(), which therefore has to run first; a layout without the node gets no
    // plane.
    if (airplane_) {
        plane_ = engine::SkeletonNode::create(kPlaneSkeleton, kPlaneAtlas, 1.0f);
        airplane_->addChild(plane_, 100);
    }
    // Added before show(), because the comeback gift scheduled there is delivered through
    // "dream_dash_first_gift".
    auto& centre = engine::NotificationCenter::getInstance();
    centre.addObserver(this, "add_dice_num", [this] { onDiceAdded(); });
    centre.addObserver(this, "dream_dash_first_gift", [this] { onFirstGift(); });
    stepsLeft = 0;
    pendingCoinFlights = 0;
    // The clamp serves only to detect a bad value: a stored 40 clamps to 29, differs from the
    // store and is then read as 0, not as 29.
    cellIndex = std::clamp(getStoredInt("m_arrowIndex", 0), 0, kDreamDashCells - 1);
    if (cellIndex != getStoredInt("m_arrowIndex", 0)) {
        engine::Diagnostics::report("store", "m_arrowIndex", "out of range, read as 0");
        cellIndex = 0;
    }
    isMoving = false;
    // Kept to 0..2, so that milestonesTaken + 1 is one of the bar's three milestones.
    milestonesTaken = std::clamp(getStoredInt("show_reward_times", 0), 0, kDreamDashMilestones - 1);
    isFirstThrow = false;
    giftPresent = false;
    show();
}

// Looks up the layout's nodes by name once and keeps the pointers. A node missing from the layout
// leaves its member null, which is why the later methods check before use; without the board
// nothing is bound.
void LayerDreamDash::bindControls() {
    if (!board_) {
        return;
    }
    bindCornerButtons();
    hintBubble_ = board_->getChildByName("hint_bubble");
    firstRollHint_ = board_->getChildByName("hint");
    rollPrompt_ = board_->getChildByName("roll_prompt");
    tutorial_ = board_->getChildByName("tutorial");
    airplane_ = board_->getChildByName("airplane");
    if (tutorial_) {
        // Both close buttons carry the same tag, so a handler that goes by tag treats them alike.
        bindButton(tagged(tutorial_->getChildByName("btn_tutorial_close"), kTutorialCloseTag));
        bindButton(tagged(tutorial_->getChildByName("btn_tutorial_close_tall"), kTutorialCloseTag));
    }
    bindDiceControls();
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
        // The layout counts from 1: stepCoins_[0] is "img_money_1". The coins start hidden and
        // almost at zero size.
        stepCoins_[i] = board_->getChildByName(numbered("img_money_", static_cast<int>(i) + 1));
        if (stepCoins_[i]) {
            stepCoins_[i]->setVisible(false);
            stepCoins_[i]->setScale(0.01f);
        }
    }
}

void LayerDreamDash::bindCornerButtons() {
    bindButton(tagged(board_->getChildByName("btn_close"), kCloseTag));
    shopButton_ = tagged(board_->getChildByName("btn_shop"), kShopTag);
    bindButton(shopButton_);
    if (shopButton_) {
        // On tall screens the shop button moves down by 80 and the help button below moves up by
        // 80.
        if (isTallScreen()) {
            shopButton_->setPositionY(shopButton_->getPositionY() - 80.0f);
        }
        // Rests 5 s, then shakes. The turns 5 - 10 + 10 - 5 add up to 0, so the button does not
        // drift over the repeats.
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
}

// Binds the two alternatives show() switches between: the roll button with its dice count, and the
// panel for having no dice with its ticket bar.
void LayerDreamDash::bindDiceControls() {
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
}

// Puts the whole board on screen from the store. The order matters: initStageView() sets
// stageIndex and roundIndex, and showStageNodes(), the coin prize and the total below all depend
// on them.
void LayerDreamDash::show() {
    applyLanguage();
    setVisible(true);
    if (auto* roll = dynamic_cast<engine::Widget*>(rollButton_)) {
        roll->setEnabled(true);
    }
    hideTutorial();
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
    // The roll button and the no-dice panel exclude each other; one die is enough for the button.
    const bool hasDice = getDiceCount() >= 1;
    setNodeShown(rollButton_, hasDice);
    setNodeShown(noDice_, !hasDice);
    redrawCounters();
    // The prize is stored per stage, so the key needs the stageIndex just loaded; a negative
    // stored value reads as 0.
    coinPrize = std::max(0, getStoredInt(numbered("gold_star_", stageIndex), 0));
    if (prizeLabel_) {
        prizeLabel_->setString(prizeText(coinPrize));
    }
    if (totalLabel_) {
        totalLabel_->setString(
            std::to_string(moneyTotalData[static_cast<std::size_t>(stageIndex)]));
    }
    // 0 would read as never shown in dreamDashAutoShows() and lift the gap between openings.
    if (getStoredInt("dream_showtime", 0) == 0) {
        setStoredInt("dream_showtime", nowSeconds());
    }
    // Runs one tick by hand so the board is up to date at once instead of after the first second.
    onTick(0.0f);
    schedule([this](float dt) { onTick(dt); }, 1.0f, "dream_dash_tick");
    showRollHint();
    setDiceButtonState(1);
    scheduleOpeningGifts();
    playHighlightEffect();
}

void LayerDreamDash::hideTutorial() {
    if (!tutorial_) {
        return;
    }
    tutorial_->setVisible(false);
    for (const char* name : {"btn_tutorial_close", "btn_tutorial_close_tall"}) {
        setNodeShown(tutorial_->getChildByName(name), false);
    }
    if (auto* normal = tutorial_->getChildByName<engine::Widget>("btn_tutorial_close")) {
        normal->setEnabled(false);
    }
}

// Opening after two days away brings the comeback gift; the airplane flies at most every half
// hour, and not within a day of the last purchase gift.
void LayerDreamDash::scheduleOpeningGifts() {
    const int now = nowSeconds();
    // With no stored time the default is now, the gap is 0 and a first opening brings no comeback
    // gift. Exactly 172800 s is enough, since the test is for more than 172799.
    if (static_cast<long long>(now) - getStoredInt("intervalTime", now) > kComebackSeconds - 1) {
        runAfterDelay(
            this,
            [] {
                bFirstBuy = false;
                engine::NotificationCenter::getInstance().post("dream_dash_first_gift");
            },
            0.6f);
    }
    // Written only after the test above has read the old value; the other way round the gap would
    // be 0 each time.
    setStoredInt("intervalTime", now);
    // Both times default to 0, far in the past, so a player without a stored purchase gift or
    // flight gets the airplane.
    if (static_cast<long long>(now) - getStoredInt("intervalFirstBuyTime", 0) >
            kPurchaseGiftSeconds - 1 &&
        static_cast<long long>(now) - getStoredInt("intervalFlyTime", 0) > kFlySeconds - 1) {
        setNodeShown(airplane_, false);
        runAfterDelay(
            this, [this] { flyAirplane(); }, 0.6f);
        // Stored when the flight is scheduled, not when it starts, so reopening the board within
        // the 0.6 s does not schedule a second one.
        setStoredInt("intervalFlyTime", now);
    }
}

// Loads round, stage and tools from the store into the members and rebuilds the tool icons. It can
// run again on the same board, as it first removes the icons of the stage before.
void LayerDreamDash::initStageView() {
    roundIndex = std::max(1, getStoredInt("dice_index", 1));
    const int stored = getStoredInt(numbered("dice_level_", roundIndex), 0);
    // A stage outside 0..4 is read as 0, which keeps every later table lookup by stageIndex in
    // range. The store itself is not corrected here.
    stageIndex = dreamDashStageInRange(stored);
    if (stageIndex != stored) {
        engine::Diagnostics::report("store", "dice_level", "stage out of range, read as 0");
    }
    const DreamDashStageLayout layout = loadStageLayout(stageIndex);
    // Slots past layout.count must be 0, the value dreamDashToolSlotAt() skips; otherwise tools of
    // a longer earlier stage would still be found.
    toolCells.fill(0);
    toolKinds.fill(0);
    for (int j = 0; j < layout.count; ++j) {
        toolCells[static_cast<std::size_t>(j)] = layout.cells[static_cast<std::size_t>(j)];
        toolKinds[static_cast<std::size_t>(j)] = layout.kinds[static_cast<std::size_t>(j)];
    }
    // The loop goes by reference so that each raw pointer is cleared; the removed icon may be
    // destroyed once its parent lets go of it.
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
        // A kind without an icon leaves the slot's node null, but its cell and kind stay set.
        if (!icon) {
            continue;
        }
        icon->setPosition(toolPoint(toolCells[static_cast<std::size_t>(j)]));
        icon->setScale(kToolScale);
        tools_->addChild(icon);
        // A plain pointer is enough while the icon hangs under tools_, which keeps it alive.
        toolNodes[static_cast<std::size_t>(j)] = icon.get();
    }
    // The flags are tested first because getGiftLeftTime() can start a new cycle. A full cycle as
    // the answer means one has just begun, so the earlier gift is not put back.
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
        // The layout's nodes count stages from 1, stageIndex from 0: stage 0 shows "bg_1" and
        // "node_bg_1".
        const bool current = s == stageIndex + 1;
        setNodeShown(board_->getChildByName(numbered("bg_", s)), current);
        setNodeShown(board_->getChildByName(numbered("map_", s)), false);
        engine::Node* trees = board_->getChildByName(numbered("node_bg_", s));
        setNodeShown(trees, current);
        // One tree of the current stage is shown, picked by progress: with one milestone taken it
        // is "tree_2".
        for (int t = 1; trees && t <= 4; ++t) {
            setNodeShown(trees->getChildByName(numbered("tree_", t)),
                         current && t == milestonesTaken + 1);
        }
    }
    for (int k = 1; coinBar_ && k <= kDreamDashMilestones; ++k) {
        if (engine::Node* holder = coinBar_->getChildByName(numbered("gold_item_", k))) {
            if (auto* label = textChild(holder)) {
                // On stage 0 the three marks read 800, 1600 and 2400, the totals at which
                // dreamDashMilestoneReached() reports them.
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
    // The old bobbing has to stop before the piece is placed; a second one would run on top of it,
    // and stopping halfway leaves an offset that setPosition() then clears.
    piece_->stopAllActions();
    piece_->setPosition(cellPoint(cellIndex));
    // Up 10 and down 10 cancel out, so the piece stays at its cell however long it repeats.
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
        // Whole percents: 7 tickets give 700 / 12 = 58.
        ticketBar_->setPercent(static_cast<float>(tickets * 100 / kDreamDashTicketsPerBar));
    }
    if (ticketText_) {
        // The 12 is written out here and has to follow kDreamDashTicketsPerBar if that changes.
        ticketText_->setString(std::to_string(tickets) + "/12");
    }
}

// =================================================================================================
// [SECTION] Shared board helpers
// =================================================================================================

namespace dreamdash {

std::string numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

// Moves a point down by 80 on tall screens and leaves it alone on others.
engine::Vec2 tallAware(engine::Vec2 p) {
    return isTallScreen() ? engine::Vec2{p.x, p.y - 80.0f} : p;
}

engine::Vec2 worldOf(engine::Node* node) {
    // A node's position is given in its parent's space, so the parent does the conversion. A null
    // node or one without a parent yields 0, 0.
    return node && node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                     : engine::Vec2{};
}

std::string prizeText(int prize) {
    char text[32];
    // A prize of 12500 becomes "+12,5k"; what is below a hundred is cut off, so 2350 reads
    // "+2,3k".
    std::snprintf(text, sizeof text, dreamDashPrizeFormat(), prize / 1000, (prize % 1000) / 100);
    return text;
}

// Loops frames openEnd..loopEnd of a board popup's timeline after its opening, while it lives.
void loopAfterOpening(engine::Node* popup, const std::shared_ptr<engine::Timeline>& timeline,
                      int openEnd, float delay) {
    if (!popup || !timeline) {
        return;
    }
    // The delayed call holds only a weak pointer, so it does not keep the timeline alive; if the
    // timeline is gone by then, nothing is played.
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

// Plays frames start to end of a node's own timeline once, without looping. Returns null when no
// timeline could be made, which loopAfterOpening() accepts.
std::shared_ptr<engine::Timeline> runOwnTimeline(engine::Node* node, int entry, int start,
                                                 int end) {
    std::shared_ptr<engine::Timeline> timeline = runLayoutTimeline(node, entry, start);
    if (timeline) {
        timeline->gotoFrameAndPlay(start, end, false);
    }
    return timeline;
}

} // namespace dreamdash
