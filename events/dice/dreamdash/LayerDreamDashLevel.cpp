/*
 * Shows the event's stage map and keeps its buttons in step with the stored progress. The first
 * entry builds the map once: nodes are looked up and buttons tagged, then show plays the opening,
 * starts the one-second countdown, sets the stages' frames and runs the guide if it has not been
 * seen. Touches arrive in onButtonTouch, which sends them on by tag. A finished round adds a
 * congratulation panel and, after it, an information panel; while either is open, the map's own
 * buttons do nothing.
 */
#include "events/dice/dreamdash/LayerDreamDashLevel.h"

// [SECTION] The map: building and showing
// [SECTION] Stages and guide
// [SECTION] Round bonus and information panels
// [SECTION] Buttons

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "events/dice/dreamdash/LayerDreamDashHelp.h"
#include "events/dice/dreamdash/LayerDreamDashInternal.h"
#include "events/dice/dreamdash/LayerDreamDashShop.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using dreamdash::numbered;
using dreamdash::runOwnTimeline;

namespace {

constexpr int kLayoutEntry = 2809;
constexpr int kStageTimelineEntry = 2810;
constexpr int kBackgroundEntry = 2811;
constexpr int kCongratulationEntry = 2812;
constexpr int kInfoEntry = 2813;

// Frames of the map's own timeline: the opening ends at 70, the guide plays 100 to 160 and the
// closing 335 to 360.
constexpr int kOpenEnd = 70;
constexpr int kCloseStart = 335;
constexpr int kCloseEnd = 360;
constexpr float kCloseDelay = 0.4167f;

constexpr const char* kFingerSkeleton = "fox_follow/fox_uneasy/dq_doily_beenies.skel";
constexpr const char* kFingerAtlas = "fox_follow/fox_uneasy/dq_doily_beenies.atlas";
constexpr const char* kBalloonSkeleton = "fox_follow/fox_resolve/balloon.skel";
constexpr const char* kBalloonAtlas = "fox_follow/fox_resolve/balloon.atlas";

void setEnabled(engine::Node* node, bool enabled) {
    if (auto* widget = dynamic_cast<engine::Widget*>(node)) {
        widget->setEnabled(enabled);
    }
}

// The stage now open in the current round, counted from 0. Each round keeps its own key: with
// dice_index 2 the value comes from dice_level_2, and a missing or smaller dice_index counts as
// round 1. The stored number is brought into range because callers use it as an array index.
int currentStage() {
    const int round = std::max(1, getStoredInt("dice_index", 1));
    return dreamDashStageInRange(getStoredInt(numbered("dice_level_", round), 0));
}

} // namespace

// =================================================================================================
// [SECTION] The map: building and showing
// =================================================================================================

void LayerDreamDashLevel::onEnter() {
    PopupBase::onEnter();
    // The flag is set before building, so entering again neither builds a second map nor retries a
    // layout that failed to load.
    if (!built_) {
        built_ = true;
        build();
    }
}

engine::Node* LayerDreamDashLevel::getStageButton(int stage) const {
    engine::Node* entry =
        stage >= 0 && stage < kStages ? entries_[static_cast<std::size_t>(stage)] : nullptr;
    return entry ? entry->getChildByName("btn") : nullptr;
}

engine::Timeline* LayerDreamDashLevel::getStageTimeline(int stage) const {
    return stage >= 0 && stage < kStages ? stageTimelines_[static_cast<std::size_t>(stage)].get()
                                         : nullptr;
}

engine::Node* LayerDreamDashLevel::getFinger() const {
    return finger_.get();
}

