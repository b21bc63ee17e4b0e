/*
 * Settles a won level, shows the reward popup and leads on to the next level. Building the popup
 * records stars, chest, monthly quest and tournament progress; refreshView then credits the
 * level's coins and merge tickets and schedules the animation. Amounts are therefore credited or
 * held before they are shown, and the later animation steps display them and release the held
 * boost. One flag keeps the reward from being paid twice and another lets a single button release
 * act. Event panels come from a process-wide registry that has to be filled before the popup is
 * built.
 */
#include "board/LayerLevelWin.h"

// [SECTION] index
//   tables      the event panels of the column
//   build       init: the layout, the level's progress, the win time
//   reward      refreshView: coins, analytics, villa stars, the reward step and the coin boost
//   buttons     the next level, the level-15 shortcut, the interstitial, leaving the scene
//   events      showEventTokens

#include "board/LayerLevelHud.h"
#include "board/LayerMahjongBoard.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "events/progression/monthlyquest/LayerMonthlyQuest.h"
#include "events/progression/tournament/LayerTournament.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemLevelChestIcon.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/ItemManager.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "merge/ItemBlueChest.h"
#include "merge/NodeMergeTicketCounter.h"
#include "scenes/SceneGame.h"
#include "scenes/SceneHome.h"
#include "villa/LayerVilla.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <vector>

