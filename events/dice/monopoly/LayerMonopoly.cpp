// [SECTION] Event state
// [SECTION] Opening
// [SECTION] Buttons
// [SECTION] Bottom controls
// [SECTION] Redraw
// [SECTION] Throw and walk
// [SECTION] Landings
// [SECTION] Random reward
// [SECTION] Buildings
// [SECTION] Round prize

#include "events/dice/monopoly/LayerMonopoly.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/monopoly/LayerMonopolyBuildReward.h"
#include "events/dice/monopoly/LayerMonopolyHelp.h"
#include "events/dice/monopoly/LayerMonopolyPickBoxes.h"
#include "events/dice/monopoly/MonopolyRules.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/LayerMessagePopup.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

// Both statics outlive the layer, so they are put back to these same values by the reset
// registered below.
int LayerMonopoly::endTime = -1;
std::uint8_t LayerMonopoly::isMonopoly = 0;

namespace {
constexpr const char* kUserPosKey = "monopoly_user_pos";
constexpr const char* kDiceKey = "monopoly_dice_count";
constexpr const char* kCashKey = "monopoly_cash_count";
constexpr const char* kFinishKey = "monopoly_finish_count";
constexpr const char* kExtraCoinKey = "monopoly_extra_coin";
constexpr const char* kTicketKey = "monopoly_ticket";
constexpr const char* kShowTimeKey = "monopoly_showtime";
constexpr int kDefaultDice = 3;
constexpr int kEarlyLeft = 259186;
constexpr int kAutoShowGap = 720;

// The bool exists only for its initializer, which registers the reset while the program's statics
// are set up.
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerMonopoly::endTime = -1;
    LayerMonopoly::isMonopoly = 0;
});

// An edited or corrupt store may hold a negative count; it reads as none.
int storedCount(const char* key, int def = 0) {
    return std::max(getStoredInt(key, def), 0);
}

// The caller passes the current value as its getter reads it, so a negative stored count is first
// lifted to 0 and the sum starts from there.
void addClamped(const char* key, int current, int n) {
    setStoredInt(key, addCounter(current, n));
}
} // namespace

// =================================================================================================
// [SECTION] Event state
// =================================================================================================

int LayerMonopoly::getLeftTime() {
    return eventLeftTime(endTime, "monopoly_endTime", kRunLength);
}

void LayerMonopoly::reset() {
    // Position, buildings, extra coins and cash belong to one round and start again at 0. Tickets
    // and the time of the last showing are left as they are.
    for (const char* key : {kUserPosKey, kFinishKey, kExtraCoinKey, kCashKey}) {
        setStoredInt(key, 0);
    }
    // A new round tops the dice up but never takes any away: 1 die becomes 3, while 5 dice stay 5.
    if (getDiceCount() <= 2) {
        setStoredInt(kDiceKey, kDefaultDice);
    }
}

int LayerMonopoly::getDiceCount() {
    // A player with nothing stored starts with 3 dice. The same default feeds addDice, so the
    // first throw counts down from 3 and not from 0.
    return storedCount(kDiceKey, kDefaultDice);
}

void LayerMonopoly::addDice(int n) {
    addClamped(kDiceKey, getDiceCount(), n);
}

int LayerMonopoly::getTickets() {
    return storedCount(kTicketKey);
}

