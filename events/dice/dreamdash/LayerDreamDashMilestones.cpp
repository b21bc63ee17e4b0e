/*
 * Runs the two popups that reward the player on the board: one for a milestone, one for a finished
 * stage. In both, rewards are credited or held as the popup opens, and the later button press
 * sends the held ones flying and closes up. Popups and rays are reached through weak handles that
 * are locked first, so a delayed step finds nothing once its node is gone. For a finished stage,
 * advanceStage computes the total, the count-up shows the fixed sum, a second pass adds the prize,
 * and the collect button comes last.
 */
#include "events/dice/dreamdash/LayerDreamDash.h"

// The stage's milestones: their reward popup, and the stage's completion with its coins.

// [SECTION] Milestone rewards
// [SECTION] Stage completion and its coins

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
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <string>

using namespace dreamdash;

namespace {

// An entry selects a layout and is passed again when that layout's timeline is played, so the two
// stay paired.
constexpr int kStageRewardEntry = 2803;
constexpr int kCongratulationEntry = 2804;
constexpr int kRaysEntry = 2807;
constexpr int kUpgradeEntry = 2808;
// The GameItem values the third reward is drawn from. The draw in showStageReward uses the literal
// 13, so this length and that number must change together.
constexpr std::array<int, 13> milestoneRewardPool{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 23};
constexpr int kClaimRow = 310;
// Where the milestone rewards fly: the coin prize, the dice, the items corner.
std::array<engine::Vec2, 3> rewardFlightTargets() {
    // The coin and item spots sit 160 units higher on a tall screen, while the dice spot stays
    // put. The order matches rewardKinds, since claimStageReward uses one index for both.
    const bool tall = isTallScreen();
    return {engine::Vec2{552.0f, tall ? 1372.59f : 1212.59f}, engine::Vec2{600.0f, 170.0f},
            engine::Vec2{50.0f, tall ? 1390.0f : 1230.0f}};
}

// The fireworks over the congratulation's panel as the stage's prize joins its coins.
void playPrizeBurst(engine::Node* panel) {
    playSound("qx_com_screen");
    // A missing panel loses the particles but not the sound.
    if (!panel) {
        return;
    }
    // x runs from -200 to 200 in steps of 100, so the five bursts spread evenly around zero.
    for (int i = 0; i < 5; ++i) {
        addParticleEffect(panel, "leave/ub_dea_appearance.plist",
                          {-200.0f + 100.0f * static_cast<float>(i), 300.0f}, {0.5f, 0.5f}, 1.0f);
    }
    for (const char* plist : {"leave/ub_sta_lend.plist", "leave/ub_mul_lvalue.plist",
                              "leave/ub_dom_container.plist", "leave/ub_clo_immutable.plist"}) {
        addParticleEffect(panel, plist, {0.0f, 320.0f}, {0.5f, 0.5f}, 1.0f);
    }
}

// Each milestone taken grows the stage's tree one step: the next tree pops up, the last fades.
void growTree(engine::Node* board, int stage, int tree) {
    // Node names count stages from 1, so stage 0 looks in node_bg_1. With tree at 2, tree_2 pops
    // up and tree_1 fades; either one is skipped if the layout lacks it.
    engine::Node* trees = board ? board->getChildByName(numbered("node_bg_", stage + 1)) : nullptr;
    engine::Node* grown = trees ? trees->getChildByName(numbered("tree_", tree)) : nullptr;
    engine::Node* before = trees ? trees->getChildByName(numbered("tree_", tree - 1)) : nullptr;
    if (grown) {
        grown->setScale(0.1f);
        grown->setVisible(true);
        grown->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.3f),
                                                  engine::ScaleTo::create(0.1f, 1.0f)));
    }
    if (before) {
        // The 0.4 s wait equals the new tree's 0.3 s growth plus its 0.1 s settling, so the old
        // tree stays until the new one has its final size.
        before->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f),
                                                   engine::FadeOut::create(0.3f),
                                                   engine::Hide::create()));
    }
}

// Callers count from 0 and the layout from 1, so i = 0 finds slot_1. The result can be null and
// has to be checked.
engine::Node* slotOf(engine::Node* panel, int i) {
    return panel ? panel->getChildByName(numbered("slot_", i + 1)) : nullptr;
}

} // namespace

// =================================================================================================
// [SECTION] Milestone rewards
// =================================================================================================