namespace {

// [SECTION] tables ------------------------------------------------------------------------------

// The panels of the column, kept in the order of the event types; each event registers its own.
std::vector<LayerLevelWin::EventPanel>& eventPanels() {
    // A local static is constructed on first use, so panels can be registered even while other
    // files' statics are still being initialised.
    static std::vector<LayerLevelWin::EventPanel> panels;
    return panels;
}

// String-table entries of the layouts and their nodes.
constexpr int kLayoutEntry = 814;
constexpr int kPanelLayoutEntry = 818;
constexpr int kWinAnimationEntry = 825;
constexpr int kBoostBadgeEntry = 841;
constexpr int kDimHostEntry = 181;
constexpr int kTopEntry = 817;
constexpr int kPanelEntry = 1;
constexpr int kControlsEntry = 437;
constexpr int kCloseEntry = 213;
constexpr int kTitleEntry = 300;
constexpr int kWinAnimationNodeEntry = 824;
constexpr int kNextEntry = 826;
constexpr int kInfoEntry = 160;
constexpr int kMatchLabelEntry = 828;
constexpr int kLevelLabelEntry = 829;
constexpr int kTotalLabelEntry = 830;
constexpr int kTotalEntry = 831;
constexpr int kMatchCoinsEntry = 134;
constexpr int kLevelCoinsEntry = 833;
constexpr int kVipMarkerEntry = 835;
constexpr int kStarEntry = 836;
constexpr int kStarFillEntry = 107;
constexpr int kSkipPanelEntry = 838;
constexpr int kSkipCaptionEntry = 839;
constexpr int kSkipButtonEntry = 840;

// Main-table rows.
constexpr int kLevelRow = 38;
constexpr int kClearedRow = 256;
constexpr int kMatchLabelRow = 79;
constexpr int kLevelLabelRow = 80;
constexpr int kTotalLabelRow = 81;
constexpr int kNextRow = 82;
constexpr int kSkipCaptionRow = 155;

constexpr int kCloseTag = 0;
constexpr int kNextTag = 1;
constexpr int kSkipTag = 2;

// The shortcut panel shows at levels 6 to 10, both included, and its button sets the level to 15
// outright instead of adding to it.
constexpr int kSkipFirstLevel = 6;
constexpr int kSkipLastLevel = 10;
constexpr int kSkipTargetLevel = 15;
// Up to this level the next level starts at once instead of through the home scene.
constexpr int kDirectNextLevel = 5;
constexpr int kEveryAdLevel = 50;

constexpr int kBaseCoins = 100;
constexpr int kCoinsPerStep = 10;
constexpr int kLevelsPerStep = 95;
constexpr int kVillaStarsPerWin = 3;
constexpr int kAnalyticsLevelLimit = 500;
constexpr int kAnalyticsLevelGroup = 50;
constexpr int kBubbleTestFirstLevel = 10;
constexpr int kBubbleTestLastLevel = 19;

constexpr const char* kSkeletonFile = "fox_follow/fox_climb/Spine_Level_Win.skel";
constexpr const char* kAtlasFile = "fox_follow/fox_climb/Spine_Level_Win.atlas";
constexpr float kSkeletonY = 750.0f;
constexpr float kSkeletonTallY = 830.0f;
constexpr float kSkeletonScale = 0.7f;
constexpr float kSkeletonSeconds = 2.6667f;
constexpr float kSkeletonFadeSeconds = 0.2f;

// Equal to kSkeletonSeconds, so from kRewardLevel on the reward starts as the skeleton begins to
// shrink and fade. Change the two together.
constexpr float kRewardDelay = 2.6667f;
constexpr float kEarlyRewardDelay = 0.01f;
// Counted from the reward's start, not from refreshView. 3.7333 is 224 / 60, the time frames 0 to
// kWinAnimationEnd take at 60 frames a second; the loop then picks up at that same frame.
constexpr float kWinLoopDelay = 3.7333f;
constexpr int kPanelRewardEnd = 35;
constexpr int kWinAnimationEnd = 224;
constexpr int kWinLoopEnd = 590;

constexpr int kBoostBadgeZ = 11;
constexpr int kBoostBadgeEnd = 110;
constexpr engine::Vec2 kBoostPoint{360.0f, 640.0f};
constexpr float kBoostTallLift = 80.0f;
constexpr float kBoostPulseSeconds = 0.3f;
constexpr float kBoostPulseScale = 1.1f;

constexpr int kEventPanelZ = 10;
constexpr float kEventPanelX = 360.0f;
constexpr float kEventPanelTopY = 1201.0f;
constexpr float kEventPanelSpacing = 110.0f;
constexpr float kEventPanelTallLift = 160.0f;
// The panels slide in from the right one after another.
constexpr float kEventPanelSlideDistance = 720.0f;
constexpr float kEventPanelSlideDelay = 0.2f;
constexpr float kEventPanelSlideSeconds = 0.3f;

// The suffix serves numbered nodes: the three stars share one table entry and differ in a trailing
// 1, 2 or 3. A null parent gives null, so calls can be nested.
engine::Node* child(engine::Node* parent, int entry, const std::string& suffix = {}) {
    return parent ? parent->getChildByName(getEncString(entry) + suffix) : nullptr;
}

void setText(engine::Text* text, const std::string& string) {
    if (text) {
        text->setString(string);
    }
}

engine::Vec2 boostPoint() {
    return {kBoostPoint.x, kBoostPoint.y + (isTallScreen() ? kBoostTallLift : 0.0f)};
}

} // namespace

int LayerLevelWin::lastWinTime = 0;
int LayerLevelWin::interstitialCounter = 0;

namespace {
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerLevelWin::lastWinTime = 0;
    LayerLevelWin::interstitialCounter = 0;
});
} // namespace

int LayerLevelWin::levelCoins(int level, int vipPercent) {
    // Integer division makes the steps: level 94 gives 100, level 95 gives 110 and level 200 gives
    // 120.
    const int coins = kBaseCoins + kCoinsPerStep * (level / kLevelsPerStep);
    if (vipPercent < 1) {
        return coins;
    }
    const double raised = (vipPercent / 100.0 + 1.0) * coins;
    // The limit is tested before the cast because converting a double outside int's range is
    // undefined. The fraction is cut off: 110 coins with 25 percent make 137.5 and pay 137.
    return raised >= INT_MAX ? INT_MAX : static_cast<int>(raised);
}