// The order matters: bindStages needs stagesGroup_, and show, which comes last, uses the stage
// entries, their timelines, the countdown text, the guide and the finger. A layout without its
// root node ends the build before any of this, and then no tick is scheduled either.
void LayerDreamDashLevel::build() {
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    if (!root) {
        return;
    }
    addDimLayer(root->getChildByName("bg"));
    board_ = root->getChildByName("root");
    if (!board_) {
        return;
    }
    const bool tall = isTallScreen();
    stagesGroup_ = board_->getChildByName("stages");
    if (tall) {
        if (stagesGroup_) {
            stagesGroup_->setPositionY(stagesGroup_->getPositionY() + 80.0f);
        }
        if (engine::Node* title = board_->getChildByName("title_group")) {
            title->setPositionY(628.55f - 640.0f);
        }
        if (engine::Node* count = board_->getChildByName("countdown_group")) {
            count->setPositionY(511.73f - 640.0f);
        }
    }
    bindStages();
    bindCornerButtons(tall);
    if (engine::Node* group = board_->getChildByName("countdown_group")) {
        countdown_ = group->getChildByName<engine::Text>("countdown");
    }
    guide_ = board_->getChildByName("guide");
    addFingerAndBalloons();
    show();
}

// The finger is created hidden and waits for startGuide. It stands at (130, -279) in the board's
// space, and order 100 keeps it above the guide, which goes no higher than 15.
void LayerDreamDashLevel::addFingerAndBalloons() {
    finger_ = engine::SkeletonNode::create(kFingerSkeleton, kFingerAtlas, 1.2f);
    finger_->setAnimation(0, "animation", true);
    finger_->setPosition({490.0f - 360.0f, 361.0f - 640.0f});
    finger_->setRotation(90.0f);
    finger_->setVisible(false);
    board_->addChild(finger_, 100);
    const struct {
        const char* animation;
        engine::Vec2 at;
    } balloons[] = {{"animation1", {-480.0f, -68.0f}}, {"animation2", {490.0f, -134.0f}}};
    for (const auto& b : balloons) {
        auto balloon = engine::SkeletonNode::create(kBalloonSkeleton, kBalloonAtlas, 1.0f);
        balloon->setAnimation(0, b.animation, true);
        balloon->setPosition(b.at);
        board_->addChild(balloon);
    }
}

// Stages count from 0, their node names and button tags from 1: btn_level_1 is stage 0 and sends
// tag 1. An entry that the layout lacks stays null, and the later methods test for that.
void LayerDreamDashLevel::bindStages() {
    for (int i = 0; i < kStages; ++i) {
        engine::Node* entry =
            stagesGroup_ ? stagesGroup_->getChildByName(numbered("btn_level_", i + 1)) : nullptr;
        entries_[static_cast<std::size_t>(i)] = entry;
        if (!entry) {
            continue;
        }
        bindButton(tagged(entry->getChildByName("btn"), i + 1));
        setNodeShown(entry->getChildByName(numbered("icon_", i + 1)), true);
        setNodeShown(entry->getChildByName("mark_3"), false);
        // Each stage loads a timeline of its own, since the stages stand at different frames at
        // the same time. Frame 0 holds only until refreshStages sets the real one.
        stageTimelines_[static_cast<std::size_t>(i)] =
            engine::loadTimeline(getEncString(kStageTimelineEntry));
        if (stageTimelines_[static_cast<std::size_t>(i)]) {
            entry->runAction(stageTimelines_[static_cast<std::size_t>(i)]);
            stageTimelines_[static_cast<std::size_t>(i)]->gotoFrameAndPause(0);
        }
    }
}

void LayerDreamDashLevel::bindCornerButtons(bool tall) {
    bindButton(tagged(board_->getChildByName("btn_close"), kCloseTag));
    engine::Node* shop = tagged(board_->getChildByName("btn_shop"), kShopTag);
    bindButton(shop);
    engine::Node* help = tagged(board_->getChildByName("btn_help"), kHelpTag);
    bindButton(help);
    if (shop) {
        if (tall) {
            shop->setPositionY(shop->getPositionY() - 80.0f);
        }
        // One wiggle every 3.53 seconds. The turns cancel out (15 - 30 + 25 - 10 = 0), so the
        // button ends each cycle at its starting angle; changing one angle alone would make it
        // drift further with every repeat.
        shop->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(3.0f), engine::RotateBy::create(0.1f, 15.0f),
            engine::RotateBy::create(0.2f, -30.0f), engine::RotateBy::create(0.16f, 25.0f),
            engine::RotateBy::create(0.07f, -10.0f))));
    }
    if (help && tall) {
        help->setPositionY(help->getPositionY() + 80.0f);
    }
}