void LayerMonopoly::addTickets(int n) {
    // Unbounded by design, but never wrapped past the int range.
    const long long sum = static_cast<long long>(getTickets()) + n;
    setStoredInt(kTicketKey, static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

int LayerMonopoly::getUserPos() {
    const int pos = getStoredInt(kUserPosKey, 0);
    // A position off the board reads as cell 0. Callers use the result as a cell index without a
    // further check.
    return pos >= 0 && pos < kMonopolyCells ? pos : 0;
}

int LayerMonopoly::getCash() {
    return storedCount(kCashKey);
}

int LayerMonopoly::getBuiltCount() {
    // The clamp matters because the count doubles as the index of the next plot and building; a
    // larger stored number reads as a finished round.
    return std::clamp(getStoredInt(kFinishKey, 0), 0, kMonopolyBuildings);
}

int LayerMonopoly::getExtraCoins() {
    return storedCount(kExtraCoinKey);
}

void LayerMonopoly::convertStoredTickets() {
    const int tickets = getTickets();
    if (tickets < kTicketsPerRound) {
        return;
    }
    // Dice and tickets are computed from one reading and then both written. Storing only one of
    // them would either pay the same tickets again or lose them.
    const MonopolyDiceTickets after = convertTickets(getDiceCount(), tickets);
    setStoredInt(kDiceKey, after.dice);
    setStoredInt(kTicketKey, after.tickets);
}

bool LayerMonopoly::shouldAutoShow() {
    const int shown = getStoredInt(kShowTimeKey, 0);
    const int now = nowSeconds();
    const int left = getLeftTime();
    // The upper bound keeps a left time longer than a whole run from passing as the start of one.
    const bool early = left >= kEarlyLeft && left <= kRunLength;
    // Only an exact full set counts here. The constructor converts such a set into dice, so
    // opening the board also ends this reason to show it.
    const bool tickets = left > 0 && getTickets() == kTicketsPerRound;
    if (!early && !tickets) {
        return false;
    }
    // A stored 0 means never shown. Otherwise more than 720 seconds must have passed: 720 is still
    // too early, 721 is enough. The subtraction is done in long long so that odd stored times
    // cannot overflow it.
    return shown == 0 || static_cast<long long>(now) - shown > kAutoShowGap;
}

void LayerMonopoly::markShown() {
    setStoredInt(kShowTimeKey, nowSeconds());
}

// =================================================================================================
// [SECTION] Opening
// =================================================================================================

namespace {
constexpr int kBoardEntry = 3541;
constexpr int kDiceButtonEntry = 3542;
constexpr int kPanelEntry = 3543;
constexpr int kTokenEntry = 3544;
constexpr int kBuildBoardEntry = 3545;
constexpr int kGlowSkeletonEntry = 3546;
constexpr int kGlowAtlasEntry = 3547;
constexpr int kDieSkeletonEntry = 3548;
constexpr int kDieAtlasEntry = 3549;
constexpr int kCaptionRow = 299;
constexpr int kDiceLabelRow = 300;
constexpr int kMessageRow = 301;
constexpr int kPlayLabelRow = 302;
constexpr int kBuildCaptionRow = 304;
constexpr const char* kOpenSoundName = "qx_exi_introduce";
constexpr const char* kBuildBoardName = "build_board";
constexpr const char* kGlowName = "glow";
constexpr float kOpenDelay = 0.1f;
// The closing clip runs from frame 200 to 247, so 47 frames at 60 a second. Change this together
// with the frames in close().
constexpr float kCloseSeconds = 47.0f / 60.0f;
// 5/12 of a second is 25 frames at 60 a second, the length of both the entry clip 0 to 25 and the
// exit clip 75 to 100 of the dice button.
constexpr float kDiceButtonSettle = 5.0f / 12.0f;
// 1/3 of a second is 20 frames at 60 a second, matching the panel's exit clip 50 to 70.
constexpr float kPanelSettle = 1.0f / 3.0f;
constexpr float kTallFrameGrowth = 113.47518f;
constexpr float kDieScale = 0.58f;
constexpr engine::Vec2 kBuildBoardOffset{0.0f, 20.0f};
constexpr engine::Vec2 kGlowPosition{0.0f, 139.0f};
constexpr engine::Color4B kCostShort{255, 0, 0, 255};
constexpr engine::Color4B kCostMet{194, 114, 218, 255};
constexpr engine::Color3B kPressedColor{180, 180, 180};

// Frames of each control by status; a negative end holds the start frame.
struct Frames {
    int start;
    int end;
    bool loop;
};
// Each table is indexed by the numeric value of BuildCashBoardStatus, so its rows must stay in the
// order of that enum.
constexpr std::array<Frames, 4> kBuildBoardFrames{
    {{0, 15, false}, {15, 30, false}, {15, -1, false}, {0, 0, false}}};
constexpr std::array<Frames, 4> kPanelFrames{
    {{0, 20, false}, {50, 70, false}, {20, -1, false}, {20, 20, true}}};
constexpr std::array<Frames, 4> kDiceButtonFrames{
    {{0, 25, false}, {75, 100, false}, {25, -1, false}, {155, 430, true}}};
constexpr Frames kDiceIdle{155, 430, true};
constexpr Frames kTokenIdle{0, 80, true};

// Layouts may lack a timeline, so null is accepted and does nothing. Callers pass {0, -1, false}
// to freeze a control at its first frame.
void play(engine::Timeline* timeline, const Frames& frames) {
    if (!timeline) {
        return;
    }
    if (frames.end < 0) {
        timeline->gotoFrameAndPause(frames.start);
    } else {
        timeline->gotoFrameAndPlay(frames.start, frames.end, frames.loop);
    }
}

const Frames& framesOf(const std::array<Frames, 4>& table, BuildCashBoardStatus status) {
    return table[static_cast<std::size_t>(status)];
}

// Null passes through, so lookups can be nested without checks between them: if "board_area" is
// missing, asking it for "board_frame" gives null too.
engine::Node* child(engine::Node* parent, const char* name) {
    return parent ? parent->getChildByName(name) : nullptr;
}

bool isShown(const engine::Node* node) {
    return node && node->isVisible();
}
} // namespace

LayerMonopoly::LayerMonopoly() {
    // Full ticket sets become dice before anything is drawn, so the dice label and the choice of
    // bottom control already start from the new counts.
    convertStoredTickets();
}

void LayerMonopoly::onEnter() {
    PopupBase::onEnter();
    if (!built_) {
        built_ = true;
        build();
    }
}

// Builds the board in dependent steps: the bars are found and shifted, then the nodes inside them
// are bound, then the stored state is drawn onto them. The controls enter later, from the delayed
// call.
void LayerMonopoly::build() {
    engine::Node* root = openLayout(getEncString(kBoardEntry));
    playSound(kOpenSoundName);
    if (getTimeline()) {
        getTimeline()->gotoFrameAndPause(0);
    }
    addDimLayer(child(root, "background"));
    // The opening clip and the controls wait 0.1 seconds. By then build() has finished, so
    // refreshButtons finds the bound nodes and the dice button already hidden.
    runAfterDelay(
        this,
        [this] {
            playFrames(0, 75);
            refreshButtons();
        },
        kOpenDelay);
    topBar_ = child(root, "top_bar");
    bottomBar_ = child(root, "bottom_bar");
    // On a tall screen the bars move apart by the same offset, one up and one down, and the
    // board's frame is stretched to cover the gained height.
    if (isTallScreen()) {
        if (topBar_) {
            topBar_->setPositionY(topBar_->getPositionY() + kTallScreenOffset);
        }
        if (bottomBar_) {
            bottomBar_->setPositionY(bottomBar_->getPositionY() - kTallScreenOffset);
        }
        if (engine::Node* frame = child(child(root, "board_area"), "board_frame")) {
            engine::Size size = frame->getContentSize();
            size.height += kTallFrameGrowth;
            frame->setContentSize(size);
        }
    }
    // The order counts: createDice needs the dice group, applyLanguage needs the labels and cells,
    // and refreshBuildBoard needs the plots and the build group.
    bindBoardArea();
    bindBars();
    createDice();
    applyLanguage();
    refreshBuildBoard(BuildCashBoardStatus::In);
    // Hidden first, so that refreshButtons sees the button as absent and can bring it in with its
    // entry clip.
    if (diceButton_) {
        diceButton_->setVisible(false);
    }
    play(panelTimeline_.get(), {0, -1, false});
    play(diceTimeline_.get(), {0, -1, false});
    // A finished count that is still stored means the prize was not claimed, since claiming resets
    // it. The popup is therefore offered again on opening.
    if (getBuiltCount() >= kMonopolyBuildings) {
        showRoundComplete();
    }
    // Called once directly, because the schedule would otherwise leave the countdown text
    // untouched for the first second.
    onTick();
    schedule([this](float) { onTick(); }, 1.0f, "monopoly_tick");
}

void LayerMonopoly::bindBoardArea() {
    engine::Node* area = child(getRoot(), "board_area");
    engine::Node* cells = child(area, "cells");
    // Names in the layout count from 1 and the arrays from 0, so "Node_1" is cells_[0]. Nodes that
    // are not found stay null, and the code that uses them checks for that.
    for (int i = 0; i < kMonopolyCells; ++i) {
        cells_[static_cast<std::size_t>(i)] =
            child(cells, ("Node_" + std::to_string(i + 1)).c_str());
    }
    engine::Node* buildings = child(area, "buildings");
    engine::Node* plots = child(area, "plots");
    for (int k = 0; k < kMonopolyBuildings; ++k) {
        const std::string n = std::to_string(k + 1);
        buildings_[static_cast<std::size_t>(k)] = child(buildings, ("building_" + n).c_str());
        plots_[static_cast<std::size_t>(k)] = child(plots, ("plot_" + n).c_str());
    }
    token_ = child(area, "token");
    tokenTimeline_ = runLayoutTimeline(token_, kTokenEntry);
    play(tokenTimeline_.get(), kTokenIdle);
    diceGroup_ = child(area, "dice_group");
    buildGroup_ = child(area, "build_group");
}

void LayerMonopoly::bindBars() {
    helpButton_ = child(topBar_, "btn_help");
    closeButton_ = child(topBar_, "btn_close");
    caption_ = textChild(child(topBar_, "caption"));
    extraCoins_ = textChild(child(topBar_, "extra_coins"));
    cash_ = textChild(child(child(topBar_, "cash_box"), "cash"));
    countdown_ = textChild(child(bottomBar_, "countdown"));
    diceButton_ = child(bottomBar_, "btn_dice");
    diceLabel_ = textChild(diceButton_);
    diceCount_ = textChild(child(diceButton_, "dice_count"));
    diceTimeline_ = runLayoutTimeline(diceButton_, kDiceButtonEntry);
    panel_ = child(bottomBar_, "panel_out_of_dice");
    panelTimeline_ = runLayoutTimeline(panel_, kPanelEntry);
    message_ = textChild(child(panel_, "message"));
    ticketBar_ = dynamic_cast<engine::LoadingBar*>(child(panel_, "ticket_bar"));
    ticketLabel_ = textChild(child(panel_, "ticket_label"));
    playButton_ = child(panel_, "btn_play");
    playLabel_ = textChild(playButton_);
    // All four share onButtonTouch, which tells them apart by tag. The build and claim buttons are
    // bound later, when their own layouts are loaded.
    for (engine::Node* button : {helpButton_, closeButton_, diceButton_, playButton_}) {
        bindButton(button);
    }
    refreshTicketPanel();
}

void LayerMonopoly::refreshTicketPanel() {
    const int tickets = getTickets();
    if (ticketLabel_) {
        // Only the part of an unfinished set is shown: 17 tickets read 5/12, and exactly 12 read
        // 0/12.
        setTextFitted(ticketLabel_, std::to_string(tickets % kTicketsPerRound) + "/12");
    }
    if (ticketBar_) {
        // Integer division: 5 tickets read 41 percent.
        ticketBar_->setPercent(
            static_cast<float>(tickets % kTicketsPerRound * 100 / kTicketsPerRound));
    }
}

void LayerMonopoly::createDice() {
    if (!diceGroup_) {
        return;
    }
    // Without a dice group the loop is skipped and dice_ stays null, which rollDice handles. The
    // group owns the dice; dice_ keeps plain pointers that hold only as long as the group keeps
    // its children.
    for (engine::SkeletonNode*& die : dice_) {
        auto node = engine::SkeletonNode::create(getEncString(kDieSkeletonEntry),
                                                 getEncString(kDieAtlasEntry), 1.0f);
        node->setAnchorPoint({0.5f, 0.5f});
        node->setScale(kDieScale);
        node->setVisible(false);
        diceGroup_->addChild(node, 10);
        die = node.get();
    }
}

// =================================================================================================
// [SECTION] Buttons
// =================================================================================================

void LayerMonopoly::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (!button) {
        return;
    }
    // The board's buttons only change colour.
    button->setScale(1.0f);
    if (type == engine::TouchEventType::Began) {
        button->setColor(kPressedColor);
        return;
    }
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    playSound(kClickSound);
    switch (button->getTag()) {
    case kTagHelp:
        // The name lookup keeps a second tap from stacking another help layer on the first.
        if (!getChildByName(LayerMonopolyHelp::kNodeName)) {
            addChild(LayerMonopolyHelp::create(), 1, LayerMonopolyHelp::kNodeName);
        }
        break;
    case kTagClose:
        close();
        break;
    case kTagThrow:
        throwDice();
        break;
    case kTagPlay:
        SceneHome::requestLayer(kLayerLevelStart);
        break;
    case kTagBuild:
        buildNext();
        break;
    case kTagClaim:
        claimRoundPrize();
        break;
    default:
        break;
    }
}

void LayerMonopoly::close() {
    // A move runs to its landing: the die it spent always walks and pays.
    if (isClosing() || moving_) {
        return;
    }
    // Only controls on screen play their exit clip. A hidden one is left alone, as its clip would
    // run for nothing.
    if (isShown(panel_)) {
        showOutOfDice(BuildCashBoardStatus::Out);
    }
    if (isShown(diceButton_)) {
        setDiceButtonState(BuildCashBoardStatus::Out);
    }
    closeResumingQueue(200, 247, true, kCloseSeconds);
}

// =================================================================================================
// [SECTION] Bottom controls
// =================================================================================================

void LayerMonopoly::refreshButtons() {
    const MonopolyControlSteps steps = controlSteps({getDiceCount(), getCash(), getBuiltCount()},
                                                    isShown(panel_), isShown(diceButton_));
    if (steps.panelGoes) {
        showOutOfDice(BuildCashBoardStatus::Out);
    }
    if (steps.panelComes) {
        showOutOfDice(BuildCashBoardStatus::In);
    }
    if (steps.diceButtonGoes) {
        setDiceButtonState(BuildCashBoardStatus::Out);
    }
    if (steps.diceButtonComes) {
        setDiceButtonState(BuildCashBoardStatus::In);
    }
}

engine::Node* LayerMonopoly::getBuildBoard() const {
    // Looked up by name each time instead of being cached, because refreshBuildBoard removes the
    // board once nothing is left to build.
    return child(buildGroup_, kBuildBoardName);
}

// Places the price board over the next free plot, updates cost, colour and glow from the stored
// cash, then plays the clip of the status. The board is loaded on first need and afterwards moved
// from plot to plot.
void LayerMonopoly::refreshBuildBoard(BuildCashBoardStatus status) {
    const int built = getBuiltCount();
    for (int k = 0; k < kMonopolyBuildings; ++k) {
        // The index of the next plot equals the number of buildings: with 3 standing, plots_[3]
        // keeps its children and the others are emptied.
        if (k != built && plots_[static_cast<std::size_t>(k)]) {
            plots_[static_cast<std::size_t>(k)]->removeAllChildren();
        }
    }
    const std::optional<int> cost = nextBuildCost(built);
    // The cost is checked before indexing, because with every building up the count equals the
    // array size and plots_[built] would be out of range.
    engine::Node* plot = cost ? plots_[static_cast<std::size_t>(built)] : nullptr;
    if (!plot || !buildGroup_) {
        // All twelve stand: nothing left to price.
        if (buildGroup_) {
            buildGroup_->removeChildByName(kBuildBoardName);
        }
        return;
    }
    engine::Node* board = getBuildBoard();
    if (!board) {
        std::shared_ptr<engine::Node> layout = engine::loadLayout(getEncString(kBuildBoardEntry));
        if (!layout) {
            return;
        }
        buildGroup_->addChild(layout, 1, kBuildBoardName);
        board = layout.get();
        buildBoardTimeline_ = engine::loadTimeline(getEncString(kBuildBoardEntry));
        if (buildBoardTimeline_) {
            board->runAction(buildBoardTimeline_);
        }
    }
    board->setPosition(plot->getPosition() + kBuildBoardOffset);
    setTextById(textChild(child(board, "caption")), kBuildCaptionRow);
    engine::Text* costLabel = textChild(child(board, "cost"));
    if (costLabel) {
        setTextFitted(costLabel, std::to_string(*cost));
    }
    if (engine::Node* buildButton = child(board, "btn_build")) {
        buildButton->setTag(kTagBuild);
        // The board is reused between calls, so the user data marks a button that is already
        // bound. Without the mark each refresh would bind it again.
        if (!buildButton->getUserData()) {
            buildButton->setUserData(1);
            bindButton(buildButton);
        }
    }
    engine::Node* glow = child(board, kGlowName);
    if (getCash() < *cost) {
        board->removeChildByName(kGlowName);
        // The removed glow may be destroyed, so the pointer is cleared before the visibility step
        // below could touch it.
        glow = nullptr;
        if (costLabel) {
            costLabel->setTextColor(kCostShort);
        }
    } else {
        // Cash equal to the cost is enough, the same limit buildNext applies, so the colour and
        // the glow agree with what a tap will do.
        if (costLabel) {
            costLabel->setTextColor(kCostMet);
        }
        if (!glow) {
            auto skeleton = engine::SkeletonNode::create(getEncString(kGlowSkeletonEntry),
                                                         getEncString(kGlowAtlasEntry), 1.0f);
            skeleton->setAnimation(0, "animation", true);
            skeleton->setPosition(kGlowPosition);
            board->addChild(skeleton, 0, kGlowName);
            glow = skeleton.get();
        }
    }
    // Idle ends here: text, colour and glow are brought up to date without starting a clip.
    if (status == BuildCashBoardStatus::Idle) {
        return;
    }
    play(buildBoardTimeline_.get(), framesOf(kBuildBoardFrames, status));
    if (glow) {
        glow->setVisible(status != BuildCashBoardStatus::Out);
    }
}

void LayerMonopoly::showOutOfDice(BuildCashBoardStatus status) {
    if (!panel_) {
        return;
    }
    play(panelTimeline_.get(), framesOf(kPanelFrames, status));
    // A later state overrides a pending step, so a panel that comes back stays.
    const int change = ++panelChanges_;
    if (status == BuildCashBoardStatus::Out) {
        runAfterDelay(
            this,
            [this, change] {
                if (change == panelChanges_) {
                    panel_->setVisible(false);
                }
            },
            kPanelSettle);
    } else {
        // Every status but Out shows the panel, and the ticket count is redrawn because it may
        // have changed while the panel was hidden.
        panel_->setVisible(true);
        refreshTicketPanel();
    }
}

void LayerMonopoly::setDiceButtonState(BuildCashBoardStatus status) {
    if (!diceButton_) {
        return;
    }
    play(diceTimeline_.get(), framesOf(kDiceButtonFrames, status));
    // A later state overrides a pending step: a button that comes back is not hidden after.
    const int change = ++diceButtonChanges_;
    if (status == BuildCashBoardStatus::Out) {
        // The button stays visible for 25 frames so that its exit clip can be seen, and only then
        // is it hidden.
        runAfterDelay(
            this,
            [this, change] {
                if (change == diceButtonChanges_) {
                    diceButton_->setVisible(false);
                }
            },
            kDiceButtonSettle);
        return;
    }
    diceButton_->setVisible(true);
    // After the entry clip the button goes over to its idle loop, unless another state was set in
    // the meantime.
    if (status == BuildCashBoardStatus::In) {
        runAfterDelay(
            this,
            [this, change] {
                if (change == diceButtonChanges_) {
                    play(diceTimeline_.get(), kDiceIdle);
                }
            },
            kDiceButtonSettle);
    }
}

// =================================================================================================
// [SECTION] Redraw
// =================================================================================================

void LayerMonopoly::applyLanguage() {
    setTextById(caption_, kCaptionRow);
    setTextById(diceLabel_, kDiceLabelRow);
    setTextByIdLines(message_, kMessageRow, 3);
    setTextById(playLabel_, kPlayLabelRow);
    // The argument is ignored; the label reads the stored dice count itself.
    refreshDiceLabel(-1);
    redrawCounters();
    const int built = getBuiltCount();
    for (int k = 0; k < kMonopolyBuildings; ++k) {
        // Exactly one of the pair is visible: with 3 built, buildings 0 to 2 stand and plots 3 and
        // up lie open.
        const bool standing = k < built;
        if (engine::Node* building = buildings_[static_cast<std::size_t>(k)]) {
            building->setVisible(standing);
        }
        if (engine::Node* plot = plots_[static_cast<std::size_t>(k)]) {
            plot->setVisible(!standing);
        }
    }
    placeTokenOn(getUserPos());
    play(tokenTimeline_.get(), kTokenIdle);
}

void LayerMonopoly::placeTokenOn(int cell) {
    engine::Node* target = getCell(cell);
    if (!token_ || !target || !token_->getParent() || !target->getParent()) {
        return;
    }
    // The cell's position is relative to the cell's parent and the token may hang under another
    // node, so the point goes through world space.
    const engine::Vec2 world = target->getParent()->convertToWorldSpace(target->getPosition());
    token_->setPosition(token_->getParent()->convertToNodeSpace(world));
}

engine::Node* LayerMonopoly::getCell(int i) const {
    // Out-of-range indices give null instead of reading past the array, so callers need only the
    // null check.
    return i >= 0 && i < kMonopolyCells ? cells_[static_cast<std::size_t>(i)] : nullptr;
}

void LayerMonopoly::refreshDiceLabel(int) {
    if (!diceCount_) {
        return;
    }
    const int dice = getDiceCount();
    setTextFitted(diceCount_, std::to_string(dice));
    // Two digits need more room, so from 10 dice on the number is drawn a little smaller.
    diceCount_->setScale(dice >= 10 ? 0.7f : 0.8f);
}

void LayerMonopoly::onTick() {
    if (countdown_) {
        // A run that is over has a left time of zero or less, which is shown as zero.
        setTextFitted(countdown_, formatCountdown(std::max(getLeftTime(), 0)));
    }
}

// Stores first and redraws after, since redrawCounters reads the store. A negative n takes cash
// away, which is how buildNext pays.
void LayerMonopoly::addCash(int n) {
    addClamped(kCashKey, getCash(), n);
    redrawCounters();
}

void LayerMonopoly::addExtraCoins(int n) {
    addClamped(kExtraCoinKey, getExtraCoins(), n);
    redrawCounters();
}

void LayerMonopoly::redrawCounters() {
    if (cash_) {
        setTextFitted(cash_, std::to_string(getCash()));
    }
    if (extraCoins_) {
        setTextFitted(extraCoins_, "+" + std::to_string(getExtraCoins()));
    }
}

engine::Vec2 LayerMonopoly::designPoint(engine::Vec2 point) const {
    // Converts a point given for the normal screen into one for a tall screen, where the content
    // sits higher by the offset; x stays the same.
    return isTallScreen() ? engine::Vec2{point.x, point.y + kTallScreenOffset} : point;
}

// =================================================================================================
// [SECTION] Throw and walk
// =================================================================================================

namespace {
constexpr int kStepCashEntry = 3420;
constexpr int kStartEffectEntry = 3421;
constexpr int kPlaneEntry = 3422;
constexpr const char* kThrowSound = "qx_dro_today";
constexpr const char* kStepSound = "qx_bac_wide";
constexpr const char* kFlySound = "qx_fir_offer";
constexpr const char* kPlaneSound = "qx_bcl_aeroplane";
constexpr const char* kPlaneLandSound = "qx_you_parameter";
constexpr const char* kThrowParticle = "leave/ub_par_flight.plist";
constexpr const char* kThrowParticle2 = "leave/ub_und_should.plist";
constexpr engine::Vec2 kThrowParticleAt{244.36f, 16.07f};
constexpr engine::Color3B kThrownColor{160, 160, 160};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr float kJumpSeconds = 0.23f;
constexpr float kJumpHeight = 25.0f;
constexpr float kStepCashRise = 25.0f;
constexpr int kStepCashFrames = 60;
constexpr int kStartEffectFrames = 75;
constexpr int kPlaneFrames = 131;
constexpr float kPlaneLandDelay = 94.0f / 60.0f;
constexpr float kPlaneGoDelay = 37.0f / 60.0f;
constexpr engine::Vec2 kPlaneAt{360.0f, 640.0f};
constexpr float kRewardFlyScale = 0.6f;
constexpr int kTokenZ = 10;

std::string faceAnimation(int face) {
    return "dice_throw" + std::to_string(face);
}
} // namespace

void LayerMonopoly::throwDice() {
    if (moving_ || building_ || getDiceCount() <= 0) {
        return;
    }
    // Set here and cleared in land(). In between, throwDice, buildNext and close() all return
    // early, so nothing can change the round while the token walks.
    moving_ = true;
    if (auto* close = dynamic_cast<engine::Widget*>(closeButton_)) {
        close->setEnabled(false);
    }
    // The die is stored as spent before any animation starts, so leaving in the middle of a throw
    // does not give it back.
    addDice(-1);
    refreshDiceLabel(-1);
    playSound(kThrowSound);
    refreshBuildBoard(BuildCashBoardStatus::Out);
    animateDiceButton();
    // Two named draws fix which one goes to which die; as arguments of one call, their order would
    // be left to the compiler.
    const int leftDraw = std::rand();
    const int rightDraw = std::rand();
    const MonopolyFaces faces = throwFaces(leftDraw, rightDraw);
    // The result is settled before the dice roll. It must be set before rollDice, as the walk
    // started from there counts it down.
    stepsLeft = faces.steps();
    rollDice(faces.left, faces.right);
}

void LayerMonopoly::animateDiceButton() {
    auto* button = dynamic_cast<engine::Widget*>(diceButton_);
    if (!button) {
        return;
    }
    play(diceTimeline_.get(), {25, -1, false});
    // The button stays disabled through the whole walk; land() enables it, not the animation here.
    button->setEnabled(false);
    button->setColor(kThrownColor);
    button->setScale(1.0f);
    // Runs once the button is back at full size: the count swells from 1.5 to 1.9 and returns, the
    // label grows, shrinks and hides, and two particle effects are added.
    auto pop = engine::CallFunc::create([this] {
        if (engine::Node* holder = diceCount_ ? diceCount_->getParent() : nullptr) {
            holder->setScale(1.5f);
            holder->runAction(engine::Sequence::create(engine::ScaleTo::create(0.18f, 1.9f),
                                                       engine::DelayTime::create(0.02f),
                                                       engine::ScaleTo::create(0.18f, 1.5f)));
        }
        if (diceLabel_ && isShown(diceButton_)) {
            diceLabel_->setScale(1.0f);
            diceLabel_->runAction(engine::Sequence::create(engine::ScaleTo::create(0.18f, 1.22f),
                                                           engine::ScaleTo::create(0.2f, 0.1f),
                                                           engine::Hide::create()));
        }
        addParticleEffect(diceButton_, kThrowParticle, kThrowParticleAt, {0.5f, 0.5f}, 1.5f);
        addParticleEffect(diceButton_, kThrowParticle2, kThrowParticleAt, {0.5f, 0.5f}, 1.7f);
    });
    // The press takes 0.1 + 0.1 seconds and the pause 0.5, so the idle loop returns after 0.7. The
    // button runs the sequence itself, so the raw pointer in the colour step is alive whenever
    // that step runs.
    button->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 0.8f),
        engine::CallFunc::create([button] { button->setColor(kWhite); }),
        engine::ScaleTo::create(0.1f, 1.0f), pop, engine::DelayTime::create(0.5f),
        engine::CallFunc::create([this] { play(diceTimeline_.get(), kDiceIdle); })));
}