void LayerDreamDash::showStageReward() {
    // One reward popup at a time: a second run while it is up would draw new rewards over the held
    // ones.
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
    // Items 7 to 10 come in amounts of 10 to 15 and coins in a fixed 2000; the rest keep the 1 or
    // 2 drawn above. With k = 8 and a remainder of 3, third becomes 13.
    if (k >= 7 && k <= 10) {
        third = std::rand() % 6 + 10;
    } else if (k == static_cast<int>(GameItem::Coins)) {
        third = 2000;
    }
    // Index 0 is the coin prize, 1 the dice and 2 the drawn item. The slots, heldRewards_ and the
    // flight targets all rely on this order.
    rewardKinds = {static_cast<int>(GameItem::DreamDashCoinPrize),
                   static_cast<int>(GameItem::DreamDashDice), k};
    rewardCounts = {1500, second, third};
    // The milestone's rewards are the player's as it opens (this runs in the milestone's batch):
    // the prize joins the stage, the others are held by the popup until they fly.
    engine::KeyValueStore::instance().batch([&] {
        addGoldStar(rewardCounts[0]);
        // Starts at 1 because addGoldStar has just credited entry 0, which needs no hold.
        for (std::size_t i = 1; i < heldRewards_.size(); ++i) {
            heldRewards_[i] =
                PendingReward::hold(popup.get(), GameItem(rewardKinds[i]), rewardCounts[i]);
        }
    });
    // Everything below is display, so a layout without its panel still leaves the rewards credited
    // and held.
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
        // A missing slot or icon drops only that picture; the reward was settled in the batch
        // above.
        if (slot && icon) {
            icon->setScale(0.85f);
            slot->addChild(icon);
        }
    }
    loopAfterOpening(popup.get(), popupTimeline_, kPopupOpenEnd, kPopupLoopDelay);
    playBackgroundEffect(panel->getChildByName("rays_holder"));
}

// The steps run on one clock from the tap: the icons leave at 0, 0.3 and 0.6 s, the prize display
// refreshes at 0.8 s, the closing frames start at 1.4 s, and at 1.73 s the popup goes and the tree
// grows. A change to one delay has to be checked against the others.
void LayerDreamDash::claimStageReward(engine::Widget* button) {
    std::shared_ptr<engine::Node> popup = stageReward_.lock();
    if (!popup) {
        return;
    }
    // Disabled before the shrink starts, so a second tap cannot launch the flights again.
    button->setEnabled(false);
    button->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.1f), engine::Hide::create()));
    engine::Node* panel = popup->getChildByName("panel");
    const std::array<engine::Vec2, 3> targets = rewardFlightTargets();
    for (int i = 0; i < 3; ++i) {
        engine::Node* slot = slotOf(panel, i);
        // The start point is worked out now and copied into the delayed step. Without a slot, the
        // icon leaves from the popup's own position.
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
    // Read at the tap, so the delayed step keeps this number even if milestonesTaken changes
    // meanwhile. With milestonesTaken at 1, the tree to grow is 2.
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
    // Runs on the layer rather than on the popup, because it removes the popup and still has the
    // board's effects to start afterwards.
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
            growTree(board_, stageIndex, tree);
        },
        1.73f);
}

// Decoration only, so a missing layout is simply skipped. The node removes itself after 1.25 s and
// nothing else has to keep track of it.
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

// At most one set of rays lives at a time: while rays_ still locks, the call returns. The holder
// keeps the node and rays_ only watches it, so the next popup can load its own once the old rays
// are gone. A missing timeline leaves the rays standing still.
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

// =================================================================================================
// [SECTION] Stage completion and its coins
// =================================================================================================

void LayerDreamDash::showStageCompleteCongratulation() {
    // Keeps a second call from advancing the stage and holding its coins again while the popup is
    // up.
    if (getCongratulation()) {
        return;
    }
    playSound("qx_pre_motorbike");
    std::shared_ptr<engine::Node> popup = openBoardPopup(kCongratulationEntry, 43, 5);
    if (!popup) {
        // Without its popup the stage still advances and its coins are paid.
        advanceStage();
        heldStageCoins_.release();
        // advanceStage has just set countUpTarget; paying before it would use an old amount.
        ItemCoins::addCoins(countUpTarget);
        return;
    }
    congratulation_ = popup;
    // The fixed sum of the finished stage, without its prize. stageIndex still names that stage,
    // and advanceStage leaves it so, since it writes the next stage to storage only.
    stageTotal = moneyTotalData[static_cast<std::size_t>(stageIndex)];
    // This runs in the batch of the coin arrival that completed the stage: the advance and the
    // stage's coins are stored with it, so a close or a kill before the collect loses nothing.
    engine::KeyValueStore::instance().batch([&] {
        // Has to come first: it sets countUpTarget, the amount held on the next line.
        advanceStage();
        heldStageCoins_ = PendingReward::hold(popup.get(), GameItem::Coins, countUpTarget);
    });
    engine::Node* panel = popup->getChildByName("panel");
    if (!panel) {
        return;
    }
    bindCongratulationPanel(panel);
    countUp_.start();
    secondPass_ = false;
    // One step every 0.04 s. onCountUpStep cancels the timer by this name, so the two strings must
    // match.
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

// The count starts from zero with the collect hidden; the prize waits for the second pass.
void LayerDreamDash::bindCongratulationPanel(engine::Node* panel) {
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
            // The part of the target above the fixed sum is the prize: a target of 14500 with a
            // stageTotal of 10000 shows 4500. Both values must be set before this method runs.
            label->setString(prizeText(countUpTarget - stageTotal));
        }
    }
    collectButton_ = tagged(panel->getChildByName("btn_collect"), kCollectTag);
    bindButton(collectButton_);
    setTextById(textChild(collectButton_), kClaimRow);
    if (auto* collect = dynamic_cast<engine::Widget*>(collectButton_)) {
        // Stays hidden and disabled until finishCountUp brings it back, so nothing can be
        // collected while the numbers still run.
        collect->setVisible(false);
        collect->setEnabled(false);
    }
    setTextById(panel->getChildByName<engine::Text>("title"), 312);
    setTextByIdLines(panel->getChildByName<engine::Text>("subtitle"), 557, 2);
}

