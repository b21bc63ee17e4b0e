/*
 * Drives a stage path screen from its first onEnter to the hand-over after a play. build loads the
 * panel named by style_, binds the buttons and the path, lets the subclass add its parts and draw,
 * and starts a repeating tick that reads the event's state through rules_. A tap on play either
 * pays and starts a chain of delayed steps ending in leave, or opens the shop. The node pointers
 * are raw and stay null where the layout lacks the node.
 */
#include "events/minigames/LayerStagePath.h"

#include "engine/Media.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kOpenEnd = 20;
constexpr int kLoopStart = 20;
constexpr int kLoopEnd = 140;
constexpr float kLoopDelay = 1.0f / 3.0f;
constexpr int kPlayStart = 140;
constexpr int kPlayEnd = 300;
constexpr int kLeaveStart = 80;
constexpr int kLeaveEnd = 100;
constexpr int kCloseStart = 340;
constexpr int kCloseEnd = 360;
// The play's course: the curtain opens, then the screen goes.
constexpr float kCurtainOpenDelay = 2.0f;
constexpr float kLeaveDelay = 1.0f;
constexpr const char* kPlaySound = "qx_ser_cool";
constexpr const char* kCurtainSound = "qx_noi_casting";
// Both events' shops and help popups stand under these names.
constexpr const char* kShopName = "LayerMagicPairShop";
constexpr const char* kHelpName = "LayerMagicPairHelp";

engine::Widget* widgetOf(engine::Node* node) {
    return dynamic_cast<engine::Widget*>(node);
}

void showFrame(const std::shared_ptr<engine::Timeline>& timeline, int frame) {
    if (timeline) {
        timeline->gotoFrameAndPause(frame);
    }
}

// Plays frames 0 to 40 once, ending on the frame where showPath puts a stage that was passed
// earlier.
void playDone(const std::shared_ptr<engine::Timeline>& timeline) {
    if (timeline) {
        timeline->gotoFrameAndPlay(0, LayerStagePath::kDoneFrame, false);
    }
}

} // namespace

void LayerStagePath::onEnter() {
    PopupBase::onEnter();
    // onEnter may run again if the screen is put back on a parent; the flag keeps the panel,
    // curtain and tick from being made twice. Building waits for onEnter because build calls the
    // pure virtual refreshView, which cannot reach the subclass from the base constructor.
    if (!built_) {
        built_ = true;
        build();
    }
}