void LayerMonopoly::rollDice(int left, int right) {
    engine::SkeletonNode* leftDie = dice_[0];
    engine::SkeletonNode* rightDie = dice_[1];
    if (!leftDie || !rightDie) {
        // Without the dice group the walk still starts when the dice would have stopped.
        runAfterDelay(
            this, [this] { stepToken(); }, 1.35f);
        return;
    }
    // rand() % 25 gives 0 to 24, so the left die lands at x -64 to -40 and the right one at 55 to
    // 79, both at y -15 to 9. The ranges cannot meet.
    leftDie->setPosition(
        {static_cast<float>(-(std::rand() % 25) - 40), static_cast<float>(std::rand() % 25 - 15)});
    rightDie->setPosition(
        {static_cast<float>(std::rand() % 25 + 55), static_cast<float>(std::rand() % 25 - 15)});
    leftDie->setAnimation(0, "dice_throw", false);
    // Queued behind the tumble, so the left die turns first and then shows its face.
    leftDie->addAnimation(0, faceAnimation(left), false);
    // A die may still be fading from the last throw, because the walk starts before the fade. Its
    // old sequence must be stopped, or its hide step would blank the new throw.
    for (engine::SkeletonNode* die : dice_) {
        die->stopAllActions();
        die->setVisible(false);
    }
    leftDie->runAction(engine::Sequence::create(
        engine::Show::create(), engine::FadeIn::create(0.01f), engine::DelayTime::create(2.3f),
        engine::FadeOut::create(0.5f), engine::Hide::create()));
    // This sequence also starts the walk, after 0.04 + 0.01 + 1.3 = 1.35 seconds. The remaining
    // steps only fade the die while the token is already moving.
    rightDie->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.04f), engine::Show::create(), engine::FadeIn::create(0.01f),
        engine::CallFunc::create(
            [rightDie, right] { rightDie->setAnimation(0, faceAnimation(right), false); }),
        engine::DelayTime::create(1.3f), engine::CallFunc::create([this] { stepToken(); }),
        engine::DelayTime::create(1.0f), engine::FadeOut::create(0.5f), engine::Hide::create()));
}

