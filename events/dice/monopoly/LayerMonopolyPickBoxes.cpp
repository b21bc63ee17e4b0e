/*
 * Runs a pick-three-of-four prize popup. The prizes are drawn before the boxes are built, and a
 * tap goes through onButtonTouch() to openBox(), which grants the prize at once. The third pick
 * starts the collect stage, where collect() sends the icons off one after another, closes the
 * popup and then tells the board. count_ decides which stage accepts taps, and the box number ties
 * together the tag, the layout entry and the slot in each array.
 */
#include "events/dice/monopoly/LayerMonopolyPickBoxes.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/monopoly/LayerMonopoly.h"
#include "events/dice/monopoly/MonopolyRules.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int kLayoutEntry = 3426;
// First of four consecutive entries, one for each box: 3427..3430.
constexpr int kFirstBoxEntry = 3427;
constexpr const char* kBoxInSound = "qx_sol_africa";
constexpr const char* kOpenBoxSound = "qx_cla_action";
constexpr const char* kFlySound = "qx_fir_offer";
constexpr std::array<const char*, 3> kOpenParticles{
    "leave/ub_cac_farm.plist", "leave/ub_tab_canada.plist", "leave/ub_giv_task.plist"};
constexpr engine::Vec2 kParticleAt{119.0f, 63.0f};
// The opening stops at the frame where the collect frames begin; those play after the third pick.
constexpr int kOpenEnd = 35;
constexpr int kCollectStart = 35;
constexpr int kCollectEnd = 75;
constexpr int kCloseStart = 182;
constexpr int kCloseEnd = 204;
constexpr int kBoxInEnd = 85;
constexpr int kBoxOpenStart = 200;
constexpr int kBoxOpenEnd = 240;
// The 22 frames from kCloseStart to kCloseEnd at 60 a second. Keep the three in step.
constexpr float kCloseSeconds = 22.0f / 60.0f;
constexpr float kCloseDelay = 1.9f;
constexpr float kBoxInGap = 0.2f;
constexpr float kBoxSoundDelay = 0.5f;
constexpr float kFlyGap = 0.3f;
constexpr float kBoxScale = 0.9f;
constexpr float kPrizeScale = 1.15f;
constexpr float kFlyScale = 0.6f;
constexpr int kTitleRow = 311;
constexpr int kCollectRow = 310;

} // namespace

std::shared_ptr<LayerMonopolyPickBoxes> LayerMonopolyPickBoxes::create() {
    auto popup = std::make_shared<LayerMonopolyPickBoxes>();
    popup->init();
    return popup;
}

void LayerMonopolyPickBoxes::init() {
    playSound(kOpenSound);
    // addBox() builds its icons from prizes_, so the draw comes first.
    drawPrizes();
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    setTextById(textChild(panel->getChildByName("title")), kTitleRow);
    counter_ = textChild(panel->getChildByName("counter"));
    redrawCounter();
    collect_ = tagged(panel->getChildByName("btn_collect"), kCollectTag);
    setTextById(textChild(collect_), kCollectRow);
    bindButton(collect_);
    for (int i = 0; i < kBoxes; ++i) {
        addBox(i, panel->getChildByName("Node_" + std::to_string(i + 1)));
    }
}

// Draws each box independently, so two boxes may hold the same prize. The second rand() is taken
// only for kinds whose amount varies.
void LayerMonopolyPickBoxes::drawPrizes() {
    for (Item& prize : prizes_) {
        prize.kind = pickBoxKind(std::rand());
        prize.count = pickBoxTakesAmountDraw(prize.kind) ? pickBoxAmount(prize.kind, std::rand())
                                                         : pickBoxAmount(prize.kind, 0);
    }
}

// Box 2, for example, sits in Node_3, loads entry 3429 and carries tag 2. A missing holder or
// layout leaves its button null, while its prize stays drawn.
void LayerMonopolyPickBoxes::addBox(int box, engine::Node* holder) {
    const auto i = static_cast<std::size_t>(box);
    boxes_[i] = holder;
    if (!holder) {
        return;
    }
    holder->setScale(kBoxScale);
    std::shared_ptr<engine::Node> layout = engine::loadLayout(getEncString(kFirstBoxEntry + box));
    if (!layout) {
        return;
    }
    holder->addChild(layout);
    boxTimelines_[i] = engine::loadTimeline(getEncString(kFirstBoxEntry + box));
    if (boxTimelines_[i]) {
        layout->runAction(boxTimelines_[i]);
        // Held on the first frame until the delayed start below.
        boxTimelines_[i]->gotoFrameAndPause(0);
    }
    buttons_[i] = tagged(layout->getChildByName("btn_box"), box);
    bindButton(buttons_[i]);
    if (engine::Node* prize = layout->getChildByName("prize")) {
        if (auto icon = ItemManager::createItemIcon(prizes_[i].kind, prizes_[i].count, 0, true)) {
            icon->setScale(kPrizeScale);
            prize->addChild(icon);
        }
    }
    std::shared_ptr<engine::Timeline> timeline = boxTimelines_[i];
    // Boxes come in one by one: box 0 after 0.2 s and box 3 after 0.8 s, each with its sound half
    // a second later.
    runAfterDelay(
        this,
        [this, timeline] {
            if (timeline) {
                timeline->gotoFrameAndPlay(0, kBoxInEnd, false);
            }
            runAfterDelay(
                this, [] { playSound(kBoxInSound); }, kBoxSoundDelay);
        },
        kBoxInGap * static_cast<float>(box + 1));
}