// Works out what the finished stage pays and stores the step to the next one. Only coinPrize and
// countUpTarget change in the object itself; stageIndex and roundIndex keep the finished stage.
void LayerDreamDash::advanceStage() {
    const int old = stageIndex;
    const int prize = std::max(0, getStoredInt(numbered("gold_star_", old), 0));
    // Added in long long and capped at INT_MAX, so a huge stored prize cannot overflow. A prize of
    // 4500 on a stage sum of 10000 gives 14500; a negative stored prize counts as zero.
    countUpTarget = static_cast<int>(std::min<long long>(
        static_cast<long long>(prize) + moneyTotalData[static_cast<std::size_t>(old)], INT_MAX));
    coinPrize = 0;
    int stage = old + 1;
    int round = roundIndex;
    setStoredInt("collect_money", 0);
    setStoredBool("initDeamData", false);
    setStoredInt("dice_level_old", old);
    setStoredBool("showDiceLevelAni", true);
    // After the last stage the next round begins. With five stages, finishing stage 4 of round 2
    // stores 3 as dice_index and stage 0 under round 3's key.
    if (stage > kDreamDashStages - 1) {
        stage = 0;
        ++round;
        setStoredInt("dice_index", round);
        setStoredBool("bCompleteAllBoards", true);
    }
    // The gold_star_ keys carry the stage but not the round, so without this reset a stage would
    // start with the prize left from an earlier round.
    setStoredInt(numbered("gold_star_", stage), 0);
    setStoredInt(numbered("dice_level_", round), stage);
}

void LayerDreamDash::onCountUpStep(float dt) {
    // A true result keeps the timer going. The first false cancels it before finishCountUp, which
    // then runs once for the count.
    if (countUp_.step(dt, countLabel_, stageTotal)) {
        return;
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
    // From here the second pass runs on delays: sound and frames at 0.4 s, the prize at 0.7 s, the
    // burst at 1.0 s, the final total and the collect button at 1.2 s, and the button takes
    // touches from 1.7 s. The flag sends any further call into the short branch above.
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
            popup.get(), [burst] { playPrizeBurst(burst); }, 1.0f);
    }
    if (collect) {
        collect->setScale(0.1f);
        collect->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.2f), engine::CallFunc::create([this, collect] {
                // The holder's own move would begin at about 1.233 s, just after this step.
                // Stopping its actions and setting the end position here keeps that move from
                // running under the final total.
                if (countHolder_) {
                    countHolder_->stopAllActions();
                    countHolder_->setPosition({-3.0f, -40.0f});
                }
                setNodeShown(prizeHolder_, false);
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

// The coins have been held since the popup opened, so this starts their flight and the way back to
// the map: the map is requested at 2.5 s, show_reward_times is reset at 2.8 s, and the board goes
// at about 2.867 s.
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
            // Does not depend on the popup still being there; without this request the board would
            // close with no map to follow.
            SceneHome::requestLayer(kLayerDreamDashLevel);
        },
        2.5f);
    // Closing the board from here on: the stage map has been asked for.
    closePopup(kCloseStart, kCloseStart, false, 2.5f + 0.367f);
    // Set 0.067 s ahead of the board's removal, because a delay running on this layer needs the
    // layer to be there still.
    runAfterDelay(
        this, [] { setStoredInt("show_reward_times", 0); }, 2.5f + 0.3f);
}