// One turn of the walk. It jumps a cell and lets arriveAt call it again until stepsLeft is 0, then
// either flies on or lands. With 2 steps left it runs three times: two jumps and the landing.
void LayerMonopoly::stepToken() {
    const int pos = getUserPos();
    if (stepsLeft >= 1) {
        // The token is put exactly on its stored cell first, so that each jump starts from there.
        placeTokenOn(pos);
        play(tokenTimeline_.get(), {0, -1, false});
        playSound(kStepSound);
        const int next = nextCell(pos);
        // Counted down before the jump, so the call made from arriveAt already sees the right
        // number.
        --stepsLeft;
        engine::Node* cell = getCell(next);
        // With no token or cell to animate, the step is finished at once. The position is still
        // saved and the walk still reaches its landing, which is what releases moving_.
        if (!token_ || !cell || !cell->getParent() || !token_->getParent()) {
            arriveAt(next);
            return;
        }
        const engine::Vec2 world = cell->getParent()->convertToWorldSpace(cell->getPosition());
        token_->runAction(engine::Sequence::create(
            engine::JumpTo::create(kJumpSeconds, token_->getParent()->convertToNodeSpace(world),
                                   kJumpHeight, 1),
            engine::CallFunc::create([this, next] { arriveAt(next); })));
        return;
    }
    // Checked only when the steps are used up, so a token passing over the plane cell walks on.
    if (pos == kMonopolyPlaneCell) {
        flyPlane();
        return;
    }
    land(pos);
}