void LayerDreamDashLevel::show() {
    playSound(LayerDreamDash::kPopupSound);
    setVisible(true);
    playFrames(0, kOpenEnd);
    // Keeps the time the map was first shown; 0 stands for not yet set, so later visits leave it
    // alone.
    if (getStoredInt("dream_showtime", 0) == 0) {
        setStoredInt("dream_showtime", nowSeconds());
    }
    onTick(0.0f);
    schedule([this](float dt) { onTick(dt); }, 1.0f, "dream_dash_map_tick");
    if (engine::Node* title = board_->getChildByName("title_group")) {
        setTextById(title->getChildByName<engine::Text>("title_1"), 553);
        setTextById(title->getChildByName<engine::Text>("title_2"), 562);
    }
    setTextById(textChild(board_->getChildByName("btn_shop")), 550);
    if (guide_) {
        setTextByIdLines(guide_->getChildByName<engine::Text>("text_1"), 563, 2);
        setTextByIdLines(guide_->getChildByName<engine::Text>("text_2"), 564, 2);
    }
    refreshStages();
    playBackgroundEffect();
    setNodeShown(guide_, false);
    setNodeShown(finger_.get(), false);
    setNodeShown(stagesGroup_, true);
    if (entries_[0]) {
        entries_[0]->setLocalZOrder(14);
    }
    if (guide_) {
        guide_->setLocalZOrder(15);
    }
    // startGuide sets this flag as it begins, so the guide plays once and does not come back even
    // when it is cut short.
    if (!getStoredBool("showDreamDashLevelGuide", false)) {
        startGuide();
    }
}

// =================================================================================================
// [SECTION] Stages and guide
// =================================================================================================

void LayerDreamDashLevel::startGuide() {
    // The stages stay hidden for 2.3667 seconds (2.2 plus 0.1667), so none can be tapped while the
    // guide opens. Then frames 110 to 160 play and the finger appears; tapStage hides guide and
    // finger again.
    setNodeShown(guide_, true);
    setNodeShown(stagesGroup_, false);
    setStoredBool("showDreamDashLevelGuide", true);
    runAfterDelay(
        this,
        [this] {
            playFrames(100, 110);
            runAfterDelay(
                this,
                [this] {
                    if (guide_) {
                        guide_->setLocalZOrder(14);
                    }
                    if (entries_[0]) {
                        entries_[0]->setLocalZOrder(15);
                    }
                    // The first stage lies above the guide: the player taps it through.
                    setNodeShown(stagesGroup_, true);
                    playFrames(110, 160);
                    setNodeShown(finger_.get(), true);
                },
                0.1667f);
        },
        2.2f);
}

void LayerDreamDashLevel::onTick(float) {
    setTextFitted(countdown_, formatCountdown(std::max(LayerDreamDash::getLeftTime(), 0)));
}