engine::Vec2 LayerLevelWin::eventPanelPosition(int index) {
    const float lift = isTallScreen() ? kEventPanelTallLift : 0.0f;
    // The column grows downwards: index 0 stands at y 1201 and index 2 at 981, or at 1141 on a
    // tall screen.
    return {kEventPanelX, kEventPanelTopY - kEventPanelSpacing * static_cast<float>(index) + lift};
}

std::shared_ptr<LayerLevelWin> LayerLevelWin::create() {
    auto popup = std::make_shared<LayerLevelWin>();
    if (!popup->init()) {
        return nullptr;
    }
    return popup;
}

// [SECTION] build ------------------------------------------------------------------------------

bool LayerLevelWin::init() {
    level_ = LevelDataManager::getLevel();
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    // Lower levels get no skeleton, and refreshView tests the same level to choose the short
    // delay, so the two conditions have to agree.
    if (level_ >= kRewardLevel) {
        playSound("qx_put_fix");
        auto skeleton = engine::SkeletonNode::create(kSkeletonFile, kAtlasFile, 1.0f);
        skeleton->setAnimation(0, "idle", false);
        skeleton->setPosition({360.0f, isTallScreen() ? kSkeletonTallY : kSkeletonY});
        skeleton->setScale(kSkeletonScale);
        addChild(skeleton);
        // The skeleton holds for its playing time, then shrinks and fades together for 0.2
        // seconds. Removal has to be the last step, since it takes the node off the popup.
        skeleton->runAction(engine::Sequence::create(
            engine::DelayTime::create(kSkeletonSeconds),
            engine::Spawn::create(engine::ScaleTo::create(kSkeletonFadeSeconds, 0.0f),
                                  engine::FadeOut::create(kSkeletonFadeSeconds)),
            engine::RemoveSelf::create()));
    }
    addDimLayer(child(root, kDimHostEntry));
    playFrames(0, kOpenEnd);
    if (engine::Node* top = child(root, kTopEntry)) {
        top->setLocalZOrder(1);
        if (isTallScreen()) {
            top->setPositionY(top->getPositionY() + kTallScreenOffset);
        }
    }

    const std::string panelPath = getEncString(kPanelLayoutEntry);
    // The panel is loaded only when there is a root to attach it to. Otherwise panel_ stays null
    // and the lookups below find nothing.
    if (std::shared_ptr<engine::Node> panelRoot = root ? engine::loadLayout(panelPath) : nullptr) {
        root->addChild(panelRoot);
        panelTimeline_ = engine::loadTimeline(panelPath);
        if (panelTimeline_) {
            panelRoot->runAction(panelTimeline_);
            // Held on frame 0 until showReward plays it; the win animation further down waits in
            // the same way.
            panelTimeline_->gotoFrameAndPause(0);
        }
        panel_ = child(child(panelRoot.get(), kPanelEntry), kControlsEntry);
    }
    // The tag is all onButtonTouch has to tell the buttons apart, so each one gets it before it is
    // bound.
    bindButton(tagged(child(panel_, kCloseEntry), kCloseTag));
    setTextFitted(textChild(child(panel_, kTitleEntry)), getStringById(kLevelRow) + " " +
                                                             std::to_string(level_) + " " +
                                                             getStringById(kClearedRow));
    if (engine::Node* animation = child(panel_, kWinAnimationNodeEntry)) {
        winTimeline_ = engine::loadTimeline(getEncString(kWinAnimationEntry));
        if (winTimeline_) {
            animation->runAction(winTimeline_);
            winTimeline_->gotoFrameAndPause(0);
        }
    }
    engine::Node* next = tagged(child(panel_, kNextEntry), kNextTag);
    bindButton(next);

    engine::Node* info = child(panel_, kInfoEntry);
    setTextById(dynamic_cast<engine::Text*>(child(info, kMatchLabelEntry)), kMatchLabelRow);
    setTextById(dynamic_cast<engine::Text*>(child(info, kLevelLabelEntry)), kLevelLabelRow);
    setTextById(dynamic_cast<engine::Text*>(child(info, kTotalLabelEntry)), kTotalLabelRow);
    setTextById(textChild(next), kNextRow);
    totalText_ = dynamic_cast<engine::Text*>(child(info, kTotalEntry));
    matchCoinsText_ = textChild(child(info, kMatchCoinsEntry));
    levelCoinsText_ = textChild(child(info, kLevelCoinsEntry));
    vipMarker_ = child(child(info, kLevelCoinsEntry), kVipMarkerEntry);
    for (int i = 0; i < 3; ++i) {
        if (engine::Node* fill =
                child(child(panel_, kStarEntry, std::to_string(i + 1)), kStarFillEntry)) {
            fill->setVisible(false);
        }
    }

    // The stars are set first so that the tournament and the event panels get the stars won.
    ItemLevelStarProgress::starsCount = 3;
    ItemLevelStarProgress::updateStars();
    engine::KeyValueStore::instance().batch([&] {
        ItemLevelChestIcon::addLevels(1);
        LayerMonthlyQuest::countFinishedLevel();
        LayerTournament::addPlayerStars(ItemLevelStarProgress::getStars());
        // The previous win time is read before the next line overwrites it, so the event panels
        // created below can still see when the player last won.
        lastWinTime = getStoredInt("last_win_time", 0);
        setStoredInt("last_win_time", nowSeconds());
    });
    showEventTokens(ItemLevelStarProgress::getStars());

    engine::Node* skipPanel = child(root, kSkipPanelEntry);
    if (skipPanel) {
        // Only the visibility depends on the level; the caption and the button are filled in
        // either way.
        skipPanel->setVisible(level_ >= kSkipFirstLevel && level_ <= kSkipLastLevel);
    }
    setTextById(dynamic_cast<engine::Text*>(child(skipPanel, kSkipCaptionEntry)), kSkipCaptionRow);
    engine::Node* skip = tagged(child(skipPanel, kSkipButtonEntry), kSkipTag);
    bindButton(skip);
    setTextFitted(textChild(skip),
                  getStringById(kLevelRow) + " " + std::to_string(kSkipTargetLevel));
    return true;
}