void LayerStagePath::build() {
    playSound(kOpenSound);
    panel_ = openDimmedPanel(getEncString(style_.layoutEntry), kOpenEnd);
    if (!panel_) {
        return;
    }
    close_ = widgetOf(tagged(panel_->getChildByName("btn_close"), kCloseTag));
    play_ = widgetOf(tagged(panel_->getChildByName("btn_play"), kPlayTag));
    // The casts give the list one element type, as close_ and play_ are widgets and the other two
    // are plain nodes.
    for (engine::Node* button :
         {static_cast<engine::Node*>(close_), static_cast<engine::Node*>(play_),
          tagged(panel_->getChildByName("btn_help"), kHelpTag),
          tagged(panel_->getChildByName("btn_shop"), kShopTag)}) {
        bindButton(button);
    }
    auto* title = panel_->getChildByName<engine::Text>("title");
    setTextById(title, style_.titleRow);
    showTitleForLanguage(panel_->getChildByName("title_pic"), title);
    setTextById(textChild(play_), style_.playRow);
    tickets_ = panel_->getChildByName<engine::Text>("tickets");
    cost_ = panel_->getChildByName<engine::Text>("cost");
    hint_ = panel_->getChildByName("hint");
    countdown_ = panel_->getChildByName<engine::Text>("countdown");
    if (engine::Node* holder = panel_->getChildByName("curtain_holder")) {
        auto curtain = engine::SkeletonNode::create(style_.skeleton, style_.atlas, 1.0f);
        curtain->setPosition(style_.curtainPosition);
        curtain->setAnimation(0, "idle", true);
        holder->addChild(curtain, 0,
                         style_.curtainNameEntry < 0 ? std::string()
                                                     : getEncString(style_.curtainNameEntry));
        // Only a raw pointer is kept, so it is valid just as long as the holder keeps the curtain
        // as its child.
        curtain_ = curtain.get();
    }
    // pathName must not be null, since its first character is read here. An empty name means the
    // panel itself holds the stages; a name the panel lacks leaves the holder null, and bindPath
    // then binds nothing.
    stagesHolder_ = *style_.pathName ? panel_->getChildByName(style_.pathName) : panel_;
    bindPath(stagesHolder_);
    buildParts();
    // Comes after bindPath because showPath works on the timelines bound there and skips those
    // that are null.
    refreshView();
    // Called once directly, so the countdown, tickets and cost are filled in before the first
    // scheduled tick.
    onTick();
    schedule([this](float) { onTick(); }, 1.0f, "stage_path_tick");
    // The delay gives the opening frames up to 20 time to play before the loop from 20 to 140
    // takes over the same timeline. A screen that is already closing is left alone, as the loop
    // would override its closing frames.
    runAfterDelay(
        this,
        [this] {
            if (getTimeline() && !isClosing()) {
                getTimeline()->gotoFrameAndPlay(kLoopStart, kLoopEnd, true);
            }
        },
        kLoopDelay);
}

void LayerStagePath::bindPath(engine::Node* holder) {
    if (!holder) {
        return;
    }
    for (int i = 0; i < kStages; ++i) {
        auto& stage = stages_[static_cast<std::size_t>(i)];
        stage = holder->getChildByName(style_.stageName + std::to_string(i));
        stageTimelines_[static_cast<std::size_t>(i)] =
            runLayoutTimeline(stage, style_.stageTimelineEntry);
    }
    for (int j = 0; j < kChests; ++j) {
        auto& chest = chests_[static_cast<std::size_t>(j)];
        chest = holder->getChildByName("chest" + std::to_string(j));
        // The last chest, j = 3, stands after the eighth stage and has a timeline entry of its
        // own.
        chestTimelines_[static_cast<std::size_t>(j)] = runLayoutTimeline(
            chest, j == kChests - 1 ? style_.bigChestTimelineEntry : style_.chestTimelineEntry);
    }
}

// Gives nullptr both for an index outside 0 to 7 and for a stage the layout lacks, so callers have
// to check the result.
engine::Node* LayerStagePath::getStageNode(int i) const {
    return i >= 0 && i < kStages ? stages_[static_cast<std::size_t>(i)] : nullptr;
}

engine::Node* LayerStagePath::getChestNode(int j) const {
    return j >= 0 && j < kChests ? chests_[static_cast<std::size_t>(j)] : nullptr;
}

engine::Timeline* LayerStagePath::getStageTimeline(int i) const {
    return i >= 0 && i < kStages ? stageTimelines_[static_cast<std::size_t>(i)].get() : nullptr;
}

engine::Timeline* LayerStagePath::getChestTimeline(int j) const {
    return j >= 0 && j < kChests ? chestTimelines_[static_cast<std::size_t>(j)].get() : nullptr;
}

// Reads every value afresh, so tickets bought while the screen is open show up at the next tick
// without the shop having to report them.
void LayerStagePath::onTick() {
    if (countdown_) {
        setTextFitted(countdown_, formatHms(std::max(rules_.leftTime(), 0)));
    }
    if (tickets_) {
        setTextFitted(tickets_, std::to_string(rules_.tickets()));
    }
    if (cost_) {
        setTextFitted(cost_,
                      getStringById(style_.costRow) + " " + std::to_string(rules_.levelCost()));
    }
    if (hint_) {
        hint_->setVisible(showsHint());
    }
}