void LayerDreamDashLevel::refreshStages() {
    // Sets the stages from the stored progress in one of two ways. Without a pending animation
    // they simply stand at their frames; with one, the stage completed before plays its completion
    // and the current stage unlocks after a delay. A completed round is paid first in either case.
    const int cur = currentStage();
    const int old = std::clamp(getStoredInt("dice_level_old", 0), 0, kStages - 1);
    const bool ani = getStoredBool("showDiceLevelAni", false);
    if (auto* bonus = board_->getChildByName<engine::Text>("bonus")) {
        bonus->setString(std::to_string(kRoundBonus));
    }
    if (getStoredBool("bCompleteAllBoards", false)) {
        // The flag and the bonus go together, so the bonus is paid exactly once.
        engine::KeyValueStore::instance().batch([] {
            setStoredBool("bCompleteAllBoards", false);
            ItemManager::addItemCount(GameItem::Coins, kRoundBonus);
        });
        // The coins are already stored at this point; the panel only shows them, so leaving the
        // map before it opens costs nothing.
        runAfterDelay(
            this, [this] { showAllBoardsCongratulation(); }, 0.3f);
    }
    auto stand = [this](int i, int frame) {
        if (auto& t = stageTimelines_[static_cast<std::size_t>(i)]) {
            t->gotoFrameAndPause(frame);
        }
    };
    if (!ani) {
        // With cur at 2, stages 0 and 1 stand done, 2 stands open and the rest are locked. Done
        // stages keep enabled buttons, but tapStage turns their taps away.
        for (int i = 0; i < kStages; ++i) {
            setEnabled(getStageButton(i), i <= cur);
            stand(i, i <= cur ? kFrameOpen : kFrameLocked);
            if (i < cur) {
                stand(i, kFrameDone);
            }
        }
        return;
    }
    // Cleared before the animation starts, so it plays once even when the map is left halfway.
    setStoredBool("showDiceLevelAni", false);
    setEnabled(getStageButton(cur), false);
    if (auto& t = stageTimelines_[static_cast<std::size_t>(std::min(old, kStages - 1))]) {
        t->gotoFrameAndPlay(kFrameCompleteStart, kFrameDone, false);
    }
    // Stage cur - 1 is not touched here, because setting its frame would cut off a completion just
    // started: with cur at 3 and old at 2, stages 0 and 1 stand done, 2 keeps playing and 3
    // onwards stand locked.
    for (int i = 0; i < kStages; ++i) {
        if (i >= cur) {
            setEnabled(getStageButton(i), false);
            stand(i, kFrameLocked);
        }
        if (i < cur - 1) {
            stand(i, kFrameDone);
        }
    }
    // The first entry's marker only carries the sequence; the stage it acts on is cur. The unlock
    // starts after 0.8333 seconds and the button is enabled at 2.0833, so the stage cannot be
    // tapped while it is still unlocking.
    if (engine::Node* marker = entries_[0] ? entries_[0]->getChildByName("mark_1") : nullptr) {
        marker->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.8333f), engine::CallFunc::create([this, cur] {
                if (auto& t = stageTimelines_[static_cast<std::size_t>(cur)]) {
                    t->gotoFrameAndPlay(kFrameUnlockStart, kFrameOpen, false);
                }
            }),
            engine::DelayTime::create(1.25f),
            engine::CallFunc::create([this, cur] { setEnabled(getStageButton(cur), true); })));
    }
}

void LayerDreamDashLevel::playBackgroundEffect() {
    if (backgroundPlayed_ || !board_) {
        return;
    }
    // Set before anything is loaded, so a failed load is not tried again and the background is not
    // raised by 80 a second time.
    backgroundPlayed_ = true;
    engine::Node* background = board_->getChildByName("background");
    std::shared_ptr<engine::Node> effect = engine::loadLayout(getEncString(kBackgroundEntry));
    if (!background || !effect) {
        return;
    }
    background->addChild(effect);
    runOwnTimeline(effect.get(), kBackgroundEntry, 0, 155);
    for (int i = 1; i <= 5; ++i) {
        if (auto* p = effect->getChildByName<engine::ParticleSystem>(numbered("particle_", i))) {
            p->setDuration(3.0f);
        }
    }
    if (isTallScreen()) {
        background->setPositionY(background->getPositionY() + 80.0f);
    }
}

// =================================================================================================
// [SECTION] Round bonus and information panels
// =================================================================================================

std::shared_ptr<engine::Node> LayerDreamDashLevel::openPanel(int entry) {
    // Returns null when the layout does not load, so callers must test the result before using it.
    std::shared_ptr<engine::Node> panel = engine::loadLayout(getEncString(entry));
    if (panel) {
        addChild(panel, 5);
        addDimLayer(panel->getChildByName("bg"));
    }
    return panel;
}