void LayerMonopoly::arriveAt(int cell) {
    // The new cell, whatever its landing pays and the step's cash are stored together.
    engine::KeyValueStore::instance().batch([&] {
        // The token rides with the cell it stands on.
        if (engine::Node* target = getCell(cell); target && token_ && target->getParent()) {
            // Under the cell's parent the token is layered with that cell's surroundings. The
            // position is set again below, because the old one was relative to the former parent.
            token_->reparent(target->getParent(), kTokenZ);
        }
        // Must come before stepToken, which reads the cell back from the store to find where to
        // jump from or land.
        setStoredInt(kUserPosKey, cell);
        placeTokenOn(cell);
        stepToken();
        const int cash = stepCash(std::rand());
        showStepCash(cell, cash);
        addCash(cash);
    });
}

// Only the floating "+n" label; the cash itself is added by arriveAt. A missing cell or layout
// therefore costs the player nothing.
void LayerMonopoly::showStepCash(int cell, int cash) {
    engine::Node* target = getCell(cell);
    if (!target || !target->getParent()) {
        return;
    }
    engine::Node* label =
        playLayoutEffect(target->getParent(), getEncString(kStepCashEntry), kStepCashFrames,
                         target->getPosition() + engine::Vec2{0.0f, kStepCashRise});
    if (label) {
        setTextFitted(textChild(label->getChildByName("step_cash_text")),
                      "+" + std::to_string(cash));
    }
}