bool LayerStagePath::showsHint() const {
    return !rules_.enoughTickets();
}

void LayerStagePath::showPath(int current) {
    for (int i = 0; i < kStages; ++i) {
        showFrame(stageTimelines_[static_cast<std::size_t>(i)], i < current ? kDoneFrame : 0);
    }
    for (int j = 0; j < kChests; ++j) {
        // Chest j follows the stages 2j and 2j + 1, so it is open once current reaches 2 * (j +
        // 1). With current = 5, stages 0 to 4 stand on frame 40, and so do chests 0 and 1 (which
        // need 2 and 4); chest 2 needs 6 and stays on frame 0.
        showFrame(chestTimelines_[static_cast<std::size_t>(j)],
                  2 * (j + 1) <= current ? kDoneFrame : 0);
    }
}

void LayerStagePath::playStageDone(int i) {
    if (i >= 0 && i < kStages) {
        playDone(stageTimelines_[static_cast<std::size_t>(i)]);
    }
}

void LayerStagePath::playChestOpen(int j) {
    if (j >= 0 && j < kChests) {
        playDone(chestTimelines_[static_cast<std::size_t>(j)]);
    }
}

void LayerStagePath::setPlayEnabled(bool enabled) {
    if (play_) {
        play_->setEnabled(enabled);
    }
    onTick();
}

// =================================================================================================
// [SECTION] Buttons
// =================================================================================================

void LayerStagePath::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    engine::Node* parent = getParent();
    const char* popup = nullptr;
    switch (button->getTag()) {
    case kCloseTag:
        closeResumingQueue(kCloseStart, kCloseEnd);
        return;
    case kPlayTag:
        // Asked again at the tap, not taken from the hint, which may be as old as the last tick.
        // Too few tickets lead to the shop under the same name as the shop button uses.
        if (rules_.enoughTickets()) {
            startPlay();
            return;
        }
        popup = kShopName;
        break;
    case kHelpTag:
        popup = kHelpName;
        break;
    case kShopTag:
        popup = kShopName;
        break;
    default:
        return;
    }
    // The popup becomes a sibling of this screen, and one already standing under that name blocks
    // a second, so repeated taps do not stack popups.
    if (parent && !parent->getChildByName(popup)) {
        // This compares pointers, not text; it works because popup was set from these same two
        // constants.
        parent->addChild(popup == kHelpName ? createHelp() : createShop(), 0, popup);
    }
}

void LayerStagePath::startPlay() {
    // The buttons go first, so the stage is paid once.
    if (close_) {
        // Close is disabled as well, so its button cannot end the screen in the middle of a play
        // that is already paid.
        close_->setEnabled(false);
    }
    if (play_) {
        play_->setEnabled(false);
    }
    // Paid before the animation starts, so the spend is already stored if the screen goes away
    // before leave runs.
    payStage();
    // Shows the balance after the payment at once instead of at the next tick.
    onTick();
    playFrames(kPlayStart, kPlayEnd);
    playSound(kPlaySound);
    // Three nested delays follow: the curtain opens after 2.0, the leaving frames start 1.0 later,
    // and leave runs kRemoveDelay after that. The first hangs on the play button when there is
    // one, the others on the screen. The lambdas hold a plain this and do not keep the screen
    // alive.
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
                        this, [this] { leave(); }, kRemoveDelay);
                },
                kLeaveDelay);
        },
        kCurtainOpenDelay);
}

void LayerStagePath::leave() {
    // Held while the screen leaves its parent.
    std::shared_ptr<engine::Node> self = shared_from_this();
    // Taken before the removal, because the node has no parent to ask for afterwards.
    engine::Node* parent = getParent();
    removeFromParent();
    if (parent) {
        // The screen is already detached here, so an override has to use the parent it is given
        // and not getParent(). Without a parent nothing follows the play.
        afterPlay(parent);
    }
}