void LayerDreamDashLevel::showAllBoardsCongratulation() {
    if (congratulation_.lock()) {
        return;
    }
    playSound("qx_pre_motorbike");
    std::shared_ptr<engine::Node> panel = openPanel(kCongratulationEntry);
    if (!panel) {
        return;
    }
    congratulation_ = panel;
    engine::Node* body = panel->getChildByName("panel");
    if (!body) {
        return;
    }
    engine::Node* holder = body->getChildByName("counter_holder");
    counter_ = holder ? holder->getChildByName<engine::BitmapText>("counter") : nullptr;
    claim_ = tagged(body->getChildByName("btn_claim"), kClaimTag);
    bindButton(claim_);
    setNodeShown(claim_, false);
    setTextById(textChild(claim_), 310);
    auto* title = body->getChildByName<engine::Text>("title");
    setTextById(title, 312);
    showTitleForLanguage(body->getChildByName("title_pic"), title);
    setTextByIdLines(body->getChildByName<engine::Text>("text"), 313, 2);
    panelTimeline_ = runOwnTimeline(panel.get(), kCongratulationEntry, 0, 47);
    std::weak_ptr<engine::Timeline> weak = panelTimeline_;
    // At sixty frames a second the opening, frames 0 to 47, lasts 0.7833 seconds; after that the
    // loop from 47 to 346 takes over. The delay belongs to the panel, so the loop does not start
    // once the panel has gone.
    runAfterDelay(
        panel.get(),
        [weak] {
            if (auto t = weak.lock()) {
                t->gotoFrameAndPlay(47, 346, true);
            }
        },
        0.7833f);
    if (holder) {
        addParticleEffect(holder, "leave/ub_tak_cinema.plist", {160.0f, -70.0f}, {0.5f, 0.5f},
                          0.5f);
    }
    if (counter_) {
        counter_->setString("0");
    }
    countUp_.start();
    schedule([this](float dt) { onCountUpStep(dt); }, 0.04f, "dream_dash_bonus_count");
}

void LayerDreamDashLevel::onCountUpStep(float dt) {
    // step returns true while the number is still climbing to kRoundBonus. When it is done, the
    // schedule is dropped and the claim button, hidden until now, springs in. Since only that
    // button closes the panel, counter_ still exists during the whole count.
    if (countUp_.step(dt, counter_, kRoundBonus)) {
        return;
    }
    unschedule("dream_dash_bonus_count");
    if (claim_) {
        claim_->setScale(0.1f);
        claim_->setVisible(true);
        claim_->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.1f),
                                                   engine::ScaleTo::create(0.1f, 1.0f)));
    }
}

void LayerDreamDashLevel::showInfoPanel() {
    if (info_.lock()) {
        return;
    }
    playSound(LayerDreamDash::kPopupSound);
    std::shared_ptr<engine::Node> panel = openPanel(kInfoEntry);
    if (!panel) {
        return;
    }
    info_ = panel;
    if (engine::Node* body = panel->getChildByName("panel")) {
        engine::Node* ok = tagged(body->getChildByName("btn_ok"), kInfoTag);
        bindButton(ok);
        setTextById(textChild(ok), 561);
        auto* title = body->getChildByName<engine::Text>("title");
        setTextById(title, 553);
        showTitleForLanguage(body->getChildByName("title_pic"), title);
        setTextByIdLines(body->getChildByName<engine::Text>("text"), 565, 3);
    }
    std::shared_ptr<engine::Timeline> timeline = runOwnTimeline(panel.get(), kInfoEntry, 0, 36);
    // As with the congratulation, the opening runs first and the loop from 36 to 335 follows after
    // 0.6 seconds. No member keeps this timeline, which is why closeInfoPanel loads it anew.
    std::weak_ptr<engine::Timeline> weak = timeline;
    runAfterDelay(
        panel.get(),
        [weak] {
            if (auto t = weak.lock()) {
                t->gotoFrameAndPlay(36, 335, true);
            }
        },
        0.6f);
}