// [SECTION] reward -----------------------------------------------------------------------------

void LayerLevelWin::refreshView() {
    if (rewardPaid_) {
        return;
    }
    // Set before anything is credited, so that a second call returns at once and cannot pay again.
    rewardPaid_ = true;
    ItemLevelStarProgress::starsCount = 3;
    const int vip = ItemManager::getItemCount(GameItem::PercentLevelWinCoins);
    if (vipMarker_) {
        vipMarker_->setVisible(vip > 0);
    }
    levelCoins_ = levelCoins(level_, vip);

    if (level_ < kAnalyticsLevelLimit) {
        char value[32];
        // Level 123 with a score of 45678 logs "123@45" under "a_win_score2"; the zero padding
        // turns level 7 into "007".
        std::snprintf(value, sizeof value, "%03d@%d", level_, ItemLevelStarProgress::score / 1000);
        logAnalyticsEvent("a_win_score" + std::to_string(level_ / kAnalyticsLevelGroup), value);
    }
    if (level_ >= kBubbleTestFirstLevel && level_ <= kBubbleTestLastLevel) {
        const int group = getStoredInt("a_test_bubble", 0);
        // The stored group defaults to 0, which logs nothing. Group 2 at level 12 logs "12@2r".
        if (group == 1 || group == 2) {
            logAnalyticsEvent("a_test_bubble",
                              std::to_string(level_) + "@" + std::to_string(group) + "r");
        }
    }

    // Summed in 64 bits because both parts are ints that can be near their limit; the boost amount
    // is cut to INT_MAX below.
    const long long total = static_cast<long long>(levelCoins_) + LayerLevelHud::coinsCount;
    const bool boost = ItemManager::getUnlimitedSecondsLeft(GameItem::CoinBoost) >= 1;
    // The level's coins are credited here with the rest of the level's results, not when the
    // reward shows, and the boost's second credit is held with them: leaving the popup before
    // its animation, or a killed process, must not lose either.
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt("level_play_times", 0);
        LayerVilla::setStars(LayerVilla::getStars() + kVillaStarsPerWin);
        ItemCoins::addCoins(levelCoins_);
        if (boost) {
            // The held amount covers match and level coins together: 30 from matches and 110 for
            // the level hold 140. Only the level's own part was added on the line above.
            boost_ = PendingReward::hold(this, GameItem::Coins,
                                         total > INT_MAX ? INT_MAX : static_cast<int>(total));
        }
        // The merge tickets collected in the level are the player's only once it is won.
        ItemBlueChest::addTickets(NodeMergeTicketCounter::count);
        // Cleared in the same batch that hands the tickets over, so that the next win cannot
        // credit them again.
        NodeMergeTicketCounter::count = 0;
    });
    playSound("qx_deb_city");

    // Only the display is scheduled here. Below kRewardLevel the reward shows after 0.01 seconds,
    // since there is no skeleton to wait for; the win animation switches to its endless part after
    // its first pass.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(level_ < kRewardLevel ? kEarlyRewardDelay : kRewardDelay),
        engine::CallFunc::create([this] { showReward(); }),
        engine::DelayTime::create(kWinLoopDelay), engine::CallFunc::create([this] {
            if (winTimeline_) {
                winTimeline_->gotoFrameAndPlay(kWinAnimationEnd, kWinLoopEnd, true);
            }
        })));
}