void LayerMonopoly::flyPlane() {
    std::shared_ptr<engine::Node> effect = engine::loadLayout(getEncString(kPlaneEntry));
    if (!effect) {
        // An empty node stands in for a layout that fails to load, because the sequence below
        // carries the rest of the walk and needs a node to run on.
        effect = engine::Node::create();
    }
    effect->setPosition(designPoint(kPlaneAt));
    addChild(effect, 1);
    if (auto timeline = engine::loadTimeline(getEncString(kPlaneEntry))) {
        effect->runAction(timeline);
        timeline->gotoFrameAndPlay(0, kPlaneFrames, false);
    }
    playSound(kPlaneSound);
    // The two delays add up to 94 + 37 = 131 frames at 60 a second, the length of the plane's
    // clip, so the walk resumes as the clip ends.
    effect->runAction(engine::Sequence::create(
        engine::DelayTime::create(kPlaneLandDelay),
        engine::CallFunc::create([] { playSound(kPlaneLandSound); }),
        engine::DelayTime::create(kPlaneGoDelay), engine::CallFunc::create([this] {
            // The steps must be set before the call and be at least 1. With 0, stepToken would
            // find the token on the plane cell and fly again.
            stepsLeft = kMonopolyPlaneSteps;
            stepToken();
        }),
        engine::RemoveSelf::create()));
}

// =================================================================================================
// [SECTION] Landings
// =================================================================================================

void LayerMonopoly::land(int cell) {
    moving_ = false;
    if (auto* close = dynamic_cast<engine::Widget*>(closeButton_)) {
        close->setEnabled(true);
    }
    if (auto* button = dynamic_cast<engine::Widget*>(diceButton_)) {
        button->setEnabled(true);
    }
    play(tokenTimeline_.get(), kTokenIdle);
    payLanding(cell);
    // The random reward refreshes the board itself, once its popup has shown the gain. Doing it
    // here would give the new cash away early.
    if (landingAt(cell).kind != MonopolyLandingKind::RandomReward) {
        refreshAfterLanding();
    }
}

void LayerMonopoly::refreshAfterLanding() {
    refreshBuildBoard(BuildCashBoardStatus::In);
    refreshButtons();
}

void LayerMonopoly::payLanding(int cell) {
    const MonopolyLanding landing = landingAt(cell);
    // Rewards fly through the parent's space, so start and target are both shifted for a tall
    // screen.
    const engine::Vec2 to = designPoint(kMonopolyCollectPoint);
    switch (landing.kind) {
    case MonopolyLandingKind::StartBonus:
        if (engine::Node* start = getCell(0); start && start->getParent()) {
            playLayoutEffect(start->getParent(), getEncString(kStartEffectEntry),
                             kStartEffectFrames, start->getPosition());
        }
        addCash(landing.amount);
        break;
    case MonopolyLandingKind::Item:
        ItemManager::flyItemIcon(landing.item, getParent(), designPoint(landing.from), to,
                                 landing.amount, kRewardFlyScale);
        playSound(kFlySound);
        break;
    case MonopolyLandingKind::Coins:
        ItemCoins::flyCoins(getParent(), designPoint(landing.from), to, landing.amount);
        break;
    case MonopolyLandingKind::PickBoxes:
        addChild(LayerMonopolyPickBoxes::create(), 1);
        break;
    case MonopolyLandingKind::RandomReward:
        showRandomReward();
        break;
    // Nothing is paid for the plane: stepToken sends the token on from that cell instead of
    // landing it.
    case MonopolyLandingKind::Plane:
    case MonopolyLandingKind::Nothing:
        break;
    }
}

// =================================================================================================
// [SECTION] Random reward
// =================================================================================================

namespace {
constexpr int kRandomRewardEntry = 3423;
constexpr const char* kRandomOpenSound = "qx_syn_programme";
constexpr const char* kRandomFlySound = "qx_del_design";
constexpr const char* kRandomArriveSound = "qx_fes_generosity";
constexpr int kPopupOpenEnd = 40;
constexpr int kPopupCloseStart = 182;
constexpr int kPopupCloseEnd = 204;
constexpr float kPopupCloseSeconds = 22.0f / 60.0f;
constexpr int kRandomRewards = 3;

// The gain is the player's from the draw on; the popup's flight only shows it.
void storeRandomGain(const MonopolyRandomReward& reward) {
    switch (reward.gain) {
    case MonopolyRandomGain::Cash:
        // Written straight to the store instead of through addCash, which would redraw the counter
        // before the reward has flown to it.
        addClamped(kCashKey, LayerMonopoly::getCash(), reward.amount);
        break;
    case MonopolyRandomGain::Die:
        LayerMonopoly::addDice(reward.amount);
        break;
    case MonopolyRandomGain::ExtraCoins:
        addClamped(kExtraCoinKey, LayerMonopoly::getExtraCoins(), reward.amount);
        break;
    }
}
} // namespace