// =================================================================================================
// [SECTION] Buttons
// =================================================================================================

void LayerDreamDashLevel::tapStage(int tag) {
    // Tags count from 1 and stages from 0: with stage 2 current only tag 3 passes. Stages already
    // done or still locked end here without opening anything.
    if (tag != currentStage() + 1) {
        return;
    }
    setNodeShown(guide_, false);
    setNodeShown(finger_.get(), false);
    setNodeShown(stagesGroup_, true);
    playSound(LayerDreamDash::kPopupSound);
    // The board takes over; the queue goes on when the dream dash is left from the map.
    closePopup(kCloseStart, kCloseEnd, false, kCloseDelay);
    SceneHome::requestLayer(kLayerDreamDash);
}

void LayerDreamDashLevel::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (!button) {
        return;
    }
    const int tag = button->getTag();
    // Stage tags are tested before all others, so the remaining buttons' tags must lie outside 1
    // to kStages.
    const bool stage = tag >= 1 && tag <= kStages;
    engine::Node* entry = stage ? entries_[static_cast<std::size_t>(tag - 1)] : nullptr;
    if (entry) {
        // This comes before the filter on Ended: the entry shrinks on Began and any later type
        // restores it, so a cancelled touch does not leave it small.
        entry->setScale(type == engine::TouchEventType::Began ? 0.9f : 1.0f);
    }
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    playSound(kClickSound);
    // A panel over the map takes its touches until it goes.
    if ((congratulation_.lock() && tag != kClaimTag) || (info_.lock() && tag != kInfoTag)) {
        return;
    }
    if (stage) {
        tapStage(tag);
        return;
    }
    switch (tag) {
    case kCloseTag:
        playSound(LayerDreamDash::kPopupSound);
        closeResumingQueue(kCloseStart, kCloseEnd, false, kCloseDelay);
        break;
    case kShopTag:
        addChild(LayerDreamDashShop::create(), 2);
        break;
    case kHelpTag:
        if (engine::Node* parent = getParent()) {
            parent->addChild(LayerDreamDashHelp::create(), 2);
        }
        break;
    case kClaimTag:
        claimRoundBonus(button);
        break;
    case kInfoTag:
        closeInfoPanel(button);
        break;
    default:
        break;
    }
}

// Pays nothing, as refreshStages has stored the coins already; it closes the panel and leads on to
// the information panel.
void LayerDreamDashLevel::claimRoundBonus(engine::Widget* button) {
    std::shared_ptr<engine::Node> panel = congratulation_.lock();
    if (!panel) {
        return;
    }
    playSound(LayerDreamDash::kPopupSound);
    button->setEnabled(false);
    if (panelTimeline_) {
        panelTimeline_->gotoFrameAndPlay(346, 368, false);
    }
    std::weak_ptr<engine::Node> weak = panel;
    // The information panel opens before the old one is removed, so one of the two holds back the
    // map's buttons throughout and no stage can be tapped in between.
    runAfterDelay(
        this,
        [this, weak] {
            showInfoPanel();
            if (auto p = weak.lock()) {
                p->removeFromParent();
            }
        },
        0.3333f);
}

void LayerDreamDashLevel::closeInfoPanel(engine::Widget* button) {
    std::shared_ptr<engine::Node> panel = info_.lock();
    if (!panel) {
        return;
    }
    button->setEnabled(false);
    playSound(LayerDreamDash::kPopupSound);
    if (auto timeline = engine::loadTimeline(getEncString(kInfoEntry))) {
        panel->runAction(timeline);
        timeline->gotoFrameAndPlay(335, 357, false);
    }
    std::weak_ptr<engine::Node> weak = panel;
    // The callback holds only a weak pointer, so the wait does not keep alive a panel that has
    // already been removed.
    runAfterDelay(
        this,
        [weak] {
            if (auto p = weak.lock()) {
                p->removeFromParent();
            }
        },
        0.5f);
}