void LayerLevelWin::showReward() {
    if (panelTimeline_) {
        panelTimeline_->gotoFrameAndPlay(0, kPanelRewardEnd, false);
    }
    if (winTimeline_) {
        winTimeline_->gotoFrameAndPlay(0, kWinAnimationEnd, false);
    }
    const int matchCoins = LayerLevelHud::coinsCount;
    setText(matchCoinsText_, std::to_string(matchCoins));
    setText(levelCoinsText_, std::to_string(levelCoins_));
    // Widened before adding, so two large amounts cannot overflow in the text.
    setText(totalText_, std::to_string(static_cast<long long>(matchCoins) + levelCoins_));
    // The credit is held only if refreshView found the coin boost running, so without a boost the
    // reward ends with these texts.
    if (boost_.isHeld()) {
        playCoinBoost();
    }
}

void LayerLevelWin::playCoinBoost() {
    const engine::Vec2 at = boostPoint();
    const std::string badgePath = getEncString(kBoostBadgeEntry);
    if (std::shared_ptr<engine::Node> badge = engine::loadLayout(badgePath)) {
        badge->setPosition(at);
        addChild(badge, kBoostBadgeZ);
        if (std::shared_ptr<engine::Timeline> timeline = engine::loadTimeline(badgePath)) {
            badge->runAction(timeline);
            timeline->gotoFrameAndPlay(0, kBoostBadgeEnd, false);
        }
    }
    // The point is captured by value because the lambda runs from an action after this function
    // has returned.
    auto fly = [this, at] { boost_.flyTo(getParent(), at, ItemCoins::endPos, 1.0f); };
    // Without a total text there is nothing to pulse, so the held credit flies at once instead of
    // depending on the animation.
    if (!totalText_) {
        fly();
        return;
    }
    // The amount is read now, before the flight releases it: 140 held shows as 280. The text grows
    // to 1.1, changes at its largest, shrinks back, and only then do the coins fly.
    const long long doubled = 2LL * boost_.getAmount();
    totalText_->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kBoostPulseSeconds, kBoostPulseScale),
        engine::CallFunc::create([this, doubled] { setText(totalText_, std::to_string(doubled)); }),
        engine::ScaleTo::create(kBoostPulseSeconds, 1.0f), engine::CallFunc::create(fly)));
}

// [SECTION] buttons ----------------------------------------------------------------------------

