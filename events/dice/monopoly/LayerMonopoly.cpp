// [SECTION] Event state
// [SECTION] Opening
// [SECTION] Buttons
// [SECTION] Bottom controls
// [SECTION] Redraw

#include "events/dice/monopoly/LayerMonopoly.h"

#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/monopoly/LayerMonopolyHelp.h"
#include "events/dice/monopoly/MonopolyRules.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <climits>
#include <string>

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

[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerMonopoly::endTime = -1;
    LayerMonopoly::isMonopoly = 0;
});

// An edited or corrupt store may hold a negative count; it reads as none.
int storedCount(const char* key, int def = 0) {
    return std::max(getStoredInt(key, def), 0);
}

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
    for (const char* key : {kUserPosKey, kFinishKey, kExtraCoinKey, kCashKey}) {
        setStoredInt(key, 0);
    }
    if (getDiceCount() <= 2) {
        setStoredInt(kDiceKey, kDefaultDice);
    }
}

int LayerMonopoly::getDiceCount() {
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
    return pos >= 0 && pos < kMonopolyCells ? pos : 0;
}

int LayerMonopoly::getCash() {
    return storedCount(kCashKey);
}

int LayerMonopoly::getBuiltCount() {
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
    const MonopolyDiceTickets after = convertTickets(getDiceCount(), tickets);
    setStoredInt(kDiceKey, after.dice);
    setStoredInt(kTicketKey, after.tickets);
}

bool LayerMonopoly::shouldAutoShow() {
    const int shown = getStoredInt(kShowTimeKey, 0);
    const int now = nowSeconds();
    const int left = getLeftTime();
    const bool early = left >= kEarlyLeft && left <= kRunLength;
    const bool tickets = left > 0 && getTickets() == kTicketsPerRound;
    if (!early && !tickets) {
        return false;
    }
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
constexpr float kCloseSeconds = 47.0f / 60.0f;
constexpr float kDiceButtonSettle = 5.0f / 12.0f;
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
constexpr std::array<Frames, 4> kBuildBoardFrames{
    {{0, 15, false}, {15, 30, false}, {15, -1, false}, {0, 0, false}}};
constexpr std::array<Frames, 4> kPanelFrames{
    {{0, 20, false}, {50, 70, false}, {20, -1, false}, {20, 20, true}}};
constexpr std::array<Frames, 4> kDiceButtonFrames{
    {{0, 25, false}, {75, 100, false}, {25, -1, false}, {155, 430, true}}};
constexpr Frames kDiceIdle{155, 430, true};
constexpr Frames kTokenIdle{0, 80, true};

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

engine::Node* child(engine::Node* parent, const char* name) {
    return parent ? parent->getChildByName(name) : nullptr;
}

bool isShown(const engine::Node* node) {
    return node && node->isVisible();
}
} // namespace

LayerMonopoly::LayerMonopoly() {
    convertStoredTickets();
}

void LayerMonopoly::onEnter() {
    PopupBase::onEnter();
    if (!built_) {
        built_ = true;
        build();
    }
}

void LayerMonopoly::build() {
    engine::Node* root = openLayout(getEncString(kBoardEntry));
    playSound(kOpenSoundName);
    if (getTimeline()) {
        getTimeline()->gotoFrameAndPause(0);
    }
    addDimLayer(child(root, "background"));
    runAfterDelay(
        this,
        [this] {
            playFrames(0, 75);
            refreshButtons();
        },
        kOpenDelay);
    topBar_ = child(root, "top_bar");
    bottomBar_ = child(root, "bottom_bar");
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
    bindBoardArea();
    bindBars();
    createDice();
    applyLanguage();
    refreshBuildBoard(BuildCashBoardStatus::In);
    if (diceButton_) {
        diceButton_->setVisible(false);
    }
    play(panelTimeline_.get(), {0, -1, false});
    play(diceTimeline_.get(), {0, -1, false});
    onTick();
    schedule([this](float) { onTick(); }, 1.0f, "monopoly_tick");
}

void LayerMonopoly::bindBoardArea() {
    engine::Node* area = child(getRoot(), "board_area");
    engine::Node* cells = child(area, "cells");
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
    for (engine::Node* button : {helpButton_, closeButton_, diceButton_, playButton_}) {
        bindButton(button);
    }
    refreshTicketPanel();
}

void LayerMonopoly::refreshTicketPanel() {
    const int tickets = getTickets();
    if (ticketLabel_) {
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
        if (!getChildByName(LayerMonopolyHelp::kNodeName)) {
            addChild(std::make_shared<LayerMonopolyHelp>(), 1, LayerMonopolyHelp::kNodeName);
        }
        break;
    case kTagClose:
        close();
        break;
    case kTagPlay:
        SceneHome::requestLayer(kLayerLevelStart);
        break;
    default:
        break;
    }
}

void LayerMonopoly::close() {
    if (isClosing()) {
        return;
    }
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
    return child(buildGroup_, kBuildBoardName);
}

void LayerMonopoly::refreshBuildBoard(BuildCashBoardStatus status) {
    const int built = getBuiltCount();
    for (int k = 0; k < kMonopolyBuildings; ++k) {
        if (k != built && plots_[static_cast<std::size_t>(k)]) {
            plots_[static_cast<std::size_t>(k)]->removeAllChildren();
        }
    }
    const std::optional<int> cost = nextBuildCost(built);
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
        if (!buildButton->getUserData()) {
            buildButton->setUserData(1);
            bindButton(buildButton);
        }
    }
    engine::Node* glow = child(board, kGlowName);
    if (getCash() < *cost) {
        board->removeChildByName(kGlowName);
        glow = nullptr;
        if (costLabel) {
            costLabel->setTextColor(kCostShort);
        }
    } else {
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
    refreshDiceLabel(-1);
    if (extraCoins_) {
        setTextFitted(extraCoins_, "+" + std::to_string(getExtraCoins()));
    }
    if (cash_) {
        setTextFitted(cash_, std::to_string(getCash()));
    }
    const int built = getBuiltCount();
    for (int k = 0; k < kMonopolyBuildings; ++k) {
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
    const engine::Vec2 world = target->getParent()->convertToWorldSpace(target->getPosition());
    token_->setPosition(token_->getParent()->convertToNodeSpace(world));
}

engine::Node* LayerMonopoly::getCell(int i) const {
    return i >= 0 && i < kMonopolyCells ? cells_[static_cast<std::size_t>(i)] : nullptr;
}

void LayerMonopoly::refreshDiceLabel(int) {
    if (!diceCount_) {
        return;
    }
    const int dice = getDiceCount();
    setTextFitted(diceCount_, std::to_string(dice));
    diceCount_->setScale(dice >= 10 ? 0.7f : 0.8f);
}

void LayerMonopoly::onTick() {
    if (countdown_) {
        setTextFitted(countdown_, formatCountdown(std::max(getLeftTime(), 0)));
    }
}

void LayerMonopoly::addCash(int n) {
    addClamped(kCashKey, getCash(), n);
    if (cash_) {
        setTextFitted(cash_, std::to_string(getCash()));
    }
}

void LayerMonopoly::addExtraCoins(int n) {
    addClamped(kExtraCoinKey, getExtraCoins(), n);
    if (extraCoins_) {
        setTextFitted(extraCoins_, "+" + std::to_string(getExtraCoins()));
    }
}