// Null for a number outside 0..3 and for a box whose layout did not load.
engine::Node* LayerMonopolyPickBoxes::getBoxButton(int box) const {
    return box >= 0 && box < kBoxes ? buttons_[static_cast<std::size_t>(box)] : nullptr;
}

void LayerMonopolyPickBoxes::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (!button) {
        return;
    }
    // Colour feedback only, as on the board.
    button->setScale(1.0f);
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    // kCollectTag is 5, outside the box tags 0..3, so the two branches cannot overlap.
    if (button->getTag() == kCollectTag) {
        collect();
    } else if (button->getTag() >= 0 && button->getTag() < kBoxes) {
        openBox(button->getTag());
    }
}

void LayerMonopolyPickBoxes::openBox(int box) {
    const auto i = static_cast<std::size_t>(box);
    // Refuses a fourth pick and a second tap on the same box, either of which would grant an extra
    // prize.
    if (count_ >= kPicks || opened_[i]) {
        return;
    }
    playSound(kOpenBoxSound);
    for (const char* particle : kOpenParticles) {
        addParticleEffect(boxes_[i], particle, kParticleAt, {0.5f, 0.5f}, 1.0f);
    }
    if (boxTimelines_[i]) {
        boxTimelines_[i]->gotoFrameAndPlay(kBoxOpenStart, kBoxOpenEnd, false);
    }
    if (auto* widget = dynamic_cast<engine::Widget*>(buttons_[i])) {
        widget->setEnabled(false);
    }
    opened_[i] = true;
    // The prize is the player's from the tap; collect only flies it.
    held_[i] = PendingReward::hold(this, prizes_[i].kind, prizes_[i].count);
    ++count_;
    redrawCounter();
    // The counter has already been drawn as 3/3. Moving count_ on to 4 marks the collect stage,
    // which collect() tests with count_ <= kPicks.
    if (count_ == kPicks) {
        count_ = kPicks + 1;
        playFrames(kCollectStart, kCollectEnd);
    }
}

void LayerMonopolyPickBoxes::redrawCounter() {
    // count_ goes to 4 after the last pick, so it is capped to keep the text at 3/3.
    setTextFitted(counter_, "(" + std::to_string(std::min(count_, kPicks)) + "/3)");
}

void LayerMonopolyPickBoxes::collect() {
    auto* button = dynamic_cast<engine::Widget*>(collect_);
    // Collect belongs to the stage after the third box.
    if (!button || !button->isEnabled() || count_ <= kPicks) {
        return;
    }
    playSound(kClickSound);
    // Together with the isEnabled() test above, this keeps a second tap from scheduling the
    // flights and the close again.
    button->setEnabled(false);
    engine::Node* board = getParent();
    engine::Node* home = board ? board->getParent() : nullptr;
    const engine::Vec2 target =
        isTallScreen() ? engine::Vec2{55.0f, 1380.0f} : engine::Vec2{55.0f, 1220.0f};
    // Counts flights rather than boxes, so a skipped box leaves no gap: with boxes 0, 2 and 3
    // open, box 2 still flies at 0.3 s.
    int flown = 0;
    for (int box = 0; box < kBoxes; ++box) {
        const auto i = static_cast<std::size_t>(box);
        if (!opened_[i]) {
            continue;
        }
        runAfterDelay(
            this,
            [this, i, home, target] {
                engine::Node* from = boxes_[i];
                // A node's position is relative to its parent, so the parent does the conversion
                // to world space. A box with no holder starts from a fixed point instead.
                const engine::Vec2 start =
                    from && from->getParent()
                        ? from->getParent()->convertToWorldSpace(from->getPosition())
                        : engine::Vec2{360.0f, 640.0f};
                held_[i].flyIconTo(home, start, target, kFlyScale);
                playSound(kFlySound);
            },
            kFlyGap * static_cast<float>(flown++));
    }
    runAfterDelay(
        this,
        [this] {
            // The parent is looked up before closing starts.
            auto* monopoly = dynamic_cast<LayerMonopoly*>(getParent());
            if (!closePopup(kCloseStart, kCloseEnd, true, kCloseSeconds) || !monopoly) {
                return;
            }
            // Scheduled on the board, not on the closing popup, and timed for the end of the close
            // frames. A parent of another type, or a refused close, gets no call.
            runAfterDelay(
                monopoly, [monopoly] { monopoly->onRewardClosed(); }, kCloseSeconds);
        },
        kCloseDelay);
}