// Draws and stores the gain, then shows it in a popup whose icon flies to the matching counter.
// The labels are redrawn when the icon arrives and the board is refreshed when the popup closes.
void LayerMonopoly::showRandomReward() {
    const MonopolyRandomReward reward = randomRewardOf(std::rand());
    storeRandomGain(reward);
    std::shared_ptr<engine::Node> popup = engine::loadLayout(getEncString(kRandomRewardEntry));
    engine::Node* panel = child(popup.get(), "panel");
    engine::Node* fly = child(panel, "fly");
    // The gain is already stored, so without a popup only the redraws are left. They must still
    // run, because land() left the refresh to this method.
    if (!popup || !fly) {
        redrawCounters();
        refreshDiceLabel(-1);
        refreshAfterLanding();
        return;
    }
    popup->setPositionY(isTallScreen() ? kTallScreenOffset : 0.0f);
    addChild(popup, 5, kRandomRewardName);
    addDimLayer(child(popup.get(), "bg"));
    std::shared_ptr<engine::Timeline> timeline =
        engine::loadTimeline(getEncString(kRandomRewardEntry));
    if (timeline) {
        popup->runAction(timeline);
        timeline->gotoFrameAndPlay(0, kPopupOpenEnd, false);
    }
    playSound(kRandomOpenSound);
    const int drawn = static_cast<int>(reward.gain);
    setTextById(textChild(child(panel, "title")), reward.titleRow);
    setTextFitted(textChild(child(panel, "amount")), reward.label);
    if (reward.gain == MonopolyRandomGain::ExtraCoins) {
        setTextFitted(textChild(child(panel, "amount2")), reward.label);
    }
    for (int i = 0; i < kRandomRewards; ++i) {
        const std::string n = std::to_string(i + 1);
        if (engine::Node* group = child(panel, ("reward_" + n).c_str())) {
            // The gain's enum value picks the picture: value 0 shows "reward_1" and "Image1". A
            // reordered enum would show the wrong reward.
            group->setVisible(i == drawn);
        }
        if (engine::Node* image = child(fly, ("Image" + n).c_str())) {
            image->setVisible(i == drawn);
        }
    }
    fly->setVisible(false);
    const engine::Vec2 target = isTallScreen() ? reward.tallTarget : reward.target;
    // The pointer stays good for the last step, because the sequence runs on fly, a descendant of
    // the popup, and goes away with it.
    engine::Node* popupNode = popup.get();
    // The icon waits 1.0 second and flies for 0.8, so the counters change at 1.8. The popup starts
    // to close at 2.3 and is removed 22 frames later, at about 2.67 seconds.
    fly->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.0f), engine::Show::create(),
         engine::CallFunc::create([] { playSound(kRandomFlySound); }),
         engine::Spawn::create(engine::MoveTo::create(0.8f, target),
                               engine::ScaleTo::create(0.8f, 0.5f)),
         engine::Hide::create(), engine::CallFunc::create([this, reward] {
             playSound(kRandomArriveSound);
             redrawCounters();
             refreshDiceLabel(-1);
             // New cash can make the next building affordable, so the price board is updated on
             // arrival. Other gains wait for the refresh at the close.
             if (reward.gain == MonopolyRandomGain::Cash) {
                 refreshAfterLanding();
             }
         }),
         engine::DelayTime::create(0.5f), engine::CallFunc::create([timeline] {
             if (timeline) {
                 timeline->gotoFrameAndPlay(kPopupCloseStart, kPopupCloseEnd, false);
             }
         }),
         engine::DelayTime::create(kPopupCloseSeconds), engine::CallFunc::create([this, popupNode] {
             refreshAfterLanding();
             popupNode->removeFromParent();
         })}));
}

// =================================================================================================
// [SECTION] Buildings
// =================================================================================================

namespace {
constexpr int kBuildingEffectEntry = 3424;
constexpr const char* kConstructSound = "qx_but_honolulu";
constexpr const char* kStandingSound = "qx_reg_definition";
constexpr float kConstructDelay = 0.25f;
constexpr float kConstructSeconds = 11.0f / 6.0f;
constexpr int kBuildingEffectFrames = 210;
} // namespace

// Pays for the next building and stores it at once, then runs the show: construction, the building
// rising, and the reward layer. building_ blocks further builds and throws until onRewardClosed.
void LayerMonopoly::buildNext() {
    if (building_ || moving_) {
        return;
    }
    const int built = getBuiltCount();
    const std::optional<int> cost = nextBuildCost(built);
    // The price is checked against the store and not against the button's look, so a tap without
    // enough cash ends here.
    if (!cost || getCash() < *cost) {
        return;
    }
    building_ = true;
    // Done before the payment, because the board finds its plot and price from the stored count,
    // which is about to rise.
    refreshBuildBoard(BuildCashBoardStatus::Out);
    if (engine::Node* board = getBuildBoard()) {
        board->removeChildByName(kGlowName);
    }
    const std::array<Item, 3> rewards = buildRewardsOf(std::rand());
    // The payment, the building and its rewards together: the construction only shows them.
    engine::KeyValueStore::instance().batch([&] {
        addCash(-*cost);
        // The old count is the index of the new building: with 4 standing, index 4 rises and 5 is
        // stored. That old value is handed on to raiseBuilding.
        setStoredInt(kFinishKey, built + 1);
        for (std::size_t i = 0; i < rewards.size(); ++i) {
            buildRewards_[i] = PendingReward::hold(this, rewards[i].kind, rewards[i].count);
        }
    });
    runAfterDelay(
        this, [this, built] { raiseBuilding(built); }, kConstructDelay);
}