void LayerLevelWin::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // The first release moves the level and leaves; later taps act no more.
    if (type != engine::TouchEventType::Ended || leaving_) {
        return;
    }
    leaving_ = true;
    playSound(kClickSound);
    const int tag = button->getTag();
    if (tag == kSkipTag) {
        LevelDataManager::setLevel(kSkipTargetLevel);
    } else if (tag == kNextTag) {
        LevelDataManager::setLevel(LevelDataManager::getLevel() + 1);
    }
    // Read again after the change, so the limits below apply to the level about to be played:
    // winning level 49 and pressing next already counts as 50.
    const int level = LevelDataManager::getLevel();
    // The counter is tested before it is raised. Below level 50 the first press of the process
    // asks, the second does not and the third asks again.
    if (level >= kEveryAdLevel || interstitialCounter % 2 == 0) {
        sendPlatformMessage(kMessageInterstitial);
    }
    ++interstitialCounter;
    SceneHome::fromType = kEnterFromLevelWon;
    // Winning level 5 leads to 6 and takes this path, where the change of scene is left to whoever
    // observes the notification. Winning level 4 leads to 5 and goes on to the direct start below.
    if (level > kDirectNextLevel) {
        engine::NotificationCenter::getInstance().post("go_to_level");
        return;
    }
    // Loaded ahead of createScene, so the board's state is in place while the new scene is built.
    LayerMahjongBoard::loadSavedBoard();
    if (auto scene = SceneGame::createScene()) {
        engine::Director::getInstance().replaceScene(scene, 0.6f);
    }
}

// [SECTION] events -----------------------------------------------------------------------------

void LayerLevelWin::registerEventPanel(const EventPanel& panel) {
    std::vector<EventPanel>& panels = eventPanels();
    // Erasing first keeps at most one panel per type, and it also makes a null create work as a
    // removal.
    std::erase_if(panels, [&](const EventPanel& p) { return p.type == panel.type; });
    if (panel.create == nullptr) {
        return;
    }
    // The shell floors' ticket bar stands first; the others follow in event-type order.
    const auto rank = [](EActivitiesType type) {
        return type == kActivityShellFloors ? -1 : static_cast<int>(type);
    };
    // Looks for the first panel that ranks higher and inserts before it, which keeps the list
    // sorted at each registration. With types of rank 3 and 7 present, 5 goes between them; if
    // none ranks higher, the panel is appended.
    const auto at = std::find_if(panels.begin(), panels.end(), [&](const EventPanel& p) {
        return rank(p.type) > rank(panel.type);
    });
    panels.insert(at, panel);
}

void LayerLevelWin::showEventTokens(int stars) {
    int index = 0;
    // A copy: a panel's creation may register another.
    const std::vector<EventPanel> panels = eventPanels();
    for (const EventPanel& entry : panels) {
        // The index moves on only when a panel was created, so an event that is not running leaves
        // no gap: if the first of three returns null, the other two take places 0 and 1.
        if (std::shared_ptr<engine::Node> panel = entry.create(stars, index)) {
            placeEventPanel(panel, entry.nodeName, index++);
        }
    }
}

void LayerLevelWin::placeEventPanel(const std::shared_ptr<engine::Node>& panel,
                                    const std::string& name, int index) {
    // Removes a panel of the same name first, so showing the column again replaces it instead of
    // stacking a second one on top.
    removeChildByName(name);
    addChild(panel, kEventPanelZ, name);
    const engine::Vec2 at = eventPanelPosition(index);
    panel->setPosition({at.x + kEventPanelSlideDistance, at.y});
    // Each panel starts 720 to the right of its place and waits 0.2 seconds longer than the one
    // above: index 0 moves from 0.2 to 0.5 seconds, index 2 from 0.6 to 0.9.
    panel->runAction(engine::Sequence::create(
        engine::DelayTime::create(kEventPanelSlideDelay * static_cast<float>(index + 1)),
        engine::MoveTo::create(kEventPanelSlideSeconds, at)));
}