void LayerMonopoly::raiseBuilding(int built) {
    playSound(kConstructSound);
    // Uses the index passed in; getBuiltCount() is already one higher and would name the next
    // plot.
    engine::Node* plot = plots_[static_cast<std::size_t>(built)];
    if (plot) {
        plot->setVisible(false);
    }
    if (buildGroup_ && plot) {
        if (std::shared_ptr<engine::Node> effect =
                engine::loadLayout(getEncString(kBuildingEffectEntry))) {
            effect->setPosition(plot->getPosition());
            buildGroup_->addChild(effect, 0, kBuildingEffectName);
            if (auto timeline = engine::loadTimeline(getEncString(kBuildingEffectEntry))) {
                effect->runAction(timeline);
                timeline->gotoFrameAndPlay(0, kBuildingEffectFrames, false);
            }
        }
    }
    runAfterDelay(
        this,
        [this, built] {
            if (buildGroup_) {
                buildGroup_->removeChildByName(kBuildingEffectName);
            }
            // Starts invisible at scale 0, then stretches and settles in 0.3 + 0.2 + 0.1 + 0.1 =
            // 0.7 seconds while it fades in over the first 0.5.
            if (engine::Node* building = buildings_[static_cast<std::size_t>(built)]) {
                building->setVisible(true);
                building->setScale(0.0f);
                building->setOpacity(0);
                building->runAction(engine::Spawn::create(
                    engine::FadeIn::create(0.5f),
                    engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.0f, 1.5f),
                                             engine::ScaleTo::create(0.2f, 1.1f, 0.8f),
                                             engine::ScaleTo::create(0.1f, 1.0f, 1.05f),
                                             engine::ScaleTo::create(0.1f, 1.0f, 1.0f))));
            }
            playSound(kStandingSound);
            // The reward layer waits another 11/6 seconds so that the standing building can be
            // seen. From the tap it opens after 0.25 + 2 * 11/6, about 3.9 seconds.
            runAfterDelay(
                this, [this] { openBuildReward(); }, kConstructSeconds);
        },
        kConstructSeconds);
}

void LayerMonopoly::openBuildReward() {
    isMonopoly = 1;
    // The exchange hands the held rewards to the layer and leaves this array empty, so they have
    // one holder and the next building starts with none.
    addChild(LayerMonopolyBuildReward::create(std::exchange(buildRewards_, {})), 1);
}

// Unlocks the board after a building. It redraws everything from the store, because count, price,
// plot and perhaps dice or cash have changed since the tap.
void LayerMonopoly::onRewardClosed() {
    building_ = false;
    // The last building leads to the round prize. Its popup goes up first and the board is redrawn
    // beneath it.
    if (getBuiltCount() >= kMonopolyBuildings) {
        showRoundComplete();
    }
    applyLanguage();
    refreshBuildBoard(BuildCashBoardStatus::In);
    play(panelTimeline_.get(), {0, -1, false});
    play(diceTimeline_.get(), {0, -1, false});
    refreshButtons();
}

// =================================================================================================
// [SECTION] Round prize
// =================================================================================================

namespace {
constexpr int kRoundCompleteEntry = 3431;
constexpr const char* kMessageLayout = "reasonable/braz_pick.csb";
constexpr const char* kRoundSound = "qx_pre_motorbike";
constexpr const char* kRoundParticle = "leave/ub_tak_cinema.plist";
constexpr engine::Vec2 kRoundParticleAt{160.0f, -70.0f};
constexpr int kRoundTitleRow = 312;
constexpr int kRoundMessageRow = 313;
constexpr int kRoundClaimRow = 248;
constexpr int kRoundCloseStart = 262;
constexpr int kRoundCloseEnd = 284;
constexpr engine::Vec2 kPrizeFrom{360.0f, 640.0f};
constexpr int kMessageZ = 10;

int roundPrize() {
    // The popup's label and the payout both call this, so they show the same sum as long as the
    // extra coins are unchanged between them.
    return addCounter(LayerMonopoly::kRoundPrize, LayerMonopoly::getExtraCoins());
}
} // namespace

engine::Node* LayerMonopoly::getRoundComplete() const {
    return getChildByName(kRoundCompleteName);
}

void LayerMonopoly::showRoundComplete() {
    // The board can ask for this popup on opening and again after a reward, so one that is already
    // up is kept.
    if (getRoundComplete()) {
        return;
    }
    playSound(kRoundSound);
    std::shared_ptr<engine::Node> popup = engine::loadLayout(getEncString(kRoundCompleteEntry));
    if (!popup) {
        return;
    }
    popup->setPositionY(isTallScreen() ? kTallScreenOffset : 0.0f);
    addChild(popup, 5, kRoundCompleteName);
    addDimLayer(child(popup.get(), "bg"));
    roundTimeline_ = engine::loadTimeline(getEncString(kRoundCompleteEntry));
    if (roundTimeline_) {
        popup->runAction(roundTimeline_);
        roundTimeline_->gotoFrameAndPlay(0, kPopupOpenEnd, false);
    }
    engine::Node* panel = child(popup.get(), "panel");
    engine::Node* claim = child(panel, "btn_claim");
    if (claim) {
        // The tag must be set for onButtonTouch to recognise the button as the claim.
        claim->setTag(kTagClaim);
        bindButton(claim);
    }
    engine::Node* title = child(panel, "title");
    setTextById(textChild(title), kRoundTitleRow);
    setTextByIdLines(textChild(child(panel, "message")), kRoundMessageRow, 2);
    setTextById(textChild(claim), kRoundClaimRow);
    showTitleForLanguage(child(panel, "title_pic"), title);
    addParticleEffect(panel, kRoundParticle, kRoundParticleAt, {0.5f, 0.5f}, 1.0f);
    setTextFitted(textChild(child(panel, "prize")), std::to_string(roundPrize()));
}

void LayerMonopoly::claimRoundPrize() {
    engine::Node* popup = getRoundComplete();
    // claiming_ stays set until the new round has begun, so repeated taps pay once. A tap without
    // the popup does nothing.
    if (claiming_ || !popup) {
        return;
    }
    claiming_ = true;
    if (auto* claim = dynamic_cast<engine::Widget*>(child(child(popup, "panel"), "btn_claim"))) {
        claim->setEnabled(false);
    }
    if (roundTimeline_) {
        roundTimeline_->gotoFrameAndPlay(kRoundCloseStart, kRoundCloseEnd, false);
    }
    // The prize is owed from the reset on: a relaunch pays what the coins had not yet brought.
    engine::KeyValueStore::instance().batch([&] {
        // Must come before reset(), which zeroes the extra coins that roundPrize() adds to the
        // fixed prize.
        ItemCoins::flyCoins(getParent(), designPoint(kPrizeFrom),
                            designPoint(kMonopolyCollectPoint), roundPrize());
        reset();
    });
    // The delay leaves time for the closing clip; the popup is still in place until startNewRound
    // removes it.
    runAfterDelay(
        this, [this] { startNewRound(); }, kRemoveDelay);
}

void LayerMonopoly::startNewRound() {
    LayerMessagePopup::open(this, kMessageLayout, LayerMessagePopup::kDiceBoardTexts, kMessageZ);
    // reset() has already emptied the stored round, so this draws open plots, zero cash and the
    // token on the first cell.
    applyLanguage();
    refreshBuildBoard(BuildCashBoardStatus::In);
    // As in build(), the button is hidden first so that refreshButtons can bring it in again with
    // its entry clip.
    if (diceButton_) {
        diceButton_->setVisible(false);
    }
    play(panelTimeline_.get(), {0, -1, false});
    play(diceTimeline_.get(), {0, -1, false});
    refreshButtons();
    schedule([this](float) { onTick(); }, 1.0f, "monopoly_tick");
    // The popup goes before the lock is released, so there is no moment in which the old claim
    // button could pay again.
    removeChildByName(kRoundCompleteName);
    claiming_ = false;
}
